// Frames of videos as image objects read them through the imaging library,
// in the pixel formats decoders hand out (planar and packed YUV with and
// without alpha, grey, one bit, RGB of 15, 24, 32 and 48 bits) and at sizes
// whose rows are no whole number of machine words, with and without the
// alpha channel: every pixel of the frame and nothing beyond it. The
// scaler of the video library is not built with the sanitizers; its writes
// past a row's end showed as crashes at these sizes, or under a guard-page
// allocator, and these sizes keep them in view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "docengine/content/images/Image.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "tests/docengine/content/images/ImagePageTestSupport.h"
#include "tests/docengine/content/images/VideoFileWriter.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;
using platform::TColor;

// How a format keeps colours: exactly, through YUV (rounded, or shared by
// neighbouring pixels), as greys, or as black and white.
enum class TColours : std::uint8_t { Exact, Yuv, Subsampled, Grey, BlackAndWhite, FiveBits };

struct TVideoCase {
  const char* Name;
  TVideoFormat Format;
  TColours Colours;
  // The sizes tried; a codec that takes only even sides gets even ones.
  bool EvenSidesOnly = false;
};

const TVideoCase VideoCases[] = {
    {"raw BGR 24", {"avi", AV_CODEC_ID_RAWVIDEO, AV_PIX_FMT_BGR24}, TColours::Exact},
    {"raw YUV 4:2:0", {"avi", AV_CODEC_ID_RAWVIDEO, AV_PIX_FMT_YUV420P}, TColours::Subsampled},
    {"raw grey", {"avi", AV_CODEC_ID_RAWVIDEO, AV_PIX_FMT_GRAY8}, TColours::Grey},
    {"raw RGB 15", {"avi", AV_CODEC_ID_RAWVIDEO, AV_PIX_FMT_RGB555LE}, TColours::FiveBits},
    {"FFV1 YUV 4:4:4", {"matroska", AV_CODEC_ID_FFV1, AV_PIX_FMT_YUV444P}, TColours::Yuv},
    {"FFV1 YUV 4:2:2", {"matroska", AV_CODEC_ID_FFV1, AV_PIX_FMT_YUV422P}, TColours::Subsampled},
    {"FFV1 YUVA 4:2:0", {"matroska", AV_CODEC_ID_FFV1, AV_PIX_FMT_YUVA420P}, TColours::Subsampled},
    {"FFV1 BGRA", {"matroska", AV_CODEC_ID_FFV1, AV_PIX_FMT_BGRA}, TColours::Exact},
    {"PNG RGB 24", {"mov", AV_CODEC_ID_PNG, AV_PIX_FMT_RGB24}, TColours::Exact},
    {"PNG RGBA", {"mov", AV_CODEC_ID_PNG, AV_PIX_FMT_RGBA}, TColours::Exact},
    {"PNG RGB 48", {"mov", AV_CODEC_ID_PNG, AV_PIX_FMT_RGB48BE}, TColours::Exact},
    {"PNG grey", {"mov", AV_CODEC_ID_PNG, AV_PIX_FMT_GRAY8}, TColours::Grey},
    {"PNG one bit", {"mov", AV_CODEC_ID_PNG, AV_PIX_FMT_MONOBLACK}, TColours::BlackAndWhite},
    {"Motion JPEG 4:2:2", {"avi", AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ422P}, TColours::Subsampled, true},
    {"MPEG-4 4:2:0", {"mp4", AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P}, TColours::Subsampled, true},
};

struct TSize {
  int Width;
  int Height;
};

// One pixel, a column, rows of one to three bytes past a word, and larger
// frames.
const TSize AnySizes[] = {{1, 1}, {1, 2}, {3, 2}, {2, 4}, {5, 3}, {17, 5}, {33, 7}, {63, 9}, {101, 4}};
const TSize EvenSizes[] = {{2, 2}, {6, 4}, {18, 6}, {34, 10}, {66, 8}, {98, 14}};

