#include "docengine/core/text/TextCase.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "platform/text/Utf16.h"

namespace quib {
namespace {

constexpr std::u16string_view WordStarts = u" !,-./:;?";

// The case mappings come from a UTF-8 locale of the C library, never from
// the process's global locale (which may be plain "C").
locale_t CaseLocale() {
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr)) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    return l;
  }();
  return locale;
}

char16_t MapCase(char16_t c, bool upper) {
  // ASCII maps the same in every locale; texts of keys and names are
  // mostly ASCII, and the C library's mapping is slow by comparison.
  if (c < 0x80) {
    if (upper && c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
    if (!upper && c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
    return c;
  }
  if (platform::IsSurrogate(c)) return c;
  const locale_t locale = CaseLocale();
  // Without a UTF-8 locale only ASCII, mapped above, changes case.
  if (locale == static_cast<locale_t>(nullptr)) return c;
  const wint_t mapped = upper ? towupper_l(c, locale) : towlower_l(c, locale);
  // A mapping that leaves the basic plane keeps the character.
  return mapped <= 0xFFFF && !platform::IsSurrogate(static_cast<char32_t>(mapped)) ? static_cast<char16_t>(mapped) : c;
}

std::u16string MapAll(std::u16string_view text, bool upper) {
  std::u16string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [upper](char16_t c) { return MapCase(c, upper); });
  return out;
}

}  // namespace

std::u16string UpperCase(std::u16string_view text) { return MapAll(text, true); }
std::u16string LowerCase(std::u16string_view text) { return MapAll(text, false); }
char16_t UpperCharBeyondAscii(char16_t c) { return MapCase(c, true); }

std::u16string UpperCaseExtension(std::u16string_view aFileName) {
  const std::size_t dot = aFileName.find_last_of(u'.');
  const std::size_t slash = aFileName.find_last_of(u"/\\");
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) return {};
  return UpperCase(aFileName.substr(dot));
}

std::u16string ApplyFontCase(std::u16string_view text, TFontCase fontCase) {
  switch (fontCase) {
    case TFontCase::fcUpper:
      return UpperCase(text);
    case TFontCase::fcLower:
      return LowerCase(text);
    case TFontCase::fcFirstUpper: {
      std::u16string out(text);
      if (!out.empty()) out[0] = MapCase(out[0], true);
      return out;
    }
    case TFontCase::fcEveryFirstUpper: {
      std::u16string out(text);
      for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == 0 || WordStarts.find(out[i - 1]) != std::u16string_view::npos) out[i] = MapCase(out[i], true);
      }
      return out;
    }
    case TFontCase::fcNeutral:
      break;
  }
  return std::u16string(text);
}

}  // namespace quib
