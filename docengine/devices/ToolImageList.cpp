// The tool-bar image lists: images of one size by tool id, scaled when the
// size changes.
#include "docengine/devices/ToolImageList.h"

#include <algorithm>

#include "docengine/core/values/ColorEx.h"

namespace quib {

namespace {

const platform::TBitmap NoImage;

platform::TColor BottomLeft(const platform::TBitmap& aImage) {
  return aImage.Empty() ? platform::clWhite : aImage.Pixel(0, aImage.Height() - 1);
}

}  // namespace

platform::TBitmap ScaledToolImage(const platform::TBitmap& aImage, int aSize) {
  if (aImage.Empty() || aSize < 1) return {};
  if (aImage.Width() == aSize && aImage.Height() == aSize) return aImage;
  const bool alpha = aImage.PixelFormat() == platform::TPixelFormat::pf32bit;
  platform::TBitmap scaled(aSize, aSize, alpha ? platform::TPixelFormat::pf32bit : platform::TPixelFormat::pf24bit);
  const platform::TColor key = BottomLeft(aImage);
  for (int y = 0; y < aSize; ++y) {
    const int y0 = y * aImage.Height() / aSize;
    const int y1 = std::max(y0 + 1, (y + 1) * aImage.Height() / aSize);
    for (int x = 0; x < aSize; ++x) {
      const int x0 = x * aImage.Width() / aSize;
      const int x1 = std::max(x0 + 1, (x + 1) * aImage.Width() / aSize);
      // Averaged over the covered source pixels, except that a target
      // pixel mostly of the transparent colour keeps it exactly, so that
      // the picture stays cut out after scaling.
      unsigned r = 0, g = 0, b = 0, a = 0, count = 0, keys = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const platform::TColor c = aImage.Pixel(sx, sy);
          if (c == key) ++keys;
          r += RedOf(c);
          g += GreenOf(c);
          b += BlueOf(c);
          a += aImage.Alpha(sx, sy);
          ++count;
        }
      }
      const bool transparent = keys * 2 > count;
      const platform::TColor colour =
          transparent ? key
                      : RGBToColor(static_cast<std::uint8_t>(r / count), static_cast<std::uint8_t>(g / count),
                                   static_cast<std::uint8_t>(b / count));
      scaled.SetPixel(x, y, colour == key && !transparent ? colour ^ 0x010101U : colour,
                      static_cast<std::uint8_t>(a / count));
    }
  }
  // The bottom-left pixel names the transparent colour; it keeps it.
  scaled.SetPixel(0, aSize - 1, key, aImage.Alpha(0, aImage.Height() - 1));
  return scaled;
}

void TToolImageList::SetSize(int aSize) {
  if (aSize == FSize) return;
  FSize = aSize;
  for (TEntry& entry : FImages) entry.Image = ScaledToolImage(entry.Image, aSize);
}

void TToolImageList::Put(std::size_t aIndex, const platform::TBitmap& aImage) {
  if (aIndex >= FImages.size()) FImages.resize(aIndex + 1);
  FImages[aIndex].Image = ScaledToolImage(aImage, FSize);
  FImages[aIndex].Transparent = BottomLeft(aImage);
}

const platform::TBitmap& TToolImageList::Image(std::size_t aIndex) const {
  return aIndex < FImages.size() ? FImages[aIndex].Image : NoImage;
}

platform::TColor TToolImageList::TransparentColor(std::size_t aIndex) const {
  return aIndex < FImages.size() ? FImages[aIndex].Transparent : platform::clWhite;
}

}  // namespace quib
