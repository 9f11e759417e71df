// File names as PDF writes them.

#include "docengine/core/services/PdfFileNames.h"

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// "C:" alone, or followed by a separator.
bool StartsWithDrive(std::u16string_view aPath) {
  return aPath.size() >= 2 && IsDriveLetter(aPath[0]) && aPath[1] == u':' &&
         (aPath.size() == 2 || aPath[2] == u'\\' || aPath[2] == u'/');
}

bool IsWindowsName(std::u16string_view aPath) {
  return aPath.find(u'\\') != std::u16string_view::npos || StartsWithDrive(aPath);
}

std::u16string WindowsFileSpec(std::u16string_view aPath) {
  std::u16string pdfPath;
  pdfPath.reserve(aPath.size() + 1);
  for (const char16_t c : aPath) {
    if (c == u':') continue;
    pdfPath += c == u'\\' ? u'/' : c;
  }
  // A network name ("//server/share") keeps one slash, a name from the
  // root keeps its own, a drive name ("C/dir") gets one, a relative name
  // none.
  if (pdfPath.starts_with(u"//")) return pdfPath.substr(1);
  if (pdfPath.starts_with(u'/') || !StartsWithDrive(aPath)) return pdfPath;
  return u'/' + pdfPath;
}

std::u16string PosixFileSpec(std::u16string_view aPath) {
  std::u16string pdfPath;
  pdfPath.reserve(aPath.size());
  for (const char16_t c : aPath) {
    if (c == u'/' && pdfPath.ends_with(u'/')) continue;
    pdfPath += c;
  }
  return pdfPath;
}

}  // namespace

std::u16string StandardFileSpec(std::u16string_view aPath) {
  if (aPath.empty()) RaiseQuibError(TQuibMessage::InvalidLink);
  return IsWindowsName(aPath) ? WindowsFileSpec(aPath) : PosixFileSpec(aPath);
}

}  // namespace quib
