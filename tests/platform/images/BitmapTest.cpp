// Device-independent bitmaps: their BMP file form in every pixel format,
// refused damaged files, and JPEG files encoded and decoded through
// libjpeg-turbo.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/images/Bitmap.h"
#include "platform/images/JpegCodec.h"
#include "platform/images/PictureSize.h"

namespace platform {
namespace {

// A colour has red in its lowest byte, then green, then blue, the reverse of the usual web order.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

// A bitmap of the format with a pattern every format can hold: black and
// white columns for indexed formats, colours and alphas for the others.
TBitmap Pattern(TPixelFormat format, int width, int height) {
  TBitmap bitmap(width, height, format);
  const bool indexed = BitsPerPixel(format) <= 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The colour changes with x + y, so a pixel differs from its neighbours both along its row
      // and down its column: (0, 0) is white or red, (1, 0) black or blue.
      const TColor colour = indexed ? ((x + y) % 2 == 0 ? clWhite : clBlack) : ((x + y) % 2 == 0 ? Red : Blue);
      // Alpha rises by 40 a column and wraps at 256: column 2 has 80, column 7 has 280 - 256 = 24.
      bitmap.SetPixel(x, y, colour, static_cast<std::uint8_t>(x * 40));
    }
  }
  return bitmap;
}

TEST(BitmapTest, EveryFormatComesBackFromItsBmpFileUnchanged) {
  for (const TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit,
                                    TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
    SCOPED_TRACE(BitsPerPixel(format));
    // BMP rows are padded to a multiple of 4 bytes, and a width of 5 needs that padding in every
    // format but the 32-bit one: at 24 bits, 15 bytes are stored as 16.
    const TBitmap bitmap = Pattern(format, 5, 3);
    const std::optional<TBitmap> read = TBitmap::FromBmp(bitmap.ToBmp());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, bitmap);
    EXPECT_EQ(read->Pixel(0, 0), BitsPerPixel(format) <= 8 ? clWhite : Red);
    EXPECT_EQ(read->Pixel(1, 0), BitsPerPixel(format) <= 8 ? clBlack : Blue);
    // Column 2 was given 2 * 40 = 80. Formats without alpha drop the value and read as opaque.
    EXPECT_EQ(read->Alpha(2, 1), format == TPixelFormat::pf32bit ? 80 : 255);
  }
  EXPECT_TRUE(Pattern(TPixelFormat::pf1bit, 3, 3).Monochrome());
  // Both patterns hold nothing but black and white, so Monochrome goes by the format and not by
  // the colours in use.
  EXPECT_FALSE(Pattern(TPixelFormat::pf4bit, 3, 3).Monochrome());
}

// A one-row BMP file of two 32-bit pixels with the compression and the
// red, green and blue masks given (the masks after the header).
std::vector<std::uint8_t> Bmp32(std::uint32_t aCompression, std::array<std::uint32_t, 3> aMasks,
                                std::array<std::uint32_t, 2> aPixels) {
  std::vector<std::uint8_t> file;
  const auto put = [&file](std::uint32_t value, int bytes) {
    // Writes the low byte first, the byte order of BMP files, whatever the order of the machine.
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  // The file header takes 14 bytes, the info header 40 and the three masks 12, so the pixels start
  // at byte 66.
  constexpr std::uint32_t PixelOffset = 14 + 40 + 12;
  file = {'B', 'M'};
  put(PixelOffset + 8, 4);
  put(0, 4);
  put(PixelOffset, 4);
  // The info header's own size, then a width of 2 and a height of 1; one plane and 32 bits a pixel
  // follow.
  for (const std::uint32_t field : {40u, 2u, 1u}) put(field, 4);
  put(1, 2);
  put(32, 2);
  put(aCompression, 4);
  // The size of the pixel data, two pixels of 4 bytes, then resolution and palette fields left at
  // 0.
  for (const std::uint32_t field : {8u, 0u, 0u, 0u, 0u}) put(field, 4);
  // The masks are written for plain files too, so a reader finds the pixels there only by
  // following the offset in the file header.
  for (const std::uint32_t mask : aMasks) put(mask, 4);
  for (const std::uint32_t pixel : aPixels) put(pixel, 4);
  return file;
}

TEST(BitmapTest, ThirtyTwoBitPixelsTakeTheirColoursThroughTheMasksAndKeepTheFourthByte) {
  constexpr std::uint32_t Plain = 0;
  constexpr std::uint32_t BitFields = 3;
  struct TCase {
    const char* Name;
    std::uint32_t Compression;
    std::array<std::uint32_t, 3> Masks;
    std::array<std::uint32_t, 2> Pixels;
    TColor Colour;
    std::uint8_t Alpha;
  };
  // In the plain case 0x80112233 has blue 0x33, green 0x22 and red 0x11 from the low byte up,
  // which makes the colour 0x332211 with 0x80 left as alpha. In the ten-bit case 0x3FF00200 has
  // red 0x3FF, green 0 and blue 0x200; scaled to eight bits they are 0xFF, 0 and 0x80. Its alpha
  // is still the top byte, 0x3F, although the red mask covers part of it.
  for (const TCase& c : {
           TCase{"plain", Plain, {0, 0, 0}, {0x80112233, 0}, 0x332211, 0x80},
           TCase{"blue green red masks", BitFields, {0xFF0000, 0xFF00, 0xFF}, {0x80112233, 0}, 0x332211, 0x80},
           TCase{"red green blue masks", BitFields, {0xFF, 0xFF00, 0xFF0000}, {0x80332211, 0}, 0x332211, 0x80},
           TCase{"ten bits a colour", BitFields, {0x3FF00000, 0x000FFC00, 0x3FF}, {0x3FF00200, 0}, 0x8000FF, 0x3F},
       }) {
    SCOPED_TRACE(c.Name);
    const std::optional<TBitmap> read = TBitmap::FromBmp(Bmp32(c.Compression, c.Masks, c.Pixels));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Pixel(0, 0), c.Colour);
    EXPECT_EQ(read->Alpha(0, 0), c.Alpha);
    EXPECT_EQ(read->Pixel(1, 0), clBlack);
  }
}

