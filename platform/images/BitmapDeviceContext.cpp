// The bitmap device context and its block transfer.

#include "platform/images/BitmapDeviceContext.h"

#include <algorithm>

namespace platform {

// A new pf32bit bitmap starts out transparent, so each pixel is set again with alpha 255. Sides
// that give an empty surface leave the loops nothing to do.
TBitmapDeviceContext::TBitmapDeviceContext(int aWidth, int aHeight) : FSurface(aWidth, aHeight, TPixelFormat::pf32bit) {
  for (int y = 0; y < FSurface.Height(); ++y) {
    for (int x = 0; x < FSurface.Width(); ++x) FSurface.SetPixel(x, y, clWhite, 255);
  }
}

TBitmapDeviceContext::TBitmapDeviceContext(const TBitmap& aSurface)
    : FSurface(aSurface.Converted(TPixelFormat::pf32bit)) {}

void BitBlt(TBitmap& aDest, int aDestX, int aDestY, int aWidth, int aHeight, const TBitmapDeviceContext& aSource,
            int aSourceX, int aSourceY) {
  const TBitmap& surface = aSource.Surface();
  // The part of the block inside both bitmaps, in 64 bits: positions far
  // out of range must not wrap into range.
  const std::int64_t fromX = std::max<std::int64_t>({0, -std::int64_t{aSourceX}, -std::int64_t{aDestX}});
  // A negative start on either side skips the same count on both, which keeps the pixels paired:
  // aSourceY -3 with aDestY -5 gives fromY 5, so source row 2 lands on destination row 0.
  const std::int64_t fromY = std::max<std::int64_t>({0, -std::int64_t{aSourceY}, -std::int64_t{aDestY}});
  // The end is exclusive. A negative size or a block wholly outside puts it at or below the start,
  // and the loop never runs.
  const std::int64_t toX = std::min<std::int64_t>(
      {aWidth, std::int64_t{surface.Width()} - aSourceX, std::int64_t{aDest.Width()} - aDestX});
  const std::int64_t toY = std::min<std::int64_t>(
      {aHeight, std::int64_t{surface.Height()} - aSourceY, std::int64_t{aDest.Height()} - aDestY});
  for (std::int64_t y = fromY; y < toY; ++y) {
    for (std::int64_t x = fromX; x < toX; ++x) {
      // After the clipping these sums lie inside the surface, so narrowing them to int loses
      // nothing.
      const auto sx = static_cast<int>(aSourceX + x);
      const auto sy = static_cast<int>(aSourceY + y);
      aDest.SetPixel(static_cast<int>(aDestX + x), static_cast<int>(aDestY + y), surface.Pixel(sx, sy),
                     surface.Alpha(sx, sy));
    }
  }
}

}  // namespace platform
