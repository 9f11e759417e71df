/*
 * Splits UTF-16 code units into byte pairs and joins them again through two templates, whose
 * parameter is the high byte's index in the pair: 1 for little-endian, 0 for big-endian. Appending
 * and checking lean on the header's encoder and character walk.
 */
#include "platform/text/Utf16.h"

namespace platform {
namespace {

// Bytes of each code unit: the index of the high byte within the pair.
template <std::size_t HighByte>
std::string UnitBytes(std::u16string_view text) {
  std::string bytes(2 * text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // U+20AC becomes AC 20 with HighByte 1 and 20 AC with HighByte 0.
    bytes[2 * i + HighByte] = static_cast<char>(text[i] >> 8);
    bytes[2 * i + 1 - HighByte] = static_cast<char>(text[i] & 0xFF);
  }
  return bytes;
}

template <std::size_t HighByte>
std::u16string UnitsOf(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the unsigned casts, a byte from 0x80 up would sign-extend where char is signed and
    // overwrite the other half.
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i + HighByte]) << 8 |
                                    static_cast<unsigned char>(bytes[2 * i + 1 - HighByte]));
  }
  return text;
}

}  // namespace

void AppendUtf16(std::u16string& out, char32_t character) {
  const Utf16Units units = EncodeUtf16(character);
  out.append(units.Units.data(), units.Count);
}

bool IsWellFormedUtf16(std::u16string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf16Character character = Utf16CharacterAt(text, at);
    // A proper pair has been combined into a value from 0x10000 up, so a surrogate here is a lone
    // one.
    if (IsSurrogate(character.Code)) return false;
    at += character.Units;
  }
  return true;
}

std::string Utf16LEBytes(std::u16string_view text) { return UnitBytes<1>(text); }
std::string Utf16BEBytes(std::u16string_view text) { return UnitBytes<0>(text); }
std::u16string Utf16FromLEBytes(std::string_view bytes) { return UnitsOf<1>(bytes); }
std::u16string Utf16FromBEBytes(std::string_view bytes) { return UnitsOf<0>(bytes); }

}  // namespace platform
