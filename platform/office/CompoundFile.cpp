// The compound-file reader: header, allocation tables (with the list of
// their sectors continued past the header), directory, mini stream, and
// streams read along their chains.

#include "platform/office/CompoundFile.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/text/LittleEndianReader.h"

namespace platform {
namespace {

// Checks the header of a compound file held in memory, loads its tables in the constructor, and
// then hands out whole streams by name or by entry. The order of loading matters: directory and
// mini stream are followed through the allocation table, and the mini stream's start and size come
// from the root entry. Sector turns a sector number into bytes and Chain turns a start into a list
// of numbers; both check their bounds, since the numbers come from the file. Streams below the
// cutoff are cut from the mini stream, larger ones from the file's own sectors. Failures are
// thrown as ECompoundFileError through Fail.
constexpr std::array<std::uint8_t, 8> Signature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t HeaderSize = 512;
constexpr std::size_t EntrySize = 128;
// Sector numbers that end a chain or mark a sector that holds no stream.
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
// Accepted beside EndOfChain only where a header field or list link says that nothing follows.
// Inside a chain it is an error.
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
// The header lists the first 109 allocation-table sectors itself.
constexpr std::size_t HeaderTableSectors = 109;

// Header fields.
constexpr std::size_t ByteOrderField = 0x1C;
constexpr std::size_t SectorShiftField = 0x1E;
constexpr std::size_t MiniSectorShiftField = 0x20;
constexpr std::size_t TableSectorCountField = 0x2C;
constexpr std::size_t FirstDirectorySectorField = 0x30;
constexpr std::size_t MiniStreamCutoffField = 0x38;
constexpr std::size_t FirstMiniTableSectorField = 0x3C;
constexpr std::size_t MiniTableSectorCountField = 0x40;
constexpr std::size_t FirstTableListSectorField = 0x44;
constexpr std::size_t TableListSectorCountField = 0x48;
constexpr std::size_t HeaderTableListField = 0x4C;

// Directory entry fields.
constexpr std::size_t EntryNameLengthField = 64;
constexpr std::size_t EntryTypeField = 66;
constexpr std::size_t EntryStartField = 116;
// The low half of the size; the high half is in the four bytes after it.
constexpr std::size_t EntrySizeField = 120;

[[noreturn]] void Fail(const std::string& aReason) { throw ECompoundFileError(aReason); }

// Folds a to z only; other letters must match exactly.
char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
  // The lengths are compared first because std::equal takes its length from a alone and would read
  // past a shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return UpperAscii(x) == UpperAscii(y); });
}

// The 32-bit values of a block, as far as whole values go.
void AppendValues(std::span<const std::uint8_t> aBytes, std::vector<std::uint32_t>& aValues) {
  const TLittleEndianReader reader(aBytes);
  // One to three bytes left at the end are dropped, so a caller that needs a full sector must
  // count the values.
  for (std::size_t at = 0; reader.Has(at, 4); at += 4) aValues.push_back(reader.U32(at));
}

}  // namespace

// FBytes is a view, so the caller's bytes must outlive this object.
TCompoundFile::TCompoundFile(std::span<const std::uint8_t> aBytes) : FBytes(aBytes) {
  // With the size checked here, the fixed header fields can be read without further bounds checks.
  if (FBytes.size() < HeaderSize || !std::equal(Signature.begin(), Signature.end(), FBytes.begin())) {
    Fail("no compound file signature");
  }
  const auto header = FBytes.first(HeaderSize);
  const TLittleEndianReader reader(header);
  if (reader.U16(ByteOrderField) != 0xFFFE) Fail("byte order mark");
  const std::uint16_t sectorShift = reader.U16(SectorShiftField);
  if (sectorShift != 9 && sectorShift != 12) Fail("sector size");
  if (reader.U16(MiniSectorShiftField) != 6) Fail("mini sector size");
  // Shift 9 gives 512 bytes, 12 gives 4096. The count below rounds up, so a partly present last
  // sector counts: 1700 bytes in sectors of 512 make (1188 + 511) / 512 = 3 sectors, the last
  // holding 164 bytes. The cap keeps the chain markers from passing as sector numbers.
  FSectorSize = 1u << sectorShift;
  // The header takes the place of sector -1.
  FSectorCount = FBytes.size() <= FSectorSize
                     ? 0
                     : static_cast<std::uint32_t>(
                           std::min<std::size_t>((FBytes.size() - FSectorSize + FSectorSize - 1) / FSectorSize,
                                                 EndOfChain - 1));
  FMiniStreamCutoff = reader.U32(MiniStreamCutoffField);
  ReadAllocationTable(header);
  ReadDirectory(reader.U32(FirstDirectorySectorField));
  ReadMiniStream(header);
}

