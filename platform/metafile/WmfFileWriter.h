#pragma once
// A Windows metafile written record by record: the object table numbered
// as players number it (each new object in the lowest free slot), and the
// file made of the placeable header with its checksum, the metafile header
// whose sizes and counts follow from the records, the records and the end
// record.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/WmfRecordTypes.h"

namespace platform {

class TWmfFileWriter {
 public:
  // A record of `function` whose parameters are `parameters`, padded with a
  // zero byte to whole 16-bit words.
  void Record(TWmfFunction function, std::span<const std::uint8_t> parameters);
  // A record creating an object: it takes the lowest free slot, answered.
  std::uint16_t CreateObject(TWmfFunction function, std::span<const std::uint8_t> parameters);
  void SelectObject(std::uint16_t slot);
  // Deletes the object and frees its slot.
  void DeleteObject(std::uint16_t slot);

  // The placeable metafile whose picture is `box` (logical units, within
  // 16 bits) at `unitsPerInch` logical units per inch.
  std::vector<std::uint8_t> PlaceableFile(const TEmfRectL& box, std::uint16_t unitsPerInch) const;

 private:
  std::vector<std::uint8_t> FRecords;
  std::vector<bool> FSlots;  // true: in use
  std::uint32_t FLargestRecord = 3;  // words; the end record's
};

}  // namespace platform
