// The cairo rasteriser: pixels of rectangles, ellipses, text, bitmaps and
// clips drawn from recorded metafiles and stretched to the target; records
// it cannot take do not stop the drawing; the render resolution's cap.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/metafile/EmfRasterizer.h"
#include "platform/metafile/EmfRecordData.h"
#include "platform/metafile/EmfRecorder.h"

namespace {

using namespace platform;

// Drawing calls are recorded, turned into metafile bytes, parsed back and rasterised, and the
// resulting pixels are probed. Raster joins those steps for tests that only need a picture, while
// one test calls the overload that fills a caller's bitmap and returns warnings. Flat fills are
// checked a few pixels away from an edge, where smoothing does not reach; text is checked by
// counting dark pixels in a region.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

TBitmap Raster(const TEmfRecorder& recorder, int width, int height) {
  return RasterizeEmf(TEmfMetafile::Read(recorder.Bytes()), width, height);
}

// A recorder with a solid brush of `color` and no pen selected.
TEmfRecorder Filling(TColor color) {
  TEmfRecorder rec(100, 100);
  rec.SelectObject(rec.CreateSolidBrush(color));
  // The default pen is black, so leaving it selected would outline each shape and spoil the probes
  // near its edges.
  rec.SelectStockObject(TEmfStockObject::NullPen);
  return rec;
}

bool IsWhite(TColor color) { return color == clWhite; }

// Pixels darker than mid grey inside the rectangle.
int DarkPixels(const TBitmap& bitmap, int left, int top, int right, int bottom) {
  int count = 0;
  // The rectangle is clamped to the bitmap, with right and bottom exclusive, so one reaching
  // outside counts only what exists and an empty one gives 0.
  for (int y = std::max(top, 0); y < std::min(bottom, bitmap.Height()); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, bitmap.Width()); ++x) {
      const TColor c = bitmap.Pixel(x, y);
      // The three channel bytes are summed against 384, an average of 128: grey 127 gives 381 and
      // counts, grey 128 gives 384 and does not.
      if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 128) ++count;
    }
  }
  return count;
}

TEST(EmfRasterizer, RectangleIsStretchedToTheTarget) {
  TEmfRecorder rec = Filling(Red);
  rec.Rectangle({20, 20, 80, 80});
  const TBitmap bitmap = Raster(rec, 200, 200);
  EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
  EXPECT_EQ(bitmap.Pixel(100, 100), Red);
  // The target is twice the frame, so edges 20 and 80 land on 40 and 160. The probes at 42 and 157
  // sit just inside, those at 37 and 163 just outside.
  EXPECT_EQ(bitmap.Pixel(42, 42), Red);
  EXPECT_EQ(bitmap.Pixel(157, 157), Red);
  EXPECT_TRUE(IsWhite(bitmap.Pixel(37, 100)));
  EXPECT_TRUE(IsWhite(bitmap.Pixel(163, 100)));
  EXPECT_EQ(bitmap.Alpha(100, 100), 255);
}

TEST(EmfRasterizer, EllipseLeavesItsBoxCornersAlone) {
  TEmfRecorder rec = Filling(Blue);
  rec.Ellipse({0, 0, 100, 100});
  const TBitmap bitmap = Raster(rec, 100, 100);
  EXPECT_EQ(bitmap.Pixel(50, 50), Blue);
  EXPECT_EQ(bitmap.Pixel(50, 3), Blue);
  EXPECT_EQ(bitmap.Pixel(3, 50), Blue);
  // From the centre (50, 50), the point (8, 8) is 42 × √2, about 59 away, beyond the radius of 50
  // although inside the box.
  EXPECT_TRUE(IsWhite(bitmap.Pixel(8, 8)));
  EXPECT_TRUE(IsWhite(bitmap.Pixel(92, 92)));
}

TEST(EmfRasterizer, OpenPolylineIsNotFilled) {
  TEmfRecorder rec(100, 100);
  // The brush is there to expose a wrong fill: (50, 40) lies within the triangle, which spans x 25
  // to 75 on that row, and would turn red.
  rec.SelectObject(rec.CreateSolidBrush(Red));
  const std::vector<TEmfPointL> triangle{{10, 10}, {90, 10}, {50, 90}};
  rec.Polyline(triangle);
  const TBitmap bitmap = Raster(rec, 100, 100);
  EXPECT_TRUE(IsWhite(bitmap.Pixel(50, 40)));
  EXPECT_EQ(bitmap.Pixel(50, 10), clBlack) << "the default pen strokes it";
}

