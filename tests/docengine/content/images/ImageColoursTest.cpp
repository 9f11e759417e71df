// Colours of pictures that are not plain RGB: CMYK JPEG files, with inks
// stored as they are or inverted, kept as CMYK or decoded to RGB; and
// picture files whose header claims more pixels than a bitmap may have.
// PDF files checked with qpdf, pdfimages and both renderers.

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/images/ImageResources.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/content/images/ImagePageTestSupport.h"
#include "tests/docengine/pdf/PdfImageListSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"

namespace quib::testing {
namespace {

using enum TCompressionScheme;
using TInks = std::array<std::uint8_t, 4>;  // cyan, magenta, yellow, black

// Three bands across: no ink (white), full yellow, full black.
TInks BandInks(int x, int width) {
  if (x < width / 3) return {0, 0, 0, 0};
  if (x < 2 * width / 3) return {0, 0, 255, 0};
  return {0, 0, 0, 255};
}

// A CMYK JPEG file as libjpeg writes it. Inverted: the inks stored as 255
// minus the ink, with the Adobe marker that says so; else stored as they
// are, without the marker.
std::vector<std::uint8_t> CmykJpeg(int width, int height, bool Inverted) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, JCS_CMYK);
  info.write_Adobe_marker = Inverted ? TRUE : FALSE;
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      const TInks inks = BandInks(x, width);
      for (std::size_t i = 0; i < 4; ++i) {
        row[static_cast<std::size_t>(x) * 4 + i] = Inverted ? static_cast<std::uint8_t>(255 - inks[i]) : inks[i];
      }
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> file(out, out + outSize);
  std::free(out);
  return file;
}

class ImageColoursTest : public ImagePageTest {
 protected:
  ImageColoursTest() { quib.SetSmartStretchDraw(false); }
};

TEST_F(ImageColoursTest, ACmykJpegIsDecodedWithItsInksWhetherOrNotTheyAreStoredInverted) {
  for (const bool inverted : {true, false}) {
    SCOPED_TRACE(inverted ? "inverted" : "plain");
    TJPEGImage jpeg;
    ASSERT_TRUE(jpeg.LoadFromBytes(CmykJpeg(24, 8, inverted)));
    EXPECT_TRUE(jpeg.Cmyk());
    EXPECT_EQ(jpeg.InvertedInks(), inverted);
    const platform::TBitmap pixels = jpeg.Pixels();
    ASSERT_EQ(pixels.Width(), 24);
    // White, yellow (red and green light), black.
    const platform::TColor expected[] = {0xFFFFFF, 0x00FFFF, 0x000000};
    for (int band = 0; band < 3; ++band) {
      const platform::TColor got = pixels.Pixel(band * 8 + 4, 4);
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(static_cast<int>((got >> (8 * channel)) & 0xFF),
                    static_cast<int>((expected[band] >> (8 * channel)) & 0xFF), 6)
            << "band " << band << " channel " << channel;
      }
    }
  }
}

TEST_F(ImageColoursTest, ACmykJpegGoesOutAsCmykOrAsTheColoursItDecodesToAndShowsItsColoursInBothRenderers) {
  struct Case {
    const char* name;
    bool inverted;
    TCompressionScheme scheme;
    const char* colour;  // pdfimages' colour space
    const char* encoding;
    bool decode;  // an inverting /Decode array
  };
  const Case cases[] = {
      {"inverted, own bytes", true, csAuto, "cmyk", "jpeg", true},
      {"plain, own bytes", false, csAuto, "cmyk", "jpeg", false},
      {"inverted, flate", true, csZlib, "rgb", "image", false},
      {"plain, jpeg again", false, csJpeg, "rgb", "jpeg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJPEGImage jpeg;
    ASSERT_TRUE(jpeg.LoadFromBytes(CmykJpeg(24, 8, c.inverted)));
    Open();
    TQuibImage& image = Pdf().CreateImage();
    image.Assign(jpeg);
    // Quality 80 differs from the file's own, so the picture is encoded again.
    image.Compress(c.scheme, c.scheme == csJpeg ? 80 : 0);
    image.Put(TRect{0, 0, 24 * 40, 8 * 40});
    const std::string written = Close();
    EXPECT_EQ(written.find("/Decode[1 0 1 0 1 0 1 0]") != std::string::npos, c.decode);
    const fs::path path = Save(written, "cmyk.pdf");
    ExpectValidPdf(path);

    std::string listed;
    const std::vector<std::string> fields = SingleImageListed(path, &listed);
    ASSERT_GE(fields.size(), 9U) << listed;
    EXPECT_EQ(fields[5], c.colour);
    EXPECT_EQ(fields[6], std::string(c.colour) == "cmyk" ? "4" : "3");
    EXPECT_EQ(fields[8], c.encoding);

    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      SCOPED_TRACE(RendererName(renderer));
      const TRenderedPage page = RenderPage(renderer, path, 72, true);
      ASSERT_EQ(page.Width, 1200) << page.Messages;
      // The middle of each band. Renderers turn inks into light each their
      // own way: paper stays near white, yellow keeps red and green and
      // loses blue, full black stays dark.
      const auto at = [&](int band, int channel) { return page.At(band * 320 + 160, 160, channel); };
      for (int channel = 0; channel < 3; ++channel) EXPECT_GE(at(0, channel), 235) << channel;
      EXPECT_GE(at(1, 0), 200);
      EXPECT_GE(at(1, 1), 180);
      EXPECT_LE(at(1, 2), 90);
      for (int channel = 0; channel < 3; ++channel) EXPECT_LE(at(2, channel), 90) << channel;
    }
  }
}

TEST_F(ImageColoursTest, APictureWhoseHeaderClaimsTooManyPixelsIsRefusedSayingSo) {
  // 100000 by 100000 pixels declared, a few bytes of pixels given.
  std::string bmp(64, '\0');
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, 64);
  put32(10, 54);
  put32(14, 40);
  put32(18, 100000);
  put32(22, 100000);
  bmp[26] = 1;
  bmp[28] = 24;
  std::string png("\x89PNG\r\n\x1A\n", 8);
  png += std::string("\0\0\0\x0DIHDR", 8);
  png += std::string("\0\x01\x86\xA0\0\x01\x86\xA0\x08\x02\0\0\0", 13);
  png += std::string("\0\0\0\0", 4);
  png += std::string(32, '\0');
  struct Case {
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {{"huge.bmp", bmp}, {"huge.png", png}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = Save(c.bytes, c.file);
    TQuibImage& image = Pdf().CreateImage();
    image.Assign(TQuibVariant::UString(Name(path)));
    const std::optional<EQuibError> error = RaisedError([&] { image.CheckAndLoad(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNo(), 32);
    const std::string message = error->what();
    EXPECT_NE(message.find("100000 x 100000 pixels"), std::string::npos) << message;
    EXPECT_EQ(image.GetResource(), nullptr);
  }
  Close();
}

}  // namespace
}  // namespace quib::testing
