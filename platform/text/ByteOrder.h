#pragma once
// Byte order: big-endian 16- and 32-bit values in byte buffers, as font
// files store them, and values with their bytes reversed. The callers check
// the bounds; these only move bytes.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

inline std::uint16_t LoadBigEndian16(std::span<const std::byte> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[at]) << 8 |
                                    std::to_integer<unsigned>(bytes[at + 1]));
}

inline std::uint32_t LoadBigEndian32(std::span<const std::byte> bytes, std::size_t at) {
  return std::uint32_t{LoadBigEndian16(bytes, at)} << 16 | LoadBigEndian16(bytes, at + 2);
}

inline void StoreBigEndian16(std::span<std::byte> bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::byte>(value >> 8);
  bytes[at + 1] = static_cast<std::byte>(value & 0xFF);
}

inline void StoreBigEndian32(std::span<std::byte> bytes, std::size_t at, std::uint32_t value) {
  StoreBigEndian16(bytes, at, static_cast<std::uint16_t>(value >> 16));
  StoreBigEndian16(bytes, at + 2, static_cast<std::uint16_t>(value & 0xFFFF));
}

constexpr std::uint16_t SwapBytes16(std::uint16_t value) { return static_cast<std::uint16_t>(value >> 8 | value << 8); }

constexpr std::uint32_t SwapBytes32(std::uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

}  // namespace platform
