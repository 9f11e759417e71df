#pragma once
// The advanced-graphics library's barcode symbols: the engine's 40 barcode
// types by ordinal, the rules each puts on its value, the variants this
// library encodes itself on top of zint (ITF-6, Code 128 set C, the basic
// Code 93 character set, Telepen with a numeric tail, the EAN margin
// indicators), and the symbol they make, as bars and texts measured in
// modules with the origin at the top left corner.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quib::companions {

// How many barcode types and bar thicknesses the engine numbers.
inline constexpr std::int32_t BarcodeTypeCount = 40;
inline constexpr std::int32_t BarThicknessCount = 5;

struct TBarcodeParams {
  std::int32_t Type = 14;  // Code 39
  std::int32_t Thickness = 2;
  bool ShowMarginIndicator = true;
  bool ShowCheckDigit = true;
  bool AutoCheck = true;
  bool ShowText = true;
};

struct TBarRect {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
};

// A human-readable text: its baseline point, its height (the em) and how
// it lies at the point.
enum class TBarTextAlign : std::uint8_t { Centre, Left, Right };
struct TBarText {
  double X = 0;
  double Y = 0;
  double Size = 0;
  TBarTextAlign Align = TBarTextAlign::Centre;
  std::string Text;
};

struct TBarcodeSymbol {
  double Width = 0;
  double Height = 0;
  std::vector<TBarRect> Bars;
  std::vector<TBarText> Texts;
};

// Encodes the value (8-bit text) as the type asks: QUIB_BARCODE_OK with the
// symbol, or QUIB_BARCODE_BAD_LENGTH, QUIB_BARCODE_BAD_CHARACTER or
// QUIB_BARCODE_FAILED with an empty symbol.
std::int32_t EncodeBarcode(std::string_view aValue, const TBarcodeParams& aParams, TBarcodeSymbol& aSymbol);

// The width of a module at each bar thickness, in hundredths of a
// millimetre.
std::int32_t ModuleWidth(std::int32_t aThickness);

}  // namespace quib::companions
