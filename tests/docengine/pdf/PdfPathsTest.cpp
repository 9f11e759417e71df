#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <array>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/core/values/ColorEx.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/PdfTestSupport.h"

namespace quib::testing {
namespace {

using platform::TBrushStyle;
using platform::TPenStyle;

constexpr TColor Red = 0x0000FF;

class PdfPathTest : public PdfTest {
 protected:
  // Draws one page and gives its content stream, which a file of normal
  // compression holds as text. The file passes the tools.
  std::string PageContent(const std::function<void(TPdfCanvas&)>& draw) {
    const std::string bytes = Produce(draw);
    std::smatch contents;
    if (!std::regex_search(bytes, contents, std::regex("/Contents ([0-9]+) 0 R"))) return "(no page)";
    const std::string object = ObjectText(bytes, std::stoi(contents[1]));
    const std::size_t start = object.find("stream\n");
    const std::size_t end = object.rfind("\nendstream");
    if (start == std::string::npos || end == std::string::npos) return "(no content stream)";
    return object.substr(start + 7, end - start - 7);
  }

  // The page drawn by pdftoppm at 72 pixels per inch: one pixel per point,
  // so one pixel per unit of the test's documents.
  TRenderedPage Render(const std::function<void(TPdfCanvas&)>& draw) {
    const fs::path file = Save(Produce(draw), "render.pdf");
    TRenderedPage page = RenderPage(TRenderer::Poppler, file, 72);
    EXPECT_FALSE(page.Pixels.empty()) << "no page image: " << page.Messages;
    return page;
  }

