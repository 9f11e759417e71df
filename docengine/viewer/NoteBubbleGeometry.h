#pragma once
// Where a note bubble stands: below its note with the tip at the top, or
// above it with the tip at the bottom when the screen ends below, and with
// the tip moved to the right when the screen ends at the right.

#include <QRect>
#include <QSize>

namespace quib {

struct TNoteBubblePlace {
  QPoint TopLeft;
  // The tip's x in the bubble.
  int TipX = 0;
  // The room the tip takes above or below the bubble's body; one of the
  // two is 0.
  int TipTopMargin = 0;
  int TipBottomMargin = 0;
};

// The tip's distance from the bubble's near side, and the height it takes.
inline constexpr int NoteTipInset = 30;
inline constexpr int NoteTipMargin = 30;

// aArea: the note's rectangle on the screen; aScreen: the screen's size;
// aBubble: the bubble's size.
TNoteBubblePlace PlaceNoteBubble(const QRect& aArea, const QSize& aScreen, const QSize& aBubble);

}  // namespace quib
