// Images in PDF documents: the canvas's Draw and StretchDraw calls and
// where they put the picture, resources shared by equal graphics, the
// choice of encoding by depth and scheme, loading failures, the alpha
// channel's checks, and the record and replay of an image's load; the
// files checked with qpdf, pdfimages and both renderers.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/images/ImageDrivers.h"
#include "docengine/content/images/ImageResources.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDump.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/content/images/ImagePageTestSupport.h"
#include "tests/docengine/pdf/PdfImageListSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"

namespace quib::testing {
namespace {

using platform::TPixelFormat;
using TStatus = TQuibVisualObjectStatus;
using enum TCompressionScheme;

// Colours hold red in the lowest byte, then green, then blue, so (colour >> (8 * channel)) & 0xFF
// in the checks below gives red for channel 0 and blue for channel 2, the order in which the
// rendered page is read.
constexpr platform::TColor Red = 0x0000FF;
constexpr platform::TColor Blue = 0xFF0000;
constexpr platform::TColor Green = 0x00FF00;

// Left half red, right half blue.
platform::TBitmap TwoColours(int width, int height, TPixelFormat format = TPixelFormat::pf24bit) {
  // The halves come from integer division, so an odd width gives the spare column to blue: 3
  // pixels are one red and two blue. The alpha of 255 makes a 32 bit bitmap fully opaque; tests
  // that need transparent pixels clear single ones afterwards.
  platform::TBitmap bitmap(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, x < width / 2 ? Red : Blue, 255);
  }
  return bitmap;
}

// Adds to the shared 1200 by 1200 point page the steps the tests repeat: writing a bitmap as a
// file, reading where an image was placed, loading an image with a scheme, and saving the closed
// document. Because the page size is fixed, the coordinates expected below can be worked out by
// hand.
class ImageTest : public ImagePageTest {
 protected:
  fs::path SaveBitmap(const std::string& name, const platform::TBitmap& bitmap) const {
    const std::vector<std::uint8_t> bytes = bitmap.ToBmp();
    return Save(std::string(bytes.begin(), bytes.end()), name);
  }
  // The "cm" line that placed the last image drawn since the last call.
  std::string PlacedAt() {
    std::string placed;
    // Later matches overwrite earlier ones, so the last placement wins, and the result is empty
    // when nothing was placed. Since lines already handed out are not given again, a test must ask
    // after the call it means to check and before the next one.
    for (const std::string& line : Drawn()) {
      if (line.ends_with(" cm")) placed = line;
    }
    return placed;
  }
  // An image of the graphic, loaded with the scheme.
  TQuibImage& Loaded(TGraphic& graphic, TCompressionScheme scheme, std::int32_t param = 0) {
    // The source is assigned first, because a new source drops the alpha and processor settings
    // made before it. An error raised by the load passes through, so tests that expect a refusal
    // carry out these steps themselves inside ErrorOf.
    TQuibImage& image = Pdf().CreateImage();
    image.Assign(graphic);
    image.Compress(scheme, param);
    image.CheckAndLoad();
    return image;
  }
  // Closes the document as well as saving it, so it has to be the last use of the canvas and of
  // the images made from it in a test.
  std::string SaveClosed(const std::string& name = "images.pdf") { return Save(Close(), name).string(); }
};

// Four rectangles cover the rule: with smart stretching the picture keeps its proportions and is
// centred, without it the rectangle is filled, and a rectangle without extent falls back to the
// natural size.
TEST_F(ImageTest, StretchDrawPutsTheImageInProportionUnderSmartStretchDrawElseFillsOrKeepsItsSize) {
  const fs::path file = SaveBitmap("wide.bmp", TwoColours(200, 100));
  struct Case {
    bool smart;
    TRect rect;
    const char* placed;  // width - 1, height - 1, bottom left corner (from the page's bottom)
  };
  // The matrix gives the corner from the bottom of the 1200 point page. In the first case 1000 by
  // 500 is centred in 1000 by 1000, so it runs from 250 to 750 below the top, and 1200 - 750 =
  // 450. In the third, 200 by 100 pixels become 150 by 75 points starting at 100, and 1200 - 175 =
  // 1025. The matrix's width and height are one less than the area's.
  const Case cases[] = {
      // 200 x 100 centred in 1000 x 1000 as 1000 x 500.
      {true, {0, 0, 1000, 1000}, "999 0 0 499 0 450 cm"},
      {false, {0, 0, 1000, 1000}, "999 0 0 999 0 200 cm"},
      // A rectangle of no width: the natural size, 0.75 points per pixel.
      {true, {100, 100, 100, 100}, "149 0 0 74 100 1025 cm"},
      // A tall rectangle: its full width, centred from top to bottom.
      {true, {0, 0, 400, 1000}, "399 0 0 199 0 600 cm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placed);
    quib.SetSmartStretchDraw(c.smart);
    Open();
    Pdf().StretchDrawFromFile(c.rect, Name(file));
    EXPECT_EQ(PlacedAt(), c.placed);
    // The image object behind the call must not stay in the canvas's list of owned objects once
    // the call has returned.
    EXPECT_EQ(Pdf().OwnedObjectCount(), 0U);
    Close();
  }
}

TEST_F(ImageTest, EveryDrawCallLeavesTheTextStateAsItWas) {
  platform::TBitmap pixels = TwoColours(4, 2);
  TBitmap graphic(pixels);
  const fs::path file = SaveBitmap("small.bmp", pixels);
  Open();
  // The four values differ from the coordinates passed to the draw calls, so a call that moved the
  // text position or restarted the paragraph would show in the checks after the last one. One
  // check at the end is enough, as nothing in between sets the state back.
  Pdf().AssignTextState(30, 40, true, 70);
  Pdf().Draw(10, 10, graphic);
  Pdf().DrawFromFile(10, 10, Name(file));
  Pdf().StretchDraw(10, 10, 50, 50, graphic);
  Pdf().StretchDraw(TRect{10, 10, 50, 50}, graphic);
  Pdf().StretchDrawFromFile(10, 10, 50, 50, Name(file));
  Pdf().CopyRect(TRect{10, 10, 50, 50}, pixels, TRect{0, 0, 2, 2});
  EXPECT_EQ(Pdf().TextPos(), (TPoint{30, 40}));
  EXPECT_TRUE(Pdf().ParaStarted());
  EXPECT_EQ(Pdf().NewParaY(), 70);
  // The caller's graphic is copied, never taken.
  EXPECT_EQ(graphic.Bitmap(), pixels);
  ExpectValidPdf(SaveClosed());
}

// Sharing goes by what the picture holds, not by where it came from: a file and a graphic object
// with the same pixels must end in one resource, although they reach the document through
// different calls.
TEST_F(ImageTest, TheSameBitmapPutThreeTimesIsOneImageObjectOfTheFile) {
  const platform::TBitmap pixels = TwoColours(8, 4);
  const fs::path file = SaveBitmap("same.bmp", pixels);
  TBitmap graphic(pixels);
  quib.SetImageCompressMode(TPdfCompressMode::cpZlib);
  Open();
  Pdf().StretchDrawFromFile(TRect{0, 0, 100, 100}, Name(file));
  Pdf().StretchDraw(TRect{200, 0, 300, 100}, graphic);
  Pdf().DrawFromFile(400, 0, Name(file));
  // Counted before the document is closed, so this checks the engine's own list; the rows of
  // pdfimages below check the same for the written file.
  EXPECT_EQ(quib.Resources().Count(), 1U);
  const std::string path = SaveClosed();
  ExpectValidPdf(path);
  const ToolResult list = RunTool("pdfimages -list " + Quoted(path));
  ASSERT_EQ(list.Status, 0) << list.Output;
  std::vector<std::string> rows = Lines(list.Output);
  ASSERT_EQ(rows.size(), 5U) << list.Output;  // two header lines, then one per placement
  // pdfimages prints a row per placement, so three rows are expected even for one shared image.
  // Column 10 holds the object number, columns 3 and 4 the width and height; a set of one object
  // number shows that the three placements refer to the same object.
  std::set<std::string> objects;
  for (std::size_t i = 2; i < rows.size(); ++i) {
    std::istringstream columns(rows[i]);
    std::vector<std::string> fields;
    for (std::string field; columns >> field;) fields.push_back(field);
    ASSERT_GE(fields.size(), 12U) << rows[i];
    EXPECT_EQ(fields[3], "8");
    EXPECT_EQ(fields[4], "4");
    objects.insert(fields[10]);
  }
  EXPECT_EQ(objects.size(), 1U) << list.Output;
}

TEST_F(ImageTest, BothRenderersShowThePixelsWhereTheImageWasPut) {
  // Red over green on the left, blue on the right: rows and columns that
  // came out mirrored would show.
  platform::TBitmap pixels = TwoColours(40, 20);
  // Repaints rows 10 to 19 of the left half. With three colours in four quarters, a vertical flip
  // swaps red and green, and a horizontal one brings blue to the left.
  for (int y = 10; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) pixels.SetPixel(x, y, Green);
  }
  const fs::path file = SaveBitmap("colours.bmp", pixels);
  // Runs the same picture through a lossless and a lossy encoding; the colour tolerance of 40
  // further down leaves room for the JPEG's errors, while the colours stay far enough apart to be
  // told from each other.
  for (const TPdfCompressMode mode : {TPdfCompressMode::cpZlib, TPdfCompressMode::cpJpeg}) {
    quib.SetImageCompressMode(mode);
    quib.SetSmartStretchDraw(false);
    Open();
    Pdf().StretchDrawFromFile(TRect{100, 100, 500, 300}, Name(file));
    const std::string written = Close();
    EXPECT_NE(written.find(mode == TPdfCompressMode::cpJpeg ? "/Filter/DCTDecode" : "/Filter/FlateDecode"),
              std::string::npos);
    const fs::path path = Save(written, "colours.pdf");
    ExpectValidPdf(path);
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      SCOPED_TRACE(RendererName(renderer));
      // 36 pixels per inch: half a pixel per point.
      const TRenderedPage page = RenderPage(renderer, path, 36, true);
      // 1200 points at 36 dots per inch are 1200 / 72 * 36 = 600 dots. A page of another width
      // means the rendering failed or used another scale, and the sample points below would then
      // mean nothing.
      ASSERT_EQ(page.Width, 600) << page.Messages;
      const auto expectColour = [&](int x, int y, platform::TColor colour) {
        for (int channel = 0; channel < 3; ++channel) {
          const auto expected = static_cast<int>((colour >> (8 * channel)) & 0xFF);
          EXPECT_NEAR(page.At(x, y, channel), expected, 40) << x << "," << y << " channel " << channel;
        }
      };
      // The image spans 50 to 250 across and 50 to 150 down.
      expectColour(75, 70, Red);
      expectColour(75, 130, Green);
      expectColour(225, 70, Blue);
      expectColour(225, 130, Blue);
      EXPECT_EQ(page.At(40, 40, 0), 255);  // paper outside
      EXPECT_EQ(page.At(40, 40, 1), 255);
    }
  }
}

