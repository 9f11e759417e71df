// PNG files through libpng's simplified reading interface, which turns
// every colour type and depth into 8-bit blue, green, red and alpha.

#include "companions/PngImage.h"

#include <png.h>

#include "platform/images/Bitmap.h"

namespace quib::companions {

std::optional<std::vector<std::uint8_t>> ReadPngImage(const char* fileName, bool wantAlpha) {
  if (fileName == nullptr) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, fileName) == 0) return std::nullopt;
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(platform::TBitmap::MaxSide) ||
      image.height > static_cast<png_uint_32>(platform::TBitmap::MaxSide) ||
      std::int64_t{image.width} * image.height > platform::TBitmap::MaxPixels) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_BGRA;
  platform::TBitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height),
                           platform::TPixelFormat::pf32bit);
  // Rows of the bitmap are 4-byte words already: no padding to skip.
  if (png_image_finish_read(&image, nullptr, bitmap.ScanLine(0).data(), static_cast<png_int_32>(bitmap.Stride()),
                            nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  if (!wantAlpha) bitmap = bitmap.Converted(platform::TPixelFormat::pf24bit);
  return bitmap.ToBmp();
}

}  // namespace quib::companions
