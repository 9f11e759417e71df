#pragma once
// Image files the imaging library loads for the engine, told apart by their
// first bytes and, for formats without a signature, their extension: TIFF
// pages, PNG, GIF frames, JPEG 2000, and the raster formats read through
// GraphicsMagick.

#include <cstdint>
#include <optional>
#include <vector>

namespace quib::companions {

// Page (or frame, or image) pageIndex of the file as the bytes of a BMP
// file (32-bit with alpha when wantAlpha); pageCount gets the file's number
// of pages, 0 for a file of no format read here. The name is UTF-8. nullopt for a page that is not there or a file
// that cannot be read.
std::optional<std::vector<std::uint8_t>> ReadImageFile(const char* fileName, std::int32_t pageIndex, bool wantAlpha,
                                                       std::int32_t& pageCount);

}  // namespace quib::companions