// Checks the decision rather than the picture: which scheme, parameter, component count and depth
// a resource ends with for a given depth, scheme and policy. Whether the encoded pixels are right
// is left to EveryEncoderGivesBackTheBitmapsPixelsInBothRenderers.
TEST_F(ImageTest, TheEncodingFollowsTheDepthAndTheSchemeAsked) {
  struct Case {
    const char* name;
    TPixelFormat format;
    int width;
    TCompressionScheme asked;
    TCompressionPolicy policy;
    TCompressionScheme scheme;
    std::int32_t param;
    int components;
    int bits;
    // Uncompressed rows are rounded up to whole bytes, with no further padding to four bytes as in
    // a BMP file. Ten pixels of 1 bit take 2 bytes a row, three of 4 bits also 2, and five of 24
    // bits take 15, so two such rows are 30 bytes.
    std::size_t rawBytes;  // of PdfCode for csNone; 0 when not encoded here
  };
  const Case cases[] = {
      {"monochrome, none", TPixelFormat::pf1bit, 10, csNone, TCompressionPolicy::cpNormal, csNone, 0, 1, 1, 2 * 2},
      {"monochrome, auto", TPixelFormat::pf1bit, 10, csAuto, TCompressionPolicy::cpNormal, csCCITT, 0, 1, 1, 0},
      // Palette images keep their palette: indices of 4 and 8 bits.
      {"16 colours, auto", TPixelFormat::pf4bit, 3, csAuto, TCompressionPolicy::cpNormal, csZlib, 0, 3, 4, 0},
      {"16 colours, none", TPixelFormat::pf4bit, 3, csNone, TCompressionPolicy::cpNormal, csNone, 0, 3, 4, 2 * 2},
      {"256 colours, auto", TPixelFormat::pf8bit, 3, csAuto, TCompressionPolicy::cpNormal, csJpeg, 90, 3, 8, 0},
      {"256 colours, zlib", TPixelFormat::pf8bit, 3, csZlib, TCompressionPolicy::cpNormal, csZlib, 0, 3, 8, 0},
      {"256 colours, none", TPixelFormat::pf8bit, 3, csNone, TCompressionPolicy::cpNormal, csNone, 0, 3, 8, 3 * 2},
      {"24 bits, auto, high", TPixelFormat::pf24bit, 5, csAuto, TCompressionPolicy::cpHigh, csJpeg, 50, 3, 8, 0},
      {"24 bits, auto, fast", TPixelFormat::pf24bit, 5, csAuto, TCompressionPolicy::cpFast, csJpeg, 90, 3, 8, 0},
      {"24 bits, none", TPixelFormat::pf24bit, 5, csNone, TCompressionPolicy::cpNormal, csNone, 0, 3, 8, 5 * 3 * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The policy changes the quality that csAuto picks: the 24 bit cases expect 50 under cpHigh
    // and 90 under cpFast. It is set for every case, so no case inherits it from the one before.
    quib.SetCompressionPolicy(c.policy);
    Open();
    platform::TBitmap pixels(c.width, 2, c.format);
    // Monochrome bitmaps keep the palette they are created with and are expected as one component.
    // The palette formats get two colours of their own and count three components, those of the
    // palette's colours, while the bits stay those of the index.
    if (c.format == TPixelFormat::pf4bit || c.format == TPixelFormat::pf8bit) {
      pixels.SetPalette(std::vector<platform::TColor>{Red, Blue});
      pixels.SetPixel(0, 0, Blue);
    }
    TBitmap graphic(pixels);
    TQuibImage& image = Loaded(graphic, c.asked);
    const TQuibImageResource* resource = image.GetImageResource();
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->CompressionScheme(), c.scheme);
    EXPECT_EQ(resource->CompressionParam(), c.param);
    EXPECT_EQ(resource->NumberOfComponents(), c.components);
    EXPECT_EQ(resource->BitsPerComponent(), c.bits);
    // The sizes of compressed data depend on the codec, so only the uncompressed cases have a
    // length that can be foretold.
    if (c.rawBytes != 0) {
      image.GetImageResource()->EncodePdfData();
      EXPECT_EQ(resource->PdfCode().Size(), c.rawBytes);
      // A second encoding leaves it as it is.
      image.GetImageResource()->EncodePdfData();
      EXPECT_EQ(resource->PdfCode().Size(), c.rawBytes);
    }
    Close();
  }
}