TEST(EmfRasterizer, TextIsDrawnWithTheResolvedFaceAndAligned) {
  const auto textAt = [](std::uint32_t align) {
    TEmfRecorder rec(200, 100);
    TEmfLogFont font;
    font.Height = -40;
    font.FaceName = u"Arial";
    rec.SelectObject(rec.CreateFont(font));
    rec.SetBkMode(TEmfBkMode::Transparent);
    rec.SetTextAlign(align);
    rec.TextOut(100, 60, u"Hello");
    return Raster(rec, 200, 100);
  };
  const TBitmap left = textAt(EmfTaBaseline);
  EXPECT_GT(DarkPixels(left, 100, 25, 200, 60), 200) << "glyphs right of the reference point, above the baseline";
  EXPECT_EQ(DarkPixels(left, 0, 0, 98, 100), 0);
  EXPECT_EQ(DarkPixels(left, 0, 62, 200, 100), 0) << "\"Hello\" has no descenders";
  const TBitmap right = textAt(EmfTaBaseline | EmfTaRight);
  EXPECT_GT(DarkPixels(right, 0, 25, 100, 60), 200);
  EXPECT_EQ(DarkPixels(right, 102, 0, 200, 100), 0);
  const TBitmap top = textAt(0);
  EXPECT_GT(DarkPixels(top, 100, 60, 200, 100), 200) << "top alignment puts the glyphs below the point";
}

TEST(EmfRasterizer, FontHeightFollowsTheMapMode) {
  // 10 mm high text in tenths of a millimetre, at 96 dpi about 38 pixels.
  TEmfRecorder rec(400, 100);
  rec.SetMapMode(TEmfMapMode::LoMetric);
  TEmfLogFont font;
  font.Height = -100;
  font.FaceName = u"Arial";
  rec.SelectObject(rec.CreateFont(font));
  rec.SetBkMode(TEmfBkMode::Transparent);
  rec.SetTextAlign(EmfTaBaseline);
  // In this mode y grows upwards, so -200 is 20 mm below the top edge.
  rec.TextOut(10, -200, u"H");
  const TBitmap bitmap = Raster(rec, 400, 100);
  // If no ink is found the value stays at 100, far outside the accepted 46 to 52, so an empty
  // picture fails.
  int top = 100;
  for (int y = 0; y < 100; ++y) {
    if (DarkPixels(bitmap, 0, y, 400, y + 1) > 0) {
      top = y;
      break;
    }
  }
  // Baseline at 200 tenths = 75.6 px; a capital H of a 37.8 px em is about 27 px tall.
  EXPECT_NEAR(top, 76 - 27, 3);
}

TEST(EmfRasterizer, BitmapStretchedOverItsDestination) {
  TBitmap quarters(2, 2, TPixelFormat::pf24bit);
  quarters.SetPixel(0, 0, Red);
  quarters.SetPixel(1, 0, 0x00FF00);
  quarters.SetPixel(0, 1, Blue);
  quarters.SetPixel(1, 1, clBlack);
  TEmfRecorder rec(100, 100);
  rec.StretchDraw({20, 20, 80, 80}, quarters);
  const TBitmap bitmap = Raster(rec, 100, 100);
  EXPECT_EQ(bitmap.Pixel(30, 30), Red);
  EXPECT_EQ(bitmap.Pixel(70, 30), 0x00FF00u);
  EXPECT_EQ(bitmap.Pixel(30, 70), Blue);
  EXPECT_EQ(bitmap.Pixel(70, 70), clBlack);
  EXPECT_TRUE(IsWhite(bitmap.Pixel(10, 50)));
}

