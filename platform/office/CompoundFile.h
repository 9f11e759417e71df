#pragma once
// A reader of compound files (structured storage, the container of ".xls"
// workbooks): the header, the sector allocation tables, the directory and
// the streams in ordinary sectors or in the mini stream, every offset,
// count and chain checked against the file's bytes.

#include <cstdint>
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
  // The first stream of that name, letter case ignored as the format has
  // it; false when there is none.
  bool HasStream(std::u16string_view aName) const { return FindStream(aName) != nullptr; }
  // The stream's bytes; ECompoundFileError when there is no such stream or
  // its chain does not hold its size.
  std::vector<std::uint8_t> ReadStream(std::u16string_view aName) const;

 private:
  const TEntry* FindStream(std::u16string_view aName) const;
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
  void ReadMiniStream(std::uint32_t aFirstMiniTableSector);

  std::span<const std::uint8_t> FBytes;
  std::uint32_t FSectorSize = 512;
  std::uint32_t FSectorCount = 0;
  std::uint32_t FMiniSectorSize = 64;
  std::uint32_t FMiniStreamCutoff = 4096;
  std::vector<std::uint32_t> FAllocationTable;
  std::vector<std::uint32_t> FMiniAllocationTable;
  std::vector<std::uint8_t> FMiniStream;
  std::vector<TEntry> FEntries;
};

}  // namespace platform
