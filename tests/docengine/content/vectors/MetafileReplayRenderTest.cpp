// Vector images drawn in the PDF as the project's own rasteriser draws the
// same metafile: the page rendered by poppler and mupdf beside the
// rasteriser's picture, pixel by pixel. Bitmaps of every bitmap record
// (and of a Windows metafile), the pen, brush and font a RestoreDC gives
// back, shapes under a turning or shearing transform, and a clip that
// holds across a bitmap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/content/vectors/VectorImageDrivers.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/metafile/EmfFromWmf.h"
#include "platform/metafile/EmfRasterizer.h"
#include "platform/metafile/EmfRecordData.h"
#include "platform/metafile/EmfRecorder.h"
#include "platform/metafile/WmfFileWriter.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"

namespace quib::testing {
namespace {

using platform::TEmfPointL;
using platform::TEmfRecorder;
using platform::TEmfRectL;

// The picture's place on the page, in points, and the resolution the page
// is drawn at: 2 pixels a point.
constexpr TRect PictureRect{100, 100, 300, 300};
constexpr int Dpi = 144;
constexpr int PixelsPerPoint = Dpi / 72;
constexpr int PictureSide = (PictureRect.Right - PictureRect.Left) * PixelsPerPoint;

// A bitmap of four coloured quarters: red, green above; blue, yellow below.
platform::TBitmap Quarters(int side) {
  platform::TBitmap bitmap(side, side, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool right = x >= side / 2;
      const bool lower = y >= side / 2;
      bitmap.SetPixel(x, y, lower ? (right ? 0x00FFFF : 0xFF0000) : (right ? 0x00FF00 : 0x0000FF), 255);
    }
  }
  return bitmap;
}

// A SetDIBitsToDevice record of the whole bitmap at (x, y): the recorder
// writes none.
platform::TEmfRecord SetDIBitsToDevice(std::int32_t x, std::int32_t y, const platform::TBitmap& bitmap) {
  const platform::TEmfDib dib = platform::EmfDibFromBitmap(bitmap);
  std::vector<std::uint8_t> data;
  const auto put = [&data](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto w = static_cast<std::uint32_t>(bitmap.Width());
  const auto h = static_cast<std::uint32_t>(bitmap.Height());
  // Bounds, destination, source origin and size.
  for (const std::uint32_t v : {std::uint32_t(x), std::uint32_t(y), x + w, y + h}) put(v);
  for (const std::uint32_t v : {std::uint32_t(x), std::uint32_t(y), 0U, 0U, w, h}) put(v);
  // Where the bitmap info and bits lie from the record's start (its type
  // and size before the data), the colour usage, the scans.
  const std::uint32_t infoAt = 8 + static_cast<std::uint32_t>(data.size()) + 28;
  put(infoAt);
  put(static_cast<std::uint32_t>(dib.Info.size()));
  put(infoAt + static_cast<std::uint32_t>(dib.Info.size()));
  put(static_cast<std::uint32_t>(dib.Bits.size()));
  put(platform::EmfDibRgbColors);
  put(0);
  put(h);
  data.insert(data.end(), dib.Info.begin(), dib.Info.end());
  data.insert(data.end(), dib.Bits.begin(), dib.Bits.end());
  return platform::TEmfRecord(platform::TEmfRecordType::SetDIBitsToDevice, data);
}

// The XFORM that turns by `degrees` about (cx, cy), as the logical y axis
// grows downwards.
platform::TEmfXForm TurnAbout(double degrees, float cx, float cy) {
  const double a = degrees * std::numbers::pi / 180;
  const auto c = static_cast<float>(std::cos(a));
  const auto s = static_cast<float>(std::sin(a));
  platform::TEmfXForm form;
  form.M11 = c;
  form.M12 = s;
  form.M21 = -s;
  form.M22 = c;
  form.Dx = cx - cx * c + cy * s;
  form.Dy = cy - cx * s - cy * c;
  return form;
}

// Red, green or blue of a colour (0, 1, 2).
int Channel(platform::TColor aColour, int aChannel) { return static_cast<int>((aColour >> (8 * aChannel)) & 0xFF); }

// Whether a pixel within 3 of (x, y) has another colour.
bool NearAnEdge(const platform::TBitmap& aRaster, int aX, int aY) {
  const platform::TColor centre = aRaster.Pixel(aX, aY);
  for (int y = std::max(0, aY - 3); y <= std::min(aRaster.Height() - 1, aY + 3); ++y) {
    for (int x = std::max(0, aX - 3); x <= std::min(aRaster.Width() - 1, aX + 3); ++x) {
      const platform::TColor other = aRaster.Pixel(x, y);
      for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(Channel(other, channel) - Channel(centre, channel)) > 64) return true;
      }
    }
  }
  return false;
}

