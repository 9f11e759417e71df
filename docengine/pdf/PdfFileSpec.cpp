#include "docengine/pdf/PdfFileSpec.h"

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
  std::u16string spec;
  spec.reserve(aPath.size() + 1);
  for (const char16_t c : aPath) {
    if (c == u':') continue;
    spec += c == u'\\' ? u'/' : c;
  }
  if (!IsAbsolute(aPath)) return spec;
  // A network name ("//server/share") keeps one slash, a name from the
  // root keeps its own, a drive name ("C/dir") gets one.
  if (spec.starts_with(u"//")) return spec.substr(1);
  if (spec.starts_with(u'/')) return spec;
  return u'/' + spec;
}

}  // namespace quib
