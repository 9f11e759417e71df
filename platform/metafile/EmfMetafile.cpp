// Reading and writing the bytes of an enhanced metafile: the header record,
// the record sequence and the end-of-file record, every size checked.

#include "platform/metafile/EmfMetafile.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/metafile/EmfBytes.h"

namespace platform {

namespace {

// Turns metafile bytes into a header and a record list and back, and works out the frame in device
// pixels. Read checks the fixed header first, because its sizes bound everything after it, then
// steps through the records by their own sizes. Write computes sizes and counts afresh and raises
// the handle count where records need it, so a changed record list needs no matching header edits.
// Bad input ends in an EmfError before a metafile is returned.
constexpr std::size_t HeaderBaseSize = 88;
constexpr std::size_t HeaderWithOpenGlSize = 100;
constexpr std::size_t HeaderWithMicrometersSize = 108;

// Types whose data begins with an object table index, which Write reads at byte 8. A creating type
// missing here could leave the written handle count too small.
bool CreatesObject(std::uint32_t type) {
  switch (static_cast<TEmfRecordType>(type)) {
    case TEmfRecordType::CreatePen:
    case TEmfRecordType::CreateBrushIndirect:
    case TEmfRecordType::CreatePalette:
    case TEmfRecordType::ExtCreateFontIndirectW:
    case TEmfRecordType::CreateMonoBrush:
    case TEmfRecordType::CreateDIBPatternBrushPt:
    case TEmfRecordType::ExtCreatePen:
    case TEmfRecordType::CreateColorSpace:
      return true;
    default:
      return false;
  }
}

std::string At(std::size_t offset) { return " at byte " + std::to_string(offset); }

}  // namespace

std::string_view EmfRecordTypeName(std::uint32_t type) {
  switch (type) {
#define DZ_EMF_NAME(name, number) \
  case number:                    \
    return #name;
    DZ_EMF_RECORD_TYPES(DZ_EMF_NAME)
#undef DZ_EMF_NAME
    default:
      return {};
  }
}

void TEmfDataReader::Need(std::size_t offset, std::size_t count) const {
  if (!Has(offset, count)) {
    Fail("needs " + std::to_string(count) + " bytes at offset " + std::to_string(offset) + " but has " +
         std::to_string(FBytes.size()));
  }
}

// Compares by division before multiplying, so a huge count cannot wrap round to a small size: with
// 100 bytes and 2-byte items, 51 items are refused. Need then takes the offset into account.
void TEmfDataReader::NeedItems(std::size_t offset, std::uint64_t count, std::size_t itemSize) const {
  if (count > FBytes.size() || (itemSize != 0 && count > FBytes.size() / itemSize)) {
    Fail("counts " + std::to_string(count) + " items that its " + std::to_string(FBytes.size()) +
         " bytes cannot hold");
  }
  Need(offset, static_cast<std::size_t>(count) * itemSize);
}

void TEmfDataReader::Fail(std::string_view problem) const {
  throw EmfError(std::string(FWhat) + " " + std::string(problem));
}

TEmfRecord::TEmfRecord(std::uint32_t type, std::span<const std::uint8_t> data) : FType(type) {
  // The stored size includes the padding: 5 data bytes give 8 + 8 = 16.
  const std::size_t size = 8 + (data.size() + 3) / 4 * 4;
  FBytes.reserve(size);
  TEmfDataWriter head;
  head.U32(type).U32(static_cast<std::uint32_t>(size));
  FBytes.assign(head.Data().begin(), head.Data().end());
  FBytes.insert(FBytes.end(), data.begin(), data.end());
  FBytes.resize(size, 0);
}

bool TEmfMetafile::LooksLikeEmf(std::span<const std::uint8_t> bytes) {
  const TEmfDataReader reader(bytes, "metafile");
  // Has comes first so that short input gives false before either field is read.
  return reader.Has(0, 44) && reader.U32(0) == static_cast<std::uint32_t>(TEmfRecordType::Header) &&
         reader.U32(40) == EmfSignature;
}

TEmfMetafile TEmfMetafile::Read(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > MaxBytes) throw EmfError("EMF file of " + std::to_string(bytes.size()) + " bytes is too large");
  const TEmfDataReader file(bytes, "EMF file");
  if (!file.Has(0, HeaderBaseSize)) throw EmfError("EMF file is shorter than its header");
  if (file.U32(0) != static_cast<std::uint32_t>(TEmfRecordType::Header)) {
    throw EmfError("EMF file does not begin with a header record");
  }
  if (file.U32(40) != EmfSignature) throw EmfError("EMF file lacks the EMF signature");
  const std::size_t headerSize = file.U32(4);
  if (headerSize < HeaderBaseSize || headerSize % 4 != 0 || headerSize > bytes.size()) {
    throw EmfError("EMF header record has a bad size " + std::to_string(headerSize));
  }
  // The header's own byte count, not the input's length, limits the record loop; bytes beyond it
  // are ignored.
  const std::size_t total = file.U32(48);
  if (total < headerSize || total > bytes.size()) {
    throw EmfError("EMF header counts " + std::to_string(total) + " bytes, the file has " +
                   std::to_string(bytes.size()));
  }