class MetafileReplayRenderTest : public PdfContentTest {
 protected:
  MetafileReplayRenderTest() {
    RegisterContentClasses();
    // Bitmaps kept as they are, so that the colours compare.
    quib.SetImageCompressMode(TPdfCompressMode::cpZlib);
  }

  // The source put as a vector image into PictureRect of a page of its
  // own; the file and the replay's warnings.
  template <class TSource>
  fs::path PutAlone(TSource& aSource, const std::string& aName, std::set<std::string>* aWarnings = nullptr) {
    Open();
    TQuibVectorImage& image = Pdf().CreateVectorImage();
    image.Assign(aSource);
    image.Put(PictureRect);
    if (aWarnings != nullptr) {
      const auto* driver = dynamic_cast<TQuibVectorImageDriver_Metafile*>(image.Driver());
      if (driver != nullptr) *aWarnings = driver->Warnings();
    }
    const fs::path file = Save(Close(), aName + ".pdf");
    ExpectValidPdf(file);
    return file;
  }
  fs::path PutAlone(const platform::TEmfMetafile& aEmf, const std::string& aName,
                    std::set<std::string>* aWarnings = nullptr) {
    TMetafile metafile;
    EXPECT_TRUE(metafile.LoadFromBytes(aEmf.Write()));
    return PutAlone(metafile, aName, aWarnings);
  }

  // Both renderers draw the picture of the file as the rasteriser draws the
  // metafile: hardly a pixel differs by more than a quarter of the scale
  // in a channel, leaving out those near an edge of the rasteriser's
  // colours (the renderers smooth edges and stretched bitmaps otherwise).
  // (aX, aY) is a pixel of the picture where the colour must be aColour in
  // both, so that a picture drawn nowhere cannot pass.
  static void ExpectDrawnAsRasterised(const fs::path& aFile, const platform::TEmfMetafile& aEmf, int aX, int aY,
                                      platform::TColor aColour) {
    const platform::TBitmap raster = platform::RasterizeEmf(aEmf, PictureSide, PictureSide);
    ASSERT_EQ(raster.Pixel(aX, aY) & 0xFFFFFF, aColour) << "the rasteriser's own picture";
    const int left = PictureRect.Left * PixelsPerPoint;
    const int top = PictureRect.Top * PixelsPerPoint;
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      SCOPED_TRACE(RendererName(renderer));
      const TRenderedPage page = RenderPage(renderer, aFile, Dpi, true);
      ASSERT_GT(page.Width, 0) << page.Messages;
      int differing = 0;
      for (int y = 0; y < PictureSide; ++y) {
        for (int x = 0; x < PictureSide; ++x) {
          if (NearAnEdge(raster, x, y)) continue;
          const platform::TColor expected = raster.Pixel(x, y);
          for (int channel = 0; channel < 3; ++channel) {
            if (std::abs(page.At(left + x, top + y, channel) - Channel(expected, channel)) > 64) {
              ++differing;
              break;
            }
          }
        }
      }
      EXPECT_LT(differing, PictureSide * PictureSide / 50) << differing << " of " << PictureSide * PictureSide;
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(page.At(left + aX, top + aY, channel), Channel(aColour, channel), 64)
            << "channel " << channel << " at " << aX << ", " << aY;
      }
    }
  }
};

