// Pictures the imaging library reads for image objects: GIF frames with
// their transparent colour, JPEG 2000 files and code streams, the raster
// formats read through GraphicsMagick (by content first, then by the
// extension), and frames of a video the test encodes itself; all put on a
// page and checked pixel by pixel in both renderers.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/images/ImageResources.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/content/images/ImagePageTestSupport.h"
#include "tests/docengine/content/images/VideoFileWriter.h"
#include "tests/docengine/support/PdfRenderSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;
using enum TCompressionScheme;
using platform::TColor;

constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Green = 0x00FF00;
constexpr TColor Orange = 0x0080FF;
constexpr TColor White = 0xFFFFFF;

int Channel(TColor colour, int channel) { return static_cast<int>((colour >> (8 * channel)) & 0xFF); }

// Columns of colours across the picture, repeated down it.
TColor ColumnColour(std::span<const TColor> colours, int x, int width) {
  return colours[static_cast<std::size_t>(x) * colours.size() / static_cast<std::size_t>(width)];
}

// The columns, with the top row white: a picture turned upside down shows.
TColor TopRowWhite(std::span<const TColor> colours, int x, int y, int width) {
  return y == 0 ? White : ColumnColour(colours, x, width);
}

// One frame of a GIF file: a block at its place on the screen, the colour
// index of each of its pixels, its transparent index (or
// NO_TRANSPARENT_COLOR), and what it leaves for the next frame.
struct TGifFrame {
  int left;
  int top;
  int width;
  int height;
  std::function<GifPixelType(int x, int y)> index;
  int transparent;
  int disposal;
};

// A GIF file of 6 by 4 whose frames draw over each other; its colours red,
// blue, green and orange.
void WriteAnimation(const fs::path& path, std::span<const TGifFrame> frames) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  EGifSetGifVersion(gif, true);
  const GifColorType entries[4] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 128, 0}};
  ColorMapObject* map = GifMakeMapObject(4, entries);
  ASSERT_EQ(EGifPutScreenDesc(gif, 6, 4, 2, 0, map), GIF_OK);
  for (const TGifFrame& frame : frames) {
    GraphicsControlBlock control{};
    control.DisposalMode = frame.disposal;
    control.TransparentColor = frame.transparent;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), GIF_OK);
    ASSERT_EQ(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr), GIF_OK);
    for (int y = 0; y < frame.height; ++y) {
      std::vector<GifPixelType> line(static_cast<std::size_t>(frame.width));
      for (int x = 0; x < frame.width; ++x) line[static_cast<std::size_t>(x)] = frame.index(x, y);
      ASSERT_EQ(EGifPutLine(gif, line.data(), frame.width), GIF_OK);
    }
  }
  GifFreeMapObject(map);
  ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}

// Every pixel of a frame the one colour index.
std::function<GifPixelType(int, int)> All(GifPixelType index) {
  return [index](int, int) { return index; };
}

// A GIF file of two frames of 6 by 4: the first red, blue and (its
// transparent index) green in columns; the second all orange.
void WriteGif(const fs::path& path) {
  const TGifFrame frames[] = {
      {0, 0, 6, 4, [](int x, int) { return static_cast<GifPixelType>(x / 2); }, 2, DISPOSAL_UNSPECIFIED},
      {0, 0, 6, 4, All(3), NO_TRANSPARENT_COLOR, DISPOSAL_UNSPECIFIED}};
  WriteAnimation(path, frames);
}

// A binary PPM file of the colours in columns under a white row.
std::string Ppm(std::span<const TColor> colours, int width, int height) {
  std::string file = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const TColor c = TopRowWhite(colours, x, y, width);
      for (int channel = 0; channel < 3; ++channel) file.push_back(static_cast<char>(Channel(c, channel)));
    }
  }
  return file;
}

// An uncompressed 24-bit Targa file of the colours in columns under a
// white row; its rows from the bottom, as the format stores them unless
// told otherwise.
std::string Targa(std::span<const TColor> colours, int width, int height) {
  std::string file(18, '\0');
  file[2] = 2;
  file[12] = static_cast<char>(width);
  file[14] = static_cast<char>(height);
  file[16] = 24;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const TColor c = TopRowWhite(colours, x, y, width);
      for (const int channel : {2, 1, 0}) file.push_back(static_cast<char>(Channel(c, channel)));
    }
  }
  return file;
}

// A small AVI video of one solid colour per frame, encoded with the MPEG-4 video codec.
bool WriteVideo(const fs::path& path, std::span<const TColor> frames, int width, int height) {
  std::vector<TFramePixels> pixels;
  for (const TColor colour : frames) pixels.emplace_back([colour](int, int) { return colour; });
  return quib::testing::WriteVideo(path, {"avi", AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P}, width, height, pixels);
}

