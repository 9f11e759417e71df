/*
 * Builds an output name in three steps: choose a base name, settle its extension, then put a
 * folder in front. It works on text alone and does not look at the disk. Only '/' separates
 * folders here.
 */
#include "docengine/core/streams/OutputFileName.h"

#include <algorithm>
#include <cctype>

namespace quib {
namespace {

constexpr std::string_view ForbiddenInFileName = "/\\:*?\"<>|";

// The casts matter: bytes above 127 may be negative as char, which tolower does not allow.
bool SameTextAscii(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Where the bare file name starts: after the last folder separator.
std::size_t BareNameStart(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string FileNameFromTitle(std::string_view aTitle) {
  std::string name(aTitle);
  std::ranges::replace_if(
      name, [](char c) { return ForbiddenInFileName.find(c) != std::string_view::npos; }, '_');
  return name;
}

bool ExtensionInList(std::string_view aExtension, std::string_view aList) {
  if (aExtension.empty()) return false;
  // The list is extensions one after the other, each starting with a full stop.
  while (!aList.empty()) {
    // Starting at 1 skips the item's own full stop: ".pdf.jpg" gives next = 4, the item ".pdf",
    // and ".jpg" for the next round.
    const std::size_t next = aList.find('.', 1);
    const std::string_view item = aList.substr(0, next);
    if (SameTextAscii(item, aExtension)) return true;
    if (next == std::string_view::npos) break;
    aList.remove_prefix(next);
  }
  return false;
}

std::string ComposeOutputFileName(const TOutputNameRequest& aRequest) {
  std::string name(!aRequest.Name.empty()     ? aRequest.Name
                   : aRequest.Current.empty() ? aRequest.FileName
                                              : aRequest.Current);
  if (name.empty()) name = FileNameFromTitle(aRequest.Title);
  if (name.empty()) name = DefaultOutputName;
  // "report." becomes "report", so the lone full stop is not taken for an extension.
  if (name.back() == '.') name.pop_back();

  const std::size_t bareStart = BareNameStart(name);
  const std::size_t dot = name.rfind('.');
  // A full stop in a folder does not count: in "a.b/c" dot is 1 and bareStart is 4, so the default
  // is added.
  if (dot == std::string::npos || dot < bareStart) {
    name += aRequest.DefaultExt;
  } else {
    // This is a view into name, so both list checks must come before name changes.
    const std::string_view extension = std::string_view(name).substr(dot);
    const bool accepted = ExtensionInList(extension, aRequest.AcceptedExts);
    if (ExtensionInList(extension, EngineFileExtensions)) {
      if (!accepted) name.replace(dot, std::string::npos, aRequest.DefaultExt);
    } else if (!accepted) {
      name += aRequest.DefaultExt;
    }
  }

  // A given folder replaces the name's own: "a/x.pdf" with "out" gives "out/x.pdf".
  if (!aRequest.Folder.empty()) {
    std::string folder(aRequest.Folder);
    if (folder.back() != '/') folder += '/';
    return folder + name.substr(BareNameStart(name));
  }
  if (BareNameStart(name) == 0 && !aRequest.ProgramFolder.empty()) {
    std::string folder(aRequest.ProgramFolder);
    if (folder.back() != '/') folder += '/';
    return folder + name;
  }
  return name;
}

}  // namespace quib