TEST_F(MetafileReplayRenderTest, BitmapsOfTheDeviceIndependentBitmapRecordsAreDrawn) {
  const platform::TBitmap quarters = Quarters(40);
  TEmfRecorder recorder(100, 100);
  // StretchDIBits of the whole bitmap, as the recorder draws a bitmap.
  recorder.StretchDraw({5, 5, 45, 45}, quarters);
  // StretchDIBits of the bitmap's upper right (green) quarter only, squeezed.
  platform::TEmfBlt part;
  part.XDest = 55;
  part.YDest = 5;
  part.CxDest = 40;
  part.CyDest = 20;
  part.XSrc = 20;
  part.YSrc = 0;
  part.CxSrc = 20;
  part.CySrc = 20;
  part.Bounds = {55, 5, 95, 25};
  part.Dib = platform::EmfDibFromBitmap(quarters);
  recorder.Append(platform::MakeEmfStretchDIBits(part));
  // SetDIBitsToDevice: the bitmap in its own size.
  recorder.Append(SetDIBitsToDevice(55, 55, quarters));
  const platform::TEmfMetafile emf = recorder.Metafile();

  std::set<std::string> warnings;
  const fs::path file = PutAlone(emf, "bitmaps", &warnings);
  EXPECT_EQ(warnings.count("Not supported: 81"), 0U);
  EXPECT_EQ(warnings.count("Not supported: 80"), 0U);
  const ToolResult images = RunTool("pdfimages -list " + Quoted(file));
  // Two heading lines and one line per image.
  EXPECT_EQ(std::count(images.Output.begin(), images.Output.end(), '\n'), 5) << images.Output;
  // The blue quarter of the first bitmap: (5..25, 25..45) of 100, so about
  // (60, 140) of 400 pixels.
  ExpectDrawnAsRasterised(file, emf, 60, 140, 0xFF0000);
  // The squeezed green quarter.
  ExpectDrawnAsRasterised(file, emf, 300, 60, 0x00FF00);
}

