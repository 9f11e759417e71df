#include "docengine/pdf/PdfCMaps.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "docengine/core/fonts/FontManager.h"
#include "platform/text/Utf16.h"

namespace quib {
namespace {

constexpr std::size_t MaxBlockEntries = 100;

// Every code is two bytes, so one codespace range holds them all. Readers
// that take text back through the encoding look its CIDs up in this range
// too (a CID is a glyph number, far below the codes of most text), so a
// range as narrow as the used codes would lose their characters.
constexpr std::string_view TwoByteCodes = "<0000><FFFF>";
constexpr std::string_view OneByteCodes = "<00><FF>";

void AppendHex(std::string& aText, std::uint32_t aValue, int aDigits) {
  constexpr std::string_view HexDigits = "0123456789ABCDEF";
  for (int digit = aDigits - 1; digit >= 0; --digit) aText += HexDigits[(aValue >> (4 * digit)) & 0xF];
}

// A character as UTF-16 in hexadecimal, "<0041>" or "<D835DD38>" (the
// value of a ToUnicode entry), or a two-byte code, "<0041>".
std::string HexCode(char32_t aCharacter) {
  std::string text = "<";
  const platform::Utf16Units units = platform::EncodeUtf16(aCharacter);
  for (std::size_t i = 0; i < units.Count; ++i) AppendHex(text, units.Units[i], 4);
  return text + ">";
}

// A one-byte code, "<E1>".
std::string HexByte(std::uint32_t aCode) {
  std::string text = "<";
  AppendHex(text, aCode, 2);
  return text + ">";
}

void Line(TQuibMemoryStream& aStream, std::string_view aText) {
  aStream.Write(std::as_bytes(std::span(aText.data(), aText.size())));
  aStream.WriteByte('\n');
}

// The entries in blocks: a count and the operator, the entries, the end.
void WriteBlocks(TQuibMemoryStream& aStream, const std::vector<std::string>& aEntries, std::string_view aOperator) {
  for (std::size_t first = 0; first < aEntries.size(); first += MaxBlockEntries) {
    const std::size_t count = std::min(MaxBlockEntries, aEntries.size() - first);
    Line(aStream, std::to_string(count) + " begin" + std::string(aOperator));
    for (std::size_t i = first; i < first + count; ++i) Line(aStream, aEntries[i]);
    Line(aStream, "end" + std::string(aOperator));
  }
}

// The CMap resource around the mappings.
void WritePrologue(TQuibMemoryStream& aStream, std::string_view aOrdering, std::string_view aCMapName, int aCMapType) {
  Line(aStream, "/CIDInit /ProcSet findresource begin");
  Line(aStream, "12 dict begin");
  Line(aStream, "begincmap");
  Line(aStream, "/CIDSystemInfo << /Registry (Adobe) /Ordering (" + std::string(aOrdering) + ") /Supplement 0 >> def");
  Line(aStream, "/CMapName /" + std::string(aCMapName) + " def");
  Line(aStream, "/CMapType " + std::to_string(aCMapType) + " def");
}

void WriteEpilogue(TQuibMemoryStream& aStream) {
  Line(aStream, "endcmap");
  Line(aStream, "CMapName currentdict /CMap defineresource pop");
  Line(aStream, "end");
  Line(aStream, "end");
}

bool HasUsedCodes(const TFontCodeRow& aRow) { return aRow.SelectedCharCount() > 0; }

}  // namespace

void WriteCMap(const TFontManager& aManager, std::string_view aCMapName, TQuibMemoryStream& aStream) {
  std::vector<std::string> ranges;
  std::vector<std::string> characters;
  for (int i = 0; i < aManager.CodeRowCount(); ++i) {
    const TFontCodeRow& row = aManager.CodeRows(i);
    if (!HasUsedCodes(row)) continue;
    const int last = row.LastSelectedCharIndex();
    int index = row.FirstSelectedCharIndex();
    while (index <= last) {
      const auto at = static_cast<std::uint8_t>(index);
      const std::uint16_t glyph = row.GlyphIndexInSubset(at);
      if (!row.CharSelected(at)) {
        ++index;
        continue;
      }
      // The run goes on while the glyphs follow the codes one by one, and
      // only the last byte of the codes changes.
      const std::uint16_t firstCode = aManager.CodeOf(row, at);
      int end = index;
      while (end < last) {
        const auto next = static_cast<std::uint8_t>(end + 1);
        const int step = next - index;
        const std::uint16_t nextGlyph = row.GlyphIndexInSubset(next);
        const std::uint16_t nextCode = aManager.CodeOf(row, next);
        if (!row.CharSelected(next) || nextGlyph != glyph + step || nextCode != firstCode + step ||
            nextCode >> 8 != firstCode >> 8) {
          break;
        }
        ++end;
      }
      if (end == index) {
        characters.push_back(HexCode(firstCode) + std::to_string(glyph));
      } else {
        ranges.push_back(HexCode(firstCode) + HexCode(aManager.CodeOf(row, static_cast<std::uint8_t>(end))) +
                         std::to_string(glyph));
      }
      index = end + 1;
    }
  }
  WritePrologue(aStream, "Identity", aCMapName, 1);
  WriteBlocks(aStream, {std::string(TwoByteCodes)}, "codespacerange");
  WriteBlocks(aStream, ranges, "cidrange");
  WriteBlocks(aStream, characters, "cidchar");
  WriteEpilogue(aStream);
}

void WriteToUnicodeCMap(const TFontManager& aManager, TToUnicodeCodes aCodes, TQuibMemoryStream& aStream) {
  const bool oneByte = aCodes == TToUnicodeCodes::OneByte;
  const auto codeText = [oneByte](std::uint16_t aCode) { return oneByte ? HexByte(aCode) : HexCode(aCode); };
  std::vector<std::string> ranges;
  std::vector<std::string> characters;
  for (int i = 0; i < aManager.CodeRowCount(); ++i) {
    const TFontCodeRow& row = aManager.CodeRows(i);
    if (!HasUsedCodes(row)) continue;
    const int last = row.LastSelectedCharIndex();
    for (int index = row.FirstSelectedCharIndex(); index <= last; ++index) {
      const auto at = static_cast<std::uint8_t>(index);
      if (!row.CharSelected(at)) continue;
      const std::uint16_t firstCode = aManager.CodeOf(row, at);
      const char32_t character = row.CmapCode(at);
      // A character beyond U+FFFF is two UTF-16 units: an entry of its own.
      if (character > 0xFFFF) {
        characters.push_back(codeText(firstCode) + HexCode(character));
        continue;
      }
      // A range gives consecutive codes consecutive characters, and only
      // the last byte of its codes and of its characters changes.
      int end = index;
      while (end < last) {
        const auto next = static_cast<std::uint8_t>(end + 1);
        const int step = next - index;
        const char32_t nextCharacter = row.CmapCode(next);
        if (!row.CharSelected(next) || nextCharacter != character + static_cast<char32_t>(step) ||
            (nextCharacter & 0xFF) == 0 || aManager.CodeOf(row, next) != firstCode + step) {
          break;
        }
        ++end;
      }
      ranges.push_back(codeText(firstCode) + codeText(aManager.CodeOf(row, static_cast<std::uint8_t>(end))) +
                       HexCode(character));
      index = end;
    }
  }
  WritePrologue(aStream, "UCS", "Adobe-Identity-UCS", 2);
  WriteBlocks(aStream, {std::string(oneByte ? OneByteCodes : TwoByteCodes)}, "codespacerange");
  WriteBlocks(aStream, ranges, "bfrange");
  WriteBlocks(aStream, characters, "bfchar");
  WriteEpilogue(aStream);
}

}  // namespace quib
