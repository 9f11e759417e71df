// Fitting a picture's proportions into a rectangle.
#include "docengine/viewer/FitRect.h"

#include <cmath>

namespace quib {
namespace {

// Halves go to the even neighbour, as the viewer's other measures round.
int Nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

// Where a length starts inside the room a side offers.
int AlignedStart(int aStart, int aSpare, TFitAlign aAlign) {
  switch (aAlign) {
    case TFitAlign::Start: return aStart;
    case TFitAlign::End: return aStart + aSpare;
    case TFitAlign::Centre: return aStart + Nearest(aSpare / 2.0);
  }
  return aStart;
}

}  // namespace

platform::TPixelRect FitRect(const platform::TPixelRect& aRect, int aWidth, int aHeight, TFitAlign aVertical,
                             TFitAlign aHorizontal) {
  const int rectWidth = aRect.Right - aRect.Left;
  const int rectHeight = aRect.Bottom - aRect.Top;
  if (aWidth == 0 || aHeight == 0 || rectWidth <= 0 || rectHeight <= 0) return aRect;
  int width = rectWidth;
  int height = rectHeight;
  if (static_cast<double>(rectHeight) / aHeight >= static_cast<double>(rectWidth) / aWidth) {
    height = Nearest(static_cast<double>(rectWidth) / aWidth * aHeight);
  } else {
    width = Nearest(static_cast<double>(rectHeight) / aHeight * aWidth);
  }
  const int left = AlignedStart(aRect.Left, rectWidth - width, aHorizontal);
  const int top = AlignedStart(aRect.Top, rectHeight - height, aVertical);
  return {left, top, left + width, top + height};
}

}  // namespace quib