TEST_F(MetafileReplayRenderTest, AWindowsMetafileShowsTheBitmapsItHolds) {
  const platform::TBitmap quarters = Quarters(40);
  const platform::TEmfDib dib = platform::EmfDibFromBitmap(quarters);
  std::vector<std::uint8_t> packed = dib.Info;
  packed.insert(packed.end(), dib.Bits.begin(), dib.Bits.end());
  // Parameters of the bitmap records: 16-bit words in the order the file
  // holds them (last argument first), the raster operation as two words,
  // then the packed bitmap.
  const auto params = [&packed](std::vector<std::int16_t> words, bool withUsage) {
    std::vector<std::uint8_t> bytes;
    const auto word = [&bytes](std::uint16_t value) {
      bytes.push_back(static_cast<std::uint8_t>(value));
      bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    word(static_cast<std::uint16_t>(platform::EmfRopSrcCopy & 0xFFFF));
    word(static_cast<std::uint16_t>(platform::EmfRopSrcCopy >> 16));
    if (withUsage) word(0);
    for (const std::int16_t value : words) word(static_cast<std::uint16_t>(value));
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
  };
  platform::TWmfFileWriter writer;
  // StretchDIB: source height, width, y, x; destination height, width, y, x.
  writer.Record(platform::TWmfFunction::StretchDib, params({40, 40, 0, 0, 40, 40, 5, 5}, true));
  // DIBStretchBlt of the lower left (blue) quarter: the same order.
  writer.Record(platform::TWmfFunction::DibStretchBlt, params({20, 20, 20, 0, 40, 40, 5, 55}, false));
  // DIBBitBlt: source y, x; height, width; destination y, x.
  writer.Record(platform::TWmfFunction::DibBitBlt, params({0, 0, 40, 40, 60, 60}, false));
  const std::vector<std::uint8_t> bytes = writer.PlaceableFile({0, 0, 100, 100}, 96);
  const fs::path wmf = Save(std::string(bytes.begin(), bytes.end()), "picture.wmf");

  std::set<std::string> warnings;
  const TQuibVariant source = TQuibVariant::UString(Utf8ToUnicode(wmf.string()));
  const fs::path file = PutAlone(source, "wmf", &warnings);
  const platform::TEmfMetafile emf = platform::ConvertWmfToEmf(bytes);
  // The first bitmap's yellow quarter, and the blue quarter stretched.
  ExpectDrawnAsRasterised(file, emf, 140, 140, 0x00FFFF);
  ExpectDrawnAsRasterised(file, emf, 300, 100, 0xFF0000);
}

TEST_F(MetafileReplayRenderTest, RestoreDCGivesBackThePenBrushAndFontSelectedBeforeTheSave) {
  struct Case {
    const char* name;
    std::int32_t restore;  // RestoreDC's index
    int saves;             // SaveDCs before the restore
  };
  // Relative: back one level; absolute: back to the first save, from two.
  for (const Case& c : {Case{"relative", -1, 1}, Case{"absolute", 1, 2}}) {
    SCOPED_TRACE(c.name);
    TEmfRecorder recorder(100, 100);
    recorder.SelectObject(recorder.CreateSolidBrush(0x00FF00));
    recorder.SelectObject(recorder.CreatePen(platform::TEmfPenStyle::Solid, 1, 0x000000));
    platform::TEmfLogFont small;
    small.Height = -8;
    small.FaceName = u"Liberation Sans";
    recorder.SelectObject(recorder.CreateFont(small));
    for (int i = 0; i < c.saves; ++i) {
      recorder.SaveDC();
      recorder.SelectObject(recorder.CreateSolidBrush(0x0000FF));
      recorder.SelectObject(recorder.CreatePen(platform::TEmfPenStyle::Solid, 10, 0xFF0000));
      platform::TEmfLogFont large = small;
      large.Height = -40;
      recorder.SelectObject(recorder.CreateFont(large));
    }
    recorder.RestoreDC(c.restore);
    recorder.Rectangle({10, 10, 90, 60});
    recorder.TextOut(10, 70, u"Small");
    const platform::TEmfMetafile emf = recorder.Metafile();
    const fs::path file = PutAlone(emf, std::string("restore-") + c.name);
    // Green inside, where the thick blue pen of the saved section reached.
    ExpectDrawnAsRasterised(file, emf, 52, 52, 0x00FF00);
    const ToolResult text = RunTool("pdftotext -bbox " + Quoted(file) + " -");
    const std::size_t word = text.Output.find(">Small<");
    ASSERT_NE(word, std::string::npos) << text.Output;
    // The small font: the word is about 8 units (16 points) high.
    double yMin = 0;
    double yMax = 0;
    const std::string line = text.Output.substr(text.Output.rfind('<', word), word - text.Output.rfind('<', word));
    ASSERT_EQ(std::sscanf(line.c_str(), R"(<word xMin="%*f" yMin="%lf" xMax="%*f" yMax="%lf")", &yMin, &yMax), 2)
        << line;
    EXPECT_LT(yMax - yMin, 30) << line;
  }
}

TEST_F(MetafileReplayRenderTest, ShapesUnderATurningOrShearingTransformAreDrawnThroughIt) {
  platform::TEmfXForm shear;
  shear.M21 = 0.5F;
  shear.Dx = -25;
  struct Transform {
    const char* name;
    platform::TEmfXForm form;
  };
  struct Shape {
    const char* name;
    void (*draw)(TEmfRecorder&);
    int x, y;  // a pixel of the 400 by 400 picture where the shape's fill lies
  };
  const Shape shapes[] = {
      {"rectangle", [](TEmfRecorder& r) { r.Rectangle({15, 35, 85, 65}); }, 200, 200},
      {"ellipse", [](TEmfRecorder& r) { r.Ellipse({10, 30, 90, 70}); }, 200, 200},
      {"rounded rectangle", [](TEmfRecorder& r) { r.RoundRect({15, 35, 85, 65}, 20, 20); }, 200, 200},
      {"pie", [](TEmfRecorder& r) { r.Pie({10, 20, 90, 80}, {90, 50}, {50, 20}); }, 240, 160},
      {"arc", [](TEmfRecorder& r) { r.Arc({10, 20, 90, 80}, {90, 50}, {10, 50}); }, -1, -1},
  };
  for (const Transform& transform : {Transform{"turned", TurnAbout(30, 50, 50)}, Transform{"sheared", shear}}) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(std::string(transform.name) + " " + shape.name);
      TEmfRecorder recorder(100, 100);
      recorder.SelectObject(recorder.CreateSolidBrush(0xFF0000));
      recorder.SelectObject(recorder.CreatePen(platform::TEmfPenStyle::Solid, 3, 0x0000FF));
      recorder.SetWorldTransform(transform.form);
      shape.draw(recorder);
      const platform::TEmfMetafile emf = recorder.Metafile();
      const fs::path file = PutAlone(emf, "turned");
      // The arc is a line only: a corner of the picture stays white.
      const bool filled = shape.x >= 0;
      ExpectDrawnAsRasterised(file, emf, filled ? shape.x : 4, filled ? shape.y : 4, filled ? 0xFF0000 : 0xFFFFFF);
    }
  }
}

