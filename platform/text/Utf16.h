#pragma once
// UTF-16: surrogate pairs, the character at a place in a text, and code
// units written as byte pairs in either byte order (stored wide text is
// little-endian, PDF text strings and font name records big-endian).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The character of a high and a low surrogate.
constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

// One character of a UTF-16 text and the code units it takes. A surrogate
// pair is one character of two units; a lone surrogate stands for itself,
// one unit, so that each caller decides what it becomes (IsSurrogate(Code)).
struct Utf16Character {
  char32_t Code = 0;
  std::size_t Units = 0;
};

// The character that starts at `at` (< text.size()).
constexpr Utf16Character Utf16CharacterAt(std::u16string_view text, std::size_t at) {
  const char16_t unit = text[at];
  if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    return {CombineSurrogates(unit, text[at + 1]), 2};
  }
  return {unit, 1};
}

// The code units of a character: one below U+10000, else a surrogate pair.
struct Utf16Units {
  std::array<char16_t, 2> Units{};
  std::size_t Count = 0;
};

constexpr Utf16Units EncodeUtf16(char32_t character) {
  if (character < 0x10000) return {{static_cast<char16_t>(character), 0}, 1};
  const char32_t offset = character - 0x10000;
  return {{static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))}, 2};
}

void AppendUtf16(std::u16string& out, char32_t character);

// True when every surrogate of the text is half of a pair.
bool IsWellFormedUtf16(std::u16string_view text);

// Code units as byte pairs, low byte first (LE) or high byte first (BE),
// and back; an odd last byte is dropped.
std::string Utf16LEBytes(std::u16string_view text);
std::string Utf16BEBytes(std::u16string_view text);
std::u16string Utf16FromLEBytes(std::string_view bytes);
std::u16string Utf16FromBEBytes(std::string_view bytes);

}  // namespace platform
