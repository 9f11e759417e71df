// Writing a Windows metafile: records with their sizes in 16-bit words,
// object slots taken lowest first, and the headers computed at the end.

#include "platform/metafile/WmfFileWriter.h"

#include <algorithm>
#include <limits>

#include "platform/metafile/EmfBytes.h"

namespace platform {
namespace {

constexpr std::uint16_t MemoryMetafile = 1;
constexpr std::uint16_t Windows30 = 0x0300;
constexpr std::uint32_t EofWords = 3;

}  // namespace

void TWmfFileWriter::Record(TWmfFunction function, std::span<const std::uint8_t> parameters) {
  const std::size_t words = WmfRecordHeaderSize / 2 + (parameters.size() + 1) / 2;
  if (words > std::numeric_limits<std::uint32_t>::max() || FRecords.size() + 2 * words > TEmfMetafile::MaxBytes) {
    throw EmfError("a Windows metafile record of " + std::to_string(parameters.size()) + " bytes is too large");
  }
  TEmfDataWriter record;
  record.U32(static_cast<std::uint32_t>(words)).U16(static_cast<std::uint16_t>(function)).Bytes(parameters);
  if (parameters.size() % 2 != 0) record.U8(0);
  FRecords.insert(FRecords.end(), record.Data().begin(), record.Data().end());
  FLargestRecord = std::max(FLargestRecord, static_cast<std::uint32_t>(words));
}

std::uint16_t TWmfFileWriter::CreateObject(TWmfFunction function, std::span<const std::uint8_t> parameters) {
  auto free = std::find(FSlots.begin(), FSlots.end(), false);
  if (free == FSlots.end()) {
    if (FSlots.size() >= std::numeric_limits<std::uint16_t>::max()) {
      throw EmfError("a Windows metafile holds no more objects");
    }
    free = FSlots.insert(FSlots.end(), false);
  }
  *free = true;
  Record(function, parameters);
  return static_cast<std::uint16_t>(free - FSlots.begin());
}

void TWmfFileWriter::SelectObject(std::uint16_t slot) {
  TEmfDataWriter data;
  data.U16(slot);
  Record(TWmfFunction::SelectObject, data.Data());
}

void TWmfFileWriter::DeleteObject(std::uint16_t slot) {
  TEmfDataWriter data;
  data.U16(slot);
  Record(TWmfFunction::DeleteObject, data.Data());
  if (slot < FSlots.size()) FSlots[slot] = false;
}

std::vector<std::uint8_t> TWmfFileWriter::PlaceableFile(const TEmfRectL& box, std::uint16_t unitsPerInch) const {
  const auto side = [](std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
  };
  TEmfDataWriter file;
  // Placeable header: key, handle, box, units per inch, reserved, and the
  // checksum of the ten words before it.
  file.U32(WmfPlaceableKey).U16(0).I16(side(box.Left)).I16(side(box.Top)).I16(side(box.Right)).I16(side(box.Bottom));
  file.U16(unitsPerInch).U32(0);
  std::uint16_t checksum = 0;
  for (std::size_t i = 0; i < 20; i += 2) {
    checksum ^= static_cast<std::uint16_t>(file.Data()[i] | file.Data()[i + 1] << 8);
  }
  file.U16(checksum);
  // Metafile header: type, header words, version, the whole size in words,
  // the objects the table needs, the largest record, no parameters.
  const std::size_t words = WmfMetaHeaderWords + FRecords.size() / 2 + EofWords;
  file.U16(MemoryMetafile).U16(WmfMetaHeaderWords).U16(Windows30).U32(static_cast<std::uint32_t>(words));
  file.U16(static_cast<std::uint16_t>(FSlots.size())).U32(FLargestRecord).U16(0);
  file.Bytes(FRecords);
  file.U32(EofWords).U16(static_cast<std::uint16_t>(TWmfFunction::Eof));
  return {file.Data().begin(), file.Data().end()};
}

}  // namespace platform
