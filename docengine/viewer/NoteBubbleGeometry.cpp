// Placing a note bubble beside its note on the screen.
#include "docengine/viewer/NoteBubbleGeometry.h"

#include <algorithm>

namespace quib {

TNoteBubblePlace PlaceNoteBubble(const QRect& aArea, const QSize& aScreen, const QSize& aBubble) {
  // QRect's right and bottom are the last pixels inside; the note's
  // rectangle ends one further.
  const int areaRight = aArea.left() + aArea.width();
  const int areaBottom = aArea.top() + aArea.height();
  const int centre = (aArea.left() + areaRight) / 2;

  TNoteBubblePlace place;
  place.TipX = NoteTipInset;
  int left = std::max(0, centre - NoteTipInset);
  if (left + aBubble.width() > aScreen.width()) {
    place.TipX = aBubble.width() - NoteTipInset;
    left = std::min(aScreen.width() - aBubble.width(), centre - place.TipX);
  }
  int top = areaBottom;
  place.TipTopMargin = NoteTipMargin;
  if (top + aBubble.height() > aScreen.height()) {
    top = aArea.top() - aBubble.height();
    place.TipTopMargin = 0;
    place.TipBottomMargin = NoteTipMargin;
  }
  place.TopLeft = QPoint(left, top);
  return place;
}

}  // namespace quib
