// Enhanced metafiles written as placeable Windows metafiles: the headers,
// the records a rectangle and a text become, drawings of every kind read
// back by the platform's own reader and drawn as the original draws, the
// object table kept small across clip levels, and frames too large for
// 16-bit coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/metafile/EmfFromWmf.h"
#include "platform/metafile/EmfRasterizer.h"
#include "platform/metafile/EmfRecordData.h"
#include "platform/metafile/EmfRecorder.h"
#include "platform/metafile/WmfFromEmf.h"
#include "platform/metafile/WmfRecordTypes.h"
#include "tests/platform/metafile/WmfFileWalk.h"

namespace {

using namespace platform;
using namespace platform::wmfwalk;

// Enhanced metafiles are recorded, converted with ConvertEmfToWmf and judged in two ways. Walk
// splits the resulting bytes into headers and records, whose words are compared with fixed values.
// ReadMetafileBytes turns the same bytes back into an enhanced metafile, which is rasterised next
// to the source and handed to Compare, or searched for its text. The picture check tolerates small
// shifts and the word check does not, so they catch different mistakes: a growing object table,
// for one, would not show in pixels.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Green = 0x00A000;

TEmfLogFont Font(int height) {
  TEmfLogFont font;
  font.Height = -height;
  font.FaceName = u"Liberation Sans";
  return font;
}

// Pixels of the two pictures that differ by more than a little in any
// colour, and the pixels the first one inks.
struct TDifference {
  int Differing = 0;
  int Inked = 0;
};

// The loops run over the expected picture's size, so the actual one must be at least as large; the
// callers render both alike. Ink is counted from the expected picture alone, and stray ink in the
// actual one shows up as a difference.
TDifference Compare(const TBitmap& expected, const TBitmap& actual) {
  TDifference difference;
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      const TColor a = expected.Pixel(x, y) & 0xFFFFFF;
      const TColor b = actual.Pixel(x, y) & 0xFFFFFF;
      if (a != clWhite) ++difference.Inked;
      for (int shift = 0; shift < 24; shift += 8) {
        // A smoothed edge may be off by up to 96 levels in a channel. The break counts a pixel
        // once: red against blue differs in two channels but adds one.
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 96) {
          ++difference.Differing;
          break;
        }
      }
    }
  }
  return difference;
}