void TCompoundFile::ReadAllocationTable(std::span<const std::uint8_t> aHeader) {
  const TLittleEndianReader reader(aHeader);
  // Comes from the file and sizes the reserve below, so it is bounded by the sector count first.
  const std::uint32_t tableSectors = reader.U32(TableSectorCountField);
  // Each table sector is a sector of the file.
  if (tableSectors > FSectorCount) Fail("more allocation-table sectors than the file has");
  std::vector<std::uint32_t> sectors;
  // A table of 120 sectors takes 109 numbers from the header and the other 11 from the list
  // sectors.
  for (std::size_t i = 0; i < HeaderTableSectors && sectors.size() < tableSectors; ++i) {
    sectors.push_back(reader.U32(HeaderTableListField + 4 * i));
  }
  // The list goes on in sectors of its own, each ending with the next one.
  std::uint32_t listSector = reader.U32(FirstTableListSectorField);
  std::uint32_t listSectorsRead = 0;
  while (sectors.size() < tableSectors && listSector != EndOfChain && listSector != FreeSector) {
    // More list sectors than the file has means that one was visited twice.
    if (++listSectorsRead > FSectorCount) Fail("the allocation-table list runs in a loop");
    std::vector<std::uint32_t> values;
    AppendValues(Sector(listSector), values);
    // In a short sector the last value would be a table sector, not the link, and with no values
    // back() would be undefined.
    if (values.size() != FSectorSize / 4) Fail("the allocation-table list is cut short");
    listSector = values.back();
    values.pop_back();
    for (const std::uint32_t sector : values) {
      // Slots left over in the final list sector are ignored.
      if (sectors.size() == tableSectors) break;
      sectors.push_back(sector);
    }
  }
  if (sectors.size() < tableSectors) Fail("the allocation-table list ends early");
  // A reader that walks as many list sectors as the header counts, rather
  // than as many as the table needs, runs on (round a loop for as long as
  // the count says) when the two differ.
  if (reader.U32(TableListSectorCountField) != listSectorsRead) {
    Fail("the header counts other allocation-table list sectors than there are");
  }
  FAllocationTable.reserve(std::size_t{tableSectors} * (FSectorSize / 4));
  // Values are appended in list order, so that the index of a value is the number of the sector it
  // belongs to.
  for (const std::uint32_t sector : sectors) AppendValues(Sector(sector), FAllocationTable);
}

// Sector 0 starts one sector size into the file. The view is shorter than FSectorSize when the
// file ends inside the sector, which callers must allow for.
std::span<const std::uint8_t> TCompoundFile::Sector(std::uint32_t aSector) const {
  if (aSector >= FSectorCount) Fail("a sector beyond the file");
  const std::size_t offset = (std::size_t{aSector} + 1) * FSectorSize;
  return FBytes.subspan(offset, std::min<std::size_t>(FSectorSize, FBytes.size() - offset));
}

// Follows aTable from aStart and returns the sector numbers in reading order: with the table {2,
// EndOfChain, 1} and start 0 the result is 0, 2, 1. A start of EndOfChain gives an empty chain.
std::vector<std::uint32_t> TCompoundFile::Chain(const std::vector<std::uint32_t>& aTable, std::uint32_t aStart,
                                                std::size_t aSectorCount, std::string_view aWhat) const {
  std::vector<std::uint32_t> chain;
  // A number must be inside both the table and the sectors that exist, as it indexes the table and
  // visited here and the data later.
  const std::size_t limit = std::min(aTable.size(), aSectorCount);
  std::vector<bool> visited(limit, false);
  for (std::uint32_t sector = aStart; sector != EndOfChain; sector = aTable[sector]) {
    if (sector >= limit) Fail(std::string(aWhat) + ": a chain leaves its sectors");
    if (visited[sector]) Fail(std::string(aWhat) + ": a chain runs in a loop");
    visited[sector] = true;
    chain.push_back(sector);
  }
  return chain;
}

