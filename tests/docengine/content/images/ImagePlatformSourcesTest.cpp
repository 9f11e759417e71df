// Graphics the platform hands over rather than files or graphic objects:
// the clipboard holding a bitmap or a metafile (chosen by the image and
// vector-image classes as the canvas puts a bare clipboard, loaded by their
// drivers), metafile handles (a raster image and a vector image of the
// same handle), and the canvas's CopyRect from a device context; each put
// on a page and checked with qpdf, pdfimages and both renderers.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "docengine/content/images/Image.h"
#include "docengine/content/images/ImageDrivers.h"
#include "docengine/content/images/ImageMetafile.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/content/vectors/VectorImageDrivers.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "platform/images/BitmapDeviceContext.h"
#include "platform/ui/Clipboard.h"
#include "platform/metafile/EmfHandles.h"
#include "platform/metafile/EmfRasterizer.h"
#include "platform/metafile/EmfRecorder.h"
#include "tests/docengine/content/images/ImagePageTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;
using platform::TColor;

constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Green = 0x00FF00;

// A picture of 40 by 20 screen pixels: a red left half, a blue right half.
platform::TEmfMetafile RedAndBlue() {
  platform::TEmfRecorder recorder(40, 20);
  recorder.SelectStockObject(platform::TEmfStockObject::NullPen);
  recorder.SelectObject(recorder.CreateSolidBrush(Red));
  recorder.Rectangle({0, 0, 20, 20});
  recorder.SelectObject(recorder.CreateSolidBrush(Blue));
  recorder.Rectangle({20, 0, 40, 20});
  return recorder.Metafile();
}

// 8 by 4 pixels: green on the left, blue on the right.
platform::TBitmap GreenAndBlue() {
  platform::TBitmap pixels(8, 4, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) pixels.SetPixel(x, y, x < 4 ? Green : Blue);
  }
  return pixels;
}

// The page's colour at a point (page units, one a dot at 72 dpi) is
// near the colour, in both renderers.
struct TProbe {
  int x;
  int y;
  TColor colour;
};

void ExpectColours(const fs::path& path, const std::vector<TProbe>& probes) {
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, path, 72, true);
    ASSERT_EQ(page.Width, 1200) << page.Messages;
    for (const TProbe& probe : probes) {
      for (int channel = 0; channel < 3; ++channel) {
        const int expected = static_cast<int>((probe.colour >> (8 * channel)) & 0xFF);
        EXPECT_NEAR(page.At(probe.x, probe.y, channel), expected, 40)
            << "at " << probe.x << "," << probe.y << " channel " << channel;
      }
    }
  }
}

// The images pdfimages lists: their rows after the two heading lines.
std::vector<std::string> ListedImages(const fs::path& path) {
  const ToolResult list = RunTool("pdfimages -list " + Quoted(path));
  std::vector<std::string> rows = Lines(list.Output);
  if (rows.size() >= 2) rows.erase(rows.begin(), rows.begin() + 2);
  return rows;
}

class ImagePlatformSourcesTest : public ImagePageTest {
 protected:
  ImagePlatformSourcesTest() { quib.SetSmartStretchDraw(false); }
};

TEST_F(ImagePlatformSourcesTest, TheClipboardIsChosenByWhatItHolds) {
  platform::HeadlessClipboard clipboard;
  const TQuibClipboardSource source(clipboard);
  struct Case {
    const char* holds;
    std::function<void()> fill;
    const TQuibVisualObjectDriverClass* imageAsked;
    const TQuibVisualObjectDriverClass* imageProbing;
    const TQuibVisualObjectDriverClass* vector;
  };
  const std::vector<std::uint8_t> emf = RedAndBlue().Write();
  const Case cases[] = {
      {"a bitmap", [&] { clipboard.SetBitmap(GreenAndBlue()); }, &TQuibImageDriver_Bitmap::ClassInfo,
       &TQuibImageDriver_Bitmap::ClassInfo, nullptr},
      // A metafile is a vector image when the canvas chooses.
      {"a metafile", [&] { clipboard.SetMetafile(emf); }, &TQuibImageDriver_Metafile::ClassInfo, nullptr,
       &TQuibVectorImageDriver_Metafile::ClassInfo},
      {"a text", [&] { clipboard.SetText(u"125 Hz"); }, nullptr, nullptr, nullptr},
      {"nothing", [&] { clipboard.Clear(); }, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holds);
    c.fill();
    const TQuibVisualObjectDriverClass* driver = nullptr;
    EXPECT_EQ(TQuibImage::FindObjectDriver(source, {}, driver, false), c.imageAsked != nullptr);
    EXPECT_EQ(driver, c.imageAsked);
    driver = nullptr;
    EXPECT_EQ(TQuibImage::FindObjectDriver(source, {}, driver, true), c.imageProbing != nullptr);
    EXPECT_EQ(driver, c.imageProbing);
    driver = nullptr;
    for (const bool probing : {false, true}) {
      EXPECT_EQ(TQuibVectorImage::FindObjectDriver(source, {}, driver, probing), c.vector != nullptr);
      EXPECT_EQ(driver, c.vector);
    }
  }
}

