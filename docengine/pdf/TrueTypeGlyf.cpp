#include <algorithm>
#include <limits>
#include <string>

#include "docengine/core/errors/QuibError.h"
#include "docengine/pdf/TrueTypeFontFile.h"
#include "docengine/pdf/TrueTypeTables.h"
#include "platform/text/ByteOrder.h"

namespace quib {

namespace {

// A glyph starts with numberOfContours and its bounding box; a negative
// count marks a composite glyph, whose component records follow.
constexpr std::size_t GlyphHeaderSize = 10;

// Component record flags that decide the record's size and the walk.
constexpr std::uint16_t ARG_1_AND_2_ARE_WORDS = 0x0001;
constexpr std::uint16_t WE_HAVE_A_SCALE = 0x0008;
constexpr std::uint16_t MORE_COMPONENTS = 0x0020;
constexpr std::uint16_t WE_HAVE_AN_X_AND_Y_SCALE = 0x0040;
constexpr std::uint16_t WE_HAVE_A_TWO_BY_TWO = 0x0080;

// Real fonts nest components a few levels deep; a deeper chain is damage,
// and the limit keeps a hostile chain from exhausting the stack.
constexpr int MaxComponentDepth = 32;

std::size_t ComponentRecordSize(std::uint16_t flags) {
  std::size_t size = 4 + ((flags & ARG_1_AND_2_ARE_WORDS) != 0 ? 4 : 2);
  if ((flags & WE_HAVE_A_SCALE) != 0) {
    size += 2;
  } else if ((flags & WE_HAVE_AN_X_AND_Y_SCALE) != 0) {
    size += 4;
  } else if ((flags & WE_HAVE_A_TWO_BY_TWO) != 0) {
    size += 8;
  }
  return size;
}

std::string GlyphDetail(std::uint32_t glyph) { return "glyph " + std::to_string(glyph); }

}  // namespace

void TTrueTypeTable_Glyf::MakeData() {
  TTrueTypeFontFile& file = FontFile();
  // Glyph numbers end where the font says; the loca entries of each are
  // checked as they are read.
  FFontGlyphCount = file.Table_Maxp().NumGlyphsIn();
  if (FFontGlyphCount == 0) RaiseDamaged("no glyph");
  FGlyphIndexesIn.Clear();
  FFirstCopy.assign(FFontGlyphCount, -1);
  FCopying.assign(FFontGlyphCount, false);

  AddGlyph(nullptr, 0, 0, 0);
  TSubsetFontManager& manager = file.FontManager();
  const bool ownMissingGlyphs = manager.MissingCharactersTakeOwnGlyphs();
  for (int r = 0; r < manager.CodeRowCount(); ++r) {
    TSubsetCodeRow& row = manager.CodeRows(r);
    const unsigned last = row.LastSelectedCharIndex();
    for (unsigned index = row.FirstSelectedCharIndex(); index <= last; ++index) {
      const auto i = static_cast<std::uint8_t>(index);
      if (!row.CharSelected(i)) continue;
      const std::uint16_t glyph = row.GlyphIndexInFont(i);
      // A character the font lacks (its glyph 0, 0xFFFF or a number past
      // the font's glyphs) shows glyph 0: the subset's, copied above, or a
      // copy of its own where the font's readers need one per character.
      if (glyph != 0 && glyph < FFontGlyphCount) {
        AddGlyph(&row, i, glyph, 0);
      } else if (ownMissingGlyphs && row.HasLayoutWidth(i)) {
        AddGlyph(&row, i, 0, 0);
      } else if (ownMissingGlyphs) {
        AddEmptyGlyph(row, i);
      } else {
        row.SetGlyphIndexInSubset(i, 0);
      }
    }
  }
}

std::vector<TTrueTypeTable_Glyf::Component> TTrueTypeTable_Glyf::ReadComponents(std::span<const std::byte> aGlyph,
                                                                                  std::uint16_t aGlyphIn) const {
  std::vector<Component> components;
  if (aGlyph.empty()) return components;  // a glyph without outline
  if (aGlyph.size() < GlyphHeaderSize) RaiseDamaged(GlyphDetail(aGlyphIn));
  if (static_cast<std::int16_t>(platform::LoadBigEndian16(aGlyph, 0)) >= 0) return components;
  std::size_t at = GlyphHeaderSize;
  for (;;) {
    if (aGlyph.size() - at < 4) RaiseDamaged(GlyphDetail(aGlyphIn));
    const std::uint16_t flags = platform::LoadBigEndian16(aGlyph, at);
    const std::uint16_t component = platform::LoadBigEndian16(aGlyph, at + 2);
    const std::size_t size = ComponentRecordSize(flags);
    if (aGlyph.size() - at < size || component >= FFontGlyphCount) RaiseDamaged(GlyphDetail(aGlyphIn));
    components.push_back({at, component});
    at += size;
    if ((flags & MORE_COMPONENTS) == 0) return components;
  }
}

std::uint16_t TTrueTypeTable_Glyf::AddGlyph(TSubsetCodeRow* aRow, std::uint8_t aIndex, std::uint16_t aGlyphIn,
                                            int aDepth) {
  // A composite that reaches itself through its components would never end.
  if (aDepth > MaxComponentDepth || FCopying[aGlyphIn]) RaiseDamaged(GlyphDetail(aGlyphIn));
  TTrueTypeFontFile& file = FontFile();
  const std::uint32_t start = file.Table_Loca().GlyphOffsetIn(aGlyphIn);
  const std::uint32_t end = file.Table_Loca().GlyphOffsetIn(aGlyphIn + std::uint32_t{1});
  if (end < start || end > LengthIn()) RaiseDamaged(GlyphDetail(aGlyphIn));
  const std::span<const std::byte> glyph = ReadBytesIn(start, end - start);
  const std::vector<Component> components = ReadComponents(glyph, aGlyphIn);

  // Components are copied first, so they get lower numbers than the glyph.
  std::vector<std::uint16_t> newComponents;
  newComponents.reserve(components.size());
  FCopying[aGlyphIn] = true;
  for (const Component& component : components) {
    const std::int32_t copied = FFirstCopy[component.GlyphIn];
    newComponents.push_back(copied >= 0 ? static_cast<std::uint16_t>(copied)
                                        : AddGlyph(nullptr, 0, component.GlyphIn, aDepth + 1));
  }
  FCopying[aGlyphIn] = false;

  // Loca offsets are 32-bit at most.
  const std::uint32_t startOut = LengthOut();
  if (glyph.size() > std::numeric_limits<std::uint32_t>::max() - 3 - startOut) {
    RaiseQuibError(TQuibMessage::FontNotSupported, "glyf table too large");
  }
  const std::uint16_t glyphOut = file.CountGlyphOut();
  AppendBytes(glyph);
  for (std::size_t c = 0; c < components.size(); ++c) {
    WriteWordOut(startOut + components[c].RecordOffset + 2, newComponents[c]);
  }
  FGlyphIndexesIn.Add(aGlyphIn);
  if (FFirstCopy[aGlyphIn] < 0) FFirstCopy[aGlyphIn] = glyphOut;
  file.Table_Loca().AddItem(startOut);
  file.Table_Hmtx().AddItem(aGlyphIn);
  if (aRow != nullptr) aRow->SetGlyphIndexInSubset(aIndex, glyphOut);
  return glyphOut;
}

void TTrueTypeTable_Glyf::AddEmptyGlyph(TSubsetCodeRow& aRow, std::uint8_t aIndex) {
  // A glyph without outline (it ends where it starts) and without advance:
  // a character the layout gave no width draws nothing, as on the screen,
  // where a box would lie over the character after it.
  TTrueTypeFontFile& file = FontFile();
  const std::uint16_t glyphOut = file.CountGlyphOut();
  FGlyphIndexesIn.Add(0);
  file.Table_Loca().AddItem(LengthOut());
  file.Table_Hmtx().AddItem(0);
  file.Table_Hmtx().ClearLastAdvance();
  aRow.SetGlyphIndexInSubset(aIndex, glyphOut);
}

}  // namespace quib
