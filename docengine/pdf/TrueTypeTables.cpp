#include "docengine/pdf/TrueTypeTables.h"

#include <algorithm>
#include <array>
#include <limits>

#include "docengine/core/errors/QuibError.h"
#include "docengine/pdf/PdfFontEncodings.h"
#include "docengine/pdf/TrueTypeFontFile.h"
#include "platform/text/ByteOrder.h"

namespace quib {

TTrueTypeTable::TTrueTypeTable(TTrueTypeFontFile& aFontFile, std::string_view aName)
    : FFontFile(aFontFile), FName(aName), FTag(TTrueTypeFontFile::NameToTag(aName)) {}

std::uint32_t TTrueTypeTable::LengthOut() const { return static_cast<std::uint32_t>(FBufferOut.size()); }

void TTrueTypeTable::Load() {
  FLengthIn = FFontFile.TableLengthIn(FTag);
  const std::optional<std::size_t> size = FFontFile.FontManager().FontDataSize(FTag);
  if (!size || *size == 0) RaiseQuibError(TQuibMessage::FontNotSupported, FName + " table missing");
  if (FLengthIn > *size) RaiseDamaged();
  FBytesIn = FFontFile.FontManager().FontTableBytes(FTag);
  if (!FBytesIn) FBytesIn = ReadOwnCopy();
  if (FBytesIn->size() < FLengthIn) RaiseDamaged();
  FBufferOut.clear();
  FOwnsBufferOut = false;
  InitBufferOut();
}

std::shared_ptr<const std::vector<std::byte>> TTrueTypeTable::ReadOwnCopy() const {
  // Read in steps, so that the buffer grows only with data that is really
  // there, never to a length the font merely claims.
  constexpr std::size_t readStep = std::size_t{1} << 20;
  std::vector<std::byte> bytes;
  while (bytes.size() < FLengthIn) {
    const std::size_t at = bytes.size();
    const std::size_t count = std::min<std::size_t>(readStep, FLengthIn - at);
    bytes.resize(at + count);
    if (FFontFile.ReadFontData(FTag, at, std::span(bytes).subspan(at, count)) != count) RaiseDamaged();
  }
  return std::make_shared<const std::vector<std::byte>>(std::move(bytes));
}

void TTrueTypeTable::Save(std::vector<std::byte>& aSubset) {
  const std::uint32_t length = LengthOut();
  const std::size_t offset = aSubset.size();
  if (length == 0) {
    // Only the glyph table may hold nothing: a subset whose glyphs have no
    // outlines (blanks, in a font whose .notdef is blank too) locates every
    // glyph at 0. Any other empty table is a fault of the subset's making.
    if (FName != "glyf") RaiseQuibError(TQuibMessage::InternalError, "TTrueTypeTable.Save", FName);
    FBufferSizeOutUsed = 0;
    FCheckSumOut = 0;
    FOffsetOut = static_cast<std::uint32_t>(offset);
    return;
  }
  const std::size_t padded = truetype::RoundUp4(length);
  if (offset + padded > std::numeric_limits<std::uint32_t>::max()) {
    RaiseQuibError(TQuibMessage::FontNotSupported, "subset too large");
  }
  const std::span<const std::byte> bytes = BufferOut();
  aSubset.insert(aSubset.end(), bytes.begin(), bytes.end());
  aSubset.resize(offset + padded, std::byte{0});
  FBufferSizeOutUsed = static_cast<std::uint32_t>(padded);
  FCheckSumOut = ComputeCheckSum(std::span(aSubset).subspan(offset, padded));
  FOffsetOut = static_cast<std::uint32_t>(offset);
}

std::uint32_t TTrueTypeTable::ComputeCheckSum(std::span<const std::byte> aBuffer) {
  if (aBuffer.empty() || aBuffer.size() % 4 != 0) {
    RaiseQuibError(TQuibMessage::InternalError, "TTrueTypeTable.ComputeCheckSum");
  }
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < aBuffer.size(); at += 4) sum += platform::LoadBigEndian32(aBuffer, at);
  return sum;
}

void TTrueTypeTable::InitBufferOut() {
  const std::span<const std::byte> bytes = BufferIn();
  FBufferOut.assign(bytes.begin(), bytes.end());
}

void TTrueTypeTable::UseOwnBufferOut() {
  FOwnsBufferOut = true;
  // The buffer grows with what the subset holds: a document's few dozen
  // glyphs take a few kilobytes, where room for the whole table took a
  // font's worth of memory for every document.
  FBufferOut.clear();
  FBufferOut.shrink_to_fit();
}

