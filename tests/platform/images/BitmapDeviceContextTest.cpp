// The bitmap device context: its surface as made or as given, and the
// block transfer that copies a block of it into a bitmap, clipped to both.

#include <gtest/gtest.h>

#include <climits>

#include "platform/images/BitmapDeviceContext.h"

namespace platform {
namespace {

// A context of 4 by 3 whose pixel (x, y) has the colour x + 16 y.
TBitmapDeviceContext Numbered() {
  TBitmapDeviceContext context(4, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) context.Surface().SetPixel(x, y, static_cast<TColor>(x + 16 * y));
  }
  return context;
}

TEST(BitmapDeviceContextTest, ItsSurfaceIsOpaqueWhiteOrTheBitmapGivenIn32Bits) {
  const TBitmapDeviceContext blank(5, 2);
  EXPECT_EQ(blank.Surface().PixelFormat(), TPixelFormat::pf32bit);
  EXPECT_EQ(blank.Surface().Pixel(4, 1), clWhite);
  EXPECT_EQ(blank.Surface().Alpha(4, 1), 255);
  TBitmap given(2, 2, TPixelFormat::pf1bit);
  given.SetPixel(1, 0, clBlack);
  const TBitmapDeviceContext selected(given);
  EXPECT_EQ(selected.Width(), 2);
  EXPECT_EQ(selected.Surface().PixelFormat(), TPixelFormat::pf32bit);
  EXPECT_EQ(selected.Surface().Pixel(1, 0), clBlack);
  EXPECT_EQ(selected.Surface().Pixel(0, 0), clWhite);
}

TEST(BitmapDeviceContextTest, ABlockIsCopiedWherePlacedAndClippedToBothBitmaps) {
  const TBitmapDeviceContext context = Numbered();
  struct Case {
    const char* name;
    int destX, destY, width, height, sourceX, sourceY;
    // The expected colour of each pixel of a 3 by 2 target starting white.
    TColor expected[2][3];
  };
  constexpr TColor W = clWhite;
  const Case cases[] = {
      {"inside", 0, 0, 3, 2, 1, 1, {{17, 18, 19}, {33, 34, 35}}},
      {"moved in the target", 1, 1, 2, 1, 0, 0, {{W, W, W}, {W, 0, 1}}},
      {"past the context's right and bottom", 0, 0, 3, 2, 2, 2, {{34, 35, W}, {W, W, W}}},
      {"from left of and above the context", 0, 0, 3, 2, -1, -1, {{W, W, W}, {W, 0, 1}}},
      {"past the target", 2, 1, 3, 2, 0, 0, {{W, W, W}, {W, W, 0}}},
      {"a negative size", 0, 0, -3, 2, 0, 0, {{W, W, W}, {W, W, W}}},
      {"far out of range", INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN, {{W, W, W}, {W, W, W}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap target(3, 2, TPixelFormat::pf24bit);
    BitBlt(target, c.destX, c.destY, c.width, c.height, context, c.sourceX, c.sourceY);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(target.Pixel(x, y), c.expected[y][x]) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace platform
