#pragma once
// Conversion between 8-bit text in a Windows code page and UTF-16, as the
// engine's stored strings need it. Without a code page, the system's Ansi
// code page (the platform locale's) is used.
//
// Single-byte code pages (874, 1250-1258) convert byte for byte: every byte
// is one character and back, so lengths and positions carry over. Bytes a
// code page leaves undefined stand for the code point of equal value (and
// that code point converts back to the byte). Multi-byte code pages (932,
// 936, 949, 950, 1361) convert as a whole. A character a code page lacks
// becomes "?" in UnicodeToAnsi.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

// The code page of 8-bit ("Ansi") engine text.
int SystemAnsiCodePage();

std::u16string AnsiToUnicode(std::string_view text);
std::u16string AnsiToUnicode(std::string_view text, int codePage);
std::string UnicodeToAnsi(std::u16string_view text);
std::string UnicodeToAnsi(std::u16string_view text, int codePage);

// False, with `ansi` unspecified, when some character of `text` does not
// exist in the code page.
bool TryUnicodeToAnsi(std::u16string_view text, int codePage, std::string& ansi);

// The byte of one UTF-16 unit in the code page, as TryUnicodeToAnsi gives
// it alone; none when the code page has no one-byte character for it.
std::optional<std::uint8_t> UnicodeUnitToAnsiByte(char16_t unit, int codePage);

// `text` in the system Ansi code page; "083" with the text when one of its
// characters does not exist there.
std::string UnicodeToAnsiChecked(std::u16string_view text);

// UTF-16 code units as little-endian byte pairs, the layout of stored wide
// text, and back (an odd last byte is dropped).
std::string WideToBytes(std::u16string_view text);
std::u16string Utf16FromLEBytes(std::string_view bytes);
inline std::string Utf16LEBytes(std::u16string_view text) { return WideToBytes(text); }

// UTF-16 and UTF-8 (error texts, locale strings, file names). A lone
// surrogate, or a malformed UTF-8 sequence, becomes U+FFFD.
std::string UnicodeToUtf8(std::u16string_view text);
std::u16string Utf8ToUnicode(std::string_view text);

}  // namespace quib