std::span<const std::byte> TTrueTypeTable::ReadBytesIn(std::size_t aOffset, std::size_t aCount) const {
  if (aOffset > FLengthIn || aCount > FLengthIn - aOffset) RaiseDamaged();
  return BufferIn().subspan(aOffset, aCount);
}

std::uint16_t TTrueTypeTable::ReadWordIn(std::size_t aOffset) const {
  return platform::LoadBigEndian16(ReadBytesIn(aOffset, 2), 0);
}

std::uint32_t TTrueTypeTable::ReadLongIn(std::size_t aOffset) const {
  return platform::LoadBigEndian32(ReadBytesIn(aOffset, 4), 0);
}

std::span<std::byte> TTrueTypeTable::OutputBytes() { return FBufferOut; }

std::span<const std::byte> TTrueTypeTable::OutputBytes() const { return FBufferOut; }

void TTrueTypeTable::AppendBytes(std::span<const std::byte> aBytes) {
  if (!FOwnsBufferOut) RaiseQuibError(TQuibMessage::InternalError, "TTrueTypeTable.AppendBytes", FName);
  FBufferOut.insert(FBufferOut.end(), aBytes.begin(), aBytes.end());
}

void TTrueTypeTable::AppendWord(std::uint16_t aValue) {
  std::array<std::byte, 2> bytes;
  platform::StoreBigEndian16(bytes, 0, aValue);
  AppendBytes(bytes);
}

void TTrueTypeTable::AppendLong(std::uint32_t aValue) {
  std::array<std::byte, 4> bytes;
  platform::StoreBigEndian32(bytes, 0, aValue);
  AppendBytes(bytes);
}

void TTrueTypeTable::WriteWordOut(std::size_t aOffset, std::uint16_t aValue) {
  if (aOffset + 2 > LengthOut()) RaiseDamaged();
  platform::StoreBigEndian16(OutputBytes(), aOffset, aValue);
}

void TTrueTypeTable::WriteLongOut(std::size_t aOffset, std::uint32_t aValue) {
  if (aOffset + 4 > LengthOut()) RaiseDamaged();
  platform::StoreBigEndian32(OutputBytes(), aOffset, aValue);
}

void TTrueTypeTable::RaiseDamaged(std::string_view aDetail) const {
  RaiseQuibError(TQuibMessage::FontNotSupported, FName + " table damaged", aDetail);
}

// ---- head, hhea, maxp: copies with the values that follow the subset

void TTrueTypeTable_Head::Load() {
  TTrueTypeTable::Load();
  FIndexToLocFormat = static_cast<std::int16_t>(ReadWordIn(truetype::HeadIndexToLocFormat));
}

void TTrueTypeTable_Head::MakeData() {
  // The adjustment is computed over the whole subset with this field at 0.
  WriteLongOut(truetype::HeadCheckSumAdjustment, 0);
  const std::int16_t format = FontFile().Table_Loca().IndexToLocFormatOut();
  if (format != FIndexToLocFormat) WriteWordOut(truetype::HeadIndexToLocFormat, static_cast<std::uint16_t>(format));
}

void TTrueTypeTable_Hhea::Load() {
  TTrueTypeTable::Load();
  FNumOfLongHorMetrics = ReadWordIn(truetype::HheaNumberOfHMetrics);
}

void TTrueTypeTable_Hhea::MakeData() {
  WriteWordOut(truetype::HheaNumberOfHMetrics, static_cast<std::uint16_t>(FontFile().NumberOfGlyphsOut()));
}

void TTrueTypeTable_Maxp::Load() {
  TTrueTypeTable::Load();
  FNumGlyphsIn = ReadWordIn(truetype::MaxpNumGlyphs);
}

void TTrueTypeTable_Maxp::MakeData() {
  WriteWordOut(truetype::MaxpNumGlyphs, static_cast<std::uint16_t>(FontFile().NumberOfGlyphsOut()));
}

// ---- hmtx

void TTrueTypeTable_Hmtx::AddItem(std::uint16_t aGlyphIn) {
  const std::size_t longMetrics = FontFile().Table_Hhea().NumOfLongHorMetrics();
  if (longMetrics == 0) RaiseDamaged("no long metric");
  if (aGlyphIn < longMetrics) {
    AppendBytes(ReadBytesIn(4 * std::size_t{aGlyphIn}, 4));
    return;
  }
  // Glyphs past the long metrics share the last advance width and have
  // only their left side bearing in the array that follows.
  AppendWord(ReadWordIn(4 * (longMetrics - 1)));
  AppendWord(ReadWordIn(4 * longMetrics + 2 * (aGlyphIn - longMetrics)));
}