// Every case fills the whole canvas red after setting its clip, so a probe is red where the clip
// let the fill through and white elsewhere.
TEST(EmfRasterizer, ClipOfEachKind) {
  struct Case {
    const char* name;
    std::function<void(TEmfRecorder&)> clip;
    std::vector<std::pair<TEmfPointL, bool>> painted;
  };
  const std::vector<Case> cases{
      {"intersect", [](TEmfRecorder& r) { r.IntersectClipRect({0, 0, 50, 100}); }, {{{25, 50}, true}, {{75, 50}, false}}},
      {"exclude", [](TEmfRecorder& r) { r.ExcludeClipRect({40, 40, 60, 60}); }, {{{50, 50}, false}, {{20, 20}, true}}},
      {"region or", [](TEmfRecorder& r) {
         r.IntersectClipRect({0, 0, 10, 10});
         const std::vector<TEmfRectL> rects{{50, 50, 100, 100}};
         // Or adds to the small clip already set. The point (30, 30) lies in neither rectangle,
         // but a bounding box of the two would paint it.
         r.SelectClipRects(rects, TEmfRegionMode::Or);
       }, {{{5, 5}, true}, {{75, 75}, true}, {{30, 30}, false}}},
      {"region copy of none removes the clip", [](TEmfRecorder& r) {
         r.IntersectClipRect({0, 0, 10, 10});
         // An empty list with Copy lifts the clip instead of clipping everything away.
         r.SelectClipRects({}, TEmfRegionMode::Copy);
       }, {{{75, 75}, true}}},
      {"path", [](TEmfRecorder& r) {
         r.BeginPath();
         r.Ellipse({0, 0, 100, 100});
         r.EndPath();
         r.SelectClipPath(TEmfRegionMode::Copy);
       }, {{{50, 50}, true}, {{3, 3}, false}}},
      {"restored with the state", [](TEmfRecorder& r) {
         r.SaveDC();
         r.IntersectClipRect({0, 0, 10, 10});
         r.RestoreDC(-1);
       }, {{{75, 75}, true}}},
  };
  for (const Case& c : cases) {
    TEmfRecorder rec = Filling(Red);
    c.clip(rec);
    rec.Rectangle({0, 0, 100, 100});
    const TBitmap bitmap = Raster(rec, 100, 100);
    for (const auto& [point, painted] : c.painted) {
      EXPECT_EQ(bitmap.Pixel(point.X, point.Y), painted ? Red : clWhite) << c.name << " at " << point.X << "," << point.Y;
    }
  }
}

TEST(EmfRasterizer, RecordsItCannotTakeDoNotStopTheDrawing) {
  TEmfRecorder rec = Filling(Red);
  rec.SetRop2(99);
  rec.Append(TEmfRecord(static_cast<std::uint32_t>(80), {}));  // a bitmap record without its data
  rec.Append(MakeEmfValue(TEmfRecordType::AngleArc, 0));
  // This comes after the three bad records, so red at the centre proves that playback went on past
  // them.
  rec.Rectangle({0, 0, 100, 100});
  const TEmfMetafile metafile = TEmfMetafile::Read(rec.Bytes());
  TBitmap bitmap(50, 50, TPixelFormat::pf32bit);
  const std::set<std::string> warnings = RasterizeEmf(metafile, bitmap, {0, 0, 50, 50});
  EXPECT_EQ(bitmap.Pixel(25, 25), Red);
  EXPECT_TRUE(warnings.contains("Raster operation not supported: 99"));
  EXPECT_TRUE(warnings.contains("Not supported: 41"));
  TBitmap wrongFormat(5, 5, TPixelFormat::pf24bit);
  // A 24-bit target is the caller's mistake and throws, unlike a bad record, which only warns.
  EXPECT_THROW(RasterizeEmf(metafile, wrongFormat, {0, 0, 5, 5}), EmfError);
}

TEST(EmfRasterizer, RenderResolutionIsCappedAtFourMillionPixels) {
  EXPECT_EQ(EmfRenderResolution(2000, 2000, 96, 96), 96) << "exactly four million is kept";
  // 192 dpi would double both sides and give 16 million pixels; √(4 / 16) halves it to 96.
  EXPECT_EQ(EmfRenderResolution(2000, 2000, 192, 96), 96);
  EXPECT_EQ(EmfRenderResolution(1000, 500, 300, 96), 272);  // 300 × √(4e6 / 4,882,812.5) = 271.5
  // 100 × 600 / 96 is 625 pixels a side, about 390,000 in all, so the request stands.
  EXPECT_EQ(EmfRenderResolution(100, 100, 600, 96), 600);
}

}  // namespace