  // Reading through the header's bytes alone keeps a description from reaching into the records.
  const TEmfDataReader head(bytes.first(headerSize), "EMF header record");
  TEmfHeader header;
  header.Bounds = head.RectL(8);
  header.Frame = head.RectL(24);
  header.Version = head.U32(44);
  header.Handles = head.U16(56);
  const std::uint32_t descriptionChars = head.U32(60);
  const std::uint32_t descriptionOffset = head.U32(64);
  header.PalEntries = head.U32(68);
  header.Device = head.SizeL(72);
  header.Millimeters = head.SizeL(80);
  if (descriptionChars != 0) {
    if (descriptionOffset < HeaderBaseSize) head.Fail("puts its description inside its fixed fields");
    head.NeedItems(descriptionOffset, descriptionChars, 2);
    header.Description.reserve(descriptionChars);
    for (std::uint32_t i = 0; i < descriptionChars; ++i) {
      header.Description.push_back(static_cast<char16_t>(head.U16(descriptionOffset + 2 * std::size_t{i})));
    }
  }
  // A description that begins before byte 108 may cover the bytes where the micrometres would
  // stand, so they stay {0, 0} instead of being read from text.
  const bool extensionsClear = descriptionChars == 0 || descriptionOffset >= HeaderWithMicrometersSize;
  if (headerSize >= HeaderWithMicrometersSize && extensionsClear) header.Micrometers = head.SizeL(100);

  std::vector<TEmfRecord> records;
  std::size_t offset = headerSize;
  bool ended = false;
  while (offset < total) {
    if (total - offset < 8) throw EmfError("EMF record" + At(offset) + " is cut off");
    const std::uint32_t type = file.U32(offset);
    const std::size_t size = file.U32(offset + 4);
    // A size of at least 8 makes every step advance, and comparing with what is left keeps offset
    // from passing total.
    if (size < 8 || size % 4 != 0 || size > total - offset) {
      throw EmfError("EMF record of type " + std::to_string(type) + At(offset) + " has a bad size " +
                     std::to_string(size));
    }
    if (type == static_cast<std::uint32_t>(TEmfRecordType::Header)) {
      throw EmfError("EMF file has a second header record" + At(offset));
    }
    // Ends the loop even if counted bytes follow. The record is not kept, since Write makes its
    // own.
    if (type == static_cast<std::uint32_t>(TEmfRecordType::Eof)) {
      ended = true;
      break;
    }
    // The constructor writes type and size again; as size is a multiple of 4, no padding is added
    // and the bytes come out the same.
    records.emplace_back(type, bytes.subspan(offset + 8, size - 8));
    offset += size;
  }
  // The loop can also stop by reaching total exactly, which means the file was cut between
  // records.
  if (!ended) throw EmfError("EMF file has no end-of-file record");
  return TEmfMetafile(std::move(header), std::move(records));
}

