// Fuzz target over barcode values as the advanced-features library takes
// them from the engine (and so from recorded documents): four bytes choose
// the type, the flags, the bar thickness and the font's quarter turns, the
// rest is the value. A value either is refused with one of the library's
// codes and no symbol, or makes a symbol that draws into a metafile of the
// rectangle asked for, which reads back.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "companions/BarcodeDrawing.h"
#include "companions/BarcodeSymbols.h"
#include "companions/QuibCompanionApi.h"
#include "fuzz/FuzzRequire.h"
#include "platform/metafile/EmfMetafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quib::companions;
  if (size < 4) return 0;
  TBarcodeParams params;
  params.Type = data[0] % BarcodeTypeCount;
  params.AutoCheck = (data[1] & 1) != 0;
  params.ShowCheckDigit = (data[1] & 2) != 0;
  params.ShowMarginIndicator = (data[1] & 4) != 0;
  params.ShowText = (data[1] & 8) != 0;
  params.Thickness = data[2] % BarThicknessCount;
  TBarcodeFont font;
  font.AngleDegrees = 90 * (data[3] % 4);
  const std::string_view value(reinterpret_cast<const char*>(data + 4), size - 4);

  TBarcodeSymbol symbol;
  const std::int32_t result = EncodeBarcode(value, params, symbol);
  fuzz::Require(result == QUIB_BARCODE_OK || result == QUIB_BARCODE_BAD_LENGTH ||
                    result == QUIB_BARCODE_BAD_CHARACTER || result == QUIB_BARCODE_FAILED,
                "a result of the interface");
  if (result != QUIB_BARCODE_OK) {
    fuzz::Require(symbol.Bars.empty() && symbol.Texts.empty(), "no symbol for a refused value");
    return 0;
  }
  fuzz::Require(symbol.Width > 0 && symbol.Height > 0, "a symbol of some size");
  const TBarcodeSize nominal = NominalSize(symbol, params.Thickness);
  fuzz::Require(nominal.Width > 0 && nominal.Height > 0, "a nominal size");
  const platform::TEmfMetafile emf = platform::TEmfMetafile::Read(DrawBarcode(symbol, font, 4000, 2000));
  fuzz::Require(emf.Header().Frame.Right == 4000 && emf.Header().Frame.Bottom == 2000, "the rectangle asked for");
  return 0;
}
