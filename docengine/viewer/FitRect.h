#pragma once
// Fitting a picture's proportions into a rectangle, aligned inside it: the
// thumbnails and the media player's picture use it.

#include <cstdint>

#include "platform/images/Bitmap.h"

namespace quib {

enum class TFitAlign : std::uint8_t { Start = 0, End = 1, Centre = 2 };

// The largest rectangle of aWidth:aHeight proportions inside aRect, placed
// at its start, end or centre in each direction (left/top is the start).
// aRect itself when either size is 0 or aRect is empty.
platform::TPixelRect FitRect(const platform::TPixelRect& aRect, int aWidth, int aHeight, TFitAlign aVertical,
                             TFitAlign aHorizontal);

}  // namespace quib