// A pattern every encoder has to keep: runs of many lengths, single
// pixels and colours that change from row to row.
platform::TBitmap Pattern(int width, int height, TPixelFormat format, std::span<const platform::TColor> colours) {
  platform::TBitmap bitmap(width, height, format);
  // An indexed bitmap needs its palette before pixels are given by colour; the true colour formats
  // have none and skip this.
  if (format != TPixelFormat::pf24bit && format != TPixelFormat::pf32bit) bitmap.SetPalette(colours);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The run length changes with the row: x / (1 + y % 5) holds for 1 to 5 pixels, y * 7 shifts
      // the colours from row to row, and (x * y) % 3 breaks up the runs where y is not a multiple
      // of 3. In row 3 with two colours, x / 4 + 21 gives index 1 for pixels 0 to 3 and index 0
      // for 4 to 7.
      const auto index = static_cast<std::size_t>((x / (1 + y % 5) + y * 7 + (x * y) % 3) % colours.size());
      bitmap.SetPixel(x, y, colours[index], 255);
    }
  }
  return bitmap;
}

// Black runs from 0 to 109 pixels long, then white with a black dot, and
// rows of one colour: the runs that need more than one code.
platform::TBitmap LongRuns(int width, int height) {
  platform::TBitmap bitmap(width, height, TPixelFormat::pf1bit);
  for (int y = 0; y < height; ++y) {
    // In fax coding a run of 64 pixels or more takes a make-up code and then a terminating one.
    // With a width of 110, row 4 starts with 92 black pixels, which is 64 and 28; row 9 is black
    // throughout, 110 being 64 and 46.
    const int black = y % 10 == 9 ? width : (y * 23) % width;
    for (int x = 0; x < width; ++x) {
      // The dot moves left by one a row over a cycle of seven, so the white run before it and the
      // one after it both vary. In row 5 it stands at 104: 5 black pixels, 99 white, the dot, and
      // 5 white again. Rows ending in 8 go without it and stay white to the edge.
      const bool dot = x == width - 1 - y % 7 && y % 10 != 8;
      bitmap.SetPixel(x, y, x < black || dot ? 0x000000 : 0xFFFFFF);
    }
  }
  return bitmap;
}

