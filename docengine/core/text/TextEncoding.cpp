/*
 * Converts texts byte by byte or unit by unit and recognises the byte-order mark of a text file.
 * One table of marks serves both directions: TextBomOf goes from bytes to mark, TextBomLength from
 * mark to size. DetectTextFileBom only reads the head of the file and leaves the decision to
 * TextBomOf.
 */
#include "docengine/core/text/TextEncoding.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "docengine/core/text/AnsiText.h"
#include "platform/text/Utf8.h"

namespace quib {
namespace {

struct BomEntry {
  TTextFileBom Kind;
  std::string_view Bytes;
};

// The longest mark first, so that no shorter one hides it.
constexpr BomEntry Boms[] = {
    {TTextFileBom::bomUtf8, "\xEF\xBB\xBF"},
    {TTextFileBom::bomUtf16LE, "\xFF\xFE"},
    {TTextFileBom::bomUtf16BE, "\xFE\xFF"},
};

}  // namespace

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  // Through unsigned char, since a plain char may be signed and would widen to a negative value
  // from 0x80 on. 0xE9 becomes the two bytes C3 A9.
  for (const char c : bytes) platform::AppendUtf8(utf8, static_cast<unsigned char>(c));
  return utf8;
}

std::u16string SwapWideBytes(std::u16string_view text) {
  std::u16string swapped(text);
  for (char16_t& unit : swapped) unit = platform::SwapBytes16(unit);
  return swapped;
}

std::string StrToHex(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // High half first, so 0x4F gives "4F"; the unsigned byte keeps both indexes within 0 to 15.
    hex += Digits[b >> 4];
    hex += Digits[b & 0x0F];
  }
  return hex;
}

std::string StrToAnsiZ(std::u16string_view text) { return UnicodeToAnsi(text); }

TTextFileBom DetectTextFileBom(const std::filesystem::path& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return TTextFileBom::bomNone;
  std::array<char, 3> head{};
  file.read(head.data(), head.size());
  // Only the bytes really read are judged, not the zeros that fill head. A file holding just FF FE
  // is still found to be bomUtf16LE.
  return TextBomOf(std::string_view(head.data(), static_cast<std::size_t>(file.gcount())));
}

TTextFileBom TextBomOf(std::string_view bytes) {
  for (const BomEntry& bom : Boms) {
    if (bytes.starts_with(bom.Bytes)) return bom.Kind;
  }
  return TTextFileBom::bomNone;
}

std::size_t TextBomLength(TTextFileBom bom) {
  for (const BomEntry& entry : Boms) {
    if (entry.Kind == bom) return entry.Bytes.size();
  }
  return 0;
}

}  // namespace quib