// The three frames of each video: two plain colours of the format's kind,
// and between them a picture whose every pixel differs from its
// neighbours where the format keeps them (else the second colour again).
std::vector<TFramePixels> Frames(TColours aColours) {
  const auto plain = [](TColor colour) { return TFramePixels([colour](int, int) { return colour; }); };
  switch (aColours) {
    case TColours::BlackAndWhite:
      return {plain(0x000000), [](int x, int y) { return (x + y) % 2 == 0 ? TColor{0xFFFFFF} : TColor{0}; },
              plain(0xFFFFFF)};
    case TColours::Grey:
      return {plain(0x202020), [](int x, int y) {
                const TColor level = static_cast<TColor>((x * 29 + y * 71) % 256);
                return level * 0x010101;
              },
              plain(0xD0D0D0)};
    case TColours::Exact:
    case TColours::Yuv:
    case TColours::FiveBits:
      return {plain(0x3366CC), [](int x, int y) {
                return static_cast<TColor>((x * 41) % 256 | ((y * 73) % 256) << 8 | (((x + y) * 17) % 256) << 16);
              },
              plain(0xCC9933)};
    case TColours::Subsampled:
      return {plain(0x3366CC), plain(0x20C040), plain(0xCC9933)};
  }
  return {};
}

// How far each channel may be off.
int Tolerance(TColours aColours) {
  switch (aColours) {
    case TColours::Exact:
    case TColours::BlackAndWhite:
      return 0;
    case TColours::Grey:
      return 2;
    case TColours::FiveBits:
      return 8;
    case TColours::Yuv:
      return 6;
    case TColours::Subsampled:
      return 14;
  }
  return 0;
}

bool Near(TColor aGot, TColor aWanted, int aTolerance) {
  for (int channel = 0; channel < 3; ++channel) {
    const int got = static_cast<int>((aGot >> (8 * channel)) & 0xFF);
    const int wanted = static_cast<int>((aWanted >> (8 * channel)) & 0xFF);
    if (std::abs(got - wanted) > aTolerance) return false;
  }
  return true;
}

class VideoFramesTest : public ImagePageTest {};

TEST_F(VideoFramesTest, EveryPixelFormatAndSizeGivesTheFramesPixelsAndNoMore) {
  Open();
  for (const TVideoCase& c : VideoCases) {
    const std::vector<TFramePixels> frames = Frames(c.Colours);
    const std::span<const TSize> sizes = c.EvenSidesOnly ? std::span<const TSize>(EvenSizes) : AnySizes;
    for (const TSize size : sizes) {
      const std::string name = std::string(c.Name) + " " + std::to_string(size.Width) + "x" +
                               std::to_string(size.Height);
      SCOPED_TRACE(name);
      // The driver goes by the extension, the library by the content.
      std::string fileName = name + ".avi";
      std::ranges::replace(fileName, ':', '-');
      const fs::path video = Dir() / fileName;
      ASSERT_TRUE(WriteVideo(video, c.Format, size.Width, size.Height, frames));
      // With the alpha channel and without; ahead, back to the start, and on
      // again, the video kept open from frame to frame.
      for (const bool alpha : {false, true}) {
        TQuibImage& image = Pdf().CreateImage();
        for (const int frame : {2, 0, 1}) {
          image.Assign(TQuibVariant::UString(Name(video)), TQuibVariant::Integer(frame));
          if (alpha) image.LoadAlphaChannel();
          image.CheckAndLoad();
          ASSERT_EQ(image.Status(), TStatus::stLoaded) << "frame " << frame;
          ASSERT_EQ(image.GetItemCount(), 3);
          const std::unique_ptr<TBitmap> bitmap = image.GetBitmap();
          const platform::TBitmap& pixels = bitmap->Bitmap();
          ASSERT_EQ(pixels.Width(), size.Width);
          ASSERT_EQ(pixels.Height(), size.Height);
          EXPECT_EQ(pixels.PixelFormat(), alpha ? platform::TPixelFormat::pf32bit : platform::TPixelFormat::pf24bit);
          int wrong = 0;
          for (int y = 0; y < size.Height; ++y) {
            for (int x = 0; x < size.Width; ++x) {
              const TColor wanted = frames[static_cast<std::size_t>(frame)](x, y);
              if (Near(pixels.Pixel(x, y), wanted, Tolerance(c.Colours)) && pixels.Alpha(x, y) == 255) continue;
              if (++wrong <= 3) {
                ADD_FAILURE() << "frame " << frame << (alpha ? " with alpha" : "") << " at " << x << "," << y
                              << ": " << std::hex << pixels.Pixel(x, y) << " for " << wanted;
              }
            }
          }
          EXPECT_EQ(wrong, 0) << "frame " << frame;
        }
        image.Free();
      }
    }
  }
  Close();
}

}  // namespace
}  // namespace quib::testing