// Red growing across, green down, blue against both.
platform::TBitmap Gradient(int width, int height) {
  platform::TBitmap bitmap(width, height, TPixelFormat::pf24bit);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Dividing by the size less one makes the last column and row reach the full 255; a width or
      // height of 1 would divide by zero, so both must be at least 2. Blue falls as the others
      // rise: 255 in the top left corner, 128 in the top right and 0 in the bottom right.
      const auto red = static_cast<platform::TColor>(x * 255 / (width - 1));
      const auto green = static_cast<platform::TColor>(y * 255 / (height - 1));
      bitmap.SetPixel(x, y, red | green << 8 | (255 - (red + green) / 2) << 16);
    }
  }
  return bitmap;
}

// The colour a reader shows for a component kept at `bits` bits.
int Reduced(int value, int bits) {
  // Keeps the upper bits and spreads them over 0 to 255 again: 200 at 5 bits is 25 of 31 levels,
  // shown as 205. At 8 bits the value comes back unchanged, which holds for every rgb case of the
  // test below.
  const int levels = (1 << bits) - 1;
  return (value >> (8 - bits)) * 255 / levels;
}

TEST_F(ImageTest, EveryEncoderGivesBackTheBitmapsPixelsInBothRenderers) {
  // The same two colours in both orders: index 0 is black in one and white in the other, so an
  // encoder that took the index for the brightness would give the second picture inverted.
  const platform::TColor blackWhite[] = {0x000000, 0xFFFFFF};
  const platform::TColor whiteBlack[] = {0xFFFFFF, 0x000000};
  const platform::TColor twoColours[] = {0x3366CC, 0xFF8800};
  const platform::TColor sixteen[] = {Red, Blue, Green, 0xAA5500, 0x55AAFF, 0x000000, 0xFFFFFF};
  const platform::TColor many[] = {Red,      Blue,     Green,    0x123456, 0xFEDCBA, 0x808080,
                                   0x0F1E2D, 0xC0FFEE, 0x3C3C3C, 0x000000, 0xFFFFFF, 0x7F00FF};
  struct Case {
    const char* name;
    platform::TBitmap bitmap;
    TCompressionScheme asked;
    // Handed to Compress as it is. For JPEG 2000 a 1 asks for the lossless form, while 0 takes the
    // default, which CompressTakesDefaultQualitiesAndChecksItsParameter shows to be 10.
    std::int32_t param;
    const char* encoding;  // pdfimages' name (it names Flate and LZW "image")
    const char* filter;
    const char* colour;
    int bits;
    // Chosen so that the picture fits the 1200 unit page: 110 pixels at 10 units are 1100 and 300
    // pixels at 4 units are exactly 1200. A new case has to keep within this, or its outer pixels
    // would be looked up off the page.
    int unitsPerPixel;  // of the page, at 72 dots per inch one dot each
    int tolerance;
  };
  const Case cases[] = {
      {"monochrome, auto", Pattern(37, 23, TPixelFormat::pf1bit, blackWhite), csAuto, 0, "ccitt", "/CCITTFaxDecode", "gray", 1, 20, 0},
      {"monochrome from white, auto", Pattern(37, 23, TPixelFormat::pf1bit, whiteBlack), csAuto, 0, "ccitt",
       "/CCITTFaxDecode", "gray", 1, 20, 0},
      {"monochrome, long runs, auto", LongRuns(110, 50), csAuto, 0, "ccitt", "/CCITTFaxDecode", "gray", 1, 10, 0},
      {"monochrome from white, lzw", Pattern(37, 23, TPixelFormat::pf1bit, whiteBlack), csLZW, 0, "image", "/LZWDecode", "gray", 1,
       20, 0},
      {"monochrome from white, none", Pattern(37, 23, TPixelFormat::pf1bit, whiteBlack), csNone, 0, "image", "", "gray",
       1, 20, 0},
      // Palette images as indices into their own colours: exact.
      {"16 colours, lzw", Pattern(29, 17, TPixelFormat::pf4bit, sixteen), csLZW, 0, "image", "/LZWDecode", "index", 4, 20, 0},
      {"16 colours, flate", Pattern(29, 17, TPixelFormat::pf4bit, sixteen), csZlib, 0, "image", "/FlateDecode", "index", 4, 20,
       0},
      {"256 colours, lzw", Pattern(29, 17, TPixelFormat::pf8bit, many), csLZW, 0, "image", "/LZWDecode", "index", 8, 20, 0},
      {"256 colours, none", Pattern(29, 17, TPixelFormat::pf8bit, many), csNone, 0, "image", "", "index", 8, 20, 0},
      // One bit with two colours that are not black and white.
      {"two colours, flate", Pattern(37, 23, TPixelFormat::pf1bit, twoColours), csZlib, 0, "image", "/FlateDecode", "index", 1,
       20, 0},
      {"two colours, none", Pattern(37, 23, TPixelFormat::pf1bit, twoColours), csNone, 0, "image", "", "index", 1, 20, 0},
      {"24 bits, lzw", Pattern(31, 19, TPixelFormat::pf24bit, many), csLZW, 0, "image", "/LZWDecode", "rgb", 8, 20, 2},
      // Enough codes to fill the table several times and widen the codes.
      {"24 bits, large, lzw", Pattern(300, 280, TPixelFormat::pf24bit, many), csLZW, 0, "image", "/LZWDecode", "rgb", 8, 4, 2},
      {"24 bits, lossless jpx", Pattern(31, 19, TPixelFormat::pf24bit, many), csJpeg2000, 1, "jpx", "/JPXDecode", "rgb", 8, 20,
       2},
      // Lossy at the default ratio: a smooth picture stays close.
      {"24 bits, jpx", Gradient(60, 40), csJpeg2000, 0, "jpx", "/JPXDecode", "rgb", 8, 18, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Smart stretching is switched off so that the image fills its rectangle, which the arithmetic
    // for the middle of a pixel relies on.
    quib.SetSmartStretchDraw(false);
    Open();
    TBitmap graphic(c.bitmap);
    TQuibImage& image = Loaded(graphic, c.asked, c.param);
    ASSERT_NE(image.GetImageResource(), nullptr);
    const int width = c.bitmap.Width();
    const int height = c.bitmap.Height();
    image.Put(TRect{0, 0, width * c.unitsPerPixel, height * c.unitsPerPixel});
    const std::string written = Close();
    // An uncompressed image is listed here with an empty filter, so there is no name to look for.
    if (*c.filter != '\0') {
      EXPECT_NE(written.find(std::string("/Filter") + c.filter), std::string::npos);
    }
    const fs::path path = Save(written, "encoded.pdf");
    ExpectValidPdf(path);

    std::string listed;
    const std::vector<std::string> fields = SingleImageListed(path, &listed);
    // The check has to stop the test, since the columns up to index 8 are read next. Column 5 is
    // the colour kind, where "index" stands for a palette image, column 7 the bits per component
    // and column 8 the encoding.
    ASSERT_GE(fields.size(), 9U) << listed;
    EXPECT_EQ(fields[3], std::to_string(width));
    EXPECT_EQ(fields[4], std::to_string(height));
    EXPECT_EQ(fields[5], c.colour);
    EXPECT_EQ(fields[7], std::to_string(c.bits));
    EXPECT_EQ(fields[8], c.encoding);

    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      SCOPED_TRACE(RendererName(renderer));
      const TRenderedPage page = RenderPage(renderer, path, 72, true);
      ASSERT_EQ(page.Width, 1200) << page.Messages;
      // MuPDF draws the samples of a JP2 file (not of a bare code stream)
      // up to a tenth off, even of a lossless one, where Poppler gives them
      // exactly: it converts colours the file does not declare.
      const bool converted = renderer == TRenderer::MuPdf && c.asked == csJpeg2000;
      const int tolerance = c.tolerance + (converted ? 24 : 0);
      int wrong = 0;
      // Stops soon after five wrong values, so that a broken encoder does not report every pixel
      // of a large picture. The count starts afresh for each renderer, and the second is still
      // checked when the first one fails.
      for (int y = 0; y < height && wrong < 5; ++y) {
        for (int x = 0; x < width && wrong < 5; ++x) {
          const platform::TColor colour = c.bitmap.Pixel(x, y);
          // The middle of the pixel; the image spans one unit less than
          // the rectangle in each direction.
          const auto middle = [&](int at, int count) {
            // The factor (side - 1) / side shrinks the position to the drawn span. For the last of
            // 37 pixels at 20 units the side is 740, and 36.5 * 20 = 730 becomes 730 * 739 / 740,
            // cut down to dot 729.
            const double side = count * c.unitsPerPixel;
            return static_cast<int>((at + 0.5) * c.unitsPerPixel * (side - 1) / side);
          };
          const int px = middle(x, width);
          const int py = middle(y, height);
          for (int channel = 0; channel < 3; ++channel) {
            const int source = static_cast<int>((colour >> (8 * channel)) & 0xFF);
            // One bit and palette images refer to whole colours, so they come back unreduced
            // whatever the bits of the index; reducing 0x33 to the 4 bits of an index would expect
            // a colour that is in no palette.
            const bool exact = c.bits == 1 || std::string_view(c.colour) == "index";
            const int expected = exact ? source : Reduced(source, c.bits);
            if (std::abs(page.At(px, py, channel) - expected) > tolerance) {
              ADD_FAILURE() << "pixel " << x << "," << y << " channel " << channel << ": " << page.At(px, py, channel)
                            << ", expected " << expected;
              ++wrong;
            }
          }
        }
      }
    }
  }
}

