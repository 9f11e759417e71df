#pragma once
// Pages of multi-page TIFF files, written with libtiff: each call adds one
// bitmap as the last page of a file, making the file when there is none.
//
// A page is written whole or not at all. A new file is written under a
// temporary name beside it and then renamed; a page appended to an existing
// file that fails is cut off again and the file's last page unlinked from
// it, so the file keeps the pages it had.

#include <cstdint>
#include <span>

namespace quib::companions {

// The bitmap is the bytes of a BMP file; the scheme one of the
// QUIB_COMPRESSION_ values; options -1 (any other value is refused). False
// for a bitmap that cannot be read, a scheme without a TIFF form, a file
// that is no TIFF file or cannot be written.
bool AddBitmapToTiff(std::span<const std::uint8_t> bitmap, const char* fileName, std::int32_t compressionScheme,
                     std::int32_t options);

}  // namespace quib::companions
