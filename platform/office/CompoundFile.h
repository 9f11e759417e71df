#pragma once
// A reader of compound files (structured storage, the container of ".xls"
// workbooks): the header, the sector allocation tables, the directory and
// the streams in ordinary sectors or in the mini stream, every offset,
// count and chain checked against the file's bytes. Where simpler readers
// of these files take a shortcut (a count in the header for the chain it
// stands for, the mini stream's start for a small stream's own sectors),
// it says whether they would read the same bytes.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Bytes that are no compound file this reader can follow: the reason says
// what does not hold.
class ECompoundFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCompoundFile {
 public:
  // One directory entry: a storage, a stream or the root.
  struct TEntry {
    // As far as its first zero (within the length the entry gives), the
    // way a reader comparing C strings sees it.
    std::u16string Name;
    std::uint8_t Type = 0;
    std::uint32_t StartSector = 0;
    std::uint64_t Size = 0;
  };
  static constexpr std::uint8_t StorageEntry = 1;
  static constexpr std::uint8_t StreamEntry = 2;
  static constexpr std::uint8_t RootEntry = 5;

  // Reads the structure of aBytes, which must outlive the reader;
  // ECompoundFileError when it does not hold together.
  explicit TCompoundFile(std::span<const std::uint8_t> aBytes);

  const std::vector<TEntry>& Entries() const { return FEntries; }
  // The one entry named any of aNames, letter case ignored: a stream among
  // the entries of the directory's first sector. ECompoundFileError
  // otherwise: a reader may take the first entry of such a name in that
  // sector, of whatever kind, and look no further, and of two such entries
  // or one elsewhere it could read other bytes than these.
  const TEntry& SoleStream(std::initializer_list<std::u16string_view> aNames) const;
  // The first stream of that name, letter case ignored as the format has
  // it; false when there is none.
  bool HasStream(std::u16string_view aName) const { return FindStream(aName) != nullptr; }
  // The stream's bytes; ECompoundFileError when there is no such stream or
  // its chain does not hold its size.
  std::vector<std::uint8_t> ReadStream(std::u16string_view aName) const;
  std::vector<std::uint8_t> ReadStream(const TEntry& aStream) const;
  // ECompoundFileError unless a reader that places streams by its own
  // rule finds aStream's bytes where the format places them. That reader
  // takes a stream from the mini stream up to and including the cutoff's
  // size, but only when the header counts mini-table sectors, and there
  // from the mini stream's start, not along the stream's own chain.
  void CheckPlainlyPlaced(const TEntry& aStream) const;

 private:
  const TEntry* FindStream(std::u16string_view aName) const;
  // The mini sectors of a stream under the cutoff, as many as its size
  // takes.
  std::vector<std::uint32_t> MiniChain(const TEntry& aStream) const;
  // The sectors of a chain in aTable from aStart, each checked to lie in
  // the table and among the aSectorCount sectors there are, and to come
  // once; so a chain is never longer than the bytes it stands for.
  std::vector<std::uint32_t> Chain(const std::vector<std::uint32_t>& aTable, std::uint32_t aStart,
                                   std::size_t aSectorCount, std::string_view aWhat) const;
  // The bytes of an ordinary sector; a last sector the file cuts short
  // reads as far as it goes.
  std::span<const std::uint8_t> Sector(std::uint32_t aSector) const;
  // The bytes of a chain of ordinary sectors, at most aLimit of them.
  std::vector<std::uint8_t> ChainBytes(std::uint32_t aStart, std::uint64_t aLimit, std::string_view aWhat) const;
  void ReadAllocationTable(std::span<const std::uint8_t> aHeader);
  void ReadDirectory(std::uint32_t aFirstSector);
  void ReadMiniStream(std::span<const std::uint8_t> aHeader);

  std::span<const std::uint8_t> FBytes;
  std::uint32_t FSectorSize = 512;
  std::uint32_t FSectorCount = 0;
  std::uint32_t FMiniSectorSize = 64;
  std::uint32_t FMiniStreamCutoff = 4096;
  // The header's count of mini allocation-table sectors.
  std::uint32_t FMiniTableSectors = 0;
  std::vector<std::uint32_t> FAllocationTable;
  std::vector<std::uint32_t> FMiniAllocationTable;
  std::vector<std::uint8_t> FMiniStream;
  std::vector<TEntry> FEntries;
};

}  // namespace platform
