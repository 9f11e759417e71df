#pragma once
// Upper and lower case of engine texts, and the case transformations a
// text style can ask for.

#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

enum class TFontCase : std::uint8_t { fcNeutral, fcUpper, fcLower, fcFirstUpper, fcEveryFirstUpper };

// Character by character, with the Unicode case mappings.
std::u16string UpperCase(std::u16string_view text);
std::u16string LowerCase(std::u16string_view text);
// One character's capital, as UpperCase maps it. ASCII, which most names
// and keys are, maps here without a call: texts are compared letter case
// ignored by the thousand (a document's named destinations).
char16_t UpperCharBeyondAscii(char16_t c);
inline char16_t UpperChar(char16_t c) {
  if (c >= 0x80) return UpperCharBeyondAscii(c);
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// A file name's extension with its dot, in capitals (".RTF"); empty when
// the last name in the path has no dot.
std::u16string UpperCaseExtension(std::u16string_view aFileName);

// fcFirstUpper raises the first character; fcEveryFirstUpper also every
// character after a blank or one of ! , - . / : ; ? ; other characters stay.
std::u16string ApplyFontCase(std::u16string_view text, TFontCase fontCase);

}  // namespace quib
