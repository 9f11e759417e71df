#pragma once
// JPEG files through libjpeg-turbo: what a file's header says, its pixels
// as a bitmap, and a bitmap encoded at a quality.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/images/Bitmap.h"

namespace platform {

struct TJpegInfo {
  int Width = 0;
  int Height = 0;
  // 1 for greyscale, 3 for colour (YCbCr or RGB), 4 for CMYK.
  int Components = 0;
  // CMYK inks stored as 255 minus the ink: what a file with the Adobe
  // marker holds, by the convention of the programs that write them.
  bool InvertedInks = false;
};

// nullopt for bytes that are no JPEG file the library reads.
std::optional<TJpegInfo> ReadJpegInfo(std::span<const std::uint8_t> aFile);
// The pixels, pf24bit (greyscale and CMYK files too, CMYK inks turned into
// light by their plain complements); nullopt for a file that cannot be
// decoded, one whose size is beyond TBitmap's limits, or one far too short
// for the size it declares.
std::optional<TBitmap> DecodeJpeg(std::span<const std::uint8_t> aFile);
// The bitmap as a baseline JPEG file at aQuality (0..100); greyscale for
// Grey. Empty for an empty bitmap or a failure of the library.
std::vector<std::uint8_t> EncodeJpeg(const TBitmap& aBitmap, int aQuality, bool Grey);

}  // namespace platform
