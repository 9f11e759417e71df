#pragma once
// Font character sets and the Windows code pages of their text.

#include <cstdint>
#include <string_view>

namespace quib {

using TFontCharset = std::uint8_t;

inline constexpr TFontCharset AnsiCharset = 0;
inline constexpr TFontCharset DefaultCharset = 1;

// The code page of a charset; charsets without one of their own (default,
// symbol, OEM, ...) use the system's Ansi code page.
int CharsetToCodePage(TFontCharset charset);
// The charset of a code page; DefaultCharset for a code page without one.
TFontCharset CodePageToCharset(int codePage);
// The charset of the system's Ansi code page.
TFontCharset DefaultAnsiCharset();
// "Ansi", "Arabic", "Baltic", "EastEurope", "Greek", "Hebrew", "Russian",
// "Turkish"; empty for the other charsets.
std::string_view CharsetToName(TFontCharset charset);

}  // namespace quib
