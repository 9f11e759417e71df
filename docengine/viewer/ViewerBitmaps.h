#pragma once
// The module's bitmaps (note and attachment icons, tool pictures, hand
// cursors) as images the viewer paints with.

#include <string_view>

#include <QImage>

namespace quib {

// The module bitmap of that name (its name in capitals); a missing one
// shows the warning "023:File not found" with "Tovrel.res" and gives a
// null image.
QImage LoadViewerBitmap(std::string_view aName);

}  // namespace quib
