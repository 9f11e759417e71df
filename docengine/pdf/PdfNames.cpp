/*
 * Both overloads feed their input one byte at a time to AppendNameByte, which alone decides
 * whether a byte is copied or escaped.
 */
#include "docengine/pdf/PdfNames.h"

#include <cstdint>

namespace quib {
namespace {

constexpr std::string_view NameDelimiters = "#/%()<>[]{}";

// Takes an unsigned byte so that values above 127 compare as large numbers, not negative ones.
bool StaysInName(std::uint8_t aByte) {
  return aByte > 32 && aByte <= 126 && NameDelimiters.find(static_cast<char>(aByte)) == std::string_view::npos;
}

void AppendNameByte(std::string& aName, std::uint8_t aByte) {
  constexpr std::string_view HexDigits = "0123456789ABCDEF";
  if (StaysInName(aByte)) {
    aName += static_cast<char>(aByte);
    return;
  }
  aName += '#';
  // High half first: byte 233 splits into 14 and 9, giving "#E9".
  aName += HexDigits[aByte >> 4];
  aName += HexDigits[aByte & 0xF];
}

}  // namespace

std::string EscapePdfName(std::string_view aBytes) {
  std::string name;
  name.reserve(aBytes.size());
  for (const char c : aBytes) AppendNameByte(name, static_cast<std::uint8_t>(c));
  return name;
}

std::string EscapePdfName(std::u16string_view aText) {
  std::string name;
  name.reserve(aText.size());
  for (const char16_t c : aText) AppendNameByte(name, static_cast<std::uint8_t>(c & 0xFF));
  return name;
}

}  // namespace quib