TEST(BitmapTest, ANewBitmapIsWhiteAndTransparentWhereItHasAlphaAlsoWhereACopyReachesOutside) {
  for (const TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit,
                                    TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
    SCOPED_TRACE(BitsPerPixel(format));
    const TBitmap blank(9, 3, format);
    const TBitmap source = Pattern(format, 4, 4);
    // Two columns and a row beyond the source's right and bottom edges.
    const TBitmap copy = source.Copied(TPixelRect{2, 2, 6, 5});
    const std::uint8_t alpha = format == TPixelFormat::pf32bit ? 0 : 255;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(blank.Pixel(x, y), clWhite) << x << "," << y;
        EXPECT_EQ(blank.Alpha(x, y), alpha) << x << "," << y;
      }
    }
    // Pixel (0, 0) of the copy is (2, 2) of the source. Pixel (2, 0) would be column 4 and pixel
    // (1, 2) row 4, both just outside a source of 4 by 4.
    EXPECT_EQ(copy.Pixel(0, 0), source.Pixel(2, 2));
    EXPECT_EQ(copy.Pixel(2, 0), clWhite);
    EXPECT_EQ(copy.Pixel(1, 2), clWhite);
    EXPECT_EQ(copy.Alpha(3, 2), alpha);
  }
}

TEST(BitmapTest, TheSizeAHeaderDeclaresIsReadWithoutDecoding) {
  using Bytes = std::vector<std::uint8_t>;
  // 100000 is 0x0186A0; 70000 is 0x011170.
  const Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                  0, 0x01, 0x86, 0xA0, 0, 0x01, 0x11, 0x70};
  const Bytes gif{'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0x02, 0x00};
  // 26 bytes reach exactly to the end of the height field, with the width at byte 18 and the
  // height at byte 22.
  Bytes bmp(26, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[14] = 40;
  // Low byte first, this is 0x000186A0, or 100000. The height set below is 0xFFFEEE90, which is
  // -70000 as a signed number and is reported as 70000.
  bmp[18] = 0xA0, bmp[19] = 0x86, bmp[20] = 0x01;
  // A top-down bitmap: the height is negative.
  bmp[22] = 0x90, bmp[23] = 0xEE, bmp[24] = 0xFE, bmp[25] = 0xFF;
  // A comment segment before the frame header.
  const Bytes jpeg{0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x04, 'h', 'i', 0xFF, 0xC2, 0x00, 0x11, 8, 0x11, 0x70, 0xFF, 0xFF};
  struct Case {
    const char* name;
    Bytes head;
    std::int64_t width;
    std::int64_t height;
  };
  // A JPEG frame header gives the height before the width: 0x1170 is 4464, then 0xFFFF is 65535.
  const Case cases[] = {{"png", png, 100000, 70000}, {"gif", gif, 65535, 2}, {"bmp", bmp, 100000, 70000},
                        {"jpeg", jpeg, 65535, 4464}};
  // Each head ends with the last byte of its size fields, so taking a single byte away must
  // already leave no answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TDeclaredSize> size = DeclaredPictureSize(c.head);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->Width, c.width);
    EXPECT_EQ(size->Height, c.height);
    // The GIF has only 65535 * 2 = 131070 pixels and is still refused, so one side that is too
    // long is enough.
    EXPECT_FALSE(TBitmap::SizeAllowed(size->Width, size->Height));
    // Cut short, it says nothing.
    EXPECT_FALSE(DeclaredPictureSize(std::span(c.head).first(c.head.size() - 1)).has_value());
  }
  EXPECT_TRUE(TBitmap::SizeAllowed(TBitmap::MaxSide, 1));
}

