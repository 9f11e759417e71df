#pragma once
// The pictures of the viewer's tool buttons and its hand cursors, made
// from the component's plain bitmaps: the pixels of an image's transparent
// colour become transparent.

#include <cstdint>

#include <QCursor>
#include <QIcon>
#include <QImage>

#include "platform/images/Bitmap.h"
#include "platform/graphics/GraphicObjects.h"

namespace quib {

class TTovrel;

// The bitmap as an ARGB image; its alpha is kept, and pixels of
// aTransparent are fully transparent.
QImage ToolImage(const platform::TBitmap& aBitmap, platform::TColor aTransparent);

// The tool's normal, hot and disabled images of the component's lists as
// one icon; a null icon when the tool has no normal image.
QIcon ToolIcon(const TTovrel& aTovrel, std::uint8_t aToolID);

// The open hand of hand mode, or the grabbing hand while dragging, from
// the module bitmaps TOVREL_HAND_FLAT and TOVREL_HAND_GRAB.
QCursor HandCursor(bool aGrabbing);

}  // namespace quib