TEST_F(ImageTest, AJpegFileKeepsItsOwnBytesAtItsOwnQualityAndGreyRefusesFlate) {
  TJPEGImage colour;
  // The last argument asks for grey, so the two JPEGs differ in their components though they come
  // from the same bitmap.
  ASSERT_TRUE(colour.AssignBitmap(TwoColours(16, 8), 90, false));
  TJPEGImage grey;
  ASSERT_TRUE(grey.AssignBitmap(TwoColours(16, 8), 90, true));
  Open();
  TQuibImage& image = Loaded(colour, csAuto);
  TQuibImageResource* resource = image.GetImageResource();
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->CompressionScheme(), csJpeg);
  resource->EncodePdfData();
  const std::vector<std::uint8_t> bytes = colour.SaveToBytes();
  ASSERT_EQ(resource->PdfCode().Size(), bytes.size());
  // Comparing the bytes, not the pixels, proves that the JPEG was passed on without being decoded
  // and compressed again, which would lose quality.
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const std::uint8_t*>(resource->PdfCode().Memory().data())));

  TQuibImage& refused = Pdf().CreateImage();
  refused.Assign(grey);
  refused.Compress(csZlib, 0);
  EXPECT_EQ(ErrorOf([&] { refused.CheckAndLoad(); }), 73);
  EXPECT_EQ(refused.GetResource(), nullptr);
  EXPECT_NE(refused.Status(), TStatus::stLoaded);
  // The one resource is the coloured JPEG's; the refused grey one must not leave an entry behind.
  EXPECT_EQ(quib.Resources().Count(), 1U);
  Close();
}

