#pragma once
// Pages of multi-page TIFF files through libtiff: each call adds one bitmap
// as the last page of a file, making the file when there is none, or reads
// one page as a bitmap.
//
// A page is written whole or not at all: the file with its new page is
// written under a temporary name beside it and then takes the file's name,
// so that the file has its earlier pages, or those and the new one, however
// the writing ends. A scratch file of the caller's takes its pages in place:
// a failed page is cut off again, and the caller keeps the whole file
// whole.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quib::companions {

// The bitmap is the bytes of a BMP file; the scheme one of the
// QUIB_COMPRESSION_ values; options -1, or QUIB_TIFF_APPEND_IN_PLACE for a
// scratch file whose earlier pages are not written again (any other value
// is refused). False
// for a bitmap that cannot be read, a scheme without a TIFF form, a file
// that is no TIFF file or cannot be written; errno then holds the system's
// reason, or 0 when the failure was no system call's.
bool AddBitmapToTiff(std::span<const std::uint8_t> bitmap, const char* fileName, std::int32_t compressionScheme,
                     std::int32_t options);

// Page pageIndex (from 0) of a TIFF file, whatever its form, as the bytes
// of a BMP file: 32-bit with the page's alpha when wantAlpha, else 24-bit.
// pageCount gets the file's number of pages (0 when it is no TIFF file);
// nullopt for a page that is not there or cannot be read, or of more pixels
// than a bitmap takes.
std::optional<std::vector<std::uint8_t>> ReadTiffPage(const char* fileName, std::int32_t pageIndex, bool wantAlpha,
                                                      std::int32_t& pageCount);

}  // namespace quib::companions
