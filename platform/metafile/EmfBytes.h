#pragma once
// Little-endian values read from the bytes of one metafile record, every
// read checked against the record's size (a short record is an EmfError
// naming it), and the same values appended to the data of a record being
// made.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/metafile/EmfMetafile.h"

namespace platform {

class TEmfDataReader {
 public:
  // `what` names the bytes in error messages ("Polygon record").
  TEmfDataReader(std::span<const std::uint8_t> bytes, std::string_view what) : FBytes(bytes), FWhat(what) {}

  std::size_t Size() const { return FBytes.size(); }
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= FBytes.size() && count <= FBytes.size() - offset;
  }
  // EmfError unless `count` bytes from `offset` are there.
  void Need(std::size_t offset, std::size_t count) const;
  // The same for `count` items of `itemSize` bytes, with the product checked.
  void NeedItems(std::size_t offset, std::uint64_t count, std::size_t itemSize) const;
  [[noreturn]] void Fail(std::string_view problem) const;

  std::uint8_t U8(std::size_t offset) const {
    Need(offset, 1);
    return FBytes[offset];
  }
  std::uint16_t U16(std::size_t offset) const {
    Need(offset, 2);
    return static_cast<std::uint16_t>(FBytes[offset] | FBytes[offset + 1] << 8);
  }
  std::int16_t I16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
  std::uint32_t U32(std::size_t offset) const {
    Need(offset, 4);
    return static_cast<std::uint32_t>(FBytes[offset]) | static_cast<std::uint32_t>(FBytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(FBytes[offset + 2]) << 16 | static_cast<std::uint32_t>(FBytes[offset + 3]) << 24;
  }
  std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  float F32(std::size_t offset) const { return std::bit_cast<float>(U32(offset)); }
  TEmfPointL PointL(std::size_t offset) const { return {I32(offset), I32(offset + 4)}; }
  TEmfSizeL SizeL(std::size_t offset) const { return {I32(offset), I32(offset + 4)}; }
  TEmfRectL RectL(std::size_t offset) const { return {I32(offset), I32(offset + 4), I32(offset + 8), I32(offset + 12)}; }
  TEmfXForm XForm(std::size_t offset) const {
    return {F32(offset), F32(offset + 4), F32(offset + 8), F32(offset + 12), F32(offset + 16), F32(offset + 20)};
  }
  std::span<const std::uint8_t> Span(std::size_t offset, std::size_t count) const {
    Need(offset, count);
    return FBytes.subspan(offset, count);
  }

 private:
  std::span<const std::uint8_t> FBytes;
  std::string_view FWhat;
};

class TEmfDataWriter {
 public:
  TEmfDataWriter& U8(std::uint8_t value) {
    FBytes.push_back(value);
    return *this;
  }
  TEmfDataWriter& U16(std::uint16_t value) {
    FBytes.push_back(static_cast<std::uint8_t>(value));
    FBytes.push_back(static_cast<std::uint8_t>(value >> 8));
    return *this;
  }
  TEmfDataWriter& I16(std::int16_t value) { return U16(static_cast<std::uint16_t>(value)); }
  TEmfDataWriter& U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) FBytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return *this;
  }
  TEmfDataWriter& I32(std::int32_t value) { return U32(static_cast<std::uint32_t>(value)); }
  TEmfDataWriter& F32(float value) { return U32(std::bit_cast<std::uint32_t>(value)); }
  TEmfDataWriter& PointL(TEmfPointL point) { return I32(point.X).I32(point.Y); }
  TEmfDataWriter& SizeL(TEmfSizeL size) { return I32(size.Cx).I32(size.Cy); }
  TEmfDataWriter& RectL(const TEmfRectL& rect) { return I32(rect.Left).I32(rect.Top).I32(rect.Right).I32(rect.Bottom); }
  TEmfDataWriter& XForm(const TEmfXForm& form) {
    return F32(form.M11).F32(form.M12).F32(form.M21).F32(form.M22).F32(form.Dx).F32(form.Dy);
  }
  TEmfDataWriter& Bytes(std::span<const std::uint8_t> bytes) {
    FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
    return *this;
  }
  TEmfDataWriter& Zeros(std::size_t count) {
    FBytes.insert(FBytes.end(), count, 0);
    return *this;
  }
  TEmfDataWriter& PadTo4() { return Zeros((4 - FBytes.size() % 4) % 4); }

  // Where the next value goes, counted as a record's offsets count: from
  // the record's type, 8 bytes before its data.
  std::uint32_t RecordOffset() const { return static_cast<std::uint32_t>(FBytes.size() + 8); }
  std::size_t Size() const { return FBytes.size(); }
  std::span<const std::uint8_t> Data() const { return FBytes; }
  TEmfRecord Record(TEmfRecordType type) const { return TEmfRecord(type, FBytes); }

 private:
  std::vector<std::uint8_t> FBytes;
};

}  // namespace platform
