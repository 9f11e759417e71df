#pragma once
// An enhanced metafile as bytes and records: its header (bounds, frame,
// reference device, description) and the records between the header and
// the end-of-file record, each its type and its whole checked bytes. Read
// from the bytes of a file, and written back to them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/metafile/EmfGeometry.h"
#include "platform/metafile/EmfRecordTypes.h"

namespace platform {

// Bytes that are no metafile, or a record that does not hold what its type
// needs. The message says what and where; nothing read before is kept.
class EmfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TEmfPointL {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend constexpr bool operator==(const TEmfPointL&, const TEmfPointL&) = default;
};

struct TEmfSizeL {
  std::int32_t Cx = 0;
  std::int32_t Cy = 0;
  friend constexpr bool operator==(const TEmfSizeL&, const TEmfSizeL&) = default;
};

// Left and top inside, right and bottom as the record gives them.
struct TEmfRectL {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend constexpr bool operator==(const TEmfRectL&, const TEmfRectL&) = default;
};

// x' = x·M11 + y·M21 + Dx, y' = x·M12 + y·M22 + Dy.
struct TEmfXForm {
  float M11 = 1;
  float M12 = 0;
  float M21 = 0;
  float M22 = 1;
  float Dx = 0;
  float Dy = 0;
  friend constexpr bool operator==(const TEmfXForm&, const TEmfXForm&) = default;
};

// One record: its type and all its bytes (type, size and data), the size a
// multiple of 4. Offsets that records carry count from the first of them.
class TEmfRecord {
 public:
  // A record of `type` whose data after type and size is `data`, padded
  // with zeros to a multiple of 4 bytes.
  TEmfRecord(std::uint32_t type, std::span<const std::uint8_t> data);
  TEmfRecord(TEmfRecordType type, std::span<const std::uint8_t> data)
      : TEmfRecord(static_cast<std::uint32_t>(type), data) {}

  std::uint32_t Type() const { return FType; }
  bool Is(TEmfRecordType type) const { return FType == static_cast<std::uint32_t>(type); }
  std::span<const std::uint8_t> Bytes() const { return FBytes; }
  std::size_t Size() const { return FBytes.size(); }

  friend bool operator==(const TEmfRecord&, const TEmfRecord&) = default;

 private:
  std::uint32_t FType = 0;
  std::vector<std::uint8_t> FBytes;
};

struct TEmfHeader {
  // The drawing's extent in reference-device pixels, inclusive.
  TEmfRectL Bounds;
  // The picture frame in hundredths of a millimetre, inclusive: what a
  // player maps onto its destination rectangle.
  TEmfRectL Frame;
  std::uint32_t Version = 0x10000;
  // Entries of the object table, the metafile itself (index 0) included.
  std::uint16_t Handles = 1;
  // "application\0title\0\0" by convention; may be empty.
  std::u16string Description;
  std::uint32_t PalEntries = 0;
  // The reference device: its size in pixels and in millimetres.
  TEmfSizeL Device{1024, 768};
  TEmfSizeL Millimeters{271, 203};
  // Its size in micrometres; {0, 0} when the file does not give it.
  TEmfSizeL Micrometers;

  // The description's first part (the author, the application that made
  // it) and its second (the title); empty where it has none.
  std::u16string Author() const { return DescriptionPart(0); }
  std::u16string Title() const { return DescriptionPart(1); }

  friend bool operator==(const TEmfHeader&, const TEmfHeader&) = default;

 private:
  std::u16string DescriptionPart(int index) const {
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) {
      const std::size_t end = Description.find(u'\0', begin);
      if (end == std::u16string::npos) return {};
      begin = end + 1;
    }
    return Description.substr(begin, Description.find(u'\0', begin) - begin);
  }
};

class TEmfMetafile {
 public:
  // The largest metafile read or written, in bytes.
  static constexpr std::size_t MaxBytes = std::size_t{1} << 28;

  TEmfMetafile() = default;
  TEmfMetafile(TEmfHeader header, std::vector<TEmfRecord> records)
      : FHeader(std::move(header)), FRecords(std::move(records)) {}

  // The metafile of the bytes of an EMF file: the header record first, then
  // records up to the end-of-file record, each size a multiple of 4 inside
  // the bytes the header counts. EmfError otherwise.
  static TEmfMetafile Read(std::span<const std::uint8_t> bytes);
  // Whether the bytes begin as an EMF file does (header type and signature).
  static bool LooksLikeEmf(std::span<const std::uint8_t> bytes);

  // The bytes of the file: a header record whose sizes and counts are
  // computed (the object table as large as the creating records need), the
  // records, and an end-of-file record.
  std::vector<std::uint8_t> Write() const;

  const TEmfHeader& Header() const { return FHeader; }
  TEmfHeader& Header() { return FHeader; }
  // Header and end-of-file record excluded.
  const std::vector<TEmfRecord>& Records() const { return FRecords; }
  std::vector<TEmfRecord>& Records() { return FRecords; }

  // The frame in reference-device pixels, as a player maps it onto a
  // destination (EmfFrameInPixels).
  TEmfRectD FrameInPixels() const;

  friend bool operator==(const TEmfMetafile&, const TEmfMetafile&) = default;

 private:
  TEmfHeader FHeader;
  std::vector<TEmfRecord> FRecords;
};

// Reference-device pixels per millimetre across and down (96 per inch
// where the header gives no sizes).
TEmfPointD EmfPixelsPerMillimetre(const TEmfHeader& header);

// The header's frame in reference-device pixels; the bounds (right and
// bottom taken in) where the frame is empty; at least 1 by 1.
TEmfRectD EmfFrameInPixels(const TEmfHeader& header);

}  // namespace platform
