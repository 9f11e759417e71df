/*
 * Checks the packing of a colour space and its components into one 32-bit value, the unpacking,
 * and the conversion to plain RGB. Encoding refuses components out of range, while decoding and
 * conversion refuse values that no encoding produces. Both report error 35, but only the encoder
 * names the offending number.
 */
#include <gtest/gtest.h>

#include <string>

#include "docengine/core/values/ColorEx.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// Expects "035" with the given parameter.
template <typename Call>
void ExpectInvalidColor(Call call, const std::string& param) {
  try {
    call();
    // Reached only if the call returned normally; without it a missing error would pass unnoticed.
    ADD_FAILURE() << "no error, expected " << param;
  } catch (const EQuibError& e) {
    EXPECT_EQ(e.ErrorNo(), 35);
    EXPECT_EQ(e.Param1(), param);
  }
}

TEST(ColorEx, EncodesEachSpaceInItsBits) {
  // The top four bits hold the space. CMYK packs four fields of seven bits, the first one lowest:
  // a fourth component of 100 is 100 << 21 = 0x0C800000. HSL uses eight bits per component.
  // Surplus components are not even range-checked, as the gray row shows.
  const struct {
    TColorSpace space;
    int c1, c2, c3, c4;
    TColorEx value;
  } cases[] = {
      {TColorSpace::csCMYK, 100, 0, 0, 100, 0x2C800064},
      {TColorSpace::csCMYK, 1, 1, 1, 1, 0x20204081},
      {TColorSpace::csRGB, 0x12, 0x34, 0x56, 77, 0x00563412},  // the fourth is ignored
      {TColorSpace::csHSL, 100, 50, 25, 0, 0x10193264},
      {TColorSpace::csGrayScale, 100, 999, -1, 7, 0x30000064},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeColorEx(c.space, c.c1, c.c2, c.c3, c.c4), c.value);
  }
  // A plain RGB colour is a valid csRGB value.
  EXPECT_EQ(ColorExToColor(RGBToColor(1, 2, 3)), RGBToColor(1, 2, 3));
}

TEST(ColorEx, DecodesBackEveryCmykPattern) {
  // Steps of 3 and 7 vary the neighbouring fields independently, so a component spilling into the
  // next one would show.
  for (int c = 0; c <= 100; c += 3) {
    for (int m = 0; m <= 100; m += 7) {
      for (const int k : {0, 1, 99, 100}) {
        const TColorExParts parts = DecodeColorEx(EncodeColorEx(TColorSpace::csCMYK, c, m, 100 - c, k));
        EXPECT_EQ(parts, (TColorExParts{TColorSpace::csCMYK, static_cast<std::uint8_t>(c),
                                        static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(100 - c),
                                        static_cast<std::uint8_t>(k)}));
      }
    }
  }
  EXPECT_EQ(DecodeColorEx(EncodeColorEx(TColorSpace::csGrayScale, 42)),
            (TColorExParts{TColorSpace::csGrayScale, 42, 0, 0, 0}));
}

TEST(ColorEx, RangesAndSpacesAreChecked) {
  EXPECT_EQ(ColorExToColor(EncodeColorEx(TColorSpace::csRGB, 255, 255, 255)), RGBToColor(255, 255, 255));
  ExpectInvalidColor([] { EncodeColorEx(TColorSpace::csRGB, 256, 0, 0); }, "256");
  ExpectInvalidColor([] { EncodeColorEx(TColorSpace::csRGB, 0, -1, 0); }, "-1");
  ExpectInvalidColor([] { EncodeColorEx(TColorSpace::csHSL, 0, 0, 101); }, "101");
  ExpectInvalidColor([] { EncodeColorEx(TColorSpace::csCMYK, 0, 0, 0, 101); }, "101");
  ExpectInvalidColor([] { EncodeColorEx(static_cast<TColorSpace>(4), 0); }, "4");
  // Values that no encoder makes: components above 100, undefined spaces.
  for (const TColorEx bad : {0x10000065u, 0x20000065u, 0x20003F80u, 0x30000065u, 0x40000000u, 0xF0FFFFFFu}) {
    // The parameter is empty because the value is refused as a whole. In 0x20003F80, for example,
    // the second seven-bit field holds 127.
    ExpectInvalidColor([bad] { ColorExToColor(bad); }, "");
  }
  ExpectInvalidColor([] { DecodeColorEx(0x50000000u); }, "");
}

TEST(ColorEx, ConvertsToRgb) {
  // For CMYK, black is added to each ink and the rounded sum taken from 255: 20 + 10 percent is
  // 76.5, rounded to 76, which leaves 179. A sum above 100 percent stays at 0. Hue runs from 0 to
  // 100 for a full turn.
  const struct {
    TColorEx value;
    int r, g, b;
  } cases[] = {
      {EncodeColorEx(TColorSpace::csGrayScale, 100), 255, 255, 255},
      {EncodeColorEx(TColorSpace::csGrayScale, 0), 0, 0, 0},
      {EncodeColorEx(TColorSpace::csGrayScale, 50), 128, 128, 128},  // 127.5 to even
      {EncodeColorEx(TColorSpace::csHSL, 0, 100, 50), 255, 0, 0},
      {EncodeColorEx(TColorSpace::csHSL, 0, 0, 50), 128, 128, 128},
      {EncodeColorEx(TColorSpace::csHSL, 50, 100, 25), 0, 127, 128},  // 127.49999.. and 127.5
      {EncodeColorEx(TColorSpace::csHSL, 33, 80, 60), 75, 235, 71},
      {EncodeColorEx(TColorSpace::csHSL, 100, 100, 50), 255, 0, 0},  // a full turn
      {EncodeColorEx(TColorSpace::csCMYK, 0, 0, 0, 0), 255, 255, 255},
      {EncodeColorEx(TColorSpace::csCMYK, 100, 0, 0, 100), 0, 0, 0},
      {EncodeColorEx(TColorSpace::csCMYK, 50, 20, 0, 10), 102, 179, 229},  // 76.5 and 25.5 to even
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorExToColor(c.value), RGBToColor(c.r, c.g, c.b)) << std::hex << c.value;
  }
}

}  // namespace
}  // namespace quib
