#pragma once
// The 32-bit working images of the advanced-graphics library: made from a
// graphic's file bytes (BMP, ICO, JPEG), given alpha, made transparent
// where they show one colour, masked by another image's luminosity or
// opacity, turned into the shadow they cast, and handed back as a 32-bit
// BMP file.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/images/Bitmap.h"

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

// How a mask's pixel gives the alpha of the image pixel under it: its
// luminosity (white opaque, black transparent), the inverse, its own
// opacity, or the inverse. The engine's mask modes, in their order.
enum class TMaskMode : int { Luminosity, InvertedLuminosity, Opacity, InvertedOpacity };
inline constexpr int MaskModeCount = 4;

// Where a mask lies on the image, in the image's pixels: from (Left, Top)
// in the mask's own size when Right and Bottom are both 0, else stretched
// over the rectangle.
struct TMaskPlace {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// Every pixel's alpha is scaled by aMasterOpacity (0 to 100), and where the
// mask lies, by the mask pixel over it as aMode says. False, with the
// image as it was, for an opacity or mode out of range or an empty mask.
bool ApplyMask(platform::TBitmap& image, const platform::TBitmap& mask, int masterOpacity, TMaskPlace place,
               TMaskMode mode);

// Every pixel's alpha becomes its luminosity.
void MakeAlphaFromLuminosity(platform::TBitmap& image);

// Pixels of exactly the colour become transparent, all others opaque.
void MakeOpaqueExceptForColor(platform::TBitmap& image, platform::TColor color);

// The shadow the image casts: black, as opaque as the image is scaled by
// aDarkness (0 to 100, clamped).
platform::TBitmap AlphaShadow(const platform::TBitmap& image, int darkness);

}  // namespace quib::companions