class ImageFormatsTest : public ImagePageTest {
 protected:
  ImageFormatsTest() { quib.SetSmartStretchDraw(false); }
  TQuibImage& FromFile(const fs::path& path, TQuibVariant selection = {}) {
    TQuibImage& image = Pdf().CreateImage();
    image.Assign(TQuibVariant::UString(Name(path)), selection);
    // Flate keeps the colours exact.
    image.Compress(csZlib, 0);
    image.CheckAndLoad();
    return image;
  }
};

// A picture put on the page, and the colour expected at each of its pixels.
struct TExpected {
  std::string name;
  TRect placed;
  int width;
  int height;
  std::function<TColor(int x, int y)> colour;
  int tolerance;
};

// Every pixel's middle in both renderers, at 72 dots per inch (one page
// unit per dot).
void ExpectRendered(const fs::path& path, const std::vector<TExpected>& pictures) {
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, path, 72, true);
    ASSERT_EQ(page.Width, 1200) << page.Messages;
    for (const TExpected& picture : pictures) {
      SCOPED_TRACE(picture.name);
      int wrong = 0;
      const int unitX = (picture.placed.Right - picture.placed.Left) / picture.width;
      const int unitY = (picture.placed.Bottom - picture.placed.Top) / picture.height;
      for (int y = 0; y < picture.height && wrong < 5; ++y) {
        for (int x = 0; x < picture.width && wrong < 5; ++x) {
          const int px = picture.placed.Left + x * unitX + unitX / 2;
          const int py = picture.placed.Top + y * unitY + unitY / 2;
          const TColor expected = picture.colour(x, y);
          for (int channel = 0; channel < 3; ++channel) {
            if (std::abs(page.At(px, py, channel) - Channel(expected, channel)) > picture.tolerance) {
              ADD_FAILURE() << "pixel " << x << "," << y << " channel " << channel << ": " << page.At(px, py, channel)
                            << ", expected " << Channel(expected, channel);
              ++wrong;
            }
          }
        }
      }
    }
  }
}

TEST_F(ImageFormatsTest, GifFramesAreSelectedAndTheirTransparentColourIsAlphaOrPaper) {
  const fs::path gif = Dir() / "two frames.gif";
  WriteGif(gif);
  Open();
  TQuibImage& first = FromFile(gif);
  ASSERT_EQ(first.Status(), TStatus::stLoaded);
  EXPECT_EQ(first.GetItemCount(), 2);
  // A frame the file does not have: empty, telling the frames.
  TQuibImage& missing = FromFile(gif, TQuibVariant::Integer(2));
  EXPECT_EQ(missing.Status(), TStatus::stEmpty);
  EXPECT_EQ(missing.GetItemCount(), 2);
  // The source's own alpha: the transparent colour's pixels are clear.
  TQuibImage& clear = Pdf().CreateImage();
  clear.Assign(TQuibVariant::UString(Name(gif)));
  clear.LoadAlphaChannel();
  clear.CheckAndLoad();
  ASSERT_EQ(clear.Status(), TStatus::stLoaded);
  const std::unique_ptr<TBitmap> withAlpha = clear.GetBitmap();
  EXPECT_EQ(withAlpha->Bitmap().Alpha(5, 3), 0);
  EXPECT_EQ(withAlpha->Bitmap().Alpha(0, 3), 255);
  EXPECT_EQ(withAlpha->Bitmap().Pixel(2, 0), Blue);

  const TRect firstAt{0, 0, 600, 400};
  const TRect secondAt{600, 0, 1200, 400};
  first.Put(firstAt);
  FromFile(gif, TQuibVariant::Integer(1)).Put(secondAt);
  const fs::path path = Save(Close(), "gif.pdf");
  ExpectValidPdf(path);
  const TColor firstColours[] = {Red, Blue, White};
  ExpectRendered(path, {{"first frame, transparent as paper", firstAt, 6, 4,
                         [&](int x, int) { return ColumnColour(firstColours, x, 6); }, 0},
                        {"second frame", secondAt, 6, 4, [](int, int) { return Orange; }, 0}});
}

