#pragma once
// Pictures a table field holds as raw bytes (a database's binary field,
// often a picture file behind a header of the program that stored it): the
// first JPEG file (JFIF or EXIF) in the bytes, else the first BMP file.

#include <cstdint>
#include <memory>
#include <span>

#include "docengine/core/objects/QuibGraphics.h"

namespace quib {

// The JPEG picture from the first JPEG signature (FF D8 FF E0, or
// FF D8 FF E1 of an EXIF file) to the end of the bytes; else the bitmap
// from the first "BM" on; nullptr when there is neither or what follows
// the signature is no such file.
std::unique_ptr<TGraphic> LoadGraphicFromData(std::span<const std::uint8_t> aData);

}  // namespace quib
