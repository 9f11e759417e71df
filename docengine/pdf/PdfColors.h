#pragma once
// Colours as PDF operands and operators: the red, green and blue numbers of
// annotation colour arrays, and the colour operators of content streams
// for the engine's extended colour values (RGB, HSL, CMYK, grey).

#include <cstdint>
#include <string>

#include "docengine/core/values/ColorEx.h"

namespace quib {

// What PdfColor writes; the values are those the engine has always passed.
enum class TPdfColorUse : std::uint8_t {
  cuOperands = 0,  // the operands only, each followed by a blank
  cuStroking = 1,  // operands and the stroking operator ("1 0 0 RG")
  cuFilling = 2,   // operands and the filling operator ("1 0 0 rg")
};

// The red, green and blue bytes of the colour, each divided by 255, as
// three numbers separated by blanks ("1 0.5 0"). A system colour is
// resolved to its RGB value first.
std::string PdfRgbValues(TColor aColor);

// The colour operands and operator of an extended colour value: RGB (and
// HSL, converted to RGB) as "rg"; CMYK in per cent as "k"; grey in per
// cent as "g". When the content draws in the sRGB colour space of PDF/A
// (aPdfA) every colour stays in that space, as "scn": RGB and HSL as
// above, CMYK as the engine shows it on screen (ColorExToColor), grey as
// three equal components. The stroking operator is the filling one in
// upper case. "035" for a value of no colour space.
std::string PdfColor(TColorEx aColorEx, TPdfColorUse aUse, bool aPdfA);

}  // namespace quib
