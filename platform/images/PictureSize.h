#pragma once
// The pixel size a picture file's header declares, read from its first
// bytes without decoding it, so that a file refused for its size can be
// told apart from one that is broken.

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

struct TDeclaredSize {
  std::int64_t Width = 0;
  std::int64_t Height = 0;
};

// What a BMP, PNG, GIF or JPEG header says (the first frame of a JPEG
// file); nullopt for other bytes or a header cut short.
std::optional<TDeclaredSize> DeclaredPictureSize(std::span<const std::uint8_t> aHead);

}  // namespace platform
