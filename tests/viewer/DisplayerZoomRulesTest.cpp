// The viewer's zoom steps, the zoom box's lines and the numbers read from
// typed page and zoom entries.

#include <gtest/gtest.h>

#include "docengine/viewer/DisplayerZoomRules.h"

namespace quib::testing {
namespace {

TEST(DisplayerZoomRulesTest, ZoomStepsRoundToTensWithHalvesToEven) {
  const struct {
    int zoom, down, up;
  } cases[] = {
      {95, 80, 100},   // 85 and 105 are halves: to the even ten
      {105, 100, 120}, // 95 and 115: 9.5 and 11.5 round to 10 and 12
      {100, 90, 110},
      {14, 10, 20},
      {15, 10, 20},  // 5 rounds to 0, and the floor is 10
      {10, 10, 20},
      {1, 10, 10},
      {995, 980, 1000},
      {1000, 990, 1000},  // never beyond the largest zoom
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZoomStepDown(c.zoom), c.down) << c.zoom;
    EXPECT_EQ(ZoomStepUp(c.zoom, 1000), c.up) << c.zoom;
  }
}

TEST(DisplayerZoomRulesTest, TheZoomBoxsLastLinesAreTheFitModesAndNormal) {
  constexpr int count = 16;  // 11 percentages, the line, 4 fit lines
  EXPECT_EQ(ZoomChoice(15, count, u"Fit Page").FitMode, TDisplayFitMode::ftPage);
  EXPECT_EQ(ZoomChoice(14, count, u"Fit Height").FitMode, TDisplayFitMode::ftHeight);
  EXPECT_EQ(ZoomChoice(13, count, u"Fit Width").FitMode, TDisplayFitMode::ftWidth);
  const TZoomChoice normal = ZoomChoice(12, count, u"Normal");
  EXPECT_EQ(normal.Zoom, 100);
  EXPECT_FALSE(normal.FitMode);
  const TZoomChoice line = ZoomChoice(11, count, u"____________");
  EXPECT_FALSE(line.Zoom);
  EXPECT_FALSE(line.FitMode);
  EXPECT_EQ(ZoomChoice(3, count, u"80%").Zoom, 80);
  EXPECT_EQ(ZoomChoice(-1, count, u"75 %").Zoom, 75);
}

TEST(DisplayerZoomRulesTest, TypedZoomIsCutAtThePercentSignAndTrimmed) {
  EXPECT_EQ(ZoomFromText(u"75 %"), 75);
  EXPECT_EQ(ZoomFromText(u" 250"), 250);
  EXPECT_EQ(ZoomFromText(u"120%junk"), 120);
  EXPECT_FALSE(ZoomFromText(u"abc"));
  EXPECT_FALSE(ZoomFromText(u"7 5"));
  EXPECT_FALSE(ZoomFromText(u"%75"));
  EXPECT_FALSE(ZoomFromText(u""));
  EXPECT_FALSE(ZoomFromText(u"99999999999999"));
}

TEST(DisplayerZoomRulesTest, TypedPageNumbersKeepTheirDigitsOnly) {
  EXPECT_EQ(PageNumberFromText(u"12a"), 12);
  EXPECT_EQ(PageNumberFromText(u" 3 / 7 "), 37);
  EXPECT_FALSE(PageNumberFromText(u"abc"));
  EXPECT_FALSE(PageNumberFromText(u""));
  EXPECT_EQ(PageNumberFromText(u"99999999999999"), INT32_MAX);
}

}  // namespace
}  // namespace quib::testing