TEST(WmfFromEmf, ARectangleAndATextBecomeTheirOwnRecordsUnderCheckedHeaders) {
  TEmfRecorder recorder(200, 150, 96);
  recorder.SelectObject(recorder.CreatePen(TEmfPenStyle::Solid, 2, clBlack));
  recorder.SelectObject(recorder.CreateSolidBrush(Red));
  recorder.Rectangle({20, 20, 120, 80});
  recorder.SelectObject(recorder.CreateFont(Font(20)));
  recorder.SetTextColor(Blue);
  recorder.SetBkMode(TEmfBkMode::Transparent);
  recorder.TextOut(30, 100, u"Hello \u00e9t\u00e9", std::vector<std::int32_t>{10, 10, 10, 10, 10, 10, 10, 10, 10});
  const std::vector<std::uint8_t> bytes = ConvertEmfToWmf(recorder.Metafile());

  ASSERT_GT(bytes.size(), WmfPlaceableSize + WmfMetaHeaderSize);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<std::uint8_t>{0xD7, 0xCD, 0xC6, 0x9A}));
  const TWmfFileRead file = Walk(bytes);
  // The box is the frame in its pixels, at 96 of them per inch; the
  // checksum covers the ten words before it.
  EXPECT_EQ(file.Placeable[3], 0);
  EXPECT_EQ(file.Placeable[5], 200);
  EXPECT_EQ(file.Placeable[6], 150);
  EXPECT_EQ(file.Placeable[7], 96);
  std::uint16_t checksum = 0;
  for (std::size_t i = 0; i < 10; ++i) checksum ^= file.Placeable[i];
  EXPECT_EQ(file.Placeable[10], checksum);
  // The header counts 16-bit words from itself onwards, so the placeable header is taken off
  // before halving.
  EXPECT_EQ(file.SizeInWords(), (bytes.size() - WmfPlaceableSize) / 2);
  std::uint32_t largest = 0;
  for (const TWmfRecordRead& record : file.Records) {
    // Walk strips the size and the function from each record; those are two words and one, and are
    // added back here.
    largest = std::max<std::uint32_t>(largest, static_cast<std::uint32_t>(3 + record.Parameters.size() / 2));
  }
  EXPECT_EQ(file.LargestRecord(), largest);
  ASSERT_FALSE(file.Records.empty());
  EXPECT_EQ(file.Records.back().Function, static_cast<std::uint16_t>(TWmfFunction::Eof));

  // Rectangle: bottom, right, top, left.
  const std::vector<TWmfRecordRead> rectangles = file.Of(TWmfFunction::Rectangle);
  ASSERT_EQ(rectangles.size(), 1U);
  EXPECT_EQ(rectangles[0].Word(0), 80);
  EXPECT_EQ(rectangles[0].Word(1), 120);
  EXPECT_EQ(rectangles[0].Word(2), 20);
  EXPECT_EQ(rectangles[0].Word(3), 20);
  // The text in Windows-1252 at its reference point, with its advances.
  const std::vector<TWmfRecordRead> texts = file.Of(TWmfFunction::ExtTextOut);
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_EQ(texts[0].Word(0), 100);
  EXPECT_EQ(texts[0].Word(1), 30);
  EXPECT_EQ(texts[0].Word(2), 9);
  // Four words stand before the characters: y, x, count and options. That puts the string at byte
  // 8, and each accented letter takes a single byte.
  EXPECT_EQ(std::string(texts[0].Parameters.begin() + 8, texts[0].Parameters.begin() + 17), "Hello \xe9t\xe9");
  // Nine characters are padded to ten bytes, so the advances start at byte 18, which is word 9.
  EXPECT_EQ(texts[0].Word(9), 10);
  // One pen, one brush and one font, made before they are drawn with.
  EXPECT_EQ(file.Of(TWmfFunction::CreatePenIndirect).size(), 1U);
  EXPECT_EQ(file.Of(TWmfFunction::CreateBrushIndirect).size(), 1U);
  const std::vector<TWmfRecordRead> fonts = file.Of(TWmfFunction::CreateFontIndirect);
  ASSERT_EQ(fonts.size(), 1U);
  EXPECT_EQ(fonts[0].Word(0), -20);
  // Five words and eight single bytes precede the face name, hence byte 18; its 15 characters end
  // at 33.
  EXPECT_EQ(std::string(fonts[0].Parameters.begin() + 18, fonts[0].Parameters.begin() + 33), "Liberation Sans");
  EXPECT_EQ(file.Header[5], 3);  // objects in the table

  // Read back, the text is the same text.
  const TEmfMetafile back = ReadMetafileBytes(bytes);
  bool found = false;
  for (const TEmfRecord& record : back.Records()) {
    if (record.Is(TEmfRecordType::ExtTextOutW)) found = ReadEmfText(record).Chars == u"Hello \u00e9t\u00e9";
  }
  EXPECT_TRUE(found);
}

