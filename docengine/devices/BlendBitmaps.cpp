// The 32-bit bitmap work of blended pages: fills, keys, masks, shadows and
// stretched drawing, on straight alpha.

#include "docengine/devices/BlendBitmaps.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quib {
namespace {

using platform::TBitmap;
using platform::TPixelRect;

// A colour holds red in its low byte, then green, then blue, while pixels are stored blue first.
// For 0x00FF8000 these three give blue 255, green 128 and red 0; the top byte is ignored.
constexpr std::uint8_t Blue(platform::TColor c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t Green(platform::TColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t Red(platform::TColor c) { return static_cast<std::uint8_t>(c); }

// a × b / 255, rounded.
constexpr std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
  // Replaces the division by 255 with shifts for factors up to 255. 255 × 255 gives 65153, then
  // (65153 + 254) >> 8 = 255, so multiplying by 255 leaves a value unchanged.
  const std::uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// The source column or row for each destination one of a stretch from
// aSourceSize over aDestStart .. aDestStart + aDestSize, for the part of it
// inside 0 .. aLimit: the first destination index and the source indexes.
struct TStretchMap {
  int First = 0;
  std::vector<int> Source;
};

TStretchMap StretchMap(int aSourceSize, int aDestStart, int aDestSize, int aLimit) {
  TStretchMap map;
  // A rectangle without width or height, or with its sides reversed, gives an empty map, so
  // nothing is drawn.
  if (aSourceSize <= 0 || aDestSize <= 0) return map;
  map.First = std::max(0, aDestStart);
  const int last = std::min(aLimit, aDestStart + aDestSize);
  for (int d = map.First; d < last; ++d) {
    const std::int64_t offset = d - aDestStart;
    // Takes the source pixel under the centre of the destination pixel, in whole numbers: (offset
    // + 1/2) × source / destination, with both sides doubled. Two source pixels over four give 0,
    // 0, 1, 1; four over two give 1, 3. The offset counts from the unclipped start, so clipping
    // does not shift the picture, and 64 bits keep the product from overflowing.
    const auto s = static_cast<int>((offset * 2 + 1) * aSourceSize / (std::int64_t{aDestSize} * 2));
    map.Source.push_back(std::clamp(s, 0, aSourceSize - 1));
  }
  return map;
}

// Calls aPut(source pixel, destination pixel) for every pixel of aDest that
// aSource stretched over aDestRect covers; aSourceStep and aDestStep are
// the bytes of a pixel.
template <typename Put>
void ForEachStretchedPixel(const TBitmap& aSource, std::size_t aSourceStep, TBitmap& aDest, std::size_t aDestStep,
                           const TPixelRect& aDestRect, Put aPut) {
  // Both maps are already clipped to aDest, so the loops need no bounds checks of their own.
  const TStretchMap columns =
      StretchMap(aSource.Width(), aDestRect.Left, aDestRect.Right - aDestRect.Left, aDest.Width());
  const TStretchMap lines = StretchMap(aSource.Height(), aDestRect.Top, aDestRect.Bottom - aDestRect.Top, aDest.Height());
  for (std::size_t j = 0; j < lines.Source.size(); ++j) {
    const std::uint8_t* source = aSource.ScanLine(lines.Source[j]).data();
    std::uint8_t* dest = aDest.ScanLine(lines.First + static_cast<int>(j)).data();
    for (std::size_t i = 0; i < columns.Source.size(); ++i) {
      aPut(source + static_cast<std::size_t>(columns.Source[i]) * aSourceStep,
           dest + (static_cast<std::size_t>(columns.First) + i) * aDestStep);
    }
  }
}

// Every format but pf32bit counts as three bytes a pixel, so callers must pass only pf24bit or
// pf32bit bitmaps.
std::size_t PixelBytes(const TBitmap& aBitmap) {
  return aBitmap.PixelFormat() == platform::TPixelFormat::pf32bit ? 4 : 3;
}

}  // namespace

TBitmap MakeFilledBitmap(int aWidth, int aHeight, platform::TColor aColor) {
  TBitmap bitmap(aWidth, aHeight, platform::TPixelFormat::pf32bit);
  // The loops use the bitmap's own size, not the arguments, so a size that yields an empty bitmap
  // writes nothing.
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint8_t* row = bitmap.ScanLine(y).data();
    for (int x = 0; x < bitmap.Width(); ++x, row += 4) {
      row[0] = Blue(aColor);
      row[1] = Green(aColor);
      row[2] = Red(aColor);
      row[3] = 255;
    }
  }
  return bitmap;
}

void MakeOpaqueExceptForColor(TBitmap& aBitmap, platform::TColor aKeyColor) {
  for (int y = 0; y < aBitmap.Height(); ++y) {
    std::uint8_t* row = aBitmap.ScanLine(y).data();
    for (int x = 0; x < aBitmap.Width(); ++x, row += 4) {
      // Only the three colour bytes are compared, and exactly; the alpha a pixel had before plays
      // no part. Key pixels keep their colour and lose only their alpha.
      const bool key = row[0] == Blue(aKeyColor) && row[1] == Green(aKeyColor) && row[2] == Red(aKeyColor);
      row[3] = key ? 0 : 255;
    }
  }
}

// The weights 77, 150 and 29 add up to 256, so white gives exactly 255 and pure red 77. The colour
// bytes stay, and the former alpha is overwritten.
void MakeAlphaFromLuminosity(TBitmap& aBitmap) {
  for (int y = 0; y < aBitmap.Height(); ++y) {
    std::uint8_t* row = aBitmap.ScanLine(y).data();
    for (int x = 0; x < aBitmap.Width(); ++x, row += 4) {
      // Rec. 601 weights, in 1/256.
      row[3] = static_cast<std::uint8_t>((row[2] * 77 + row[1] * 150 + row[0] * 29 + 128) >> 8);
    }
  }
}

TBitmap CreateAlphaShadow(const TBitmap& aBitmap, int aRadius) {
  const int width = aBitmap.Width();
  const int height = aBitmap.Height();
  TBitmap shadow(width, height, platform::TPixelFormat::pf32bit);
  if (shadow.Empty()) return shadow;
  // A box blur of the alpha, rows then columns, each over 2r + 1 pixels.
  const int r = std::max(0, aRadius);
  // The window is the pixel itself with r neighbours on either side; radius 0 gives a span of 1
  // and copies the alpha unchanged.
  const int span = 2 * r + 1;
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* source = aBitmap.ScanLine(y).data();
    std::uint32_t sum = 0;
    // A running sum: each step adds the pixel entering at x + r and drops the one leaving at x - r
    // - 1, so the cost does not grow with the radius. Starting at -r fills the window before the
    // first pixel is stored. Pixels outside the bitmap count as transparent, which makes the
    // shadow fade towards the edges.
    for (int x = -r; x < width + r; ++x) {
      if (x + r < width) sum += source[static_cast<std::size_t>(x + r) * 4 + 3];
      if (x - r - 1 >= 0) sum -= source[static_cast<std::size_t>(x - r - 1) * 4 + 3];
      if (x >= 0 && x < width) rows[static_cast<std::size_t>(y) * width + x] = sum;
    }
  }
  for (int x = 0; x < width; ++x) {
    std::uint32_t sum = 0;
    for (int y = -r; y < height + r; ++y) {
      if (y + r < height) sum += rows[static_cast<std::size_t>(y + r) * width + x];
      if (y - r - 1 >= 0) sum -= rows[static_cast<std::size_t>(y - r - 1) * width + x];
      if (y >= 0 && y < height) {
        std::uint8_t* pixel = shadow.ScanLine(y).data() + static_cast<std::size_t>(x) * 4;
        pixel[0] = pixel[1] = pixel[2] = 0;
        // The row sums were kept undivided, so one division by span × span does for both passes
        // and rounds down only once. With radius 1, a lone opaque pixel becomes a 3 by 3 patch of
        // alpha 255 / 9 = 28.
        pixel[3] = static_cast<std::uint8_t>(sum / static_cast<std::uint32_t>(span * span));
      }
    }
  }
  return shadow;
}

