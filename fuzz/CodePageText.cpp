// Fuzz target over code-page conversion: the first byte picks a code page,
// the rest is text in it and, read as UTF-16 (little-endian pairs), text to
// convert to it; both are also taken as UTF-8 and UTF-16 the other way.
// Nothing may fail. A single-byte code page converts byte for byte and back
// to the same bytes, and agrees with the table the font layer reads 8-bit
// text through; a double-byte one loses no byte of a damaged text; UTF-8 of any UTF-16 text reads back as that text, a lone
// surrogate as U+FFFD.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/text/AnsiText.h"
#include "fuzz/FuzzRequire.h"
#include "platform/text/CodePageText.h"
#include "platform/text/Utf16.h"

namespace {

using fuzz::Require;

constexpr std::array<int, 15> CodePages = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256,
                                           1257, 1258, 932, 936, 949, 950, 1361};
constexpr std::size_t SingleByteCodePages = 10;  // the first ones

// In the double-byte code pages a byte below 0x30 is never the second of
// a pair: a text split before one converts as its two parts do, so that no
// byte is lost or read twice, however the text around it is damaged.
void RequireSplitsConvertAlike(std::string_view bytes, int codePage, const std::u16string& whole) {
  const std::size_t split = bytes.find_first_of(std::string_view("\x00\x09\x0A\x0D\x20\x2C", 6));
  if (split == std::string_view::npos) return;
  Require(whole == quib::AnsiToUnicode(bytes.substr(0, split), codePage) +
                       quib::AnsiToUnicode(bytes.substr(split), codePage),
          "a double-byte text converts as its parts do");
}

void ConvertBytes(std::string_view bytes, int codePage, bool singleByte) {
  const std::u16string unicode = quib::AnsiToUnicode(bytes, codePage);
  const std::string back = quib::UnicodeToAnsi(unicode, codePage);
  if (!singleByte) {
    RequireSplitsConvertAlike(bytes, codePage, unicode);
    return;
  }
  Require(unicode.size() == bytes.size(), "a single-byte code page gives a character per byte");
  Require(back == bytes, "a single-byte code page converts back to the same bytes");
  const std::array<char32_t, 256>& table = platform::CodePageCharacters(codePage);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    Require(unicode[i] == table[static_cast<unsigned char>(bytes[i])], "both code-page tables agree");
  }
}

void ConvertUnicode(std::u16string_view text, int codePage) {
  std::string strict;
  const bool complete = quib::TryUnicodeToAnsi(text, codePage, strict);
  const std::string lenient = quib::UnicodeToAnsi(text, codePage);
  if (complete) Require(strict == lenient, "a text the code page holds converts alike either way");
}

// UTF-16 to UTF-8 and back: the same text, lone surrogates replaced.
void RoundTripUtf16(std::u16string_view text) {
  std::u16string expected(text);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const char16_t unit = expected[i];
    if (platform::IsHighSurrogate(unit) && i + 1 < expected.size() && platform::IsLowSurrogate(expected[i + 1])) {
      ++i;
    } else if (platform::IsHighSurrogate(unit) || platform::IsLowSurrogate(unit)) {
      expected[i] = 0xFFFD;
    }
  }
  Require(quib::Utf8ToUnicode(quib::UnicodeToUtf8(text)) == expected, "UTF-16 reads back from its UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pick = data[0] % CodePages.size();
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  ConvertBytes(bytes, CodePages[pick], pick < SingleByteCodePages);
  const std::u16string unicode = quib::Utf16FromLEBytes(bytes);
  ConvertUnicode(unicode, CodePages[pick]);
  RoundTripUtf16(unicode);
  // Malformed UTF-8 becomes U+FFFD, which is well-formed from then on.
  const std::u16string fromUtf8 = quib::Utf8ToUnicode(bytes);
  Require(quib::Utf8ToUnicode(quib::UnicodeToUtf8(fromUtf8)) == fromUtf8, "read UTF-8 reads back the same");
  return 0;
}