std::vector<std::uint8_t> TEmfMetafile::Write() const {
  // The header's count is a lower limit, and index 0 needs one entry even without objects.
  std::uint32_t handles = std::max<std::uint32_t>(1, FHeader.Handles);
  std::size_t recordBytes = 0;
  for (const TEmfRecord& record : FRecords) {
    recordBytes += record.Size();
    if (CreatesObject(record.Type()) && record.Size() >= 12) {
      const std::uint32_t index = TEmfDataReader(record.Bytes(), "record").U32(8);
      // Index 4 needs five entries. Indexes from 0xFFFF up are passed over because the count must
      // fit in 16 bits.
      if (index < 0xFFFF) handles = std::max(handles, index + 1);
    }
  }
  // Five characters take 10 bytes, padded to 12, which makes the header 120 bytes.
  const std::size_t descriptionBytes = (FHeader.Description.size() * 2 + 3) / 4 * 4;
  const std::size_t headerSize = HeaderWithMicrometersSize + descriptionBytes;
  const std::size_t eofSize = 20;
  const std::size_t total = headerSize + recordBytes + eofSize;
  // Comes before the casts to 32 bits, which lose nothing below this limit. Read applies the same
  // limit.
  if (total > MaxBytes) throw EmfError("EMF file of " + std::to_string(total) + " bytes is too large to write");

  TEmfDataWriter out;
  out.U32(static_cast<std::uint32_t>(TEmfRecordType::Header)).U32(static_cast<std::uint32_t>(headerSize));
  out.RectL(FHeader.Bounds).RectL(FHeader.Frame).U32(EmfSignature).U32(FHeader.Version);
  // The two extra records are the header and the end-of-file record. The order of fields here must
  // match the offsets Read uses, such as 48 for the total.
  out.U32(static_cast<std::uint32_t>(total)).U32(static_cast<std::uint32_t>(FRecords.size() + 2));
  out.U16(static_cast<std::uint16_t>(handles)).U16(0);
  out.U32(static_cast<std::uint32_t>(FHeader.Description.size()));
  // The description goes after the micrometres, so Read can take both back.
  out.U32(FHeader.Description.empty() ? 0 : static_cast<std::uint32_t>(HeaderWithMicrometersSize));
  out.U32(FHeader.PalEntries).SizeL(FHeader.Device).SizeL(FHeader.Millimeters);
  out.U32(0).U32(0).U32(0);  // no pixel format, no OpenGL
  static_assert(HeaderWithOpenGlSize == HeaderBaseSize + 12);
  TEmfSizeL micrometers = FHeader.Micrometers;
  // Derived from the millimetres when not given, so 271 becomes 271000. Reading the written bytes
  // can therefore give a header that differs from this one.
  if (micrometers == TEmfSizeL{}) {
    const auto times1000 = [](std::int32_t mm) {
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{mm} * 1000, INT32_MIN, INT32_MAX));
    };
    micrometers = {times1000(FHeader.Millimeters.Cx), times1000(FHeader.Millimeters.Cy)};
  }
  out.SizeL(micrometers);
  for (const char16_t unit : FHeader.Description) out.U16(static_cast<std::uint16_t>(unit));
  out.PadTo4();
  std::vector<std::uint8_t> bytes(out.Data().begin(), out.Data().end());
  bytes.reserve(total);
  for (const TEmfRecord& record : FRecords) bytes.insert(bytes.end(), record.Bytes().begin(), record.Bytes().end());
  TEmfDataWriter eof;
  // The last field repeats the record's size: 8 bytes of type and size plus these 12.
  eof.U32(0).U32(16).U32(static_cast<std::uint32_t>(eofSize));
  const TEmfRecord eofRecord(TEmfRecordType::Eof, eof.Data());
  bytes.insert(bytes.end(), eofRecord.Bytes().begin(), eofRecord.Bytes().end());
  return bytes;
}

TEmfPointD EmfPixelsPerMillimetre(const TEmfHeader& header) {
  // Each axis falls back by itself, which also avoids dividing by zero.
  const auto perMm = [](std::int32_t pixels, std::int32_t mm) {
    return pixels > 0 && mm > 0 ? static_cast<double>(pixels) / mm : 96 / 25.4;
  };
  return {perMm(header.Device.Cx, header.Millimeters.Cx), perMm(header.Device.Cy, header.Millimeters.Cy)};
}

TEmfRectD EmfFrameInPixels(const TEmfHeader& header) {
  const auto [xPerMm, yPerMm] = EmfPixelsPerMillimetre(header);
  // With the default device, a right edge of 2710 is 27.1 mm, or 102.4 pixels.
  TEmfRectD frame{header.Frame.Left / 100.0 * xPerMm, header.Frame.Top / 100.0 * yPerMm,
                  header.Frame.Right / 100.0 * xPerMm, header.Frame.Bottom / 100.0 * yPerMm};
  // A reversed frame counts as empty too. Bounds of 0 to 99 then give a width of 100; adding 1.0
  // in doubles cannot overflow at the largest integer.
  if (frame.Width() <= 0 || frame.Height() <= 0) {
    frame = {static_cast<double>(header.Bounds.Left), static_cast<double>(header.Bounds.Top),
             header.Bounds.Right + 1.0, header.Bounds.Bottom + 1.0};
  }
  // Catches tiny frames and empty or reversed bounds, keeping left and top in place, so that
  // dividing by the width or height stays possible.
  if (frame.Width() < 1) frame.Right = frame.Left + 1;
  if (frame.Height() < 1) frame.Bottom = frame.Top + 1;
  return frame;
}

TEmfRectD TEmfMetafile::FrameInPixels() const { return EmfFrameInPixels(FHeader); }

}  // namespace platform
