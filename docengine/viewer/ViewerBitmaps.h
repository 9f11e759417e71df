#pragma once
// The viewer's bitmaps (icons of notes and attachments, tool and explorer
// images, hand cursors), held as resources of the viewer library and
// loaded by name.

#include <string_view>

#include <QImage>

namespace quib {

// The bitmap of that name (letter case aside); a missing one shows the
// warning "023:File not found" naming the library's resource file
// "Tovrel.res" and gives a null image.
QImage LoadViewerBitmap(std::string_view aName);

}  // namespace quib
