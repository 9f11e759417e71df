#pragma once
// An attached file written out for the desktop to open: into a folder of
// its own that only the user may enter, made fresh in the temporary folder,
// under the attachment's name made safe, so that no name an attachment
// carries can reach another folder or replace another file.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quib {

// The name without its folder (either separator), each control character,
// separator or character Windows forbids in names replaced by "_", at most
// 255 bytes of UTF-8 (the extension kept); "attachment" for a name that is
// empty, "." or "..".
std::string SafeAttachmentName(std::u16string_view aFileName);

struct TAttachmentCopy {
  // The new folder and the file in it.
  std::string Folder;
  std::string FileName;
};

// Makes a new private folder in aTempDir and writes aData into a new file
// of the safe name there. "068" with the file name when it cannot be
// written (nothing is left behind then).
TAttachmentCopy WriteAttachmentCopy(const std::string& aTempDir, std::u16string_view aFileName,
                                    std::span<const std::byte> aData);

}  // namespace quib
