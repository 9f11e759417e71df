#include "docengine/pdf/PdfCMaps.h"

#include <cstdint>
#include <string>
#include <vector>

#include "docengine/core/FontManager.h"

namespace quib {
namespace {

constexpr std::size_t MaxBlockEntries = 100;

// Every code is two bytes, so one codespace range holds them all. Readers
// that take text back through the encoding look its CIDs up in this range
// too (a CID is a glyph number, far below the codes of most text), so a
// range as narrow as the used codes would lose their characters.
constexpr std::string_view TwoByteCodes = "<0000><FFFF>";

// "<0041>": a code as four upper-case hexadecimal digits.
std::string HexCode(std::uint16_t aCode) {
  constexpr std::string_view HexDigits = "0123456789ABCDEF";
  std::string text = "<0000>";
  for (int digit = 0; digit < 4; ++digit)
    text[static_cast<std::size_t>(4 - digit)] = HexDigits[(aCode >> (4 * digit)) & 0xF];
  return text;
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
      const std::uint16_t glyph = row.GlyphIndexInSubset(static_cast<std::uint8_t>(index));
      if (glyph == 0) {
        ++index;
        continue;
      }
      // The run goes on while the glyphs follow the codes one by one.
      int end = index;
      while (end < last) {
        const std::uint16_t next = row.GlyphIndexInSubset(static_cast<std::uint8_t>(end + 1));
        if (next == 0 || next != glyph + (end + 1 - index)) break;
        ++end;
      }
      const auto firstCode = static_cast<std::uint16_t>(row.StartCharNo() + index);
      if (end == index) {
        characters.push_back(HexCode(firstCode) + std::to_string(glyph));
      } else {
        const auto lastCode = static_cast<std::uint16_t>(row.StartCharNo() + end);
        ranges.push_back(HexCode(firstCode) + HexCode(lastCode) + std::to_string(glyph));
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

void WriteToUnicodeCMap(const TFontManager& aManager, TQuibMemoryStream& aStream) {
  std::vector<std::string> ranges;
  for (int i = 0; i < aManager.CodeRowCount(); ++i) {
    const TFontCodeRow& row = aManager.CodeRows(i);
    if (!HasUsedCodes(row)) continue;
    const int last = row.LastSelectedCharIndex();
    for (int index = row.FirstSelectedCharIndex(); index <= last; ++index) {
      if (!row.CharSelected(static_cast<std::uint8_t>(index))) continue;
      int end = index;
      while (end < last && row.CharSelected(static_cast<std::uint8_t>(end + 1))) ++end;
      const auto firstCode = static_cast<std::uint16_t>(row.StartCharNo() + index);
      const auto lastCode = static_cast<std::uint16_t>(row.StartCharNo() + end);
      ranges.push_back(HexCode(firstCode) + HexCode(lastCode) + HexCode(firstCode));
      index = end;
    }
  }
  WritePrologue(aStream, "UCS", "Adobe-Identity-UCS", 2);
  WriteBlocks(aStream, {std::string(TwoByteCodes)}, "codespacerange");
  WriteBlocks(aStream, ranges, "bfrange");
  WriteEpilogue(aStream);
}

}  // namespace quib