TEST_F(ImageFormatsTest, GifFramesAreDrawnOverTheFramesBeforeThemAsTheirDisposalSays) {
  // A red screen kept; a blue corner restored to what was before it; an
  // orange block with a see-through column, cleared after it; a blue
  // corner kept.
  const TGifFrame frames[] = {
      {0, 0, 6, 4, All(0), NO_TRANSPARENT_COLOR, DISPOSE_DO_NOT},
      {0, 0, 2, 2, All(1), NO_TRANSPARENT_COLOR, DISPOSE_PREVIOUS},
      {2, 0, 2, 2, [](int x, int) { return static_cast<GifPixelType>(x == 0 ? 3 : 2); }, 2, DISPOSE_BACKGROUND},
      {4, 2, 2, 2, All(1), NO_TRANSPARENT_COLOR, DISPOSE_DO_NOT}};
  const fs::path gif = Dir() / "animation.gif";
  WriteAnimation(gif, frames);
  const auto blueCorner = [](int x, int y) { return x < 2 && y < 2 ? Blue : Red; };
  const auto orangeOverRed = [](int x, int y) { return x == 2 && y < 2 ? Orange : Red; };
  const auto clearedThenBlue = [](int x, int y) {
    if (x >= 2 && x < 4 && y < 2) return White;
    return x >= 4 && y >= 2 ? Blue : Red;
  };
  const std::vector<std::function<TColor(int, int)>> shown = {[](int, int) { return Red; }, blueCorner,
                                                              orangeOverRed, clearedThenBlue};
  Open();
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    TQuibImage& image = Pdf().CreateImage();
    image.Assign(TQuibVariant::UString(Name(gif)), TQuibVariant::Integer(frame));
    image.LoadAlphaChannel();
    image.CheckAndLoad();
    ASSERT_EQ(image.Status(), TStatus::stLoaded);
    EXPECT_EQ(image.GetItemCount(), 4);
    const std::unique_ptr<TBitmap> bitmap = image.GetBitmap();
    ASSERT_EQ(bitmap->Bitmap().Width(), 6);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool cleared = frame == 3 && x >= 2 && x < 4 && y < 2;
        EXPECT_EQ(bitmap->Bitmap().Alpha(x, y), cleared ? 0 : 255) << x << "," << y;
        if (!cleared) {
          EXPECT_EQ(bitmap->Bitmap().Pixel(x, y), shown[static_cast<std::size_t>(frame)](x, y)) << x << "," << y;
        }
      }
    }
  }
  // On the page, without the alpha channel: what was cleared is paper.
  std::vector<TExpected> expected;
  for (int frame = 1; frame < 4; ++frame) {
    const TRect at{(frame - 1) * 400, 0, frame * 400, 400 * 4 / 6};
    FromFile(gif, TQuibVariant::Integer(frame)).Put(at);
    expected.push_back({"frame " + std::to_string(frame), at, 6, 4, shown[static_cast<std::size_t>(frame)], 0});
  }
  const fs::path path = Save(Close(), "animation.pdf");
  ExpectValidPdf(path);
  ExpectRendered(path, expected);
}

TEST_F(ImageFormatsTest, FramesReachingFarDownAndFarAcrossMakeNoScreenTheFileCouldNotFill) {
  // A small file whose first frame lies far down its screen and whose
  // second lies far to the right: together they would ask for a screen of
  // nine million pixels that its few bytes cannot fill.
  const TGifFrame frames[] = {{0, 3000, 6, 4, All(0), NO_TRANSPARENT_COLOR, DISPOSE_DO_NOT},
                              {3000, 0, 2, 2, All(1), NO_TRANSPARENT_COLOR, DISPOSE_DO_NOT}};
  const fs::path gif = Dir() / "far apart.gif";
  WriteAnimation(gif, frames);
  Open();
  const std::pair<int, std::pair<int, int>> expected[] = {{0, {6, 3004}}, {1, {2, 2}}};
  for (const auto& [frame, size] : expected) {
    SCOPED_TRACE(frame);
    TQuibImage& image = FromFile(gif, TQuibVariant::Integer(frame));
    ASSERT_EQ(image.Status(), TStatus::stLoaded);
    const std::unique_ptr<TBitmap> bitmap = image.GetBitmap();
    EXPECT_EQ(bitmap->Bitmap().Width(), size.first);
    EXPECT_EQ(bitmap->Bitmap().Height(), size.second);
  }
  // The second frame alone is the picture.
  const std::unique_ptr<TBitmap> second = FromFile(gif, TQuibVariant::Integer(1)).GetBitmap();
  EXPECT_EQ(second->Bitmap().Pixel(1, 1), Blue);
}

