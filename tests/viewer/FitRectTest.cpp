// Fitting proportions into a rectangle: orientation, rounding and alignment.
#include "docengine/viewer/FitRect.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

struct TFitCase {
  platform::TPixelRect Rect;
  int Width;
  int Height;
  TFitAlign Vertical;
  TFitAlign Horizontal;
  platform::TPixelRect Expected;
};

TEST(FitRect, KeepsProportionsAndAlignsInsideTheRectangle) {
  const TFitCase cases[] = {
      // A tall page in a square: full height, 71 wide, centred across (14.5 rounds to 14).
      {{0, 0, 100, 100}, 210, 297, TFitAlign::Centre, TFitAlign::Centre, {14, 0, 85, 100}},
      // A wide picture in a square: full width, at the top, then at the bottom.
      {{10, 20, 110, 120}, 200, 100, TFitAlign::Start, TFitAlign::Centre, {10, 20, 110, 70}},
      {{10, 20, 110, 120}, 200, 100, TFitAlign::End, TFitAlign::Centre, {10, 70, 110, 120}},
      // Right-aligned.
      {{0, 0, 100, 100}, 1, 2, TFitAlign::Start, TFitAlign::End, {50, 0, 100, 100}},
      // Equal proportions take the whole rectangle.
      {{5, 5, 45, 25}, 4, 2, TFitAlign::Centre, TFitAlign::Centre, {5, 5, 45, 25}},
      // A half pixel of spare room rounds to the even neighbour: 1.5 -> 2, 0.5 -> 0.
      {{0, 0, 10, 3}, 7, 3, TFitAlign::Centre, TFitAlign::Centre, {2, 0, 9, 3}},
      {{0, 0, 10, 3}, 9, 3, TFitAlign::Centre, TFitAlign::Centre, {0, 0, 9, 3}},
  };
  for (const TFitCase& c : cases) {
    const platform::TPixelRect r = FitRect(c.Rect, c.Width, c.Height, c.Vertical, c.Horizontal);
    EXPECT_EQ(r.Left, c.Expected.Left) << c.Width << "x" << c.Height;
    EXPECT_EQ(r.Top, c.Expected.Top) << c.Width << "x" << c.Height;
    EXPECT_EQ(r.Right, c.Expected.Right) << c.Width << "x" << c.Height;
    EXPECT_EQ(r.Bottom, c.Expected.Bottom) << c.Width << "x" << c.Height;
  }
}

TEST(FitRect, ReturnsTheRectangleForAnEmptySizeOrRectangle) {
  const platform::TPixelRect rect{1, 2, 30, 40};
  for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, 0}}) {
    const platform::TPixelRect r = FitRect(rect, w, h, TFitAlign::Centre, TFitAlign::Centre);
    EXPECT_EQ(r.Left, 1);
    EXPECT_EQ(r.Bottom, 40);
  }
  const platform::TPixelRect empty{5, 5, 5, 9};
  EXPECT_EQ(FitRect(empty, 3, 4, TFitAlign::Centre, TFitAlign::Centre).Right, 5);
}

}  // namespace
}  // namespace quib
