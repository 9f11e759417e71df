#include "docengine/pdf/PdfFileNames.h"

#include "docengine/core/QuibError.h"

namespace quib {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A name with a drive ("C:...") or from a root ("\...", "/...").
bool IsAbsolute(std::u16string_view aPath) {
  return IsSeparator(aPath.front()) || (aPath.size() >= 2 && aPath[1] == u':');
}

}  // namespace

std::u16string StandardFileSpec(std::u16string_view aPath) {
  if (aPath.empty()) RaiseQuibError(TQuibMessage::InvalidLink);
  std::u16string pdfPath;
  pdfPath.reserve(aPath.size() + 1);
  for (const char16_t c : aPath) {
    if (c == u':') continue;
    pdfPath += c == u'\\' ? u'/' : c;
  }
  if (!IsAbsolute(aPath)) return pdfPath;
  // A network name ("//server/share") keeps one slash, a name from the
  // root keeps its own, a drive name ("C/dir") gets one.
  if (pdfPath.starts_with(u"//")) return pdfPath.substr(1);
  if (pdfPath.starts_with(u'/')) return pdfPath;
  return u'/' + pdfPath;
}

}  // namespace quib
