// Where a note bubble stands on the screen: below or above its note, with
// the tip at the left or moved to the right near the screen's edges.

#include <gtest/gtest.h>

#include "docengine/viewer/NoteBubbleGeometry.h"

namespace quib::testing {
namespace {

TEST(PlaceNoteBubble, BelowOrAboveTheNoteWithTheTipTowardsIt) {
  const QSize screen(1280, 1024);
  const QSize bubble(300, 120);
  const struct {
    const char* where;
    QRect area;  // the note: left, top, width, height
    QPoint topLeft;
    int tipX, tipTop, tipBottom;
  } cases[] = {
      // Centre 110: the bubble starts 30 to its left, hanging below the note.
      {"middle", QRect(100, 200, 20, 20), QPoint(80, 220), 30, 30, 0},
      // Near the left edge the bubble stays on the screen.
      {"left edge", QRect(0, 200, 20, 20), QPoint(0, 220), 30, 30, 0},
      // Near the right edge the tip moves to the right: centre 1270, tip at 270.
      {"right edge", QRect(1260, 200, 20, 20), QPoint(980, 220), 270, 30, 0},
      // Near the bottom the bubble stands above the note, tip at the bottom.
      {"bottom", QRect(100, 950, 20, 20), QPoint(80, 830), 30, 0, 30},
      // Near the bottom right corner: above, tip at the right.
      {"bottom right", QRect(1250, 990, 20, 20), QPoint(980, 870), 270, 0, 30},
      // A bubble that just fits stays below.
      {"fits", QRect(100, 884, 20, 20), QPoint(80, 904), 30, 30, 0},
  };
  for (const auto& c : cases) {
    const TNoteBubblePlace place = PlaceNoteBubble(c.area, screen, bubble);
    EXPECT_EQ(place.TopLeft, c.topLeft) << c.where;
    EXPECT_EQ(place.TipX, c.tipX) << c.where;
    EXPECT_EQ(place.TipTopMargin, c.tipTop) << c.where;
    EXPECT_EQ(place.TipBottomMargin, c.tipBottom) << c.where;
  }
}

}  // namespace
}  // namespace quib::testing
