#pragma once
// JPEG 2000 files (JP2 files and bare code streams) read through
// libopenjp2 as the bitmaps the engine takes.

#include <cstdint>
#include <optional>
#include <vector>

namespace quib::companions {

enum class TJpeg2000Kind { Jp2, CodeStream };

// The picture as the bytes of a BMP file: 32-bit with its alpha component
// (opaque when it has none) when wantAlpha, else 24-bit. Grey, grey with
// alpha, RGB (YCC converted), RGB with alpha and CMYK pictures, any
// precision. nullopt for a file that cannot be decoded, one of more than
// four components or components of different sizes than the picture's
// grid allows, or one with more pixels than a bitmap takes.
std::optional<std::vector<std::uint8_t>> ReadJpeg2000Image(const char* fileName, TJpeg2000Kind kind, bool wantAlpha);

}  // namespace quib::companions
