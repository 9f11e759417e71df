// Tool-button icons and hand cursors from the component's bitmaps.
#include "docengine/viewer/ToolButtonImages.h"

#include <QPixmap>

#include "docengine/core/values/ColorEx.h"
#include "docengine/devices/ModuleBitmaps.h"
#include "docengine/devices/Tovrel.h"

namespace quib {

namespace {

// Turns the component's bitmaps into Qt icons and cursors, both through ToolImage, which makes one
// colour transparent. Icons take that colour from their image list, cursors from the bitmap
// itself. An empty bitmap gives a null pixmap on the icon path and a standard Qt cursor shape on
// the other.
QPixmap ListPixmap(const TToolImageList& aList, std::uint8_t aToolID) {
  const platform::TBitmap& bitmap = aList.Image(aToolID);
  if (bitmap.Empty()) return {};
  return QPixmap::fromImage(ToolImage(bitmap, aList.TransparentColor(aToolID)));
}

QCursor ModuleCursor(std::string_view aName, Qt::CursorShape aFallback) {
  const platform::TBitmap bitmap = LoadModuleBitmap(aName);
  if (bitmap.Empty()) return QCursor(aFallback);
  // The bottom-left pixel names the transparent colour; the empty check must come first, since a
  // height of 0 would ask for row -1.
  const QPixmap pixmap = QPixmap::fromImage(ToolImage(bitmap, bitmap.Pixel(0, bitmap.Height() - 1)));
  // The hot spot is the middle of the palm.
  return QCursor(pixmap, pixmap.width() * 2 / 5, pixmap.height() / 2);
}

}  // namespace

QImage ToolImage(const platform::TBitmap& aBitmap, platform::TColor aTransparent) {
  // QImage leaves its pixels uninitialised, so the loops must write each one.
  QImage image(aBitmap.Width(), aBitmap.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < aBitmap.Height(); ++y) {
    for (int x = 0; x < aBitmap.Width(); ++x) {
      const platform::TColor colour = aBitmap.Pixel(x, y);
      const int alpha = colour == aTransparent ? 0 : aBitmap.Alpha(x, y);
      image.setPixel(x, y, qRgba(RedOf(colour), GreenOf(colour), BlueOf(colour), alpha));
    }
  }
  return image;
}

QIcon ToolIcon(const TTovrel& aTovrel, std::uint8_t aToolID) {
  const QPixmap normal = ListPixmap(aTovrel.NormalToolImages(), aToolID);
  if (normal.isNull()) return {};
  QIcon icon;
  icon.addPixmap(normal, QIcon::Normal);
  // Hot and disabled pictures are optional: for a mode without a pixmap QIcon falls back on the
  // normal one.
  if (const QPixmap hot = ListPixmap(aTovrel.HotToolImages(), aToolID); !hot.isNull()) {
    icon.addPixmap(hot, QIcon::Active);
  }
  if (const QPixmap disabled = ListPixmap(aTovrel.DisabledToolImages(), aToolID); !disabled.isNull()) {
    icon.addPixmap(disabled, QIcon::Disabled);
  }
  return icon;
}

QCursor HandCursor(bool aGrabbing) {
  return aGrabbing ? ModuleCursor("TOVREL_HAND_GRAB", Qt::ClosedHandCursor)
                   : ModuleCursor("TOVREL_HAND_FLAT", Qt::OpenHandCursor);
}

}  // namespace quib