TEST_F(ImageTest, AFileThatCannotBeLoadedLeavesTheObjectWithoutResource) {
  const fs::path bitmap = SaveBitmap("good.bmp", TwoColours(4, 4));
  // The name and the first two letters are those of a bitmap, so a driver is found and the
  // assignment succeeds; it is the reading of the rest that fails.
  const fs::path damaged = Save("BM this is no bitmap", "damaged.bmp");
  Open();
  TQuibImage& image = Pdf().CreateImage();
  image.Assign(TQuibVariant::UString(Name(damaged)));
  EXPECT_EQ(ErrorOf([&] { image.CheckAndLoad(); }), 32);
  EXPECT_EQ(image.GetResource(), nullptr);
  // The failed load falls back to the assigned state, and the same object can be given another
  // source: the good bitmap below loads in it after two failures.
  EXPECT_EQ(image.Status(), TStatus::stAssigned);
  // A single picture has no parts to select.
  image.Assign(TQuibVariant::UString(Name(bitmap)), TQuibVariant::Integer(1));
  // The file itself is good here; it is the part number that is refused, with an error of its own
  // instead of the 32 of an unreadable file.
  EXPECT_EQ(ErrorOf([&] { image.CheckAndLoad(); }), 75);
  image.Assign(TQuibVariant::UString(Name(bitmap)));
  image.CheckAndLoad();
  EXPECT_EQ(image.Status(), TStatus::stLoaded);
  EXPECT_EQ(image.GetItemCount(), 1);
  Close();
}

TEST_F(ImageTest, TheCodecLibraryGivesPagesOfTiffFilesAndPngPictures) {
  // A TIFF file of two pages, 6 by 2 and 3 by 5 pixels, written by the
  // same library.
  const fs::path tiff = Dir() / "two pages.tif";
  const TQuibLibEntries& lib = LoadQuibLib();
  // The library appends a page to the file on each call, so the order of this list is the order of
  // the pages: 6 by 2 becomes page 0 and 3 by 5 page 1.
  for (const platform::TBitmap& page : {TwoColours(6, 2), TwoColours(3, 5)}) {
    const std::vector<std::uint8_t> bmp = page.ToBmp();
    ASSERT_NE(lib.QuibLib_AddBitmapToTiff(QuibBytes{bmp.data(), bmp.size()}, tiff.string().c_str(), 1, -1), 0);
  }
  // A PNG picture of 4 by 3 pixels, its first column transparent.
  const fs::path png = Dir() / "picture.png";
  platform::TBitmap pixels = TwoColours(4, 3, TPixelFormat::pf32bit);
  // Sets the alpha to 0 and leaves the red in place, so the checks below can tell whether the
  // alpha stored in the file was taken over.
  for (int y = 0; y < 3; ++y) pixels.SetPixel(0, y, Red, 0);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 4;
  image.height = 3;
  image.format = PNG_FORMAT_BGRA;
  ASSERT_NE(png_image_write_to_file(&image, png.string().c_str(), 0, pixels.ScanLine(0).data(),
                                    static_cast<png_int_32>(pixels.Stride()), nullptr),
            0);

  Open();
  TQuibImage& image1 = Pdf().CreateImage();
  image1.Assign(TQuibVariant::UString(Name(tiff)), TQuibVariant::Integer(1));
  image1.CheckAndLoad();
  // Pages count from 0: item 1 is the second page, 3 by 5 pixels, and item 3 asked for below lies
  // past the last one. That is not an error, unlike a part number given for a single bitmap.
  ASSERT_EQ(image1.Status(), TStatus::stLoaded);
  EXPECT_EQ(image1.GetItemCount(), 2);
  EXPECT_EQ(image1.GetImageResource()->PixelWidth(), 3);
  EXPECT_EQ(image1.GetImageResource()->PixelHeight(), 5);
  // A page the file does not have: an empty object that tells the pages.
  image1.Assign(TQuibVariant::UString(Name(tiff)), TQuibVariant::Integer(3));
  image1.CheckAndLoad();
  EXPECT_EQ(image1.Status(), TStatus::stEmpty);
  EXPECT_EQ(image1.GetItemCount(), 2);
  EXPECT_EQ(image1.GetResource(), nullptr);

  TQuibImage& picture = Pdf().CreateImage();
  picture.Assign(TQuibVariant::UString(Name(png)));
  picture.CheckAndLoad();
  ASSERT_EQ(picture.Status(), TStatus::stLoaded);
  std::unique_ptr<TBitmap> opaque = picture.GetBitmap();
  EXPECT_EQ(opaque->Width(), 4);
  EXPECT_EQ(opaque->Bitmap().Pixel(3, 1), Blue);
  // The file has an alpha of 0 here, yet the pixel is opaque, because LoadAlphaChannel was not
  // called for this image.
  EXPECT_EQ(opaque->Bitmap().Alpha(0, 0), 255);
  // A file the library does not read is refused.
  const fs::path text = Save("no picture", "text.png");
  picture.Assign(TQuibVariant::UString(Name(text)));
  EXPECT_EQ(ErrorOf([&] { picture.CheckAndLoad(); }), 32);
  Pdf().StretchDrawFromFile(TRect{10, 10, 300, 300}, Name(tiff));
  ExpectValidPdf(SaveClosed());
}

