#pragma once
// The 32-bit working images of the advanced-graphics library: made from a
// graphic's file bytes (BMP, ICO, JPEG), given alpha, made transparent
// where they show one colour, and handed back as a 32-bit BMP file.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/Bitmap.h"

namespace quib::companions {

// The graphic's pixels as a 32-bit bitmap; nullopt for bytes that are no
// file of the kind (QUIB_GRAPHIC_ values; metafiles are not read here).
std::optional<platform::TBitmap> WorkingImageOf(std::span<const std::uint8_t> bytes, std::int32_t kind);

// Every pixel's alpha becomes aAlpha.
void ResetAlpha(platform::TBitmap& image, std::uint8_t alpha);

// Pixels whose red, green and blue each lie within aRange of the
// transparent colour become fully transparent. The automatic colour is the
// bottom left pixel's.
void MakeTransparent(platform::TBitmap& image, bool automaticColor, platform::TColor color, int range);

}  // namespace quib::companions
