#pragma once
// The extended colour value every engine colour setting stores: a colour
// space in bits 28 to 31 and up to four components below it.
//
//   csRGB        red 0-7, green 8-15, blue 16-23         (0..255 each)
//   csHSL        hue 0-7, saturation 8-15, lightness 16-23 (0..100 each)
//   csCMYK       cyan 0-6, magenta 7-13, yellow 14-20, black 21-27 (0..100 %)
//   csGrayScale  level 0-7                                (0 black .. 100 white)
//
// A plain RGB colour (TColor) is therefore also a valid csRGB value.

#include <cstdint>

namespace quib {

enum class TColorSpace : std::uint8_t { csRGB = 0, csHSL = 1, csCMYK = 2, csGrayScale = 3 };

using TColorEx = std::uint32_t;

// An RGB colour laid out as 0x00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor RGBToColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 | static_cast<TColor>(blue) << 16;
}
constexpr std::uint8_t RedOf(TColor color) { return color & 0xFF; }
constexpr std::uint8_t GreenOf(TColor color) { return (color >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(TColor color) { return (color >> 16) & 0xFF; }

struct TColorExParts {
  TColorSpace ColorSpace = TColorSpace::csRGB;
  std::uint8_t Component1 = 0;
  std::uint8_t Component2 = 0;
  std::uint8_t Component3 = 0;
  std::uint8_t Component4 = 0;

  friend bool operator==(const TColorExParts&, const TColorExParts&) = default;
};

// Raises "035" with the offending value for a component out of its range or
// an undefined colour space; components the space does not use are ignored.
TColorEx EncodeColorEx(TColorSpace colorSpace, int component1, int component2 = 0,
                       int component3 = 0, int component4 = 0);
// Components the space does not use are 0; an undefined space raises "035".
TColorExParts DecodeColorEx(TColorEx colorEx);
// The RGB colour of the value; "035" for components out of range or an
// undefined colour space.
TColor ColorExToColor(TColorEx colorEx);
// Hue, saturation and lightness in hundredths (0..100) to RGB.
TColor HSLToRGB(int hue, int saturation, int lightness);

}  // namespace quib