TEST(WmfFromEmf, EveryKindOfDrawingReadsBackAsTheSamePicture) {
  const auto bitmap = [] {
    // The four quarters differ, so a flipped, mirrored or channel-swapped bitmap shows up in the
    // comparison.
    TBitmap pixels(4, 2, TPixelFormat::pf24bit);
    for (int x = 0; x < 4; ++x) {
      pixels.SetPixel(x, 0, x < 2 ? Red : Blue);
      pixels.SetPixel(x, 1, x < 2 ? Green : clBlack);
    }
    return pixels;
  };
  struct Case {
    const char* name;
    std::function<void(TEmfRecorder&)> draw;
  };
  const std::vector<Case> cases = {
      {"rectangle and text",
       [](TEmfRecorder& r) {
         r.SelectObject(r.CreatePen(TEmfPenStyle::Solid, 3, clBlack));
         r.SelectObject(r.CreateSolidBrush(Red));
         r.Rectangle({20, 20, 120, 80});
         r.SelectObject(r.CreateFont(Font(24)));
         r.SetTextColor(Blue);
         r.SetBkMode(TEmfBkMode::Transparent);
         r.TextOut(30, 100, u"Hello");
       }},
      {"ellipse, rounded rectangle, hatched brush",
       [](TEmfRecorder& r) {
         r.SelectObject(r.CreateSolidBrush(Blue));
         r.Ellipse({10, 10, 90, 70});
         r.SelectObject(r.CreateHatchBrush(TEmfHatchStyle::Cross, Green));
         r.SelectObject(r.CreatePen(TEmfPenStyle::Dash, 1, Red));
         r.RoundRect({100, 20, 190, 130}, 30, 20);
       }},
      {"clockwise arc, chord and pie",
       [](TEmfRecorder& r) {
         r.SelectObject(r.CreatePen(TEmfPenStyle::Solid, 4, Green));
         r.SelectObject(r.CreateSolidBrush(Red));
         // 2 is clockwise, 1 counterclockwise. From (110, 60) on the right to (60, 10) at the top,
         // the clockwise pie covers three quarters and the other way one quarter. The older form
         // has no direction record, so the geometry has to carry it.
         r.Append(MakeEmfValue(TEmfRecordType::SetArcDirection, 2));
         r.Pie({10, 10, 110, 110}, {110, 60}, {60, 10});
         r.Append(MakeEmfValue(TEmfRecordType::SetArcDirection, 1));
         r.Chord({100, 40, 190, 140}, {190, 90}, {100, 90});
         r.Arc({20, 100, 80, 145}, {80, 120}, {20, 120});
       }},
      {"curves, polylines and polygons",
       [](TEmfRecorder& r) {
         r.SelectObject(r.CreatePen(TEmfPenStyle::Solid, 3, Blue));
         const std::vector<TEmfPointL> curve{{10, 140}, {40, 0}, {80, 150}, {110, 20}};
         r.PolyBezier(curve);
         const std::vector<TEmfPointL> line{{120, 10}, {190, 40}, {130, 70}};
         r.Polyline(line);
         r.SelectObject(r.CreateSolidBrush(Green));
         r.SetPolyFillMode(TEmfPolyFillMode::Alternate);
         // Under Alternate the inner rectangle is a hole. Both figures run the same way round, so
         // a lost fill mode would fill it.
         const std::vector<std::vector<TEmfPointL>> figures{{{120, 80}, {190, 80}, {190, 145}, {120, 145}},
                                                            {{140, 100}, {170, 100}, {170, 125}, {140, 125}}};
         r.PolyPolygon(figures);
         r.MoveTo(5, 5);
         r.LineTo(100, 5);
       }},
      {"filled and stroked paths",
       [](TEmfRecorder& r) {
         r.SelectObject(r.CreatePen(TEmfPenStyle::Solid, 5, Red));
         r.SelectObject(r.CreateSolidBrush(Blue));
         // The older form has no path records either, so the outlines have to arrive by other
         // means. FillPath uses only the brush and StrokePath only the pen, and neither result may
         // gain the other half.
         r.BeginPath();
         r.MoveTo(20, 20);
         r.LineTo(100, 30);
         r.LineTo(60, 120);
         r.CloseFigure();
         r.EndPath();
         r.FillPath();
         r.BeginPath();
         r.Ellipse({110, 20, 190, 100});
         r.EndPath();
         r.StrokePath();
       }},
      {"bitmaps and a pattern",
       [&bitmap](TEmfRecorder& r) {
         r.StretchDraw({10, 10, 110, 60}, bitmap());
         r.BitBlt(150, 100, bitmap());
         r.SelectObject(r.CreateSolidBrush(Green));
         r.PatBlt({120, 10, 190, 50});
       }},
      {"clips with objects changing inside and after them",
       [](TEmfRecorder& r) {
         r.SelectObject(r.CreateSolidBrush(Red));
         r.SelectStockObject(TEmfStockObject::NullPen);
         const std::vector<TEmfRectL> clip{{20, 20, 100, 100}};
         r.SelectClipRects(clip, TEmfRegionMode::Copy);
         r.Rectangle({0, 0, 200, 150});
         r.SelectObject(r.CreateSolidBrush(Blue));
         r.ExcludeClipRect({40, 40, 60, 60});
         r.Rectangle({50, 0, 200, 150});
         // Where a clip is lifted by restoring a saved state, that also brings back the objects
         // selected at the save. The brush chosen next has to be in force after the restore, or
         // the last rectangles take an old colour.
         r.SelectClipRects({}, TEmfRegionMode::Copy);
         r.SelectObject(r.CreateSolidBrush(Green));
         r.Rectangle({120, 110, 190, 140});
         r.SaveDC();
         r.IntersectClipRect({0, 0, 150, 20});
         r.Rectangle({100, 0, 200, 50});
         r.RestoreDC(-1);
         r.Rectangle({0, 120, 30, 150});
       }},
      {"world transforms: scaled, then turned",
       [](TEmfRecorder& r) {
         r.SelectObject(r.CreateSolidBrush(Red));
         r.SelectObject(r.CreatePen(TEmfPenStyle::Solid, 2, clBlack));
         // Scales by 2 and 1.5 and moves by (10, 5): the rectangle lands on 10, 5 to 90, 50, still
         // upright.
         r.SetWorldTransform({2, 0, 0, 1.5f, 10, 5});
         r.Rectangle({0, 0, 40, 30});
         r.SelectObject(r.CreateFont(Font(14)));
         r.SetBkMode(TEmfBkMode::Transparent);
         r.TextOut(5, 40, u"Big");
         const auto angle = static_cast<float>(std::numbers::pi / 6);
         // A turn of 30 degrees moves the corner (50, 0) to about (173, 45), so the sides slant
         // and an upright rectangle record could not hold the shape.
         r.SetWorldTransform({std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 130, 20});
         r.SelectObject(r.CreateSolidBrush(Blue));
         r.Rectangle({0, 0, 50, 30});
         r.Ellipse({0, 50, 40, 90});
       }},
      {"text on an opaque background, with advances, in a map mode",
       [](TEmfRecorder& r) {
         r.SetMapMode(TEmfMapMode::Anisotropic);
         // 400 by 300 units map to 200 by 150 pixels, so everything is halved: the font of 40 is
         // 20 pixels high and each advance of 60 is 30.
         r.SetWindowExt(400, 300);
         r.SetViewportExt(200, 150);
         r.SelectObject(r.CreateFont(Font(40)));
         r.SetBkMode(TEmfBkMode::Opaque);
         r.SetBkColor(Green);
         r.SetTextColor(clWhite);
         r.TextOut(20, 40, u"Wide", std::vector<std::int32_t>{60, 60, 60, 60});
         r.SetTextAlign(EmfTaRight | EmfTaBaseline);
         r.SetTextColor(Red);
         r.SetBkMode(TEmfBkMode::Transparent);
         r.TextOut(380, 260, u"right");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEmfRecorder recorder(200, 150, 96);
    c.draw(recorder);
    const TEmfMetafile emf = recorder.Metafile();
    const std::vector<std::uint8_t> wmf = ConvertEmfToWmf(emf);
    const TEmfMetafile back = ReadMetafileBytes(wmf);
    const TBitmap expected = RasterizeEmf(emf, 200, 150);
    const TBitmap actual = RasterizeEmf(back, 200, 150);
    const TDifference difference = Compare(expected, actual);
    // The ink count also sets the allowance below: 501 inked pixels permit fewer than 40 differing
    // ones, 10,000 fewer than 420. A nearly blank case could pass on the constant 20 alone.
    EXPECT_GT(difference.Inked, 500) << "the case draws too little to judge";
    // Curves become lines and text is placed in whole pixels: a few edge
    // pixels may differ.
    EXPECT_LT(difference.Differing, difference.Inked / 25 + 20);
    // The older form has no records of the enhanced one's own.
    EXPECT_TRUE(Walk(wmf).Of(TWmfFunction::Eof).size() == 1);
  }
}

TEST(WmfFromEmf, ShapesThatTurnWithTheTransformBecomePolygons) {
  TEmfRecorder recorder(200, 150, 96);
  recorder.SetWorldTransform({0.8f, 0.6f, -0.6f, 0.8f, 100, 10});
  recorder.Rectangle({0, 0, 50, 30});
  const TWmfFileRead file = Walk(ConvertEmfToWmf(recorder.Metafile()));
  EXPECT_TRUE(file.Of(TWmfFunction::Rectangle).empty());
  const std::vector<TWmfRecordRead> polygons = file.Of(TWmfFunction::Polygon);
  ASSERT_EQ(polygons.size(), 1U);
  // A polygon record holds the point count, then x and y pairs; words 1 and 2 are the first
  // corner, words 3 and 4 the second.
  EXPECT_EQ(polygons[0].Word(0), 4);
  // (50, 0) turned and moved: (140, 40).
  EXPECT_EQ(polygons[0].Word(3), 140);
  EXPECT_EQ(polygons[0].Word(4), 40);
}

TEST(WmfFromEmf, ObjectsReplacedAcrossClipLevelsKeepTheTableSmall) {
  TEmfRecorder recorder(300, 300, 96);
  for (int i = 0; i < 60; ++i) {
    const int x = (i % 10) * 30;
    const int y = (i / 10) * 30;
    // In each run of seven the clip is set at remainder 3 and lifted at 5, so square 4 falls
    // wholly outside the clip of square 3 and draws nothing. Since 59 % 7 is 3, the last clip is
    // still open when the recording ends.
    if (i % 7 == 3) {
      const std::vector<TEmfRectL> clip{{x, y, x + 20, y + 20}};
      recorder.SelectClipRects(clip, TEmfRegionMode::Copy);
    } else if (i % 7 == 5) {
      recorder.SelectClipRects({}, TEmfRegionMode::Copy);
    }
    // Sixty rounds make 120 objects, so the table limit checked below holds only if freed slots
    // are used again.
    const std::uint32_t brush = recorder.CreateSolidBrush(i % 2 == 0 ? Red : Blue);
    const std::uint32_t pen = recorder.CreatePen(TEmfPenStyle::Solid, 1 + i % 3, Green);
    recorder.SelectObject(brush);
    recorder.SelectObject(pen);
    recorder.Rectangle({x, y, x + 25, y + 25});
    // Stock objects are selected first, so the pen and brush are not in use when they are deleted.
    recorder.SelectStockObject(TEmfStockObject::WhiteBrush);
    recorder.SelectStockObject(TEmfStockObject::BlackPen);
    recorder.DeleteObject(brush);
    recorder.DeleteObject(pen);
  }
  const TEmfMetafile emf = recorder.Metafile();
  const std::vector<std::uint8_t> wmf = ConvertEmfToWmf(emf);
  const TWmfFileRead file = Walk(wmf);
  // A pen and a brush on either side of a clip level, and one made before
  // the one it replaces is deleted.
  EXPECT_LE(file.Header[5], 5);
  // Every save is restored or still open at the end, never restored twice.
  int depth = 0;
  // A depth above 1 would mean that a new clip was stacked upon an old one instead of replacing
  // it; at the end it may be 0 or 1.
  for (const TWmfRecordRead& record : file.Records) {
    if (record.Function == static_cast<std::uint16_t>(TWmfFunction::SaveDC)) ++depth;
    if (record.Function == static_cast<std::uint16_t>(TWmfFunction::RestoreDC)) --depth;
    ASSERT_GE(depth, 0);
    ASSERT_LE(depth, 1);
  }
  const TDifference difference = Compare(RasterizeEmf(emf, 300, 300), RasterizeEmf(ReadMetafileBytes(wmf), 300, 300));
  EXPECT_GT(difference.Inked, 10000);
  EXPECT_LT(difference.Differing, difference.Inked / 50);
}

TEST(WmfFromEmf, AFrameBeyondSixteenBitsIsWrittenInFewerUnitsInProportion) {
  TEmfRecorder recorder(40000, 100, 96);
  recorder.SelectObject(recorder.CreateSolidBrush(Red));
  recorder.Rectangle({30000, 0, 40000, 100});
  const std::vector<std::uint8_t> wmf = ConvertEmfToWmf(recorder.Metafile());
  const TWmfFileRead file = Walk(wmf);
  // A whole number of units per inch, the most that fit: 78 of the 96 pixels.
  const double scale = 78.0 / 96;
  // Signed 16-bit coordinates end at 32,767. 40,000 × 78 / 96 is 32,500 and fits; 79 would give
  // about 32,917.
  EXPECT_EQ(file.Placeable[5], 32500);
  EXPECT_EQ(file.Placeable[6], std::nearbyint(100 * scale));
  EXPECT_EQ(file.Placeable[7], 78);
  const std::vector<TWmfRecordRead> rectangles = file.Of(TWmfFunction::Rectangle);
  ASSERT_EQ(rectangles.size(), 1U);
  EXPECT_EQ(rectangles[0].Word(3), std::nearbyint(30000 * scale));
  EXPECT_EQ(rectangles[0].Word(1), std::nearbyint(40000 * scale));
  // Read back, the picture keeps its size in inches.
  const TEmfMetafile back = ReadMetafileBytes(wmf);
  // 40,000 pixels at 96 per inch are about 10,583 mm, and 32,500 units at 78 per inch are the
  // same, so fewer units do not shrink the picture.
  EXPECT_NEAR(back.FrameInPixels().Width() / EmfPixelsPerMillimetre(back.Header()).X, 40000 / (96 / 25.4), 0.5);
}

TEST(WmfFromEmf, TextTakesTheCodePageOfItsFontsCharacterSetBothWays) {
  struct Case {
    std::uint8_t charset;
    std::u16string text;
    std::string bytes;
  };
  // The same byte means different letters by character set: 0xA3 is Ł under 238 but a pound sign
  // in Windows-1252. Some literals are split because a hex escape would otherwise take the
  // following e or d as a further digit.
  const std::vector<Case> cases = {
      {1, u"Gr\u00fc\u00dfe \u20ac", "Gr\xfc\xdf" "e \x80"},
      {238, u"\u0141\u00f3d\u017a", "\xa3\xf3" "d\x9f"},
      {204, u"\u041c\u0438\u0440", "\xcc\xe8\xf0"},
      {161, u"\u03a9\u03bc", "\xd9\xec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.charset));
    TEmfRecorder recorder(200, 50, 96);
    // A font of the Western set first, so that the reader must follow the
    // selection to the second.
    const std::uint32_t western = recorder.CreateFont(Font(12));
    recorder.SelectObject(western);
    recorder.TextOut(0, 0, u"A");
    TEmfLogFont font = Font(12);
    font.CharSet = c.charset;
    recorder.SelectObject(recorder.CreateFont(font));
    // Deleting the first font frees its slot, which a font made later can take, so the reader must
    // follow which font a slot holds.
    recorder.DeleteObject(western);
    recorder.SaveDC();
    recorder.SelectObject(recorder.CreateFont(Font(10)));
    // The restore brings back the font of the tested set. A reader that kept the font selected
    // inside could decode the text with the wrong code page.
    recorder.RestoreDC(-1);
    recorder.TextOut(10, 20, c.text);
    const std::vector<std::uint8_t> wmf = ConvertEmfToWmf(recorder.Metafile());
    const std::vector<TWmfRecordRead> texts = Walk(wmf).Of(TWmfFunction::ExtTextOut);
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(std::string(texts[1].Parameters.begin() + 8, texts[1].Parameters.begin() + 8 + static_cast<std::ptrdiff_t>(c.bytes.size())),
              c.bytes);
    std::vector<std::u16string> read;
    const TEmfMetafile back = ReadMetafileBytes(wmf);
    for (const TEmfRecord& record : back.Records()) {
      if (record.Is(TEmfRecordType::ExtTextOutW)) read.push_back(ReadEmfText(record).Chars);
    }
    EXPECT_EQ(read, (std::vector<std::u16string>{u"A", c.text}));
  }
}

}  // namespace
