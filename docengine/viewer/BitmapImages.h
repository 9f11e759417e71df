#pragma once
// The engine's bitmaps as Qt images, for the viewer to paint.

#include <QImage>

#include "platform/images/Bitmap.h"

namespace quib {

// The bitmap's pixels with their alpha (opaque for formats without one);
// a null image for an empty bitmap.
QImage ImageOfBitmap(const platform::TBitmap& aBitmap);

}  // namespace quib
