#include "platform/text/PdfDocEncoding.h"

#include <array>

namespace platform {
namespace {

// The bytes that differ from Latin-1 (0 where the encoding has no
// character), from 0x18 to 0xAD.
constexpr std::array<char16_t, 8> AccentsFrom18 = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
constexpr std::array<char16_t, 33> TypographicFrom80 = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0x0000, 0x20AC};

constexpr std::array<char16_t, 256> Characters = [] {
  std::array<char16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) table[byte] = static_cast<char16_t>(byte);
  // Of the C0 controls only tab, line feed and carriage return are text.
  for (unsigned byte = 0; byte < 0x18; ++byte) {
    if (byte != '\t' && byte != '\n' && byte != '\r') table[byte] = 0;
  }
  for (unsigned i = 0; i < AccentsFrom18.size(); ++i) table[0x18 + i] = AccentsFrom18[i];
  table[0x7F] = 0;
  for (unsigned i = 0; i < TypographicFrom80.size(); ++i) table[0x80 + i] = TypographicFrom80[i];
  table[0xAD] = 0;
  return table;
}();

bool EncodeCharacter(char16_t character, char& byte) {
  // Latin-1 bytes that keep their character, then the others by search.
  if (character != 0 && character < 0x100 && Characters[character] == character) {
    byte = static_cast<char>(character);
    return true;
  }
  for (unsigned candidate = 0; candidate < Characters.size(); ++candidate) {
    if (character != 0 && Characters[candidate] == character) {
      byte = static_cast<char>(candidate);
      return true;
    }
  }
  return false;
}

}  // namespace

char16_t PdfDocEncodingCharacter(unsigned char byte) { return Characters[byte]; }

bool Utf16ToPdfDocEncoding(std::u16string_view text, std::string& encoded) {
  encoded.clear();
  encoded.reserve(text.size());
  for (const char16_t character : text) {
    char byte = 0;
    if (!EncodeCharacter(character, byte)) return false;
    encoded += byte;
  }
  return true;
}

}  // namespace platform