void TTrueTypeTable_Hmtx::ClearLastAdvance() {
  if (LengthOut() < 4) RaiseQuibError(TQuibMessage::InternalError, "TTrueTypeTable_Hmtx.ClearLastAdvance");
  WriteWordOut(LengthOut() - 4, 0);
}

// ---- loca

std::int16_t TTrueTypeTable_Loca::IndexToLocFormatIn() const { return FontFile().Table_Head().IndexToLocFormat(); }

std::uint32_t TTrueTypeTable_Loca::GlyphOffsetIn(std::uint32_t aGlyphIn) const {
  switch (IndexToLocFormatIn()) {
    case 0: return 2 * std::uint32_t{ReadWordIn(2 * std::size_t{aGlyphIn})};
    case 1: return ReadLongIn(4 * std::size_t{aGlyphIn});
    default: RaiseQuibError(TQuibMessage::InternalError, "TTrueTypeTable_Glyf.MakeData");
  }
}

void TTrueTypeTable_Loca::AddItem(std::uint32_t aOffset) {
  const std::int16_t format = IndexToLocFormatIn();
  if (format != 0 && format != 1) RaiseQuibError(TQuibMessage::InternalError, "TTrueTypeTable_Loca.AddItem");
  FOffsetsOut.push_back(aOffset);
}

std::int16_t TTrueTypeTable_Loca::IndexToLocFormatOut() const {
  // Glyphs copied twice can make the subset's glyphs longer than the
  // font's; a short offset then cannot reach them.
  constexpr std::uint32_t shortReach = 2 * std::uint32_t{0xFFFF};
  const std::int16_t format = IndexToLocFormatIn();
  return format == 0 && FontFile().Table_Glyf().LengthOut() > shortReach ? 1 : format;
}

void TTrueTypeTable_Loca::MakeData() {
  FOffsetsOut.push_back(FontFile().Table_Glyf().LengthOut());
  const bool shortFormat = IndexToLocFormatOut() == 0;
  for (const std::uint32_t offset : FOffsetsOut) {
    if (shortFormat) {
      AppendWord(static_cast<std::uint16_t>(offset / 2));
    } else {
      AppendLong(offset);
    }
  }
  FOffsetsOut.clear();
}

// ---- cmap

namespace {

// A used character with a glyph of its own: the code the map is keyed by
// and the glyph in the subset.
struct TCmapEntry {
  char32_t Code;
  std::uint16_t Glyph;
};

// A format 4 segment: codes StartCode..EndCode, whose glyphs stand in the
// glyph array from FirstEntry on.
struct TCmapSegment {
  std::uint16_t StartCode;
  std::uint16_t EndCode;
  std::size_t FirstEntry;
};

// A format 12 group: codes whose glyphs follow one another.
struct TCmapGroup {
  char32_t StartCode;
  char32_t EndCode;
  std::uint16_t StartGlyph;
};

constexpr std::size_t CmapHeaderSize = 4;      // version, number of subtables
constexpr std::size_t CmapRecordSize = 8;      // platform, encoding, offset
constexpr std::size_t Format4HeaderSize = 14;  // format 4 fields up to the arrays
constexpr std::size_t Format12HeaderSize = 16;
constexpr std::size_t Format12GroupSize = 12;

}  // namespace

