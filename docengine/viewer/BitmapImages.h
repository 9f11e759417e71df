#pragma once
// The engine's bitmaps as Qt images, for the viewer to paint and to put on
// its buttons.

#include <QImage>

#include "platform/Bitmap.h"

namespace quib {

// The bitmap's pixels with their alpha (opaque for formats without one);
// a null image for an empty bitmap.
QImage ImageOfBitmap(const platform::TBitmap& aBitmap);

// The same with every pixel of the bitmap's bottom-left colour made
// transparent: the key colour of the module's glyphs.
QImage GlyphOfBitmap(const platform::TBitmap& aBitmap);

}  // namespace quib
