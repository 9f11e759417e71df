#pragma once
// Image files the imaging library loads for the engine, told apart by their
// first bytes: TIFF files (any page) and PNG files.

#include <cstdint>
#include <optional>
#include <vector>

namespace quib::companions {

// Page pageIndex of the file as the bytes of a BMP file (32-bit with alpha
// when wantAlpha); pageCount gets the file's number of pages, 0 for a file
// of no format read here. nullopt for a page that is not there or a file
// that cannot be read.
std::optional<std::vector<std::uint8_t>> ReadImageFile(const char* fileName, std::int32_t pageIndex, bool wantAlpha,
                                                       std::int32_t& pageCount);

}  // namespace quib::companions
