// Metafiles shown by raster image objects: the metafile image driver
// chosen only when the image is asked directly, the picture the rasteriser
// draws of it at the canvas's metafile resolution and never beyond four
// million pixels, and the file's image checked with pdfimages and both
// renderers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/images/ImageMetafile.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/metafile/EmfRecorder.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"

namespace quib::testing {
namespace {

// A picture of `width` by `height` screen pixels: a red square in its left
// half, the right half left empty.
std::vector<std::uint8_t> RedSquareLeft(int width, int height) {
  platform::TEmfRecorder recorder(width, height);
  recorder.SelectStockObject(platform::TEmfStockObject::NullPen);
  recorder.SelectObject(recorder.CreateSolidBrush(0x0000FF));
  recorder.Rectangle({0, 0, width / 2, height});
  return recorder.Bytes();
}

class ImageMetafileTest : public PdfContentTest {
 protected:
  ImageMetafileTest() { RegisterContentClasses(); }
};

TEST_F(ImageMetafileTest, MetafileFilesAndGraphicsGoToTheMetafileDriverOnlyWhenTheImageIsAsked) {
  TMetafile metafile;
  ASSERT_TRUE(metafile.LoadFromBytes(RedSquareLeft(10, 10)));
  for (const bool probing : {false, true}) {
    SCOPED_TRACE(probing);
    const TQuibVisualObjectDriverClass* expected = probing ? nullptr : &TQuibImageDriver_Metafile::ClassInfo;
    for (const std::u16string_view name : {u"a.emf", u"B.WMF"}) {
      const TQuibVisualObjectDriverClass* driver = nullptr;
      EXPECT_EQ(TQuibImage::FindFileDriver(name, {}, driver, probing), !probing);
      EXPECT_EQ(driver, expected);
    }
    const TQuibVisualObjectDriverClass* driver = nullptr;
    EXPECT_EQ(TQuibImage::FindObjectDriver(metafile, {}, driver, probing), !probing);
    EXPECT_EQ(driver, expected);
  }
  EXPECT_EQ(FindDriverClass(7), &TQuibImageDriver_Metafile::ClassInfo);
}

TEST_F(ImageMetafileTest, TheRenderingFollowsTheMetafileResolutionUpToFourMillionPixels) {
  struct Case {
    int side;        // screen pixels
    int resolution;  // the canvas's MetafileRes
    int rendered;    // pixels a side
  };
  const Case cases[] = {
      {100, 96, 100},
      {100, 192, 200},
      // Exactly four million pixels are not reduced.
      {2000, 96, 2000},
      // Twice the screen's resolution gives 16 million: halved back.
      {2000, 192, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.side) + " at " + std::to_string(c.resolution));
    TMetafile metafile;
    ASSERT_TRUE(metafile.LoadFromBytes(RedSquareLeft(c.side, c.side)));
    ASSERT_EQ(metafile.Width(), c.side);
    Open();
    Pdf().SetMetafileRes(c.resolution);
    TQuibImage& image = Pdf().CreateImage();
    image.Assign(metafile);
    image.CheckAndLoad();
    auto* resource = dynamic_cast<TQuibImageResource_Metafile*>(image.GetImageResource());
    ASSERT_NE(resource, nullptr);
    resource->Activate();
    platform::TBitmap pixels;
    ASSERT_TRUE(resource->CreatePdfBitmap(pixels));
    EXPECT_EQ(pixels.Width(), c.rendered);
    EXPECT_EQ(pixels.Height(), c.rendered);
    EXPECT_EQ(resource->PixelWidth(), c.rendered);
    // The left half is the square, the right half the white ground.
    EXPECT_EQ(pixels.Pixel(c.rendered / 4, c.rendered / 2), 0x0000FFU);
    EXPECT_EQ(pixels.Pixel(3 * c.rendered / 4, c.rendered / 2), 0xFFFFFFU);
    resource->Deactivate();
    Close();
  }
}

TEST_F(ImageMetafileTest, AMetafileFileShownAsAnImageIsItsPictureInTheFile) {
  const std::vector<std::uint8_t> bytes = RedSquareLeft(40, 20);
  const fs::path emf = Save(std::string(bytes.begin(), bytes.end()), "square.emf");
  Open();
  TQuibImage& image = Pdf().CreateImage();
  image.Assign(TQuibVariant::UString(Utf8ToUnicode(emf.string())));
  image.Put(TRect{100, 100, 300, 200});
  const fs::path file = Save(Close(), "square.pdf");
  ExpectValidPdf(file);
  const ToolResult images = RunTool("pdfimages -list " + Quoted(file));
  // 40 by 20 screen pixels at the default 600 dpi.
  EXPECT_NE(images.Output.find("250   125  rgb"), std::string::npos) << images.Output;
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, file, 72, true);
    ASSERT_GT(page.Width, 0) << page.Messages;
    // Red in the left half of (100, 100)-(300, 200), white in the right.
    EXPECT_GT(page.At(150, 150, 0), 200);
    EXPECT_LT(page.At(150, 150, 1), 60);
    EXPECT_GT(page.At(250, 150, 1), 200);
  }
}

}  // namespace
}  // namespace quib::testing