// With probing set the choice is narrower: a video file that has a driver when asked for directly
// has none then, and a metafile is left out as well. The names are not files on disk; the
// extension decides, in any mixture of capitals, and a dot in a folder's name does not count as
// one.
TEST_F(ImageTest, FileDriversFollowTheExtensionAndProbingLeavesMetafilesAndVideos) {
  struct Case {
    const char* file;
    bool probing;
    const TQuibVisualObjectDriverClass* driver;  // nullptr: no driver
  };
  const Case cases[] = {
      {"PICTURE.JPEG", true, &TQuibImageDriver_Jpeg::ClassInfo},
      {"a.jpg", true, &TQuibImageDriver_Jpeg::ClassInfo},
      {"a.Bmp", true, &TQuibImageDriver_Bitmap::ClassInfo},
      {"a.ico", false, &TQuibImageDriver_Icon::ClassInfo},
      {"a.png", true, &TQuibImageDriver_External::ClassInfo},
      {"scan.TIFF", true, &TQuibImageDriver_External::ClassInfo},
      {"clip.divx", false, &TQuibImageDriver_Video::ClassInfo},
      {"clip.divx", true, nullptr},
      {"a.emf", true, nullptr},
      {"a.txt", false, nullptr},
      {"folder.png/none", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Starts from null for each case, so where no driver is found the second check also shows that
    // none was written.
    const TQuibVisualObjectDriverClass* driver = nullptr;
    const bool found = TQuibImage::FindFileDriver(Utf8ToUnicode(c.file), TQuibVariant(), driver, c.probing);
    EXPECT_EQ(found, c.driver != nullptr);
    EXPECT_EQ(driver, c.driver);
  }
  // The three graphics are empty, so the choice rests on their class and not on any picture they
  // hold.
  TBitmap bitmap;
  TIcon icon;
  TJPEGImage jpeg;
  const TQuibVisualObjectDriverClass* driver = nullptr;
  ASSERT_TRUE(TQuibImage::FindObjectDriver(icon, TQuibVariant(), driver, true));
  EXPECT_EQ(driver, &TQuibImageDriver_Icon::ClassInfo);
  ASSERT_TRUE(TQuibImage::FindObjectDriver(jpeg, TQuibVariant(), driver, true));
  EXPECT_EQ(driver, &TQuibImageDriver_Jpeg::ClassInfo);
  ASSERT_TRUE(TQuibImage::FindObjectDriver(bitmap, TQuibVariant(), driver, true));
  EXPECT_EQ(driver, &TQuibImageDriver_Bitmap::ClassInfo);
}

TEST_F(ImageTest, CompressTakesDefaultQualitiesAndChecksItsParameter) {
  Open();
  TQuibImage& image = Pdf().CreateImage();
  image.Compress(csJpeg, 0);
  EXPECT_EQ(image.CompressionParam(), 90);
  image.Compress(csJpeg2000, 0);
  EXPECT_EQ(image.CompressionParam(), 10);
  // Flate takes no such parameter. The check comes before anything is stored, so the scheme from
  // the last good call is still in place afterwards.
  EXPECT_EQ(ErrorOf([&] { image.Compress(csZlib, 3); }), 41);
  EXPECT_EQ(image.CompressionScheme(), csJpeg2000);
  Close();
}

TEST_F(ImageTest, TheSourcesOwnAlphaChannelNeedsA32BitBitmapAndALayer) {
  // Transparency came into the format with PDF 1.4. The version is set before the document is
  // opened, and the last part of the test sets 1.3 to see the request refused.
  quib.SetPDFVersion(TPDFVersion::vsPDF14);
  Open();
  TBitmap opaque(TwoColours(4, 4));
  TQuibImage& noAlpha = Pdf().CreateImage();
  noAlpha.Assign(opaque);
  // The request itself is taken, since it does not look at the bitmap; that a 24 bit bitmap has no
  // alpha comes out at the load, as error 61.
  noAlpha.LoadAlphaChannel();
  EXPECT_EQ(noAlpha.AlphaChannelKind(), TAlphaChannelKind::akNative);
  EXPECT_EQ(ErrorOf([&] { noAlpha.CheckAndLoad(); }), 61);
  EXPECT_EQ(noAlpha.GetResource(), nullptr);

  platform::TBitmap translucent = TwoColours(4, 4, TPixelFormat::pf32bit);
  translucent.SetPixel(0, 0, Red, 0);
  TBitmap withAlpha(translucent);
  TQuibImage& alpha = Loaded(withAlpha, csZlib);
  alpha.LoadAlphaChannel();
  TQuibImage& plain = Loaded(withAlpha, csZlib);
  // The image was loaded without its alpha at first. Assigning again starts it afresh, and the
  // alpha has to be asked for after that and before the load to have an effect.
  alpha.Assign(withAlpha);
  alpha.LoadAlphaChannel();
  alpha.CheckAndLoad();
  // The same bytes with and without alpha are two resources.
  ASSERT_NE(alpha.GetImageResource(), nullptr);
  EXPECT_NE(alpha.GetResource(), plain.GetResource());
  EXPECT_TRUE(alpha.GetImageResource()->HasAlphaChannel());
  // The mask is a stream of its own beside the picture's data, and its size is read after the
  // encoding, as that of PdfCode is in the other tests.
  alpha.GetImageResource()->EncodePdfData();
  EXPECT_GT(alpha.GetImageResource()->PdfMaskCode().Size(), 0U);
  EXPECT_EQ(plain.GetImageResource()->PdfMaskCode().Size(), 0U);
  // A transparent image is put on a layer only.
  EXPECT_EQ(ErrorOf([&] { alpha.Put(10, 10); }), 50);
  // The bitmap handed out is the caller's own.
  std::unique_ptr<TBitmap> copy = alpha.GetBitmap();
  EXPECT_EQ(copy->Bitmap(), translucent);
  // The caller owns the bitmap it gets and may change or free it without touching the one the
  // shared resource keeps.
  EXPECT_EQ(alpha.GetImageResource()->Graphic() == copy.get(), false);
  Close();

  quib.SetPDFVersion(TPDFVersion::vsPDF13);
  Open();
  TQuibImage& old = Pdf().CreateImage();
  // Under PDF 1.3 the request fails at once and not at the load, so no source is needed, and the
  // kind stays as it was.
  EXPECT_EQ(ErrorOf([&] { old.LoadAlphaChannel(); }), 51);
  EXPECT_EQ(old.AlphaChannelKind(), TAlphaChannelKind::akNone);
  Close();
}

TEST_F(ImageTest, MakeTransparentClearsItsColourAndNeedsALayer) {
  quib.SetPDFVersion(TPDFVersion::vsPDF14);
  Open();
  // Blue on the left, red on the right: the automatic colour is the bottom
  // left pixel's.
  platform::TBitmap pixels = TwoColours(6, 2);
  // Every pixel is painted over, turning the halves round. The bottom left pixel is now blue, so
  // the automatic choice differs from the red given by hand below, and the two results are
  // opposite.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 6; ++x) pixels.SetPixel(x, y, x < 3 ? Blue : Red);
  }
  TBitmap graphic(pixels);
  TQuibImage& refused = Pdf().CreateImage();
  refused.Assign(graphic);
  // Caught by hand because the error's parameters are checked too: they name the argument and the
  // method. Without the failure after the call, a range that was accepted would pass unnoticed.
  try {
    refused.MakeTransparent(Red, 256);
    ADD_FAILURE() << "a colour range of 256 was taken";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 41);
    EXPECT_EQ(error.Param1(), "ColorRange");
    EXPECT_EQ(error.Param2(), "MakeTransparent");
  }
  // A refused call leaves the image as it was.
  EXPECT_EQ(refused.AlphaChannelKind(), TAlphaChannelKind::akNone);
  EXPECT_TRUE(refused.Processors().empty());

  TQuibImage& automatic = Pdf().CreateImage();
  automatic.Assign(graphic);
  automatic.MakeTransparent();
  automatic.CheckAndLoad();
  std::unique_ptr<TBitmap> result = automatic.GetBitmap();
  // The source has 24 bits a pixel; the result needs 32 to carry the alpha. The blue half is
  // cleared, and the red one keeps both its colour and full opacity.
  ASSERT_EQ(result->Bitmap().PixelFormat(), TPixelFormat::pf32bit);
  EXPECT_EQ(result->Bitmap().Alpha(0, 0), 0);
  EXPECT_EQ(result->Bitmap().Alpha(5, 1), 255);
  EXPECT_EQ(result->Bitmap().Pixel(5, 1), Red);

  TQuibImage& chosen = Pdf().CreateImage();
  chosen.Assign(graphic);
  // A range of 0 takes the given colour alone. Now the right half is cleared and the left stays,
  // the reverse of the automatic choice.
  chosen.MakeTransparent(Red, 0);
  chosen.CheckAndLoad();
  result = chosen.GetBitmap();
  EXPECT_EQ(result->Bitmap().Alpha(0, 0), 255);
  EXPECT_EQ(result->Bitmap().Alpha(5, 1), 0);

  // Without processors the same bitmap is a resource of its own.
  TQuibImage& plain = Loaded(graphic, csAuto);
  // The processing is part of what tells resources apart. If the pixels alone counted, the plain
  // image would share a resource with a transparent one and be drawn with holes.
  EXPECT_NE(plain.GetResource(), automatic.GetResource());
  EXPECT_NE(plain.GetResource(), chosen.GetResource());
  EXPECT_FALSE(plain.GetImageResource()->HasAlphaChannel());
  EXPECT_TRUE(chosen.GetImageResource()->HasAlphaChannel());

  // Put where no layer is drawn: refused.
  EXPECT_EQ(ErrorOf([&] { automatic.Put(10, 10); }), 50);
  // A new source starts without them.
  chosen.Assign(graphic);
  EXPECT_TRUE(chosen.Processors().empty());
  EXPECT_EQ(chosen.AlphaChannelKind(), TAlphaChannelKind::akNone);
  Close();
}

