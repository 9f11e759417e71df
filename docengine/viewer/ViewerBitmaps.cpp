// The module's bitmaps turned into Qt images for the viewer.

#include "docengine/viewer/ViewerBitmaps.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "docengine/devices/ModuleBitmaps.h"

namespace quib {

QImage LoadViewerBitmap(std::string_view aName) {
  std::string name(aName);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ImageOfBitmap(LoadModuleBitmap(name));
}

QImage ImageOfBitmap(const platform::TBitmap& aBitmap) {
  if (aBitmap.Empty()) return {};
  const bool alpha = aBitmap.PixelFormat() == platform::TPixelFormat::pf32bit;
  QImage image(aBitmap.Width(), aBitmap.Height(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < aBitmap.Height(); ++y) {
    for (int x = 0; x < aBitmap.Width(); ++x) {
      // TColor holds red in its low byte.
      const platform::TColor color = aBitmap.Pixel(x, y);
      image.setPixel(x, y, qRgba(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                                 static_cast<int>((color >> 16) & 0xFF), alpha ? aBitmap.Alpha(x, y) : 255));
    }
  }
  return image;
}

}  // namespace quib
