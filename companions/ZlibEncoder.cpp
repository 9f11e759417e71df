// zlib encoding of a block of bytes at the default level.

#include <zlib.h>

#include "companions/ImageEncoders.h"

namespace quib::companions {

std::optional<std::vector<std::uint8_t>> EncodeZlib(std::span<const std::uint8_t> data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

}  // namespace quib::companions
