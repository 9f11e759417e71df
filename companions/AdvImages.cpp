// The advanced-graphics library's working images over the platform's
// bitmaps.

#include "companions/AdvImages.h"

#include <algorithm>
#include <cstdlib>

#include "companions/QuibCompanionApi.h"
#include "platform/images/IconImage.h"
#include "platform/images/JpegCodec.h"

namespace quib::companions {
namespace {

// Decodes a graphic's file bytes into a 32-bit bitmap and rewrites the alpha of such bitmaps pixel
// by pixel. The edits work in place and hand each pixel's own colour back to SetPixel, so that
// only its alpha changes; the shadow alone is a new bitmap and leaves its source as it was. They
// share the small integer helpers at the top, which take red from a colour's lowest byte, then
// green, then blue, and keep results between 0 and 255.
int Channel(platform::TColor color, int index) { return static_cast<int>((color >> (8 * index)) & 0xFF); }

// 0.30 red, 0.59 green, 0.11 blue, rounded.
int Luminosity(platform::TColor color) {
  // The weights add up to 100, so white gives (25500 + 50) / 100 = 255 and the result always fits
  // a byte.
  return (30 * Channel(color, 0) + 59 * Channel(color, 1) + 11 * Channel(color, 2) + 50) / 100;
}

// a * b / 255, rounded.
int Scaled(int a, int b) { return (a * b + 127) / 255; }

int MaskValue(const platform::TBitmap& mask, int x, int y, TMaskMode mode) {
  switch (mode) {
    case TMaskMode::Luminosity:
      return Luminosity(mask.Pixel(x, y));
    case TMaskMode::InvertedLuminosity:
      return 255 - Luminosity(mask.Pixel(x, y));
    case TMaskMode::Opacity:
      return mask.Alpha(x, y);
    case TMaskMode::InvertedOpacity:
      return 255 - mask.Alpha(x, y);
  }
  // Reached only by a mode outside the enumerators; 255 leaves the alpha it scales unchanged.
  return 255;
}

}  // namespace

std::optional<platform::TBitmap> WorkingImageOf(std::span<const std::uint8_t> bytes, std::int32_t kind) {
  std::optional<platform::TBitmap> pixels;
  switch (kind) {
    case QUIB_GRAPHIC_BITMAP:
      pixels = platform::TBitmap::FromBmp(bytes);
      break;
    case QUIB_GRAPHIC_ICON:
      pixels = platform::ReadIconImage(bytes);
      break;
    case QUIB_GRAPHIC_JPEG:
      pixels = platform::DecodeJpeg(bytes);
      break;
    default:
      break;
  }
  // Covers both an unknown kind and bytes the decoder turned down.
  if (!pixels) return std::nullopt;
  if (pixels->PixelFormat() == platform::TPixelFormat::pf32bit) return pixels;
  return pixels->Converted(platform::TPixelFormat::pf32bit);
}

void ResetAlpha(platform::TBitmap& image, std::uint8_t alpha) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, image.Pixel(x, y), alpha);
  }
}

void MakeTransparent(platform::TBitmap& image, bool automaticColor, platform::TColor color, int range) {
  // An empty image has no bottom left pixel to read.
  if (image.Empty()) return;
  const platform::TColor transparent = automaticColor ? image.Pixel(0, image.Height() - 1) : color;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const platform::TColor pixel = image.Pixel(x, y);
      bool near = true;
      for (int channel = 0; channel < 3; ++channel) {
        // The range is inclusive and each channel must pass by itself: with range 10, 190 matches
        // 200 but 189 does not.
        near = near && std::abs(Channel(pixel, channel) - Channel(transparent, channel)) <= range;
      }
      if (near) image.SetPixel(x, y, pixel, 0);
    }
  }
}

bool ApplyMask(platform::TBitmap& image, const platform::TBitmap& mask, int masterOpacity, TMaskPlace place,
               TMaskMode mode) {
  const int modeIndex = static_cast<int>(mode);
  // All checks come before the first write, so that a refusal leaves the image untouched.
  if (masterOpacity < 0 || masterOpacity > 100 || modeIndex < 0 || modeIndex >= MaskModeCount || mask.Empty()) {
    return false;
  }
  const bool stretched = place.Right != 0 || place.Bottom != 0;
  // 64-bit: the rectangle comes from outside.
  const std::int64_t left = place.Left;
  const std::int64_t top = place.Top;
  // Right and Bottom are exclusive: Left 10 and Right 30 cover 20 columns. A reversed rectangle
  // gives a width or height of 0 or less, which is no failure: the mask then touches nothing and
  // only the master opacity applies.
  const std::int64_t width = stretched ? std::int64_t{place.Right} - left : mask.Width();
  const std::int64_t height = stretched ? std::int64_t{place.Bottom} - top : mask.Height();
  const int master = (masterOpacity * 255 + 50) / 100;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      int alpha = Scaled(image.Alpha(x, y), master);
      const std::int64_t dx = x - left;
      const std::int64_t dy = y - top;
      if (width > 0 && height > 0 && dx >= 0 && dy >= 0 && dx < width && dy < height) {
        // The mask pixel whose area holds this pixel's centre.
        const auto maskX = static_cast<int>((2 * dx + 1) * mask.Width() / (2 * width));
        // A mask 2 high stretched over 4 rows gives 2/8, 6/8, 10/8 and 14/8, so rows 0, 0, 1, 1.
        // As dy is below height, the result stays below the mask's height; unstretched, it is dy
        // itself.
        const auto maskY = static_cast<int>((2 * dy + 1) * mask.Height() / (2 * height));
        alpha = Scaled(alpha, MaskValue(mask, maskX, maskY, mode));
      }
      image.SetPixel(x, y, image.Pixel(x, y), static_cast<std::uint8_t>(alpha));
    }
  }
  return true;
}

void MakeAlphaFromLuminosity(platform::TBitmap& image) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const platform::TColor pixel = image.Pixel(x, y);
      image.SetPixel(x, y, pixel, static_cast<std::uint8_t>(Luminosity(pixel)));
    }
  }
}

void MakeOpaqueExceptForColor(platform::TBitmap& image, platform::TColor color) {
  // The top byte is dropped on both sides, so only red, green and blue are compared.
  const platform::TColor wanted = color & 0xFFFFFF;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const platform::TColor pixel = image.Pixel(x, y);
      image.SetPixel(x, y, pixel, (pixel & 0xFFFFFF) == wanted ? 0 : 255);
    }
  }
}

platform::TBitmap AlphaShadow(const platform::TBitmap& image, int darkness) {
  // Darkness 60 gives a scale of 153, and a pixel of alpha 128 then casts a shadow of alpha 77.
  const int scale = (std::clamp(darkness, 0, 100) * 255 + 50) / 100;
  platform::TBitmap shadow(image.Width(), image.Height(), platform::TPixelFormat::pf32bit);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      shadow.SetPixel(x, y, 0x000000, static_cast<std::uint8_t>(Scaled(image.Alpha(x, y), scale)));
    }
  }
  return shadow;
}

}  // namespace quib::companions