TEST_F(ImagePlatformSourcesTest, ABitmapAndAMetafileOnTheClipboardArePutAsTheyAre) {
  platform::HeadlessClipboard clipboard;
  TQuibClipboardSource source(clipboard);
  Open();
  // A bare clipboard holding a bitmap becomes an image of it.
  clipboard.SetBitmap(GreenAndBlue());
  Pdf().Put(TRect{0, 0, 400, 200}, source);
  // Holding a metafile it becomes a vector image, drawn as paths.
  clipboard.SetMetafile(RedAndBlue().Write());
  Pdf().Put(TRect{0, 300, 400, 500}, source);
  // An image asked for takes the metafile as its picture.
  TQuibImage& picture = Pdf().CreateImage();
  picture.Assign(source);
  picture.Compress(TCompressionScheme::csZlib, 0);
  picture.CheckAndLoad();
  ASSERT_EQ(picture.Status(), TStatus::stLoaded);
  picture.Put(TRect{600, 300, 1000, 500});
  // Once the clipboard holds a text the image cannot take it.
  clipboard.SetText(u"no picture");
  TQuibImage& refused = Pdf().CreateImage();
  EXPECT_EQ(ErrorOf([&] { refused.Assign(source); }), 70);
  TQuibImage& bitmapGone = Pdf().CreateImage();
  clipboard.SetBitmap(GreenAndBlue());
  bitmapGone.Assign(source);
  clipboard.Clear();
  EXPECT_EQ(ErrorOf([&] { bitmapGone.CheckAndLoad(); }), 70);
  EXPECT_EQ(bitmapGone.GetImageResource(), nullptr);

  const fs::path path = Save(Close(), "clipboard.pdf");
  ExpectValidPdf(path);
  // The bitmap and the image of the metafile; the vector image is none.
  const std::vector<std::string> images = ListedImages(path);
  ASSERT_EQ(images.size(), 2U) << RunTool("pdfimages -list " + Quoted(path)).Output;
  EXPECT_NE(images[0].find("     8     4  rgb"), std::string::npos) << images[0];
  EXPECT_NE(images[1].find("   250   125  rgb"), std::string::npos) << images[1];
  ExpectColours(path, {{100, 100, Green}, {300, 100, Blue}, {100, 400, Red}, {300, 400, Blue}, {700, 400, Red},
                       {900, 400, Blue}});
}