// Returns exactly aLimit bytes: 1300 bytes in sectors of 512 are taken as 512, 512 and 276.
// Sectors of the chain beyond that are not read.
std::vector<std::uint8_t> TCompoundFile::ChainBytes(std::uint32_t aStart, std::uint64_t aLimit,
                                                    std::string_view aWhat) const {
  const std::vector<std::uint32_t> chain = Chain(FAllocationTable, aStart, FSectorCount, aWhat);
  const std::uint64_t available = std::uint64_t{chain.size()} * FSectorSize;
  // Checked before the reserve, so that a false size in the file cannot ask for more memory than
  // the chain's sectors account for.
  if (available < aLimit) Fail(std::string(aWhat) + ": shorter than its size");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(aLimit));
  for (const std::uint32_t sector : chain) {
    if (bytes.size() >= aLimit) break;
    const auto data = Sector(sector);
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(data.size(), aLimit - bytes.size()));
    // A sector the file cuts short holds less than the size asks.
    if (wanted < std::min<std::uint64_t>(FSectorSize, aLimit - bytes.size())) {
      Fail(std::string(aWhat) + ": cut short by the end of the file");
    }
    bytes.insert(bytes.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(wanted));
  }
  return bytes;
}

void TCompoundFile::ReadDirectory(std::uint32_t aFirstSector) {
  // The directory's size is not consulted: the whole chain is read, and an empty chain ends in the
  // root check below.
  const std::vector<std::uint32_t> chain = Chain(FAllocationTable, aFirstSector, FSectorCount, "directory");
  for (const std::uint32_t sector : chain) {
    const auto data = Sector(sector);
    const TLittleEndianReader reader(data);
    for (std::size_t at = 0; reader.Has(at, EntrySize); at += EntrySize) {
      TEntry entry;
      const std::uint16_t nameBytes = reader.U16(at + EntryNameLengthField);
      // Keeps the name reads inside the entry's own 64-byte field.
      if (nameBytes > EntryNameLengthField) Fail("a directory name longer than its field");
      for (std::size_t i = 0; i < nameBytes / 2u; ++i) {
        const auto c = static_cast<char16_t>(reader.U16(at + 2 * i));
        if (c == u'\0') break;
        entry.Name += c;
      }
      entry.Type = data[at + EntryTypeField];
      entry.StartSector = reader.U32(at + EntryStartField);
      entry.Size = reader.U32(at + EntrySizeField);
      // Files of 512-byte sectors may leave garbage in the size's high half.
      if (FSectorSize != 512) entry.Size |= std::uint64_t{reader.U32(at + EntrySizeField + 4)} << 32;
      FEntries.push_back(std::move(entry));
    }
  }
  // ReadMiniStream relies on the root being the first entry.
  if (FEntries.empty() || FEntries.front().Type != RootEntry) Fail("no root entry");
  // A reader that finds the root by its name takes the mini stream from
  // the last entry so named.
  if (std::any_of(FEntries.begin() + 1, FEntries.end(), [](const TEntry& e) { return SameName(e.Name, u"Root Entry"); })) {
    Fail("a second entry named as the root");
  }
}

void TCompoundFile::ReadMiniStream(std::span<const std::uint8_t> aHeader) {
  const TLittleEndianReader reader(aHeader);
  // Stored before the early returns because CheckPlainlyPlaced needs the count even when there is
  // no mini stream.
  FMiniTableSectors = reader.U32(MiniTableSectorCountField);
  const TEntry& root = FEntries.front();
  if (root.Size == 0) return;
  FMiniStream = ChainBytes(root.StartSector, root.Size, "mini stream");
  const std::uint32_t firstTableSector = reader.U32(FirstMiniTableSectorField);
  // The mini table then stays empty, and a small stream fails in Chain unless its start is
  // EndOfChain.
  if (firstTableSector == EndOfChain || firstTableSector == FreeSector) return;
  for (const std::uint32_t sector : Chain(FAllocationTable, firstTableSector, FSectorCount, "mini allocation table")) {
    AppendValues(Sector(sector), FMiniAllocationTable);
  }
}

// Returns the first match in directory order, whatever storage it belongs to, or null. The pointer
// refers to an element of FEntries.
const TCompoundFile::TEntry* TCompoundFile::FindStream(std::u16string_view aName) const {
  for (const TEntry& entry : FEntries) {
    if (entry.Type == StreamEntry && SameName(entry.Name, aName)) return &entry;
  }
  return nullptr;
}