  std::string Produce(const std::function<void(TPdfCanvas&)>& draw) {
    std::ostringstream out;
    quib.SetOutStream(&out);
    quib.BeginDoc();
    draw(Pdf());
    quib.EndDoc();
    quib.SetOutStream(nullptr);
    ExpectValidPdf(Save(out.str()));
    return out.str();
  }
};

const std::vector<TPoint> Triangle = {{10, 10}, {20, 20}, {30, 10}};

// ---- Shapes ----------------------------------------------------------------------------------

TEST_F(PdfPathTest, EachShapeWritesItsPathAndOnePaintingOperator) {
  // Pen: black, solid, width 1. Brush: clear unless a case fills.
  struct Case {
    const char* Name;
    std::function<void(TPdfCanvas&)> Draw;
    std::string Content;
  };
  const auto filled = [](TPdfCanvas& c) { c.SetBrushColor(Red); };
  const std::string pen = "0 0 0 RG []0 d 1 w ";
  const Case cases[] = {
      // Every written path leaves the path's point unset, so the line
      // moves to its start again.
      {"move and line",
       [](TPdfCanvas& c) {
         c.MoveTo(10, 10);
         c.LineTo(20, 10);
       },
       "10 790 m n\n" + pen + "10 790 m 20 790 l S"},
      {"polyline", [](TPdfCanvas& c) { c.Polyline(Triangle); }, pen + "10 790 m 20 780 l 30 790 l S"},
      {"polygon, alternate fill",
       [&](TPdfCanvas& c) {
         filled(c);
         c.SetPathFillMode(TPathFillMode::pfAlternate);
         c.Polygon(Triangle);
       },
       "1 0 0 rg " + pen + "10 790 m 20 780 l 30 790 l b*"},
      {"polygon, fill only",
       [&](TPdfCanvas& c) {
         filled(c);
         c.SetPenStyle(TPenStyle::psClear);
         c.Polygon(Triangle);
       },
       "1 0 0 rg 10 790 m 20 780 l 30 790 l h f"},
      {"polygon, stroke only", [](TPdfCanvas& c) { c.Polygon(Triangle); }, pen + "10 790 m 20 780 l 30 790 l s"},
      // Neither stroked nor filled, the closed figure still ends its path.
      {"polygon, invisible",
       [](TPdfCanvas& c) {
         c.SetPenStyle(TPenStyle::psClear);
         c.Polygon(Triangle);
       },
       "10 790 m 20 780 l 30 790 l h n"},
      {"bezier", [](TPdfCanvas& c) { c.PolyBezier(std::vector<TPoint>{{10, 10}, {20, 20}, {30, 20}, {40, 10}}); },
       pen + "10 790 m 20 780 30 780 40 790 c S"},
      {"rectangle",
       [&](TPdfCanvas& c) {
         filled(c);
         c.Rectangle(10, 20, 110, 70);
       },
       "1 0 0 rg " + pen + "10 730 100 50 re B"},
      {"rectangle, clear pen and brush",
       [](TPdfCanvas& c) {
         c.SetPenStyle(TPenStyle::psClear);
         c.Rectangle(10, 20, 110, 70);
       },
       "10 730 100 50 re n"},
      {"rectangle, pen of width 0",
       [](TPdfCanvas& c) {
         c.SetPenWidth(0);
         c.Rectangle(10, 20, 110, 70);
       },
       "10 730 100 50 re n"},
      {"rectangle, dotted pen",
       [](TPdfCanvas& c) {
         c.SetPenStyle(TPenStyle::psDot);
         c.SetPenWidth(2);
         c.Rectangle(10, 20, 110, 70);
       },
       "0 0 0 RG [3 3]0 d 2 w 10 730 100 50 re S"},
      {"rectangle, inside-frame pen",
       [](TPdfCanvas& c) {
         c.SetPenStyle(TPenStyle::psInsideFrame);
         c.Rectangle(10, 20, 110, 70);
       },
       pen + "10 730 100 50 re S"},
      {"fill of a rectangle given upside down",
       [&](TPdfCanvas& c) {
         filled(c);
         c.FillRect({110, 70, 10, 20});
       },
       "1 0 0 rg 110 780 -100 -50 re f"},
      {"fill of a rectangle without width",
       [&](TPdfCanvas& c) {
         filled(c);
         c.FillRect({10, 20, 10, 70});
       },
       "1 0 0 rg 10 780 m 10 730 l f"},
      {"frame in the brush colour",
       [&](TPdfCanvas& c) {
         filled(c);
         c.SetPenWidth(3);
         c.FrameRect({10, 20, 110, 70});
       },
       "1 0 0 RG []0 d 1 w 10 730 100 50 re S"},
      {"grey pen, CMYK brush",
       [](TPdfCanvas& c) {
         c.SetColorEx(&c.Pen(), TColorSystem::coGrayScale, 50);
         c.SetColorEx(&c.Brush(), TColorSystem::coCMYK, 0, 100, 100, 0);
         c.Rectangle(10, 20, 110, 70);
       },
       "0 1 1 0 k 0.5 G []0 d 1 w 10 730 100 50 re B"},
      {"ellipse",
       [](TPdfCanvas& c) { c.Ellipse(100, 100, 300, 300); },
       pen +
           "129 671 m 110 652 100 627 100 600 c 100 545 145 500 200 500 c 255 500 300 545 300 600 c "
           "300 655 255 700 200 700 c 173 700 148 690 129 671 c S"},
      {"arc", [](TPdfCanvas& c) { c.Arc(100, 100, 300, 300, 400, 200, 200, 0); },
       pen + "300 600 m 300 655 255 700 200 700 c S"},
      {"arc, clockwise",
       [](TPdfCanvas& c) {
         c.SetArcDirection(TArcDirection::diClockWise);
         c.Arc(100, 100, 300, 300, 400, 200, 200, 0);
       },
       pen + "300 600 m 300 545 255 500 200 500 c 145 500 100 545 100 600 c 100 655 145 700 200 700 c S"},
      {"chord",
       [&](TPdfCanvas& c) {
         filled(c);
         c.Chord(100, 100, 300, 300, 400, 200, 200, 0);
       },
       "1 0 0 rg " + pen + "300 600 m 300 655 255 700 200 700 c b"},
      // Centre and radius of the odd width round to even: 200 and 100.
      {"pie",
       [&](TPdfCanvas& c) {
         filled(c);
         c.Pie(100, 100, 301, 300, 400, 200, 200, 400);
       },
       "1 0 0 rg " + pen +
           "300 600 m 300 655 255 700 200 700 c 145 700 100 655 100 600 c 100 545 145 500 200 500 c 200 600 l b"},
      // The radius 40 is cut to half the height; the outline is closed.
      {"round rectangle",
       [&](TPdfCanvas& c) {
         filled(c);
         c.RoundRect({10, 20, 110, 70}, 10, 40);
       },
       "1 0 0 rg " + pen +
           "100 780 m  20 780 l  15 780 10 769 10 755 c  10 755 l  10 741 15 730 20 730 c  100 730 l  "
           "105 730 110 741 110 755 c  110 755 l  110 769 105 780 100 780 c b"},
      {"round rectangle without a radius",
       [&](TPdfCanvas& c) {
         filled(c);
         c.RoundRect({10, 20, 110, 70}, 0, 10);
       },
       "1 0 0 rg " + pen + "10 730 100 50 re b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PageContent(c.Draw), c.Content);
  }
}

TEST_F(PdfPathTest, ShapesAcrossTheWholeCoordinateRangeKeepTheirFullSides) {
  constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
  // Sides of 2^32 - 1 points, more than an int holds.
  EXPECT_EQ(PageContent([](TPdfCanvas& c) { c.Rectangle(low, low, high, high); }),
            "0 0 0 RG []0 d 1 w -2147483648 -2147482847 4294967295 4294967295 re S");
  // A radius of half the width: the top runs from the middle (0 and -1,
  // halves of an odd width) and the corners' curves reach the sides.
  const std::string round = PageContent([](TPdfCanvas& c) { c.RoundRect({low, 0, high, 10}, high, 2); });
  EXPECT_TRUE(round.starts_with("0 0 0 RG []0 d 1 w 0 800 m  -1 800 l  ")) << round;
  EXPECT_NE(round.find(" -2147483648 798 c "), std::string::npos) << round;
  EXPECT_NE(round.find(" 2147483647 792 c "), std::string::npos) << round;
  EXPECT_TRUE(round.ends_with(" c s")) << round;
}

TEST_F(PdfPathTest, PdfAPaintsInTheSrgbSpaceOfThePage) {
  quib.SetPDF_A(true);
  const std::string content = PageContent([](TPdfCanvas& c) {
    c.SetBrushColor(Red);
    c.Rectangle(10, 20, 110, 70);
  });
  EXPECT_EQ(content, "/sRGB cs /sRGB CS\n1 0 0 scn 0 0 0 SCN []0 d 1 w 10 730 100 50 re B");
}

// A PDF/A page keeps every colour in its sRGB space, whatever kind it was
// given in: no reader complains about the operators, and both renderers
// draw the colours meant (grey as equal components, CMYK and HSL as the
// engine converts them to RGB).
TEST_F(PdfPathTest, PdfAColoursOfEveryKindStayInTheSrgbSpace) {
  struct Swatch {
    TColorSystem System;
    std::array<int, 4> Components;
    TColor Expected;
  };
  const Swatch swatches[] = {
      {TColorSystem::coRGB, {200, 30, 60, 0}, RGBToColor(200, 30, 60)},
      {TColorSystem::coGrayScale, {30, 0, 0, 0}, RGBToColor(77, 77, 77)},
      {TColorSystem::coRGB, {20, 120, 220, 0}, RGBToColor(20, 120, 220)},
      {TColorSystem::coCMYK, {20, 40, 60, 10, }, ColorExToColor(EncodeColorEx(TColorSpace::csCMYK, 20, 40, 60, 10))},
      {TColorSystem::coRGB, {250, 200, 0, 0}, RGBToColor(250, 200, 0)},
      {TColorSystem::coHSL, {40, 70, 40, 0}, HSLToRGB(40, 70, 40)},
      {TColorSystem::coGrayScale, {85, 0, 0, 0}, RGBToColor(217, 217, 217)},
  };
  quib.SetPDF_A(true);
  // PDF/A embeds its fonts; the full block is Liberation Sans's.
  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  const auto setColor = [](TPdfCanvas& c, const auto* aObject, const Swatch& aSwatch) {
    c.SetColorEx(aObject, aSwatch.System, aSwatch.Components[0], aSwatch.Components[1], aSwatch.Components[2],
                 aSwatch.Components[3]);
  };
  // Each swatch fills a square framed by the next one's pen; a text in the
  // next one's colour runs under it.
  const auto draw = [&](TPdfCanvas& c) {
    c.SetPenWidth(6);
    for (std::size_t i = 0; i < std::size(swatches); ++i) {
      const Swatch& next = swatches[(i + 1) % std::size(swatches)];
      const int left = 20 + 80 * static_cast<int>(i);
      setColor(c, &c.Brush(), swatches[i]);
      setColor(c, &c.Pen(), next);
      c.Rectangle(left, 20, left + 60, 80);
      setColor(c, &c.Font(), next);
      c.SetFontName(u"Arial");
      c.SetFontSize(20);
      c.TextOut(left, 100, u"\u2588");
    }
  };
  const std::string content = PageContent(draw);
  EXPECT_FALSE(std::regex_search(content, std::regex(" (g|G|k|K|rg|RG)\n| (g|G|k|K|rg|RG) "))) << content;
  const fs::path file = Save(Produce(draw), "colours.pdf");
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage page = RenderPage(renderer, file, 72, true);
    ASSERT_FALSE(page.Pixels.empty()) << RendererName(renderer) << page.Messages;
    EXPECT_EQ(page.Messages, "") << RendererName(renderer);
    for (std::size_t i = 0; i < std::size(swatches); ++i) {
      const TColor fill = swatches[i].Expected;
      const TColor stroke = swatches[(i + 1) % std::size(swatches)].Expected;
      const int left = 20 + 80 * static_cast<int>(i);
      // The middle of the square, its left edge and the text's block.
      const struct {
        int X, Y;
        TColor Color;
      } samples[] = {{left + 30, 50, fill}, {left, 50, stroke}, {left + 6, 112, stroke}};
      for (const auto& sample : samples) {
        const int channels[] = {RedOf(sample.Color), GreenOf(sample.Color), BlueOf(sample.Color)};
        for (int channel = 0; channel < 3; ++channel) {
          EXPECT_NEAR(page.At(sample.X, sample.Y, channel), channels[channel], 6)
              << RendererName(renderer) << ", swatch " << i << " at " << sample.X << "," << sample.Y;
        }
      }
    }
  }
}

TEST_F(PdfPathTest, FrameRectLeavesThePenAndBrushAsTheyWere) {
  const std::string content = PageContent([](TPdfCanvas& c) {
    c.SetBrushColor(Red);
    c.SetPenStyle(TPenStyle::psDash);
    c.SetPenWidth(3);
    c.FrameRect({10, 20, 110, 70});
    c.Rectangle(10, 20, 110, 70);
    EXPECT_EQ(c.PenColor(), platform::clBlack);
    EXPECT_EQ(c.BrushStyle(), TBrushStyle::bsSolid);
  });
  EXPECT_EQ(content,
            "1 0 0 RG []0 d 1 w 10 730 100 50 re S\n"
            "1 0 0 rg 0 0 0 RG [3 3]0 d 3 w 10 730 100 50 re B");
}

// ---- Graphic paths ------------------------------------------------------------------------------

TEST_F(PdfPathTest, AGraphicPathIsWrittenAsOneLineWhenItEnds) {
  std::size_t writtenInside = 1;
  const std::string content = PageContent([&](TPdfCanvas& c) {
    c.SetBrushColor(Red);
    c.BeginPath();
    c.MoveTo(10, 10);
    c.LineTo(100, 10);
    c.LineTo(100, 100);
    c.CloseFigure();
    c.Rectangle(200, 200, 300, 300);
    writtenInside = c.CurrentPdfCode().Size();
    c.EndPath(TPathEndMode::pePaint);
  });
  EXPECT_EQ(writtenInside, 0u);
  EXPECT_EQ(content, "1 0 0 rg 0 0 0 RG []0 d 1 w 10 790 m 100 790 l 100 700 l  h 200 500 100 100 re B");
}

TEST_F(PdfPathTest, AFigureAfterARectangleMovesToItsStart) {
  // "re" leaves the path at the rectangle's corner: the line that follows
  // starts from the pen position again.
  const std::string content = PageContent([](TPdfCanvas& c) {
    c.BeginPath();
    c.MoveTo(10, 10);
    c.LineTo(20, 20);
    c.Rectangle(50, 50, 60, 60);
    c.LineTo(30, 30);
    c.EndPath(TPathEndMode::peNone);
  });
  EXPECT_EQ(content, "10 790 m 20 780 l 50 740 10 10 re 20 780 m 30 770 l n");
}

TEST_F(PdfPathTest, ClippingPathsSaveTheStateAndResettingRestoresIt) {
  const std::string content = PageContent([](TPdfCanvas& c) {
    const auto clipTo = [&](TPathEndMode mode) {
      c.BeginPath();
      c.Rectangle(100, 100, 300, 300);
      c.EndPath(mode);
    };
    clipTo(TPathEndMode::peClip);
    // A new clip replaces the last one.
    c.SetPathFillMode(TPathFillMode::pfAlternate);
    clipTo(TPathEndMode::peClip);
    EXPECT_EQ(c.GraphicStateCount(), 1);
    c.ResetClippingPath();
    c.ResetClippingPath();
    // Intersections pile up; the page's end restores them all.
    c.SetPathFillMode(TPathFillMode::pfWinding);
    clipTo(TPathEndMode::peClipIntersect);
    clipTo(TPathEndMode::peClipIntersect);
    EXPECT_EQ(c.GraphicStateCount(), 2);
  });
  EXPECT_EQ(content,
            "q 100 500 200 200 re W n\n"
            "Q q 100 500 200 200 re W* n\n"
            "Q n\n"
            " n\n"
            "q 100 500 200 200 re W n\n"
            "q 100 500 200 200 re W n\n"
            "Q Q");
}

// ---- Rendered ---------------------------------------------------------------------------------------

// Pixels more than a pixel inside the disc of radius r around (cx, cy)
// that are not dark, and pixels more than a pixel outside it (in the
// square around it) that are not light.
int PixelsOffDisc(const TRenderedPage& page, int cx, int cy, int r) {
  int wrong = 0;
  for (int y = cy - r - 5; y < cy + r + 5; ++y) {
    for (int x = cx - r - 5; x < cx + r + 5; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      const bool dark = page.At(x, y) < 128;
      if ((d <= r - 1 && !dark) || (d >= r + 1 && dark)) ++wrong;
    }
  }
  return wrong;
}

TEST_F(PdfPathTest, ARenderedCircleLiesWithinAPixelOfTheTrueCircle) {
  const TRenderedPage page = Render([](TPdfCanvas& c) {
    c.SetPenStyle(TPenStyle::psClear);
    c.SetBrushColor(platform::clBlack);
    // Five curves from the point towards the origin.
    c.Ellipse(150, 20, 450, 320);
    // Clockwise from a quadrant boundary back to it.
    c.SetArcDirection(TArcDirection::diClockWise);
    c.Chord(150, 400, 450, 700, 600, 550, 600, 550);
  });
  ASSERT_EQ(page.Width, 600);
  ASSERT_EQ(page.Height, 800);
  EXPECT_EQ(PixelsOffDisc(page, 300, 170, 150), 0);
  EXPECT_EQ(PixelsOffDisc(page, 300, 550, 150), 0);
}

TEST_F(PdfPathTest, AClipClipsUntilItIsReset) {
  const TRenderedPage page = Render([](TPdfCanvas& c) {
    c.SetBrushColor(platform::clBlack);
    c.SetPenStyle(TPenStyle::psClear);
    c.BeginPath();
    c.Ellipse(100, 100, 300, 300);
    c.EndPath(TPathEndMode::peClip);
    c.FillRect({0, 0, 600, 800});
    c.ResetClippingPath();
    c.FillRect({400, 400, 500, 500});
  });
  EXPECT_LT(page.At(200, 200), 64);   // inside the clip
  EXPECT_GT(page.At(110, 110), 191);  // in the square, outside the circle
  EXPECT_GT(page.At(350, 350), 191);
  EXPECT_GT(page.At(450, 50), 191);
  EXPECT_LT(page.At(450, 450), 64);   // after the reset
}

TEST_F(PdfPathTest, AnInvisibleClosedFigureIsNotPaintedByTheNextShape) {
  const TRenderedPage page = Render([](TPdfCanvas& c) {
    c.SetPenStyle(TPenStyle::psClear);
    c.Polygon(std::vector<TPoint>{{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    c.SetBrushColor(platform::clBlack);
    c.FillRect({400, 400, 500, 500});
  });
  EXPECT_GT(page.At(200, 200), 191);
  EXPECT_LT(page.At(450, 450), 64);
}

}  // namespace
}  // namespace quib::testing
