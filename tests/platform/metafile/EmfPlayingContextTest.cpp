// The playing device context: map modes, window and viewport, world
// transforms and the frame onto the destination; objects and stock objects;
// save and restore; paths, outlines and clip; records it skips or refuses
// leave the state as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/metafile/EmfBytes.h"
#include "platform/metafile/EmfPlayingContext.h"
#include "platform/metafile/EmfRecorder.h"

namespace {

using namespace platform;

// Plays every record of the recording into a context whose destination is
// the recording's own pixels times `scale`.
TEmfPlayingContext Played(const TEmfRecorder& recorder, double scale = 1) {
  // Goes through the file bytes, so the context plays what a reader of the file would get.
  const TEmfMetafile metafile = TEmfMetafile::Read(recorder.Bytes());
  const TEmfRectD frame = metafile.FrameInPixels();
  // The frame's size in pixels makes scale 1 map a recorded pixel to one device pixel, which lets
  // the tests write device coordinates as logical ones times the scale.
  TEmfPlayingContext dc(metafile.Header(), {0, 0, frame.Width() * scale, frame.Height() * scale});
  // The results are not looked at here. Tests that care about a result play the record themselves
  // on the context returned.
  for (const TEmfRecord& record : metafile.Records()) dc.Play(record);
  return dc;
}

// The mapping runs in floating point through millimetres and ratios, so exact equality would be
// too strict.
void ExpectNear(TEmfPointD actual, TEmfPointD expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

TEST(EmfPlayingContext, MapsTheFrameOntoTheDestination) {
  TEmfRecorder rec(960, 480);
  // With no mapping set, logical units are the recording's pixels: unchanged at scale 1 and
  // doubled at scale 2, for points and widths alike.
  ExpectNear(Played(rec).LogicalToDevice(TEmfPointL{100, 50}), {100, 50});
  ExpectNear(Played(rec, 2).LogicalToDevice(TEmfPointL{100, 50}), {200, 100});
  EXPECT_NEAR(Played(rec, 2).LogicalWidthToDevice(7), 14, 1e-9);
}

TEST(EmfPlayingContext, WindowAndViewportOfEachMapMode) {
  struct Case {
    const char* name;
    std::function<void(TEmfRecorder&)> setUp;
    TEmfPointL logical;
    TEmfPointD device;
  };
  // Device pixels in a millimetre at 96 to the inch, the resolution that the expected values of
  // the metric modes are based on.
  const double perMm = 96 / 25.4;
  // Each case pairs a logical point with its device point. In the metric modes y counts upwards,
  // so a negative y lands below the origin. 1440 twips and 1000 thousandths of an inch are both
  // one inch, 96 pixels. In text mode only the origin counts: 15 - 5 = 10 and 25 - 5 = 20.
  const std::vector<Case> cases{
      {"text mode ignores extents",
       [](TEmfRecorder& r) { r.SetWindowExt(10, 10); r.SetViewportExt(20, 20); r.SetWindowOrg(5, 5); },
       {15, 25}, {10, 20}},
      {"anisotropic", [](TEmfRecorder& r) {
         // The mode comes before the extents, which have no effect in text mode, as the case above
         // shows. Then x is (995 + 5) * 200 / 1000 + 3 = 203 and y is (507 - 7) * 100 / 500 + 4 =
         // 104.
         r.SetMapMode(TEmfMapMode::Anisotropic);
         r.SetWindowOrg(-5, 7);
         r.SetWindowExt(1000, 500);
         r.SetViewportOrg(3, 4);
         r.SetViewportExt(200, 100);
       }, {995, 507}, {203, 104}},
      {"isotropic keeps the smaller scale on both axes", [](TEmfRecorder& r) {
         // The extents alone would give a scale of 2 across and 1 down; the mode uses 1 for both,
         // so (10, 10) stays where it is.
         r.SetMapMode(TEmfMapMode::Isotropic);
         r.SetWindowExt(100, 100);
         r.SetViewportExt(200, 100);
       }, {10, 10}, {10, 10}},
      {"low metric counts tenths of a millimetre upwards",
       [](TEmfRecorder& r) { r.SetMapMode(TEmfMapMode::LoMetric); }, {100, -100}, {10 * perMm, 10 * perMm}},
      {"twips", [](TEmfRecorder& r) { r.SetMapMode(TEmfMapMode::Twips); }, {1440, -1440}, {96, 96}},
      {"anisotropic after a metric mode keeps its extents",
       [](TEmfRecorder& r) { r.SetMapMode(TEmfMapMode::HiEnglish); r.SetMapMode(TEmfMapMode::Anisotropic); },
       {1000, -1000}, {96, 96}},
      {"scaled viewport extent", [](TEmfRecorder& r) {
         r.SetMapMode(TEmfMapMode::Anisotropic);
         // The four numbers are two fractions, 3/1 across and 1/2 down, which turn (10, 10) into
         // (30, 5).
         r.Append(MakeEmfScaleExt(TEmfRecordType::ScaleViewportExtEx, {3, 1, 1, 2}));
       }, {10, 10}, {30, 5}},
      {"world transform before the page", [](TEmfRecorder& r) {
         // The point (10, 0) turns to (0, 10) and moves to (100, 10); the viewport origin is added
         // after that, giving (101, 12).
         r.SetWorldTransform({0, 1, -1, 0, 100, 0});  // a quarter turn, then 100 to the right
         r.SetViewportOrg(1, 2);
       }, {10, 0}, {101, 12}},
      {"left multiplication applies the new transform first", [](TEmfRecorder& r) {
         // Doubling first gives (20, 20), and the shift then (120, 20). In the next case the shift
         // comes first: (110, 10) doubled is (220, 20).
         r.SetWorldTransform({1, 0, 0, 1, 100, 0});
         r.ModifyWorldTransform({2, 0, 0, 2, 0, 0}, TEmfTransformMode::LeftMultiply);
       }, {10, 10}, {120, 20}},
      {"right multiplication applies it last", [](TEmfRecorder& r) {
         r.SetWorldTransform({1, 0, 0, 1, 100, 0});
         r.ModifyWorldTransform({2, 0, 0, 2, 0, 0}, TEmfTransformMode::RightMultiply);
       }, {10, 10}, {220, 20}},
  };
  for (const Case& c : cases) {
    TEmfRecorder rec(960, 960);
    c.setUp(rec);
    // Names the case in any failure below, since ExpectNear reports its own lines and not the
    // case.
    SCOPED_TRACE(c.name);
    ExpectNear(Played(rec).LogicalToDevice(c.logical), c.device);
  }
}

TEST(EmfPlayingContext, FontHeightFollowsTheMapMode) {
  TEmfRecorder rec(960, 960);
  rec.SetMapMode(TEmfMapMode::LoMetric);
  TEmfLogFont font;
  font.Height = -100;  // 10 mm
  rec.SelectObject(rec.CreateFont(font));
  // The height keeps its negative sign although the y axis of this mode points up; it is scaled by
  // size and not mapped like a point.
  EXPECT_NEAR(Played(rec).FontHeightInDevice(), -10 * 96 / 25.4, 1e-6);
  EXPECT_NEAR(Played(rec, 3).FontHeightInDevice(), -30 * 96 / 25.4, 1e-6);
}

TEST(EmfPlayingContext, ObjectsSelectedDeletedAndStock) {
  TEmfRecorder rec(100, 100);
  const std::uint32_t pen = rec.CreatePen(TEmfPenStyle::Dot, 4, 0x0000FF);
  rec.SelectObject(pen);
  rec.DeleteObject(pen);  // the selected pen stays selected
  rec.SelectStockObject(TEmfStockObject::NullBrush);
  TEmfPlayingContext dc = Played(rec);
  EXPECT_EQ(dc.State().Pen.LineStyle(), TEmfPenStyle::Dot);
  // The state still has the pen's values after the delete, so it does not depend on the object
  // table.
  EXPECT_EQ(dc.State().Pen.Color, 0x0000FFu);
  EXPECT_NEAR(dc.PenWidthInDevice(), 4, 1e-9);
  EXPECT_TRUE(dc.State().Brush.IsNull());
  // An empty slot holds monostate. Stock objects are found through their bit without having been
  // created.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(dc.Object(pen)));
  EXPECT_TRUE(std::holds_alternative<TEmfPen>(dc.Object(EmfStockObjectBit | 7)));

  // An index without an object fails and changes nothing.
  EXPECT_EQ(dc.Play(MakeEmfValue(TEmfRecordType::SelectObject, pen)), TEmfPlayResult::Failed);
  EXPECT_EQ(dc.State().Pen.LineStyle(), TEmfPenStyle::Dot);
  EXPECT_EQ(dc.Play(MakeEmfCreatePen({0, {}})), TEmfPlayResult::Failed) << "index 0 is the metafile's own";
}

TEST(EmfPlayingContext, SaveAndRestoreByRelativeAndAbsoluteLevels) {
  TEmfRecorder rec(100, 100);
  rec.SetTextColor(1);
  rec.SaveDC();  // level 1 keeps colour 1
  rec.SetTextColor(2);
  rec.SetViewportOrg(10, 0);
  rec.SaveDC();  // level 2 keeps colour 2
  rec.SetTextColor(3);
  rec.SaveDC();  // level 3 keeps colour 3
  rec.SetTextColor(4);
  TEmfPlayingContext dc = Played(rec);
  ASSERT_EQ(dc.SaveDepth(), 3u);

  // Negative numbers count back from the newest level: -1 restores level 3 with colour 3 and
  // leaves two levels.
  EXPECT_EQ(dc.Play(MakeEmfValue(TEmfRecordType::RestoreDC, static_cast<std::uint32_t>(-1))), TEmfPlayResult::State);
  EXPECT_EQ(dc.State().TextColor, 3u);
  EXPECT_EQ(dc.LastRestoredLevels(), 1u);
  // Five levels back with two saved goes too far, and 0 names no level; both fail, and the number
  // of restored levels is then 0.
  EXPECT_EQ(dc.Play(MakeEmfValue(TEmfRecordType::RestoreDC, static_cast<std::uint32_t>(-5))), TEmfPlayResult::Failed);
  EXPECT_EQ(dc.Play(MakeEmfValue(TEmfRecordType::RestoreDC, 0)), TEmfPlayResult::Failed);
  EXPECT_EQ(dc.SaveDepth(), 2u) << "a failed restore keeps every level";
  EXPECT_EQ(dc.LastRestoredLevels(), 0u);
  // A positive number names the level itself. Level 1 brings back colour 1 and drops level 2 with
  // it, so two levels are restored and none is left.
  EXPECT_EQ(dc.Play(MakeEmfValue(TEmfRecordType::RestoreDC, 1)), TEmfPlayResult::State);
  EXPECT_EQ(dc.State().TextColor, 1u);
  EXPECT_EQ(dc.LastRestoredLevels(), 2u);
  EXPECT_EQ(dc.SaveDepth(), 0u);
  // The viewport origin was moved after the first save, so going back to level 1 undoes that too.
  ExpectNear(dc.LogicalToDevice(TEmfPointL{0, 0}), {0, 0});
}

TEST(EmfPlayingContext, BadValuesAreSkippedWithAWarning) {
  TEmfRecorder rec(100, 100);
  rec.SetRop2(7);
  // The good value is set first, so that the check can tell a skipped record, which leaves 7, from
  // one that resets the state.
  rec.SetRop2(99);
  rec.SetPolyFillMode(TEmfPolyFillMode::Winding);
  rec.Append(MakeEmfValue(TEmfRecordType::SetPolyFillMode, 0));
  rec.Append(MakeEmfValue(TEmfRecordType::SetMapMode, 42));
  rec.Append(MakeEmfRect(TEmfRecordType::Rectangle, {}));
  rec.Append(MakeEmfValue(TEmfRecordType::AngleArc, 0));
  // A mapping scaled beyond any number is refused and the last one kept.
  rec.SetMapMode(TEmfMapMode::Anisotropic);
  rec.SetViewportOrg(5, 0);
  // Each step multiplies the width by about 2.1e9; forty of them would reach about 1e373, beyond
  // the 1.8e308 a double can hold. The steps that would pass the limit are refused.
  for (int i = 0; i < 40; ++i) rec.Append(MakeEmfScaleExt(TEmfRecordType::ScaleViewportExtEx, {INT32_MAX, 1, 1, 1}));
  TEmfPlayingContext dc = Played(rec);
  EXPECT_EQ(dc.State().Rop2, 7u);
  EXPECT_EQ(EmfPenModeOfRop2(dc.State().Rop2), TPenMode::pmXor);
  EXPECT_EQ(EmfPenModeOfRop2(99), std::nullopt);
  EXPECT_EQ(dc.State().PolyFillMode, TEmfPolyFillMode::Winding);
  EXPECT_EQ(dc.State().MapMode, TEmfMapMode::Anisotropic);
  EXPECT_TRUE(std::isfinite(dc.LogicalToDevice(TEmfPointL{1, 1}).X));
  // The height was scaled by 1/1 throughout, so y must still map one to one.
  EXPECT_NEAR(dc.LogicalToDevice(TEmfPointL{0, 1}).Y, 1, 1e-9);
  EXPECT_TRUE(dc.Warnings().contains("Mapping out of range ignored"));
  EXPECT_TRUE(dc.Warnings().contains("Raster operation not supported: 99"));
  EXPECT_TRUE(dc.Warnings().contains("Map mode not supported: 42"));
  EXPECT_TRUE(dc.Warnings().contains("Not supported: 41"));
}

TEST(EmfPlayingContext, OutlinesOfDrawingRecords) {
  TEmfRecorder rec(100, 100);
  // The recording is empty; it just sets up a context at scale 2, and the records are played one
  // by one to look at the outline each leaves.
  TEmfPlayingContext dc = Played(rec, 2);
  const std::vector<TEmfPointL> points{{0, 0}, {10, 0}, {10, 10}};

  EXPECT_EQ(dc.Play(MakeEmfPoly(TEmfRecordType::Polyline16, points)), TEmfPlayResult::Drawing);
  ASSERT_EQ(dc.Outline().size(), 1u);
  EXPECT_FALSE(dc.OutlineFilled()) << "an open polyline is not filled";
  EXPECT_FALSE(dc.Outline()[0].Closed);
  ExpectNear(dc.Outline()[0].LastPoint(), {20, 20});

  EXPECT_EQ(dc.Play(MakeEmfPoly(TEmfRecordType::Polygon, points)), TEmfPlayResult::Drawing);
  EXPECT_TRUE(dc.OutlineFilled());
  EXPECT_TRUE(dc.Outline()[0].Closed);

  // The result is still Drawing, but the polygon's outline from the line before must be gone and
  // not be drawn again.
  EXPECT_EQ(dc.Play(MakeEmfPoly(TEmfRecordType::Polygon, {})), TEmfPlayResult::Drawing);
  EXPECT_TRUE(dc.Outline().empty()) << "no points, nothing to draw";

  // The move sets where the line starts, (10, 10) on the device, and the line leaves the current
  // position at its end, (14, 18).
  dc.Play(MakeEmfPoint(TEmfRecordType::MoveToEx, {5, 5}));
  dc.Play(MakeEmfPoint(TEmfRecordType::LineTo, {7, 9}));
  ExpectNear(dc.Outline()[0].Start, {10, 10});
  ExpectNear(dc.Outline()[0].LastPoint(), {14, 18});
  ExpectNear(dc.CurrentPositionInDevice(), {14, 18});

  dc.Play(MakeEmfRect(TEmfRecordType::Ellipse, {0, 0, 10, 20}));
  // A reference into the outline, so it is read before the next record is played. The box is 20 by
  // 40 on the device; the figure starts at the middle of its right side and has a segment for each
  // quarter.
  const TEmfFigure& ellipse = dc.Outline()[0];
  EXPECT_EQ(ellipse.Segments.size(), 4u);
  ExpectNear(ellipse.Start, {20, 20});
  // Counter-clockwise on a y-down device: up first.
  ExpectNear(ellipse.Segments[0].End, {10, 0});

  // The pie starts at the centre of its box, (10, 10) on the device, runs from the right side to
  // the top at (10, 0), and closing it draws the edge back to the centre.
  dc.Play(MakeEmfArc(TEmfRecordType::Pie, {{0, 0, 10, 10}, {10, 5}, {5, 0}}));
  EXPECT_TRUE(dc.Outline()[0].Closed);
  ExpectNear(dc.Outline()[0].Start, {10, 10});
  ExpectNear(dc.Outline()[0].LastPoint(), {10, 0});
}

TEST(EmfPlayingContext, PathBracketCollectsFiguresUntilUsed) {
  TEmfRecorder rec(100, 100);
  rec.BeginPath();
  rec.MoveTo(0, 0);
  rec.LineTo(10, 0);
  rec.LineTo(10, 10);
  rec.CloseFigure();
  // A closed shape of its own, so it becomes the second figure and does not continue the first.
  rec.Rectangle({20, 20, 30, 30});
  TEmfPlayingContext dc = Played(rec);
  EXPECT_TRUE(dc.InPathBracket());
  ASSERT_EQ(dc.Path().size(), 2u);
  EXPECT_EQ(dc.Path()[0].Segments.size(), 2u) << "the line segments join the figure the move began";
  EXPECT_TRUE(dc.Path()[0].Closed);

  EXPECT_EQ(dc.Play(MakeEmfRect(TEmfRecordType::FillPath, {})), TEmfPlayResult::Skipped)
      << "a path is used only after its end";
  dc.Play(MakeEmfEmpty(TEmfRecordType::EndPath));
  // Stroking moves the figures from the path into the outline and leaves the path empty, so a path
  // can be used once. It is not filled, even though its figures are closed.
  EXPECT_EQ(dc.Play(MakeEmfRect(TEmfRecordType::StrokePath, {})), TEmfPlayResult::Drawing);
  EXPECT_EQ(dc.Outline().size(), 2u);
  EXPECT_FALSE(dc.OutlineFilled());
  EXPECT_TRUE(dc.Path().empty());
}

TEST(EmfPlayingContext, ClipStepsAreKeptWithTheSavedState) {
  TEmfRecorder rec(100, 100);
  rec.IntersectClipRect({10, 10, 50, 50});
  rec.SaveDC();
  rec.ExcludeClipRect({20, 20, 30, 30});
  const std::vector<TEmfRectL> rects{{0, 0, 5, 5}};
  rec.SelectClipRects(rects, TEmfRegionMode::Or);
  TEmfPlayingContext dc = Played(rec, 2);
  // The clip is kept as a list of steps, one for each record in the order played, and not worked
  // out into a single region. Excluding a rectangle is stored as a Diff step.
  ASSERT_EQ(dc.State().Clip.size(), 3u);
  EXPECT_EQ(dc.State().Clip[1].Mode, TEmfRegionMode::Diff);
  // Region rectangles count reference pixels, not logical units.
  ExpectNear(dc.State().Clip[2].Shape->front().LastPoint(), {0, 10});
  // The save was made after the first step, so restoring drops the other two.
  dc.Play(MakeEmfValue(TEmfRecordType::RestoreDC, static_cast<std::uint32_t>(-1)));
  ASSERT_EQ(dc.State().Clip.size(), 1u);
  ExpectNear(dc.State().Clip[0].Shape->front().Start, {20, 20});
  // Copy with no rectangles takes the clip away: the list becomes empty, with no step for an empty
  // region.
  dc.Play(MakeEmfClipRegion({static_cast<std::uint32_t>(TEmfRegionMode::Copy), {}}));
  EXPECT_TRUE(dc.State().Clip.empty());
}

TEST(EmfPlayingContext, RecordsWithBadDataFailWithoutChangingTheState) {
  TEmfRecorder rec(100, 100);
  rec.SetTextColor(0x123456);
  rec.MoveTo(3, 4);
  TEmfPlayingContext dc = Played(rec);
  TEmfDataWriter shortPoly;
  // The record counts 50 points and holds none.
  shortPoly.RectL({}).U32(50);
  EXPECT_EQ(dc.Play(shortPoly.Record(TEmfRecordType::PolylineTo16)), TEmfPlayResult::Failed);
  EXPECT_EQ(dc.Play(TEmfRecord(TEmfRecordType::SetTextColor, {})), TEmfPlayResult::Failed);
  EXPECT_EQ(dc.State().TextColor, 0x123456u);
  // A polyline of this type would move the current position; as its data is refused before
  // anything is applied, the position stays at (3, 4).
  ExpectNear(dc.CurrentPositionInDevice(), {3, 4});
  EXPECT_TRUE(dc.Outline().empty());
  EXPECT_FALSE(dc.Warnings().empty());
}

}  // namespace
