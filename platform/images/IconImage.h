#pragma once
// Icon files (ICO) read as bitmaps: the first image of the file, which is
// what an icon shows.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/images/Bitmap.h"

namespace platform {

// The first image as a 32-bit bitmap: its colours from the image's bitmap,
// its alpha from its own fourth bytes (32-bit images whose alpha is not all
// 0) or from the mask that follows the colours (0 where the mask bit is
// set). nullopt for bytes that are no icon file, or an icon whose first
// image is a PNG image.
std::optional<TBitmap> ReadIconImage(std::span<const std::uint8_t> aFile);

}  // namespace platform