TEST_F(MetafileReplayRenderTest, AClipHoldsAcrossABitmap) {
  TEmfRecorder recorder(100, 100);
  recorder.BeginPath();
  recorder.Rectangle({20, 20, 80, 80});
  recorder.EndPath();
  recorder.SelectClipPath(platform::TEmfRegionMode::Copy);
  recorder.StretchDraw({0, 0, 50, 50}, Quarters(40));
  // Drawn after the bitmap over the whole picture, shown inside the clip only.
  recorder.SelectObject(recorder.CreateSolidBrush(0x00FFFF));
  recorder.SelectStockObject(platform::TEmfStockObject::NullPen);
  recorder.Rectangle({0, 60, 100, 100});
  const platform::TEmfMetafile emf = recorder.Metafile();
  const fs::path file = PutAlone(emf, "clip");
  // Below the clip the picture stays white; inside it the yellow is drawn.
  ExpectDrawnAsRasterised(file, emf, 200, 360, 0xFFFFFF);
  ExpectDrawnAsRasterised(file, emf, 200, 280, 0x00FFFF);
}

TEST_F(MetafileReplayRenderTest, AnImageEndsOnlyTheGraphicStateItBegins) {
  Open();
  Pdf().BeginPath();
  Pdf().Rectangle(100, 100, 200, 200);
  Pdf().EndPath(TPathEndMode::peClip);
  const int clipped = Pdf().GraphicStateCount();
  ASSERT_EQ(clipped, 1);
  TBitmap bitmap;
  bitmap.Bitmap() = Quarters(8);
  Pdf().StretchDraw(TRect{0, 0, 150, 150}, bitmap);
  EXPECT_EQ(Pdf().GraphicStateCount(), clipped);
  // Clipped to the rectangle: nothing below it.
  Pdf().SetBrushColor(0x00FFFF);
  Pdf().FillRect(TRect{0, 250, 600, 300});
  Pdf().FillRect(TRect{0, 150, 600, 190});
  const fs::path file = Save(Close(), "image-clip.pdf");
  ExpectValidPdf(file);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, file, 72, true);
    ASSERT_GT(page.Width, 0) << page.Messages;
    EXPECT_EQ(page.At(300, 275, 2), 255) << "the band below the clip stays white";
    EXPECT_EQ(page.At(180, 170, 2), 0) << "the band inside the clip is yellow";
    EXPECT_EQ(page.At(300, 170, 2), 255) << "the band right of the clip stays white";
  }
}

}  // namespace
}  // namespace quib::testing
