#pragma once
// A barcode symbol drawn as an enhanced metafile: the background, the bars
// as filled polygons and the human-readable texts in the barcode's font,
// stretched over a rectangle in hundredths of a millimetre and turned by
// the font's angle in quarter turns, so that the page gets vector bars.

#include <cstdint>
#include <string>
#include <vector>

#include "companions/BarcodeSymbols.h"

namespace quib::companions {

struct TBarcodeFont {
  std::uint32_t Color = 0x000000;       // bars and texts
  std::uint32_t Background = 0xFFFFFF;  // the whole rectangle
  std::string Name = "Arial";           // 8-bit text
  std::int32_t Size = 10;
  std::int32_t Charset = 1;
  std::int32_t AngleDegrees = 0;
  bool Bold = false;
  bool Italic = false;
  bool StrikeOut = false;
  bool Underline = false;
};

// The symbol's size at the bar thickness, in hundredths of a millimetre,
// upright: the font's angle does not turn it.
struct TBarcodeSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};
TBarcodeSize NominalSize(const TBarcodeSymbol& aSymbol, std::int32_t aThickness);

// The EMF file of the symbol filling a rectangle of aWidth by aHeight
// hundredths of a millimetre (both above 0); the frame is that rectangle and
// one logical unit a hundredth of a millimetre.
std::vector<std::uint8_t> DrawBarcode(const TBarcodeSymbol& aSymbol, const TBarcodeFont& aFont, std::int32_t aWidth,
                                      std::int32_t aHeight);

}  // namespace quib::companions
