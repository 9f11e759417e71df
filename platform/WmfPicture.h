#pragma once
// Placeable Windows metafiles written from a picture: the older metafile
// form that programs without enhanced metafiles read, holding the picture
// as one device-independent bitmap stretched over the frame.

#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

namespace platform {

// The placeable Windows metafile (key D7 CD C6 9A) of the bitmap drawn over
// its own size at `pixelsPerInch`: placeable header, metafile header, the
// window's origin and extent, one StretchDIB record of the pixels as 24-bit
// colour, and the end record. Empty for an empty bitmap or one whose sides
// do not fit a 16-bit coordinate.
std::vector<std::uint8_t> PlaceableWmfOfBitmap(const TBitmap& bitmap, int pixelsPerInch = 96);

}  // namespace platform