void TTrueTypeTable_Cmap::MakeData() {
  TSubsetFontManager& manager = FontFile().FontManager();
  std::vector<TCmapEntry> entries;
  for (int r = 0; r < manager.CodeRowCount(); ++r) {
    TSubsetCodeRow& row = manager.CodeRows(r);
    const unsigned last = row.LastSelectedCharIndex();
    // A row only measured, with no used character, has no codes to map.
    for (unsigned index = row.FirstSelectedCharIndex(); index <= last; ++index) {
      const auto i = static_cast<std::uint8_t>(index);
      // A character that shows glyph 0 needs no entry: unmapped codes get it.
      if (row.CharSelected(i) && row.GlyphIndexInSubset(i) != 0) {
        entries.push_back({row.CmapCode(i), row.GlyphIndexInSubset(i)});
      }
    }
  }
  // A reader that finds a one-byte code's glyph through its glyph name asks
  // for the name's character, which for a few codes is another one; the
  // map answers it too, unless a used character of its own has it.
  const std::size_t ownEntries = entries.size();
  for (std::size_t e = 0; e < ownEntries; ++e) {
    if (const char32_t twin = GlyphNameTwin(entries[e].Code); twin != 0) entries.push_back({twin, entries[e].Glyph});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TCmapEntry& a, const TCmapEntry& b) { return a.Code < b.Code; });
  // Two codes of a code page never stand for one character, but should
  // they, the first keeps it; a character's own entry comes before a twin.
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const TCmapEntry& a, const TCmapEntry& b) { return a.Code == b.Code; }),
                entries.end());

  // Format 4: the characters up to U+FFFE, one segment per block of 256
  // that holds any, spanning its first to its last one (0 for the codes
  // between), then the closing segment that maps 0xFFFF through one last
  // entry to glyph 0.
  std::vector<TCmapSegment> segments;
  std::vector<std::uint16_t> glyphIds;
  for (const TCmapEntry& entry : entries) {
    if (entry.Code >= 0xFFFF) break;
    const auto code = static_cast<std::uint16_t>(entry.Code);
    if (segments.empty() || segments.back().StartCode >> 8 != code >> 8) {
      segments.push_back({code, code, glyphIds.size()});
    } else {
      glyphIds.resize(glyphIds.size() + (code - segments.back().EndCode - 1), 0);
      segments.back().EndCode = code;
    }
    glyphIds.push_back(entry.Glyph);
  }
  segments.push_back({0xFFFF, 0xFFFF, glyphIds.size()});
  glyphIds.push_back(0);

  // Format 12, only where a character lies beyond U+FFFF: every character,
  // in groups of codes whose glyphs follow one another.
  std::vector<TCmapGroup> groups;
  if (!entries.empty() && entries.back().Code > 0xFFFF) {
    for (const TCmapEntry& entry : entries) {
      TCmapGroup* group = groups.empty() ? nullptr : &groups.back();
      if (group != nullptr && entry.Code == group->EndCode + 1 &&
          entry.Glyph == group->StartGlyph + (entry.Code - group->StartCode)) {
        group->EndCode = entry.Code;
      } else {
        groups.push_back({entry.Code, entry.Code, entry.Glyph});
      }
    }
  }

  const std::size_t segCount = segments.size();
  const std::size_t format4Length = Format4HeaderSize + 2 * segCount * 4 + 2 + 2 * glyphIds.size();
  // Format 4 counts its length and its range offsets in 16 bits; the
  // largest range offset (the closing segment's) lies below the length.
  if (format4Length > 0xFFFF) RaiseQuibError(TQuibMessage::FontNotSupported, "cmap table too large");
  const std::size_t subtableCount = groups.empty() ? 1 : 2;
  const std::size_t format4Offset = CmapHeaderSize + CmapRecordSize * subtableCount;
  const truetype::SearchPower power = truetype::LargestPowerOf2(segCount);
  const auto segCountX2 = static_cast<std::uint16_t>(2 * segCount);

  AppendWord(0);  // version
  AppendWord(static_cast<std::uint16_t>(subtableCount));
  // Platform Windows; a symbol font's encoding 0 (codes U+F0xx), else
  // Unicode: encoding 1 for the characters up to U+FFFF, 10 for all.
  AppendWord(3);
  AppendWord(manager.SymbolCmap() ? 0 : 1);
  AppendLong(static_cast<std::uint32_t>(format4Offset));
  if (!groups.empty()) {
    AppendWord(3);
    AppendWord(10);
    AppendLong(static_cast<std::uint32_t>(format4Offset + format4Length));
  }

  AppendWord(4);  // format
  AppendWord(static_cast<std::uint16_t>(format4Length));
  AppendWord(0);  // language
  AppendWord(segCountX2);
  AppendWord(static_cast<std::uint16_t>(2 * power.Power));
  AppendWord(power.Log2);
  AppendWord(static_cast<std::uint16_t>(segCountX2 - 2 * power.Power));
  for (const TCmapSegment& segment : segments) AppendWord(segment.EndCode);
  AppendWord(0);  // reservedPad
  for (const TCmapSegment& segment : segments) AppendWord(segment.StartCode);
  for (std::size_t r = 0; r < segCount; ++r) AppendWord(0);  // idDelta
  // Each range offset counts from its own place to the segment's first
  // glyph entry.
  for (std::size_t r = 0; r < segCount; ++r) {
    AppendWord(static_cast<std::uint16_t>(2 * (segCount - r) + 2 * segments[r].FirstEntry));
  }
  for (const std::uint16_t glyph : glyphIds) AppendWord(glyph);

  if (groups.empty()) return;
  AppendWord(12);  // format
  AppendWord(0);   // reserved
  AppendLong(static_cast<std::uint32_t>(Format12HeaderSize + Format12GroupSize * groups.size()));
  AppendLong(0);  // language
  AppendLong(static_cast<std::uint32_t>(groups.size()));
  for (const TCmapGroup& group : groups) {
    AppendLong(group.StartCode);
    AppendLong(group.EndCode);
    AppendLong(group.StartGlyph);
  }
}

}  // namespace quib
