#pragma once
// The 32-bit bitmap work of pages with blended layers: bitmaps filled with
// a colour, a key colour made transparent, luminosity made alpha, a soft
// drop shadow, one bitmap drawn onto another (blended, or its alpha masking
// the other's), and a bitmap stretched onto a device bitmap. Every bitmap
// here is pf32bit with straight (not premultiplied) alpha; rectangles may
// reach beyond the bitmaps, only what lies inside is touched.

#include <cstdint>

#include "platform/images/Bitmap.h"

namespace quib {

// How DrawBitmapTo puts the source on the destination.
enum class TBitmapDrawMode : std::uint8_t {
  // Source over destination, the source's alpha times the opacity.
  dmBlend = 1,
  // The destination's alpha multiplied by the source's (times the opacity):
  // the source masks the destination; colours stay.
  dmMaskAlpha = 3,
};

// A pf32bit bitmap of that size, every pixel aColor and opaque; empty for a
// size a bitmap cannot have.
platform::TBitmap MakeFilledBitmap(int aWidth, int aHeight, platform::TColor aColor);

// Every pixel opaque except those of aKeyColor, which become transparent.
void MakeOpaqueExceptForColor(platform::TBitmap& aBitmap, platform::TColor aKeyColor);

// Each pixel's alpha becomes its luminosity (white opaque, black
// transparent), as a luminosity soft mask reads it.
void MakeAlphaFromLuminosity(platform::TBitmap& aBitmap);

// A black bitmap of aBitmap's size whose alpha is aBitmap's alpha softened
// over aRadius pixels: the shadow the drawing casts.
platform::TBitmap CreateAlphaShadow(const platform::TBitmap& aBitmap, int aRadius);

// aSource stretched over aDestRect of aDest, nearest pixel, put on as
// aMode says with aOpacity (0 to 255).
void DrawBitmapTo(const platform::TBitmap& aSource, platform::TBitmap& aDest, const platform::TPixelRect& aDestRect,
                  std::uint8_t aOpacity, TBitmapDrawMode aMode);

// aSource's pixels copied over aDestRect of aDest (any pf24bit or pf32bit
// bitmap), stretched by the nearest pixel, opaque.
void StretchBitmapTo(const platform::TBitmap& aSource, platform::TBitmap& aDest,
                     const platform::TPixelRect& aDestRect);

}  // namespace quib