// Stricter than FindStream: aNames are alternatives, and just one entry may bear any of them.
// Entries of every type count, so a storage of the same name is refused too.
const TCompoundFile::TEntry& TCompoundFile::SoleStream(std::initializer_list<std::u16string_view> aNames) const {
  const auto named = [&aNames](const TEntry& entry) {
    return std::any_of(aNames.begin(), aNames.end(), [&entry](std::u16string_view name) { return SameName(entry.Name, name); });
  };
  const auto found = std::find_if(FEntries.begin(), FEntries.end(), named);
  if (found == FEntries.end()) Fail("no such stream");
  if (std::find_if(found + 1, FEntries.end(), named) != FEntries.end()) Fail("more than one entry of the stream's names");
  // The entry's index must be below 4 with sectors of 512 bytes, or below 32 with 4096.
  if (static_cast<std::size_t>(found - FEntries.begin()) >= FSectorSize / EntrySize) {
    Fail("the stream past the directory's first sector");
  }
  if (found->Type != StreamEntry) Fail("an entry of the stream's name that is no stream");
  return *found;
}

std::vector<std::uint8_t> TCompoundFile::ReadStream(std::u16string_view aName) const {
  const TEntry* entry = FindStream(aName);
  if (entry == nullptr) Fail("no such stream");
  return ReadStream(*entry);
}

// Returns just the mini sectors that the size needs: 130 bytes need (130 + 63) / 64 = 3, and a
// longer chain is trimmed.
std::vector<std::uint32_t> TCompoundFile::MiniChain(const TEntry& aStream) const {
  std::vector<std::uint32_t> chain = Chain(FMiniAllocationTable, aStream.StartSector,
                                           (FMiniStream.size() + FMiniSectorSize - 1) / FMiniSectorSize, "small stream");
  // Must come before the resize, which would otherwise fill a short chain up with sector 0.
  if (std::uint64_t{chain.size()} * FMiniSectorSize < aStream.Size) Fail("small stream: shorter than its size");
  chain.resize(static_cast<std::size_t>((aStream.Size + FMiniSectorSize - 1) / FMiniSectorSize));
  return chain;
}

std::vector<std::uint8_t> TCompoundFile::ReadStream(const TEntry& aStream) const {
  // A stream of exactly the cutoff's size counts as large.
  if (aStream.Size >= FMiniStreamCutoff) return ChainBytes(aStream.StartSector, aStream.Size, "stream");
  // A small stream lives in the mini stream, in sectors of 64 bytes.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(aStream.Size));
  for (const std::uint32_t sector : MiniChain(aStream)) {
    const std::size_t offset = std::size_t{sector} * FMiniSectorSize;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(FMiniSectorSize, aStream.Size - bytes.size()));
    // The first test keeps the unsigned subtraction from wrapping. The last mini sector may be
    // partial: in a mini stream of 100 bytes, sector 1 can supply up to 36.
    if (offset > FMiniStream.size() || FMiniStream.size() - offset < wanted) {
      Fail("small stream: a sector beyond the mini stream");
    }
    bytes.insert(bytes.end(), FMiniStream.begin() + static_cast<std::ptrdiff_t>(offset),
                 FMiniStream.begin() + static_cast<std::ptrdiff_t>(offset + wanted));
  }
  return bytes;
}

// Throws for placements that ReadStream itself would accept; a larger stream's chain is not
// examined here.
void TCompoundFile::CheckPlainlyPlaced(const TEntry& aStream) const {
  if (aStream.Size == FMiniStreamCutoff && FMiniTableSectors > 0) {
    Fail("a stream of the mini-stream cutoff's size while the header counts mini-table sectors");
  }
  if (aStream.Size >= FMiniStreamCutoff) return;
  if (FMiniTableSectors == 0) Fail("a small stream while the header counts no mini-table sector");
  const std::vector<std::uint32_t> chain = MiniChain(aStream);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // A stream of 130 bytes must lie in mini sectors 0, 1, 2 in that order; 0, 2, 1 is refused. An
    // empty chain passes.
    if (chain[i] != i) Fail("a small stream that is not the start of the mini stream");
  }
}

}  // namespace platform
