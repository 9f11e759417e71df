#pragma once
// Conversion between 8-bit text in a Windows code page and UTF-16, as the
// engine's stored strings need it. Characters a code page lacks become "?";
// bytes a code page leaves undefined stand for the code point of equal value.

#include <string>
#include <string_view>

namespace quib {

// The code page of 8-bit ("ANSI") engine text.
inline constexpr int DefaultAnsiCodePage = 1252;

std::u16string AnsiToUnicode(std::string_view text, int codePage = DefaultAnsiCodePage);
std::string UnicodeToAnsi(std::u16string_view text, int codePage = DefaultAnsiCodePage);

// UTF-16 code units as little-endian byte pairs, the layout of stored wide
// text, and back (an odd last byte is dropped).
std::string Utf16LEBytes(std::u16string_view text);
std::u16string Utf16FromLEBytes(std::string_view bytes);

}  // namespace quib
