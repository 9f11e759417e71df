#pragma once
// Size of a standard stream without disturbing its position.

#include <cstdint>
#include <istream>

namespace quib {

// The stream's size in bytes; 0 for a stream that cannot seek. The read
// position is kept.
inline std::uint64_t StreamSize(std::istream& stream) {
  const std::istream::pos_type position = stream.tellg();
  if (position == std::istream::pos_type(-1)) return 0;
  stream.seekg(0, std::ios::end);
  const std::istream::pos_type end = stream.tellg();
  stream.seekg(position);
  return end == std::istream::pos_type(-1) ? 0 : static_cast<std::uint64_t>(end);
}

}  // namespace quib
