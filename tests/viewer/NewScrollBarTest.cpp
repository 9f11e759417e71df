// TNewScrollBar: pixel ranges far beyond the platform's bar, the bar hidden
// while everything is visible, and scrolling a value into view.

#include <functional>
#include <string>
#include <vector>

#include "docengine/viewer/NewScrollBar.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/platform/support/QtApplicationTest.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

class NewScrollBarTest : public platform::QtApplicationTest {
 protected:
  QWidget parent;
  TNewScrollBar bar{Qt::Vertical, &parent};
};

TEST_F(NewScrollBarTest, AHugeRangeScrollsPixelByPixelWithASmallerScaleFactor) {
  bar.SetSmallChange(20);
  bar.SetVisibleRange(600);
  bar.SetFullRange(200'000);
  EXPECT_FALSE(bar.isHidden());
  EXPECT_LT(bar.ScaleFactor(), TNewScrollBar::MaxScaleFactor);
  EXPECT_EQ(bar.ScaleFactor(), 55);
  EXPECT_EQ(bar.RealMax(), std::int64_t{199'400} * 55);
  for (const int pixel : {0, 1, 777, 123'456, 199'399}) {
    bar.SetPosition(pixel);
    EXPECT_EQ(bar.Position(), pixel);
  }
  EXPECT_EQ(bar.SmallChange(), 20) << "the step stays in pixels";
  bar.SetPosition(250'000);
  EXPECT_EQ(bar.Position(), 199'400);
  EXPECT_TRUE(bar.AtFullStroke());
}

TEST_F(NewScrollBarTest, EverythingVisibleHidesTheBarAndLeavesNoRange) {
  int changes = 0;
  const ScopedHandler changeHeard(bar.OnChange, [&] { ++changes; });
  bar.SetVisibleRange(800);
  bar.SetFullRange(500);
  EXPECT_TRUE(bar.isHidden());
  EXPECT_EQ(bar.RealMax(), 0);
  EXPECT_EQ(bar.maximum(), 0);
  bar.ScrollTo(300, false);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_TRUE(bar.AtFullStroke());
  bar.SetHideWhenFullyVisible(false);
  EXPECT_FALSE(bar.isHidden());
  // Equal ranges: nothing to scroll either.
  bar.SetFullRange(800);
  EXPECT_EQ(bar.RealMax(), 0);
  EXPECT_EQ(changes, 0);
}

TEST_F(NewScrollBarTest, ScrollToSendsValuesNearTheEndsThereAndCentresTheOthers) {
  bar.SetVisibleRange(100);
  bar.SetFullRange(1000);
  const struct {
    int value;
    bool onBoundary;
    int position;
  } cases[] = {
      {50, false, 0},      // within 0.9 of a window of the start
      {89, false, 0},
      {500, false, 450},   // centred
      {950, false, 900},   // near the end: the end (clamped to the last position)
      {500, true, 500},    // on the boundary: at the window's start
      {-20, true, 0},
      {5000, true, 900},
  };
  for (const auto& c : cases) {
    bar.ScrollTo(c.value, c.onBoundary);
    EXPECT_EQ(bar.Position(), c.position) << c.value << (c.onBoundary ? " on boundary" : "");
  }
}

TEST_F(NewScrollBarTest, ChangesAreHeardAndPositionsBeyondTheEndPulledBack) {
  bar.SetVisibleRange(100);
  bar.SetFullRange(300);
  std::vector<int> heard;
  const ScopedHandler changeHeard(bar.OnChange, [&] { heard.push_back(bar.Position()); });
  bar.SetPosition(150);
  bar.setValue(bar.maximum());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], 150);
  EXPECT_EQ(heard[1], 200);
  EXPECT_LE(bar.value(), bar.RealMax());
}

TEST_F(NewScrollBarTest, ThePlatformsRangeSetFromOutsideIsRefusedAndPutBack) {
  bar.SetSmallChange(20);
  bar.SetVisibleRange(600);
  bar.SetFullRange(200'000);
  bar.SetPosition(1234);
  const int maximum = bar.maximum();
  const int pageStep = bar.pageStep();
  std::vector<int> heard;
  bar.OnChange = [this, &heard] { heard.push_back(bar.Position()); };
  // Through the platform's class, as a caller that knows the bar only as a
  // scroll bar would.
  QScrollBar& platformBar = bar;
  const struct {
    const char* call;
    std::function<void()> run;
  } cases[] = {
      {"setMaximum", [&] { platformBar.setMaximum(50); }},
      {"setMinimum", [&] { platformBar.setMinimum(10); }},
      {"setRange", [&] { platformBar.setRange(0, 500); }},
      {"setPageStep", [&] { platformBar.setPageStep(3); }},
  };
  for (const auto& c : cases) {
    std::string param;
    EXPECT_EQ(ErrorOf(c.run, &param), 0) << c.call;
    EXPECT_EQ(param, "TNewScrollBar.SetInvalidProp") << c.call;
    EXPECT_EQ(bar.minimum(), 0) << c.call;
    EXPECT_EQ(bar.maximum(), maximum) << c.call;
    EXPECT_EQ(bar.pageStep(), pageStep) << c.call;
    EXPECT_EQ(bar.Position(), 1234) << c.call;
  }
  EXPECT_TRUE(heard.empty()) << "nobody heard of a change";
  bar.OnChange = nullptr;

  // The bar's own ranges still work, and so do the platform's steps and
  // position, which are no part of the range.
  bar.SetFullRange(300'000);
  EXPECT_GT(bar.maximum(), maximum);
  platformBar.setSingleStep(50);
  platformBar.setValue(bar.ScaleFactor() * 100);
  EXPECT_EQ(bar.Position(), 100);
}

}  // namespace
}  // namespace quib::testing
