/*
 * Turns colour values into the text a content stream or colour array needs. PdfColor decodes the
 * value, picks operands and operator by colour space, or forces everything to three sRGB
 * components for PDF/A, then appends the operator in the case the use asks for. Both public
 * functions build on Operands, whose result ends in a blank.
 */
#include "docengine/pdf/PdfColors.h"

#include <array>
#include <cctype>
#include <span>
#include <string_view>

#include "docengine/core/values/ColorNames.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {
namespace {

// Each component divided by its full value, followed by a blank.
std::string Operands(std::span<const std::uint8_t> aComponents, double aFullValue) {
  std::string text;
  for (const std::uint8_t component : aComponents) {
    // The divisor is a double, so this is no integer division: 50 of 100 gives 0.5.
    AppendPdfNumber(text, component / aFullValue);
    text += ' ';
  }
  return text;
}

std::string RgbOperands(TColor aColor) {
  const std::array<std::uint8_t, 3> rgb = {RedOf(aColor), GreenOf(aColor), BlueOf(aColor)};
  return Operands(rgb, 255);
}

}  // namespace

std::string PdfRgbValues(TColor aColor) {
  std::string text = RgbOperands(ColorToRGB(aColor));
  // Drops the blank after the last number; three components guarantee there is one.
  text.pop_back();
  return text;
}

std::string PdfColor(TColorEx aColorEx, TPdfColorUse aUse, bool aPdfA) {
  const TColorExParts parts = DecodeColorEx(aColorEx);
  std::string text;
  std::string_view fillingOperator;
  if (aPdfA) {
    // Every colour in the page's sRGB space: a grey or CMYK operator would
    // switch the current colour space, and every three-operand "scn" after
    // it would be invalid.
    if (parts.ColorSpace == TColorSpace::csGrayScale) {
      // Grey 50 becomes "0.5 0.5 0.5 scn" here, but "0.5 g" outside PDF/A.
      const std::array<std::uint8_t, 3> level = {parts.Component1, parts.Component1, parts.Component1};
      text = Operands(level, 100);
    } else {
      text = RgbOperands(ColorExToColor(aColorEx));
    }
    fillingOperator = "scn";
  } else {
    switch (parts.ColorSpace) {
      case TColorSpace::csRGB:
        text = RgbOperands(RGBToColor(parts.Component1, parts.Component2, parts.Component3));
        fillingOperator = "rg";
        break;
      case TColorSpace::csHSL:
        text = RgbOperands(HSLToRGB(parts.Component1, parts.Component2, parts.Component3));
        fillingOperator = "rg";
        break;
      case TColorSpace::csCMYK: {
        const std::array<std::uint8_t, 4> cmyk = {parts.Component1, parts.Component2, parts.Component3,
                                                  parts.Component4};
        text = Operands(cmyk, 100);
        fillingOperator = "k";
        break;
      }
      case TColorSpace::csGrayScale: {
        const std::array<std::uint8_t, 1> level = {parts.Component1};
        text = Operands(level, 100);
        fillingOperator = "g";
        break;
      }
    }
  }
  if (aUse == TPdfColorUse::cuOperands) return text;
  for (const char c : fillingOperator) {
    // The blank from Operands already separates the operator. The cast keeps a negative char away
    // from toupper, where it would be undefined.
    text += aUse == TPdfColorUse::cuStroking ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
  }
  return text;
}

}  // namespace quib
