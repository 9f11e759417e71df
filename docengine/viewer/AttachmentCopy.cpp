// Writing an attached file into a private folder under a safe name.
#include "docengine/viewer/AttachmentCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "platform/text/Utf8.h"

namespace quib {
namespace {

// Counted in bytes, as Linux file systems limit a name, not in characters.
constexpr std::size_t MaxNameBytes = 255;
// mkdtemp demands that the pattern end in six X's, which it replaces to find an unused name.
constexpr std::string_view FolderPattern = "QuibAttachment-XXXXXX";

bool Forbidden(char16_t c) {
  return c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
         c == u'<' || c == u'>' || c == u'|';
}

// Cuts a UTF-8 text to at most aBytes bytes without splitting a character.
std::string CutUtf8(std::string_view aText, std::size_t aBytes) {
  if (aText.size() <= aBytes) return std::string(aText);
  // The byte at end is the first one cut off. While it is a continuation byte its character began
  // earlier, so the cut moves back: "aé" (3 bytes) cut to 2 gives "a".
  std::size_t end = aBytes;
  while (end > 0 && (static_cast<unsigned char>(aText[end]) & 0xC0) == 0x80) --end;
  return std::string(aText.substr(0, end));
}

bool WriteAll(int aFile, std::span<const std::byte> aData) {
  while (!aData.empty()) {
    // write may take only part of the data, so the loop goes on with the rest. Empty data never
    // gets here and counts as written.
    const ssize_t written = ::write(aFile, aData.data(), aData.size());
    if (written < 0 && errno == EINTR) continue;
    // Zero counts as failure too; otherwise the loop could spin without progress.
    if (written <= 0) return false;
    aData = aData.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string SafeAttachmentName(std::u16string_view aFileName) {
  // A name that ends in a separator, such as "docs/", leaves nothing and falls to "attachment"
  // below.
  const std::size_t folderEnd = aFileName.find_last_of(u"/\\");
  std::u16string name(folderEnd == std::u16string_view::npos ? aFileName : aFileName.substr(folderEnd + 1));
  for (char16_t& c : name) {
    if (Forbidden(c)) c = u'_';
  }
  // Tested after the folder is cut off, since "x/.." only then shows itself as "..", the parent
  // folder.
  if (name.empty() || name == u"." || name == u"..") return "attachment";
  std::string utf8 = platform::Utf16ToUtf8(name);
  if (utf8.size() <= MaxNameBytes) return utf8;
  const std::size_t dot = utf8.rfind('.');
  // An extension counts up to 16 bytes with its dot; a longer one is cut like the rest of the
  // name. With ".pdf" the stem keeps at most 251 bytes.
  const std::string extension =
      dot != std::string::npos && dot > 0 && utf8.size() - dot <= 16 ? utf8.substr(dot) : std::string();
  return CutUtf8(std::string_view(utf8).substr(0, utf8.size() - extension.size()), MaxNameBytes - extension.size()) +
         extension;
}

TAttachmentCopy WriteAttachmentCopy(const std::string& aTempDir, std::u16string_view aFileName,
                                    std::span<const std::byte> aData) {
  TAttachmentCopy copy;
  const std::string safeName = SafeAttachmentName(aFileName);
  std::string pattern = (std::filesystem::path(aTempDir) / FolderPattern).string();
  // mkdtemp writes the final name into its argument, so it gets a writable copy with a closing
  // zero.
  std::vector<char> folder(pattern.begin(), pattern.end());
  folder.push_back('\0');
  // mkdtemp makes the folder with mode 0700: the user's alone.
  if (::mkdtemp(folder.data()) == nullptr) RaiseQuibError(TQuibMessage::FileWriteError, pattern);
  copy.Folder = folder.data();
  copy.FileName = (std::filesystem::path(copy.Folder) / safeName).string();
  const int file = ::open(copy.FileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool written = file >= 0 && WriteAll(file, aData);
  // close can report a write error that was held back, so its result decides as well.
  if (file >= 0 && ::close(file) != 0) written = false;
  if (!written) {
    // The error_code overloads keep a failed clean-up from throwing in place of the write error.
    // The file goes first because remove deletes only an empty folder.
    std::error_code ignored;
    std::filesystem::remove(copy.FileName, ignored);
    std::filesystem::remove(copy.Folder, ignored);
    RaiseQuibError(TQuibMessage::FileWriteError, copy.FileName);
  }
  return copy;
}

}  // namespace quib