TEST_F(ImagePlatformSourcesTest, AMetafileHandleIsARasterOrAVectorImageAsAsked) {
  const platform::TGraphicHandle handle = platform::CreateMetafileHandle(RedAndBlue());
  ASSERT_NE(handle, 0);
  const platform::TGraphicHandle bitmap =
      platform::CreateGraphicHandle(platform::TGraphicHandleKind::Bitmap, GreenAndBlue().ToBmp());
  const TQuibVariant value = TQuibVariant::Integer(handle);
  const TQuibVisualObjectDriverClass* driver = nullptr;
  // The canvas never takes a bare value for a handle.
  EXPECT_FALSE(TQuibImage::FindValueDriver(value, {}, driver, true));
  ASSERT_TRUE(TQuibImage::FindValueDriver(value, {}, driver, false));
  EXPECT_EQ(driver, &TQuibImageDriver_Metafile::ClassInfo);
  ASSERT_TRUE(TQuibVectorImage::FindValueDriver(value, {}, driver, true));
  EXPECT_EQ(driver, &TQuibVectorImageDriver_Metafile::ClassInfo);
  // A bitmap's handle is no metafile's, and a number no handle.
  EXPECT_FALSE(TQuibVectorImage::FindValueDriver(TQuibVariant::Integer(bitmap), {}, driver, false));
  EXPECT_FALSE(TQuibVectorImage::FindValueDriver(TQuibVariant::Integer(7), {}, driver, false));
  EXPECT_FALSE(TQuibVectorImage::FindValueDriver(TQuibVariant::UString(u"65536"), {}, driver, false));

  Open();
  TQuibImage& raster = Pdf().CreateImage();
  raster.Assign(value);
  raster.Compress(TCompressionScheme::csZlib, 0);
  raster.Put(TRect{0, 0, 400, 200});
  TQuibVectorImage& vector = Pdf().CreateVectorImage();
  vector.Assign(value);
  vector.Put(TRect{0, 300, 400, 500});
  // The handle deleted after the object was given it: nothing to load.
  const platform::TGraphicHandle gone = platform::CreateMetafileHandle(RedAndBlue());
  TQuibVectorImage& late = Pdf().CreateVectorImage();
  late.Assign(TQuibVariant::Integer(gone));
  ASSERT_TRUE(platform::DeleteGraphicHandle(gone));
  EXPECT_EQ(ErrorOf([&] { late.CheckAndLoad(); }), 70);
  EXPECT_EQ(ErrorOf([&] { Pdf().CreateVectorImage().Assign(TQuibVariant::Integer(bitmap)); }), 70);

  const fs::path path = Save(Close(), "handles.pdf");
  ExpectValidPdf(path);
  EXPECT_EQ(ListedImages(path).size(), 1U);
  ExpectColours(path, {{100, 100, Red}, {300, 100, Blue}, {100, 400, Red}, {300, 400, Blue}});
  // The handle stays the application's, its metafile unchanged.
  const std::optional<platform::TEmfMetafile> kept = platform::MetafileOfHandle(handle);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->Write(), RedAndBlue().Write());
  EXPECT_TRUE(platform::DeleteGraphicHandle(handle));
  EXPECT_TRUE(platform::DeleteGraphicHandle(bitmap));
  EXPECT_FALSE(platform::MetafileOfHandle(handle).has_value());
}

TEST_F(ImagePlatformSourcesTest, CopyRectTakesABlockOfADeviceContext) {
  // A context 40 by 20 with the metafile drawn over it, and one green pixel.
  platform::TBitmapDeviceContext context(40, 20);
  platform::RasterizeEmf(RedAndBlue(), context.Surface(), platform::TEmfRectD{0, 0, 40, 20});
  context.Surface().SetPixel(19, 0, Green);
  // Flate keeps a single pixel's colour.
  quib.SetImageCompressMode(TPdfCompressMode::cpZlib);
  Open();
  // The block across the middle, its corners given the other way round.
  Pdf().CopyRect(TRect{0, 0, 400, 200}, context, TRect{24, 10, 16, 0});
  // A block reaching past the context: what lies outside is white.
  Pdf().CopyRect(TRect{600, 0, 1000, 200}, context, TRect{30, 0, 50, 10});
  EXPECT_FALSE(Pdf().IsBlank());
  const fs::path path = Save(Close(), "copyrect.pdf");
  ExpectValidPdf(path);
  const std::vector<std::string> images = ListedImages(path);
  ASSERT_EQ(images.size(), 2U);
  EXPECT_NE(images[0].find("     8    10  rgb"), std::string::npos) << images[0];
  EXPECT_NE(images[1].find("    20    10  rgb"), std::string::npos) << images[1];
  // Pixel columns of 50 units, rows of 20: the green pixel is the fourth
  // column of the top row; red left of it, blue from the fifth column.
  ExpectColours(path, {{175, 10, Green}, {100, 100, Red}, {300, 100, Blue}, {700, 100, Blue}, {900, 100, 0xFFFFFF}});
}

}  // namespace
}  // namespace quib::testing
