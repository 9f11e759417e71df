#pragma once
// The one table of colour names: the basic colours and the named system
// colours, with their values as colour settings hold them ("clRed" is
// 0x0000FF; a system colour is 0x80000000 plus its index). Every place that
// reads or writes a colour by name uses it.

#include <optional>
#include <string>
#include <string_view>

#include "docengine/core/values/ColorEx.h"

namespace quib {

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor SystemColorFlag = 0x80000000;

// The colour of a name with its prefix ("clNavy"), without regard to case.
std::optional<TColor> ColorFromName(std::string_view name);
// The name ("clNavy") of a colour value that has one.
std::optional<std::string_view> ColorName(TColor color);

// The RGB value of a colour: system colours resolve to the conventional
// colours of the desktop scheme; other values keep their low 24 bits.
TColor ColorToRGB(TColor color);

// Red, green and blue in decimal joined by `separator` ("255,0,128").
std::string ColorToRGBString(TColor color, std::string_view separator);

}  // namespace quib
