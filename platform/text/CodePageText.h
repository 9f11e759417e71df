#pragma once
// Text in the Windows code pages, converted through the C library's iconv;
// each code page's tables and converters are made once and kept.
//
// Single-byte code pages (874, 1250-1258) convert byte for byte: every byte
// is one character and back, so lengths and positions carry over. A byte
// the code page leaves undefined stands for the code point of equal value
// (and that code point converts back to the byte). Multi-byte code pages
// (932, 936, 949, 950, 1361) and the others convert as a whole. The 8-bit
// font calls read any code page byte for byte (CodePageCharacters).

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A code page the system cannot convert, or text its converter refuses.
class CodePageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// True for the code pages whose every character is one byte.
bool IsSingleByteCodePage(int codePage);

// The code point of each of the 256 bytes of `codePage`, each byte read on
// its own: a byte that is only the first half of a double-byte character
// stands for the code point of equal value.
const std::array<char32_t, 256>& CodePageCharacters(int codePage);

// 8-bit text of `codePage` as UTF-16; a byte that starts no character
// stands for the code point of equal value.
std::u16string CodePageToUtf16(std::string_view text, int codePage);

// UTF-16 text in `codePage`: one "?" for every character the code page
// lacks (a surrogate pair is one character, a lone surrogate one too).
// False when there was such a character.
bool Utf16ToCodePage(std::u16string_view text, int codePage, std::string& out);

// The byte of one UTF-16 unit in `codePage`, as Utf16ToCodePage converts it
// alone; none when the code page gives it no character of one byte (a lone
// surrogate, a double-byte character, a character the code page lacks).
std::optional<unsigned char> CodePageByte(char16_t unit, int codePage);

}  // namespace platform