TEST_F(ImageTest, AReplayPutsTheRecordedPictureAgain) {
  const fs::path file = SaveBitmap("replayed.bmp", TwoColours(30, 10));
  // Made before the document is opened, so that the recording holds the whole document, and read
  // after it is closed.
  quib.CreateRecorder();
  quib.SetImageCompressMode(TPdfCompressMode::cpZlib);
  Open();
  Pdf().StretchDrawFromFile(TRect{100, 100, 400, 200}, Name(file));
  // A graphic without a picture can be assigned and put without an error. It is recorded with an
  // empty name where the real picture has "Pic1", and the replay has to cope with both.
  TBitmap nothing;
  TQuibImage& empty = Pdf().CreateImage();
  empty.Assign(nothing);
  empty.Put(10, 500);
  const std::string original = Close();
  const auto code = quib.Recorder()->Code();
  const std::vector<std::byte> recorded(code.begin(), code.end());
  const std::string dump = DumpRecordedCode(recorded, CurrentFormatVersion);
  EXPECT_NE(dump.find("ImageSource False \"Pic1\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("ImageSource False \"\""), std::string::npos) << dump;

  // The replay goes to a second engine with its own output stream, so nothing of the first
  // document can slip into the text checked. Its page size is set again here to match that of the
  // recording.
  PdfQuib other;
  std::ostringstream out;
  other.SetOutStream(&out);
  other.SetPageWidth(1200);
  other.SetPageHeight(1200);
  TQuibDocument player(&quib);
  player.AssignCode(recorded);
  player.Play(other, 1, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
  other.FreePlayer();
  const std::string replayed = out.str();
  EXPECT_NE(replayed.find("/Subtype/Image"), std::string::npos);
  // The width is the bitmap's own 30 pixels, not the 300 points it was stretched to, so it shows
  // that the recorded picture came through at its full size.
  EXPECT_NE(replayed.find("/Width 30"), std::string::npos);
  ExpectValidPdf(Save(replayed, "replayed.pdf"));
  EXPECT_NE(original.find("/Width 30"), std::string::npos);
}

}  // namespace
}  // namespace quib::testing
