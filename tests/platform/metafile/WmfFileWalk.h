#pragma once
// A Windows metafile taken apart for tests: the placeable header's and the
// metafile header's words, and each record's function and parameters,
// every size checked against the bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/metafile/EmfBytes.h"
#include "platform/metafile/WmfRecordTypes.h"

namespace platform::wmfwalk {

struct TWmfRecordRead {
  std::uint16_t Function = 0;
  std::vector<std::uint8_t> Parameters;
  std::int16_t Word(std::size_t index) const {
    return static_cast<std::int16_t>(Parameters.at(2 * index) | Parameters.at(2 * index + 1) << 8);
  }
};

struct TWmfFileRead {
  std::vector<std::uint16_t> Placeable;  // the eleven words
  std::vector<std::uint16_t> Header;     // the nine words
  std::vector<TWmfRecordRead> Records;   // the end record included

  std::vector<TWmfRecordRead> Of(TWmfFunction function) const {
    std::vector<TWmfRecordRead> found;
    for (const TWmfRecordRead& record : Records) {
      if (record.Function == static_cast<std::uint16_t>(function)) found.push_back(record);
    }
    return found;
  }
  std::uint32_t SizeInWords() const { return Header[3] | static_cast<std::uint32_t>(Header[4]) << 16; }
  std::uint32_t LargestRecord() const { return Header[6] | static_cast<std::uint32_t>(Header[7]) << 16; }
};

// The file walked record by record, each size checked against the bytes.
inline TWmfFileRead Walk(const std::vector<std::uint8_t>& bytes) {
  TWmfFileRead file;
  const TEmfDataReader reader(bytes, "WMF file");
  for (std::size_t i = 0; i < 11; ++i) file.Placeable.push_back(reader.U16(2 * i));
  for (std::size_t i = 0; i < 9; ++i) file.Header.push_back(reader.U16(WmfPlaceableSize + 2 * i));
  std::size_t at = WmfPlaceableSize + WmfMetaHeaderSize;
  while (at < bytes.size()) {
    const std::size_t size = std::size_t{reader.U32(at)} * 2;
    EXPECT_GE(size, WmfRecordHeaderSize);
    if (size < WmfRecordHeaderSize) break;
    const std::span<const std::uint8_t> parameters = reader.Span(at + 6, size - 6);
    file.Records.push_back({reader.U16(at + 4), {parameters.begin(), parameters.end()}});
    at += size;
  }
  EXPECT_EQ(at, bytes.size());
  return file;
}

}  // namespace platform::wmfwalk