void DrawBitmapTo(const TBitmap& aSource, TBitmap& aDest, const TPixelRect& aDestRect, std::uint8_t aOpacity,
                  TBitmapDrawMode aMode) {
  // Opacity 0 may be skipped only when blending; as a mask it must still run, because it makes the
  // covered pixels transparent.
  if (aSource.Empty() || aDest.Empty() || (aOpacity == 0 && aMode == TBitmapDrawMode::dmBlend)) return;
  ForEachStretchedPixel(aSource, 4, aDest, 4, aDestRect, [aOpacity, aMode](const std::uint8_t* s, std::uint8_t* d) {
    const std::uint32_t alpha = Mul255(s[3], aOpacity);
    // Only pixels under aDestRect are masked; those outside it keep their alpha. A destination
    // alpha of 200 under a mask of 128 at full opacity becomes 100.
    if (aMode == TBitmapDrawMode::dmMaskAlpha) {
      d[3] = static_cast<std::uint8_t>(Mul255(d[3], alpha));
      return;
    }
    // Besides saving work, this keeps out above 0 for the division below, which two transparent
    // pixels would otherwise make a division by zero.
    if (alpha == 0) return;
    // Straight alpha over straight alpha.
    const std::uint32_t below = Mul255(d[3], 255 - alpha);
    const std::uint32_t out = alpha + below;
    // Each colour is the average of both, weighted by the alpha each contributes, with out / 2
    // added to round. Black at alpha 128 over opaque white has below 127 and out 255, giving 127.
    // Over a transparent pixel below is 0, so the source colour comes through unchanged.
    for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * alpha + d[c] * below + out / 2) / out);
    d[3] = static_cast<std::uint8_t>(out);
  });
}

void StretchBitmapTo(const TBitmap& aSource, TBitmap& aDest, const TPixelRect& aDestRect) {
  if (aSource.Empty() || aDest.Empty()) return;
  const bool destAlpha = PixelBytes(aDest) == 4;
  // Source and destination each step by their own pixel size, so 24-bit and 32-bit bitmaps can be
  // mixed. The source's alpha is not read: even its transparent pixels are copied as opaque
  // colour.
  ForEachStretchedPixel(aSource, PixelBytes(aSource), aDest, PixelBytes(aDest), aDestRect,
                        [destAlpha](const std::uint8_t* s, std::uint8_t* d) {
                          d[0] = s[0];
                          d[1] = s[1];
                          d[2] = s[2];
                          if (destAlpha) d[3] = 255;
                        });
}

}  // namespace quib
