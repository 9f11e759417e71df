/*
 * Builds a reduced TrueType font from the data a TSubsetFontManager supplies and writes it to a
 * stream. MakeSubset drives a fixed sequence: load the glyph indexes of the code rows, read the
 * source's table directory, create the table objects, load them, build their output and assemble
 * the file. FTables owns the table objects, and the FTable_ pointers only refer into it, so both
 * are renewed on every run. Damaged input raises an error, and the destination is written to only
 * once the whole font has been assembled.
 */
#include "docengine/pdf/TrueTypeFontFile.h"

#include <algorithm>
#include <array>

#include "docengine/core/errors/QuibError.h"
#include "platform/text/ByteOrder.h"
#include "platform/fonts/FontFace.h"

namespace quib {

namespace {

constexpr std::size_t OffsetTableSize = 12;
constexpr std::size_t TableRecordSize = 16;

// Tags hold the name bytes first byte lowest; the directory is sorted by
// the bytes as they stand in the file.
constexpr std::uint32_t DirectoryOrder(std::uint32_t tag) { return platform::SwapBytes32(tag); }

// Undoes the lowest-byte-first packing: 0x64616568 gives "head".
std::string TagName(std::uint32_t tag) {
  std::string name;
  for (int i = 0; i < 4; ++i) name += static_cast<char>(tag >> (8 * i) & 0xFF);
  return name;
}

[[noreturn]] void RaiseDamagedDirectory() {
  RaiseQuibError(TQuibMessage::FontNotSupported, "table directory damaged");
}

}  // namespace

TTrueTypeFontFile::TTrueTypeFontFile(TSubsetFontManager& aFontManager) : FFontManager(aFontManager) {}

TTrueTypeFontFile::~TTrueTypeFontFile() = default;

std::uint32_t TTrueTypeFontFile::NameToTag(std::string_view aTableName) {
  return platform::FontTableTag(aTableName);
}

// Tag 0 addresses the font file from its start instead of one table, hence the separate error. A
// failed read raises, but a short one just returns its smaller count, so a caller that needs the
// full buffer must compare.
std::size_t TTrueTypeFontFile::ReadFontData(std::uint32_t aTag, std::size_t aOffset,
                                            std::span<std::byte> aBuffer) const {
  const std::optional<std::size_t> count = FFontManager.ReadFontData(aTag, aOffset, aBuffer);
  if (!count) {
    if (aTag == 0) RaiseDamagedDirectory();
    RaiseQuibError(TQuibMessage::FontNotSupported, TagName(aTag) + " table damaged");
  }
  return std::min(*count, aBuffer.size());
}

bool TTrueTypeFontFile::TableExists(std::string_view aTableName) const {
  const std::optional<std::size_t> size = FFontManager.FontDataSize(NameToTag(aTableName));
  return size && *size > 0;
}

// Searches the directory kept by ReadTableDirectory, which must have run. A missing table raises
// an error and is not reported as length 0.
std::uint32_t TTrueTypeFontFile::TableLengthIn(std::uint32_t aTag) const {
  for (const TableRecord& record : FTableDirectory) {
    if (record.Tag == aTag) return record.Length;
  }
  RaiseQuibError(TQuibMessage::InternalError, "TTrueTypeTable.Load");
}

// Returns the number of the new glyph and then counts it: at 65534 the call still succeeds and
// leaves the count at 65535, which fits 16 bits, and the next call raises.
std::uint16_t TTrueTypeFontFile::CountGlyphOut() {
  // numGlyphs is 16-bit: glyph numbers end at 65534.
  if (FNumberOfGlyphsOut >= 0xFFFF) RaiseQuibError(TQuibMessage::FontNotSupported, "too many glyphs");
  return static_cast<std::uint16_t>(FNumberOfGlyphsOut++);
}

// The returned reference survives later growth of FTables, since the vector moves the owning
// pointers and not the tables.
template <typename Table>
Table& TTrueTypeFontFile::CreateTable(std::string_view aName) {
  auto table = std::make_unique<Table>(*this, aName);
  Table& result = *table;
  FTables.push_back(std::move(table));
  return result;
}

// Keeps only the tag and length of each 16-byte record; offsets aren't needed because table data
// are requested by tag. Ten tables mean 160 bytes after the 12-byte header, and a short read of
// either part raises.
void TTrueTypeFontFile::ReadTableDirectory() {
  std::array<std::byte, OffsetTableSize> offsetTable{};
  if (ReadFontData(0, 0, offsetTable) != offsetTable.size()) RaiseDamagedDirectory();
  FVersion = platform::LoadBigEndian32(offsetTable, 0);
  FNumTables = platform::LoadBigEndian16(offsetTable, 4);
  std::vector<std::byte> records(TableRecordSize * FNumTables);
  if (ReadFontData(0, OffsetTableSize, records) != records.size()) RaiseDamagedDirectory();
  FTableDirectory.clear();
  for (std::size_t at = 0; at < records.size(); at += TableRecordSize) {
    std::uint32_t tag = 0;
    for (std::size_t i = 0; i < 4; ++i) tag |= std::to_integer<std::uint32_t>(records[at + i]) << (8 * i);
    FTableDirectory.push_back({tag, platform::LoadBigEndian32(records, at + 12)});
  }
}

void TTrueTypeFontFile::CreateTables() {
  FTables.clear();
  // Assigned below only when a cmap is wanted, so without this reset it could still point to a
  // table that clear() destroyed.
  FTable_Cmap = nullptr;
  FTable_Head = &CreateTable<TTrueTypeTable_Head>("head");
  FTable_Hhea = &CreateTable<TTrueTypeTable_Hhea>("hhea");
  FTable_Maxp = &CreateTable<TTrueTypeTable_Maxp>("maxp");
  FTable_Hmtx = &CreateTable<TTrueTypeTable_Hmtx>("hmtx");
  if (FWantCmap) FTable_Cmap = &CreateTable<TTrueTypeTable_Cmap>("cmap");
  // The hinting programs and values travel unchanged when the font has them.
  for (const std::string_view name : {"fpgm", "prep", "cvt "}) {
    if (TableExists(name)) CreateTable<TTrueTypeTable>(name);
  }
  FTable_Loca = &CreateTable<TTrueTypeTable_Loca>("loca");
  FTable_Glyf = &CreateTable<TTrueTypeTable_Glyf>("glyf");
}

void TTrueTypeFontFile::MakeSubset(TQuibMemoryStream& aDestStream, bool IncludeCmap) {
  FWantCmap = IncludeCmap;
  // CountGlyphOut continues from this value, so a second subset would otherwise start with the
  // glyph numbers of the first.
  FNumberOfGlyphsOut = 0;
  for (int r = 0; r < CodeRowCount(); ++r) FFontManager.CodeRows(r).LoadGlyphIndexes();
  ReadTableDirectory();
  CreateTables();
  // All tables are loaded before the first one builds its output.
  for (const auto& table : FTables) table->Load();
  // The glyphs decide what the other tables hold.
  FTable_Glyf->MakeData();
  for (const auto& table : FTables) {
    if (table.get() != FTable_Glyf) table->MakeData();
  }
  const std::vector<std::byte> subset = AssembleSubset();
  aDestStream.Write(subset);
}

std::vector<std::byte> TTrueTypeFontFile::AssembleSubset() {
  const std::size_t count = FTables.size();
  // Values for a reader's binary search of the directory: nine tables give a power of 8, so the
  // three fields hold 128, 3 and 16.
  const truetype::SearchPower power = truetype::LargestPowerOf2(count);
  // Space for the header and directory comes first, so that the table data saved behind it get
  // their final offsets. The records are filled in later.
  std::vector<std::byte> subset(truetype::RoundUp4(OffsetTableSize + TableRecordSize * count));
  platform::StoreBigEndian32(subset, 0, FVersion);
  platform::StoreBigEndian16(subset, 4, static_cast<std::uint16_t>(count));
  platform::StoreBigEndian16(subset, 6, static_cast<std::uint16_t>(TableRecordSize * power.Power));
  platform::StoreBigEndian16(subset, 8, power.Log2);
  platform::StoreBigEndian16(subset, 10, static_cast<std::uint16_t>(TableRecordSize * (count - power.Power)));

  // The data follow in creation order, the directory in tag order.
  for (const auto& table : FTables) table->Save(subset);
  // Sorts pointers and leaves FTables in creation order.
  std::vector<const TTrueTypeTable*> sorted;
  for (const auto& table : FTables) sorted.push_back(table.get());
  std::sort(sorted.begin(), sorted.end(), [](const TTrueTypeTable* a, const TTrueTypeTable* b) {
    // Compared unswapped, the last letter would count most and "cvt " would come before "cmap".
    return DirectoryOrder(a->Tag()) < DirectoryOrder(b->Tag());
  });
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const std::size_t at = OffsetTableSize + TableRecordSize * i;
    // Swapping and then storing big-endian puts the letters in reading order.
    platform::StoreBigEndian32(subset, at, DirectoryOrder(sorted[i]->Tag()));
    platform::StoreBigEndian32(subset, at + 4, sorted[i]->CheckSumOut());
    platform::StoreBigEndian32(subset, at + 8, sorted[i]->OffsetOut());
    platform::StoreBigEndian32(subset, at + 12, sorted[i]->LengthOut());
  }

  // Needs the completed directory, since the sum covers the whole file. The unsigned subtraction
  // may wrap, which is intended: checksums are taken modulo 2^32, and the file then adds up to
  // CheckSumMagic if the field held zero before.
  const std::uint32_t adjustment = truetype::CheckSumMagic - TTrueTypeTable::ComputeCheckSum(subset);
  platform::StoreBigEndian32(subset, FTable_Head->OffsetOut() + truetype::HeadCheckSumAdjustment, adjustment);
  return subset;
}

}  // namespace quib
