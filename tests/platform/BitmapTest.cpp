// Device-independent bitmaps: their BMP file form in every pixel format,
// refused damaged files, and JPEG files encoded and decoded through
// libjpeg-turbo.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/JpegCodec.h"

namespace platform {
namespace {

// A TColor holds red in its lowest byte and blue in its third, so 0x0000FF is red; the JPEG checks
// below take the channels apart by the same layout.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

// A bitmap of the format with a pattern every format can hold: black and
// white columns for indexed formats, colours and alphas for the others.
TBitmap Pattern(TPixelFormat format, int width, int height) {
  TBitmap bitmap(width, height, format);
  const bool indexed = BitsPerPixel(format) <= 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel (0, 0) has an even sum, so it is white or red, and (1, 0) an odd one, so black or
      // blue; the expectations in the tests below rest on this.
      const TColor colour = indexed ? ((x + y) % 2 == 0 ? clWhite : clBlack) : ((x + y) % 2 == 0 ? Red : Blue);
      // The alpha fits a byte up to column 6 (240); column 7 gives 280, which the cast wraps to
      // 24.
      bitmap.SetPixel(x, y, colour, static_cast<std::uint8_t>(x * 40));
    }
  }
  return bitmap;
}

TEST(BitmapTest, EveryFormatComesBackFromItsBmpFileUnchanged) {
  for (const TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit,
                                    TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
    SCOPED_TRACE(BitsPerPixel(format));
    // Five 24-bit pixels take 15 bytes, so the rows in the BMP file need padding to a multiple of
    // four, which reading must skip.
    const TBitmap bitmap = Pattern(format, 5, 3);
    const std::optional<TBitmap> read = TBitmap::FromBmp(bitmap.ToBmp());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, bitmap);
    EXPECT_EQ(read->Pixel(0, 0), BitsPerPixel(format) <= 8 ? clWhite : Red);
    EXPECT_EQ(read->Pixel(1, 0), BitsPerPixel(format) <= 8 ? clBlack : Blue);
    // Column 2 was given 2 × 40 = 80; a format that stores no alpha answers 255.
    EXPECT_EQ(read->Alpha(2, 1), format == TPixelFormat::pf32bit ? 80 : 255);
  }
  EXPECT_TRUE(Pattern(TPixelFormat::pf1bit, 3, 3).Monochrome());
  // The pixels are just as black and white here, so it is the format that decides.
  EXPECT_FALSE(Pattern(TPixelFormat::pf4bit, 3, 3).Monochrome());
}

TEST(BitmapTest, DamagedOrOversizedFilesAreRefused) {
  const std::vector<std::uint8_t> file = Pattern(TPixelFormat::pf24bit, 4, 4).ToBmp();
  // Cut inside the pixels, inside the header, and nothing at all.
  for (const std::size_t size : {file.size() - 1, std::size_t{20}, std::size_t{0}}) {
    EXPECT_FALSE(TBitmap::FromBmp(std::span(file).first(size)).has_value()) << size;
  }
  EXPECT_TRUE(TBitmap(0, 5, TPixelFormat::pf24bit).Empty());
  EXPECT_TRUE(TBitmap(TBitmap::MaxSide + 1, 1, TPixelFormat::pf24bit).Empty());
  // Neither side exceeds MaxSide here, so the refusal has to come from the two together.
  EXPECT_TRUE(TBitmap(TBitmap::MaxSide, TBitmap::MaxSide, TPixelFormat::pf32bit).Empty());
}

TEST(BitmapTest, ACopiedRectangleKeepsItsPixelsAndLeavesTheOutsideBlack) {
  const TBitmap bitmap = Pattern(TPixelFormat::pf24bit, 4, 4);
  // The rectangle is left, top, right, bottom with the last two exclusive: 6 - 2 = 4 wide and 3 -
  // 2 = 1 high. Its columns 4 and 5 lie beyond the source.
  const TBitmap part = bitmap.Copied({2, 2, 6, 3});
  ASSERT_EQ(part.Width(), 4);
  ASSERT_EQ(part.Height(), 1);
  EXPECT_EQ(part.Pixel(0, 0), bitmap.Pixel(2, 2));
  EXPECT_EQ(part.Pixel(1, 0), bitmap.Pixel(3, 2));
  EXPECT_EQ(part.Pixel(2, 0), clBlack);
  // Starting at column 1 puts the copy off a byte boundary at one bit per pixel. Copied (7, 1) is
  // source (8, 1), an odd sum and so black.
  const TBitmap mono = Pattern(TPixelFormat::pf1bit, 9, 2).Copied({1, 0, 9, 2});
  EXPECT_EQ(mono.Pixel(0, 0), clBlack);
  EXPECT_EQ(mono.Pixel(7, 1), clBlack);
  EXPECT_EQ(mono.Pixel(1, 0), clWhite);
}

TEST(BitmapTest, JpegFilesKeepSizeAndColourWithinTheLossOfTheQuality) {
  TBitmap bitmap(16, 8, TPixelFormat::pf24bit);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) bitmap.SetPixel(x, y, x < 8 ? Red : Blue);
  }
  const std::vector<std::uint8_t> colour = EncodeJpeg(bitmap, 95, false);
  const std::optional<TJpegInfo> info = ReadJpegInfo(colour);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Width, 16);
  EXPECT_EQ(info->Height, 8);
  EXPECT_EQ(info->Components, 3);
  const std::optional<TBitmap> decoded = DecodeJpeg(colour);
  ASSERT_TRUE(decoded.has_value());
  // Columns 2 and 13 lie well away from the colour edge at column 8, where the loss blurs most.
  const TColor left = decoded->Pixel(2, 4);
  const TColor right = decoded->Pixel(13, 4);
  EXPECT_GT(left & 0xFF, 200U);
  EXPECT_LT((left >> 16) & 0xFF, 60U);
  EXPECT_GT((right >> 16) & 0xFF, 200U);
  EXPECT_LT(right & 0xFF, 60U);

  const std::vector<std::uint8_t> grey = EncodeJpeg(bitmap, 50, true);
  EXPECT_EQ(ReadJpegInfo(grey)->Components, 1);
  EXPECT_FALSE(DecodeJpeg(std::span(colour).first(10)).has_value());
  EXPECT_FALSE(ReadJpegInfo(std::vector<std::uint8_t>{0xFF, 0xD8, 0x00}).has_value());
  EXPECT_TRUE(EncodeJpeg(TBitmap(), 90, false).empty());
}

}  // namespace
}  // namespace platform
