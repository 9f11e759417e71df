#pragma once
// The module's bitmaps (note and attachment icons, tool pictures, hand
// cursors) as images the viewer paints with.

#include <string_view>

#include <QImage>

#include "platform/Bitmap.h"

namespace quib {

// The module bitmap of that name (its name in capitals); a missing one
// shows the warning "023:File not found" with "Tovrel.res" and gives a
// null image.
QImage LoadViewerBitmap(std::string_view aName);

// A platform bitmap as a Qt image: ARGB with its alpha for a 32-bit one,
// opaque RGB otherwise.
QImage ImageOfBitmap(const platform::TBitmap& aBitmap);

}  // namespace quib
