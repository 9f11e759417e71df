#pragma once
// Raster files of the formats the imaging library takes beyond its own
// readers (Photoshop, portable any-map, Wavefront, SGI, Photo CD, PCX,
// Targa), read through GraphicsMagick's C interface.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quib::companions {

// The GraphicsMagick format of a file: by its first bytes when they are of
// a format taken here, else by its extension (with the dot, any case);
// empty when neither names one. Only these formats are ever decoded.
std::string_view MagickFormatOf(std::span<const std::uint8_t> head, std::string_view extension);

// Image imageIndex of the file as the bytes of a BMP file: 32-bit with its
// alpha when wantAlpha, else 24-bit. imageCount gets the file's number of
// images (Photoshop files: the composite, then the layers), 0 when it is
// not read. nullopt for a file of no format taken here, one too large to
// read, one that cannot be decoded, an image that is not there, or one
// with more pixels than a bitmap takes.
std::optional<std::vector<std::uint8_t>> ReadMagickImage(const char* fileName, std::int32_t imageIndex, bool wantAlpha,
                                                         std::int32_t& imageCount);

// Releases what GraphicsMagick holds, once the library is no longer used.
void CloseMagick();

}  // namespace quib::companions