TEST_F(ImageFormatsTest, JpegTwoThousandFilesAndCodeStreamsAreRead) {
  // A lossless JP2 file from the library's own encoder, and the code
  // stream it holds in its last box.
  platform::TBitmap pixels(7, 5, platform::TPixelFormat::pf24bit);
  const TColor colours[] = {Red, Green, Blue, Orange, 0x336699, 0xC0C0C0, 0x000000};
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) pixels.SetPixel(x, y, colours[static_cast<std::size_t>(x + y) % 7]);
  }
  const std::vector<std::uint8_t> bmp = pixels.ToBmp();
  const TQuibLibEntries& lib = LoadQuibLib();
  QuibCompressContext* context = lib.QuibLib_CompressInit();
  QuibOutBytes encoded{};
  ASSERT_NE(lib.QuibLib_Compress_Jpeg2000(context, QuibBytes{bmp.data(), bmp.size()}, 1, &encoded), 0);
  lib.QuibLib_CompressEnd(context);
  const std::string jp2(reinterpret_cast<const char*>(encoded.Data), encoded.Size);
  std::free(encoded.Data);
  const std::size_t box = jp2.find("jp2c");
  ASSERT_NE(box, std::string::npos);
  const std::string j2k = jp2.substr(box + 4);

  const fs::path jp2File = Save(jp2, "picture.jp2");
  // A code stream named as a JP2 file: the content decides.
  const fs::path j2kFile = Save(j2k, "stream.jp2");
  Open();
  std::vector<TExpected> expected;
  int left = 0;
  for (const fs::path& file : {jp2File, j2kFile}) {
    TQuibImage& image = FromFile(file);
    ASSERT_EQ(image.Status(), TStatus::stLoaded) << file;
    EXPECT_EQ(image.GetItemCount(), 1);
    const TRect at{left, 0, left + 7 * 60, 5 * 60};
    image.Put(at);
    expected.push_back({file.filename().string(), at, 7, 5, [&](int x, int y) { return pixels.Pixel(x, y); }, 0});
    left += 500;
  }
  const fs::path path = Save(Close(), "jpx.pdf");
  ExpectValidPdf(path);
  ExpectRendered(path, expected);
}

TEST_F(ImageFormatsTest, OtherRasterFormatsAreKnownByTheirContentFirstThenByTheirExtension) {
  const TColor colours[] = {Red, Green, Blue, Orange};
  struct Case {
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {
      {"picture.ppm", Ppm(colours, 8, 3)},
      // No signature: the extension names the format.
      {"picture.tga", Targa(colours, 8, 3)},
      {"picture.VST", Targa(colours, 8, 3)},
      // A signature wins over an extension that names another format.
      {"portable.pcx", Ppm(colours, 8, 3)},
  };
  Open();
  std::vector<TExpected> expected;
  int top = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TQuibImage& image = FromFile(Save(c.bytes, c.file));
    ASSERT_EQ(image.Status(), TStatus::stLoaded);
    EXPECT_EQ(image.GetItemCount(), 1);
    const TRect at{0, top, 8 * 50, top + 3 * 50};
    image.Put(at);
    expected.push_back({c.file, at, 8, 3, [&](int x, int y) { return TopRowWhite(colours, x, y, 8); }, 0});
    top += 200;
  }
  // Bytes of no format, named for one without a signature.
  TQuibImage& refused = Pdf().CreateImage();
  refused.Assign(TQuibVariant::UString(Name(Save("no picture at all", "broken.tga"))));
  EXPECT_EQ(ErrorOf([&] { refused.CheckAndLoad(); }), 32);
  EXPECT_EQ(refused.GetResource(), nullptr);
  const fs::path path = Save(Close(), "raster.pdf");
  ExpectValidPdf(path);
  ExpectRendered(path, expected);
}

TEST_F(ImageFormatsTest, AFrameOfAVideoIsPutOnThePage) {
  const fs::path video = Dir() / "clip, five frames.avi";
  const TColor frames[] = {Red, Green, Blue, Orange, 0x808080};
  ASSERT_TRUE(WriteVideo(video, frames, 32, 16));
  Open();
  TQuibImage& image = Pdf().CreateImage();
  // Without a selection: empty, telling the number of frames.
  image.Assign(TQuibVariant::UString(Name(video)));
  image.CheckAndLoad();
  EXPECT_EQ(image.Status(), TStatus::stEmpty);
  EXPECT_EQ(image.GetItemCount(), 5);
  // Frames ahead of the last one decoded, then one behind it.
  struct Case {
    int frame;
    TRect at;
  };
  const Case cases[] = {{3, {0, 0, 320, 160}}, {4, {400, 0, 720, 160}}, {1, {800, 0, 1120, 160}}};
  std::vector<TExpected> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    image.Assign(TQuibVariant::UString(Name(video)), TQuibVariant::Integer(c.frame));
    image.Compress(csZlib, 0);
    image.CheckAndLoad();
    ASSERT_EQ(image.Status(), TStatus::stLoaded);
    EXPECT_EQ(image.GetItemCount(), 5);
    EXPECT_EQ(image.GetImageResource()->PixelWidth(), 32);
    EXPECT_EQ(image.GetImageResource()->PixelHeight(), 16);
    const TColor colour = frames[c.frame];
    image.Put(c.at);
    // Colours go through YUV and a lossy codec: close, not exact.
    expected.push_back({"frame " + std::to_string(c.frame), c.at, 32, 16, [colour](int, int) { return colour; }, 12});
  }
  const fs::path path = Save(Close(), "video.pdf");
  ExpectValidPdf(path);
  ExpectRendered(path, expected);
}

}  // namespace
}  // namespace quib::testing
