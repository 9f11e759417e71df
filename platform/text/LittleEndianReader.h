#pragma once
// Little-endian 16- and 32-bit reads from a block of file bytes, as BMP and
// ICO files store their values, with the check that a read stays inside.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

class TLittleEndianReader {
 public:
  explicit TLittleEndianReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

  // Whether `count` bytes from `offset` are there; the reads below expect
  // the caller to have asked.
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= FBytes.size() && count <= FBytes.size() - offset;
  }
  std::uint16_t U16(std::size_t offset) const {
    return static_cast<std::uint16_t>(FBytes[offset] | FBytes[offset + 1] << 8);
  }
  std::uint32_t U32(std::size_t offset) const {
    return static_cast<std::uint32_t>(FBytes[offset]) | static_cast<std::uint32_t>(FBytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(FBytes[offset + 2]) << 16 | static_cast<std::uint32_t>(FBytes[offset + 3]) << 24;
  }
  std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }

 private:
  std::span<const std::uint8_t> FBytes;
};

}  // namespace platform
