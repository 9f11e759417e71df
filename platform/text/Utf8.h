#pragma once
// UTF-8: one character as its bytes, and whole texts to and from UTF-16
// (error texts, locale strings, file names, INI files, font names).

#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// True for the second, third or fourth byte of a sequence.
constexpr bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The one to four bytes of `character` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t character);

// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Each byte of a malformed sequence (a stray continuation byte, a cut or
// overlong sequence, a surrogate, a value past U+10FFFF) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace platform
