// Converting the engine's bitmaps to Qt images.
#include "docengine/viewer/BitmapImages.h"

namespace quib {

QImage ImageOfBitmap(const platform::TBitmap& aBitmap) {
  if (aBitmap.Empty()) return {};
  QImage image(aBitmap.Width(), aBitmap.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < aBitmap.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < aBitmap.Width(); ++x) {
      const platform::TColor color = aBitmap.Pixel(x, y);
      // The engine's colour has red in its lowest byte, then green, then blue: 0x0000FF is pure
      // red. Format_ARGB32 is not premultiplied, so the colour values go in unscaled by alpha.
      line[x] = qRgba(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, aBitmap.Alpha(x, y));
    }
  }
  return image;
}

}  // namespace quib
