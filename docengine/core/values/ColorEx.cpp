/*
 * Packs colour components into one 32-bit value, unpacks them and converts the result to RGB. A
 * table of bit fields for each colour space drives both EncodeColorEx and DecodeColorEx, so they
 * agree on the layout. Encoding checks the range of each component, but decoding only cuts out
 * bits. ColorExToColor therefore has percentages checked again before it calculates, for HSL
 * inside HSLToRGB.
 */
#include "docengine/core/values/ColorEx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

constexpr int ColorSpaceShift = 28;
constexpr int PercentMax = 100;
constexpr int ByteMax = 255;

// Where each component of a space lies and what it may hold.
struct TComponentField {
  int Shift;
  int Bits;
  int Max;
};

// Count says how many entries of Fields are in use, from the front; the loops stop there and never
// touch the empty ones.
struct TColorSpaceLayout {
  int Count;
  std::array<TComponentField, 4> Fields;
};

// Indexed by the number of the TColorSpace, so the rows must keep the order of that enum. Four
// CMYK fields of 7 bits fill bits 0 to 27 exactly, just below the colour space.
constexpr std::array<TColorSpaceLayout, 4> Layouts = {{
    {3, {{{0, 8, ByteMax}, {8, 8, ByteMax}, {16, 8, ByteMax}, {}}}},                   // csRGB
    {3, {{{0, 8, PercentMax}, {8, 8, PercentMax}, {16, 8, PercentMax}, {}}}},          // csHSL
    {4, {{{0, 7, PercentMax}, {7, 7, PercentMax}, {14, 7, PercentMax}, {21, 7, PercentMax}}}},  // csCMYK
    {1, {{{0, 8, PercentMax}, {}, {}, {}}}},                                            // csGrayScale
}};

const TColorSpaceLayout& LayoutOf(unsigned colorSpace, std::string_view param) {
  // The four bits of a packed value can hold 0 to 15, but only 0 to 3 have a row.
  if (colorSpace >= Layouts.size()) RaiseQuibError(TQuibMessage::InvalidColor, param);
  return Layouts[colorSpace];
}

std::uint8_t ToByte(double value) { return static_cast<std::uint8_t>(std::nearbyint(value)); }

void RequirePercent(int value) {
  if (value < 0 || value > PercentMax) RaiseQuibError(TQuibMessage::InvalidColor);
}

// Gives one channel for the position t on the colour circle, where 1 is a full turn. After t is
// wrapped into 0 to 1, the channel climbs from p to q in the first sixth, stays at q up to one
// half, falls back to p by two thirds and remains there.
double HueToChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (6 * t < 1) return p + (q - p) * (6 * t);
  if (2 * t < 1) return q;
  if (3 * t < 2) return p + (q - p) * (2.0 / 3.0 - t) * 6;
  return p;
}

// 255 minus the ink in percent, never below 0.
std::uint8_t InkToChannel(int ink, int black) {
  // Cyan 40 with black 20 takes away 60 * 2.55 = 153 and leaves 102. Ink and black together can
  // reach 200, which would give -255; without the lower bound the cast would wrap that to 1.
  return static_cast<std::uint8_t>(
      std::max(0, ByteMax - static_cast<int>(std::nearbyint((ink + black) * 2.55))));
}

}  // namespace

TColorEx EncodeColorEx(TColorSpace colorSpace, int component1, int component2, int component3,
                       int component4) {
  const auto space = static_cast<unsigned>(colorSpace);
  const TColorSpaceLayout& layout = LayoutOf(space, std::to_string(space));
  const int components[] = {component1, component2, component3, component4};
  TColorEx value = static_cast<TColorEx>(space) << ColorSpaceShift;
  for (int i = 0; i < layout.Count; ++i) {
    const TComponentField& field = layout.Fields[i];
    // Checked before the bits are merged, since a component too large for its field would spill
    // into the next one. For csCMYK, 0, 50, 100 and 10 give 0x21591900.
    if (components[i] < 0 || components[i] > field.Max) {
      RaiseQuibError(TQuibMessage::InvalidColor, std::to_string(components[i]));
    }
    value |= static_cast<TColorEx>(components[i]) << field.Shift;
  }
  return value;
}

TColorExParts DecodeColorEx(TColorEx colorEx) {
  const unsigned space = colorEx >> ColorSpaceShift;
  const TColorSpaceLayout& layout = LayoutOf(space, {});
  std::uint8_t components[4] = {};
  for (int i = 0; i < layout.Count; ++i) {
    const TComponentField& field = layout.Fields[i];
    components[i] = static_cast<std::uint8_t>((colorEx >> field.Shift) & ((1u << field.Bits) - 1));
  }
  return {static_cast<TColorSpace>(space), components[0], components[1], components[2], components[3]};
}

TColor ColorExToColor(TColorEx colorEx) {
  const TColorExParts c = DecodeColorEx(colorEx);
  switch (c.ColorSpace) {
    case TColorSpace::csRGB:
      return RGBToColor(c.Component1, c.Component2, c.Component3);
    case TColorSpace::csHSL:
      return HSLToRGB(c.Component1, c.Component2, c.Component3);
    case TColorSpace::csCMYK:
      // A 7-bit field can hold up to 127, so a value not made by EncodeColorEx may exceed 100.
      for (const int v : {c.Component1, c.Component2, c.Component3, c.Component4}) RequirePercent(v);
      return RGBToColor(InkToChannel(c.Component1, c.Component4), InkToChannel(c.Component2, c.Component4),
                        InkToChannel(c.Component3, c.Component4));
    case TColorSpace::csGrayScale: {
      RequirePercent(c.Component1);
      const std::uint8_t v = ToByte(c.Component1 * 255.0 / 100.0);
      return RGBToColor(v, v, v);
    }
  }
  RaiseQuibError(TQuibMessage::InvalidColor);
}

TColor HSLToRGB(int hue, int saturation, int lightness) {
  for (const int v : {hue, saturation, lightness}) RequirePercent(v);
  const double h = hue / 100.0;
  const double s = saturation / 100.0;
  const double l = lightness / 100.0;
  // Without saturation the hue plays no part: lightness 50 gives 127.5, which the default rounding
  // to even makes 128 in all three channels.
  if (s == 0) {
    const std::uint8_t v = ToByte(l * 255);
    return RGBToColor(v, v, v);
  }
  // q is the highest and p the lowest channel level, with lightness midway between them. Hue 0,
  // saturation 100 and lightness 50 give q = 1 and p = 0; red, a third of a turn ahead, gets 255,
  // and green and blue get 0.
  const double q = l > 0.5 ? l + s - l * s : l * (1 + s);
  const double p = 2 * l - q;
  return RGBToColor(ToByte(HueToChannel(p, q, h + 1.0 / 3.0) * 255), ToByte(HueToChannel(p, q, h) * 255),
                    ToByte(HueToChannel(p, q, h - 1.0 / 3.0) * 255));
}

}  // namespace quib
