// The advanced-graphics library's working images over the platform's
// bitmaps.

#include "companions/AdvImages.h"

#include <cstdlib>

#include "companions/QuibCompanionApi.h"
#include "platform/IconImage.h"
#include "platform/JpegCodec.h"

namespace quib::companions {
namespace {

int Channel(platform::TColor color, int index) { return static_cast<int>((color >> (8 * index)) & 0xFF); }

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
  if (image.Empty()) return;
  const platform::TColor transparent = automaticColor ? image.Pixel(0, image.Height() - 1) : color;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const platform::TColor pixel = image.Pixel(x, y);
      bool near = true;
      for (int channel = 0; channel < 3; ++channel) {
        near = near && std::abs(Channel(pixel, channel) - Channel(transparent, channel)) <= range;
      }
      if (near) image.SetPixel(x, y, pixel, 0);
    }
  }
}

}  // namespace quib::companions