TEST(BitmapTest, DamagedOrOversizedFilesAreRefused) {
  const std::vector<std::uint8_t> file = Pattern(TPixelFormat::pf24bit, 4, 4).ToBmp();
  // Cut inside the pixels, inside the header, and nothing at all.
  for (const std::size_t size : {file.size() - 1, std::size_t{20}, std::size_t{0}}) {
    // A cut at 20 bytes falls after the 14 bytes of the file header, inside the info header.
    EXPECT_FALSE(TBitmap::FromBmp(std::span(file).first(size)).has_value()) << size;
  }
  EXPECT_TRUE(TBitmap(0, 5, TPixelFormat::pf24bit).Empty());
  EXPECT_TRUE(TBitmap(TBitmap::MaxSide + 1, 1, TPixelFormat::pf24bit).Empty());
  // Each side is within its limit here, so it is the product of the two that is refused. As with
  // the sizes above, the result is an empty bitmap and not an exception.
  EXPECT_TRUE(TBitmap(TBitmap::MaxSide, TBitmap::MaxSide, TPixelFormat::pf32bit).Empty());
}

TEST(BitmapTest, ACopiedRectangleKeepsItsPixelsAndLeavesTheOutsideWhite) {
  const TBitmap bitmap = Pattern(TPixelFormat::pf24bit, 4, 4);
  // The right and bottom edges are exclusive: 6 - 2 = 4 columns and 3 - 2 = 1 row, of which only
  // the first two columns lie in the source.
  const TBitmap part = bitmap.Copied({2, 2, 6, 3});
  ASSERT_EQ(part.Width(), 4);
  ASSERT_EQ(part.Height(), 1);
  EXPECT_EQ(part.Pixel(0, 0), bitmap.Pixel(2, 2));
  EXPECT_EQ(part.Pixel(1, 0), bitmap.Pixel(3, 2));
  EXPECT_EQ(part.Pixel(2, 0), clWhite);
  // Starting at column 1 moves every pixel to another bit, and the last one comes from the second
  // byte of its row: (7, 1) of the copy is (8, 1) of the source, black because 8 + 1 is odd.
  const TBitmap mono = Pattern(TPixelFormat::pf1bit, 9, 2).Copied({1, 0, 9, 2});
  EXPECT_EQ(mono.Pixel(0, 0), clBlack);
  EXPECT_EQ(mono.Pixel(7, 1), clBlack);
  EXPECT_EQ(mono.Pixel(1, 0), clWhite);
}

TEST(BitmapTest, JpegFilesKeepSizeAndColourWithinTheLossOfTheQuality) {
  TBitmap bitmap(16, 8, TPixelFormat::pf24bit);
  for (int y = 0; y < 8; ++y) {
    // The colours meet at x = 8, an edge of JPEG's blocks of 8 by 8, and are sampled at x = 2 and
    // 13, away from the edge where the loss shows most.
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
  const TColor left = decoded->Pixel(2, 4);
  const TColor right = decoded->Pixel(13, 4);
  EXPECT_GT(left & 0xFF, 200U);
  EXPECT_LT((left >> 16) & 0xFF, 60U);
  EXPECT_GT((right >> 16) & 0xFF, 200U);
  EXPECT_LT(right & 0xFF, 60U);

  const std::vector<std::uint8_t> grey = EncodeJpeg(bitmap, 50, true);
  EXPECT_EQ(ReadJpegInfo(grey)->Components, 1);
  EXPECT_FALSE(DecodeJpeg(std::span(colour).first(10)).has_value());
  // A header that claims a picture of 16000 by 16000 pixels over a few
  // bytes of data is not given the memory for it.
  std::vector<std::uint8_t> claimed = colour;
  // The last byte changed is eight past the marker, hence the bound. Marker, segment length and
  // sample precision take five bytes, so the height is at i + 5 and the width at i + 7; 0x3E80 is
  // 16000.
  for (std::size_t i = 0; i + 8 < claimed.size(); ++i) {
    if (claimed[i] == 0xFF && claimed[i + 1] == 0xC0) {  // start of frame: height, then width
      claimed[i + 5] = 0x3E;
      claimed[i + 6] = 0x80;
      claimed[i + 7] = 0x3E;
      claimed[i + 8] = 0x80;
      break;
    }
  }
  // Makes sure that the loop found the frame header; otherwise the refusal below would not be
  // about the size.
  ASSERT_EQ(ReadJpegInfo(claimed)->Width, 16000);
  EXPECT_FALSE(DecodeJpeg(claimed).has_value());
  EXPECT_FALSE(ReadJpegInfo(std::vector<std::uint8_t>{0xFF, 0xD8, 0x00}).has_value());
  // A bitmap without pixels gives no bytes at all, so callers must check for an empty result.
  EXPECT_TRUE(EncodeJpeg(TBitmap(), 90, false).empty());
}

}  // namespace
}  // namespace platform
