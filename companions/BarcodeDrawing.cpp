// Barcode symbols drawn through the platform's metafile recorder.

#include "companions/BarcodeDrawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/metafile/EmfRecorder.h"
#include "platform/text/Utf8.h"

namespace quib::companions {
namespace {

// A hundredth of a millimetre per logical unit: 2540 units to the inch.
constexpr int UnitsPerInch = 2540;

// Symbol space (modules, y down) onto the rectangle, turned counter-
// clockwise by quarter turns as text at the font's angle is.
class TSymbolMapping {
 public:
  // The symbol's width runs along the rectangle's width when upright or upside down, and along its
  // height at odd turns. The two scales are independent, so the symbol fills the rectangle even if
  // that distorts it; its width and height must not be 0.
  TSymbolMapping(const TBarcodeSymbol& aSymbol, std::int32_t aWidth, std::int32_t aHeight, int aQuarterTurns)
      : FTurns(aQuarterTurns),
        FAlong(aQuarterTurns % 2 == 0 ? aWidth : aHeight),
        FAcross(aQuarterTurns % 2 == 0 ? aHeight : aWidth),
        FScaleX(FAlong / aSymbol.Width),
        FScaleY(FAcross / aSymbol.Height) {}

  // Scales first, then turns within the rectangle. The symbol's top left corner lands at the top
  // left for no turn, the bottom left for one, the bottom right for two and the top right for
  // three.
  platform::TEmfPointL Map(double aX, double aY) const {
    const double u = aX * FScaleX;
    const double v = aY * FScaleY;
    switch (FTurns) {
      case 1: return Point(v, FAlong - u);
      case 2: return Point(FAlong - u, FAcross - v);
      case 3: return Point(FAcross - v, u);
      default: return Point(u, v);
    }
  }
  // A height across the bars in logical units.
  std::int32_t Across(double aModules) const { return static_cast<std::int32_t>(std::nearbyint(aModules * FScaleY)); }
  int Turns() const { return FTurns; }

 private:
  static platform::TEmfPointL Point(double aX, double aY) {
    return {static_cast<std::int32_t>(std::nearbyint(aX)), static_cast<std::int32_t>(std::nearbyint(aY))};
  }

  int FTurns;
  double FAlong;
  double FAcross;
  // Computed from the two lengths above, which must stay declared before the scales because
  // members are initialised in declaration order.
  double FScaleX;
  double FScaleY;
};

// Rounds to the nearest quarter turn and brings it into 0 to 3: 100 degrees gives 1, and -90 gives
// -1, then 3. The second step is needed because % keeps the sign.
int QuarterTurns(std::int32_t aDegrees) {
  const auto turns = static_cast<int>(std::nearbyint(aDegrees / 90.0)) % 4;
  return (turns + 4) % 4;
}

std::u16string Latin1ToUtf16(std::string_view aText) {
  std::u16string text;
  // Through unsigned char, so that a byte such as 0xE9 becomes U+00E9 and is not sign-extended
  // where char is signed.
  for (const char c : aText) text += static_cast<char16_t>(static_cast<unsigned char>(c));
  return text;
}

std::uint32_t AlignmentOf(TBarTextAlign aAlign) {
  switch (aAlign) {
    case TBarTextAlign::Left: return platform::EmfTaBaseline;
    case TBarTextAlign::Right: return platform::EmfTaBaseline | platform::EmfTaRight;
    default: return platform::EmfTaBaseline | platform::EmfTaCenter;
  }
}

}  // namespace

TBarcodeSize NominalSize(const TBarcodeSymbol& aSymbol, std::int32_t aThickness) {
  const double module = ModuleWidth(aThickness);
  return {static_cast<std::int32_t>(std::nearbyint(aSymbol.Width * module)),
          static_cast<std::int32_t>(std::nearbyint(aSymbol.Height * module))};
}

std::vector<std::uint8_t> DrawBarcode(const TBarcodeSymbol& aSymbol, const TBarcodeFont& aFont, std::int32_t aWidth,
                                      std::int32_t aHeight) {
  platform::TEmfRecorder recorder(aWidth, aHeight, UnitsPerInch);
  const TSymbolMapping mapping(aSymbol, aWidth, aHeight, QuarterTurns(aFont.AngleDegrees));
  // Without a pen the polygons get no outline, which would widen the bars.
  recorder.SelectStockObject(platform::TEmfStockObject::NullPen);

  const std::uint32_t background = recorder.CreateSolidBrush(aFont.Background);
  recorder.SelectObject(background);
  // Recorded first, since what follows is painted over it.
  recorder.Polygon(std::vector<platform::TEmfPointL>{{0, 0}, {aWidth, 0}, {aWidth, aHeight}, {0, aHeight}});

  if (!aSymbol.Bars.empty()) {
    const std::uint32_t bars = recorder.CreateSolidBrush(aFont.Color);
    recorder.SelectObject(bars);
    std::vector<std::vector<platform::TEmfPointL>> figures;
    figures.reserve(aSymbol.Bars.size());
    for (const TBarRect& bar : aSymbol.Bars) {
      figures.push_back({mapping.Map(bar.X, bar.Y), mapping.Map(bar.X + bar.Width, bar.Y),
                         mapping.Map(bar.X + bar.Width, bar.Y + bar.Height), mapping.Map(bar.X, bar.Y + bar.Height)});
    }
    // Where bars overlap, alternate filling would leave a hole; winding fills it, as every bar's
    // corners run in the same direction.
    recorder.SetPolyFillMode(platform::TEmfPolyFillMode::Winding);
    recorder.PolyPolygon(figures);
  }

  if (aSymbol.Texts.empty()) return recorder.Bytes();
  // Keeps the text's background boxes from covering the bars.
  recorder.SetBkMode(platform::TEmfBkMode::Transparent);
  recorder.SetTextColor(aFont.Color);
  // No text has height 0, as heights are raised to at least 1, so the first text always makes a
  // font. Later texts make another only when their height differs from the one before.
  std::int32_t selectedHeight = 0;
  std::optional<std::uint32_t> selectedFont;
  for (const TBarText& text : aSymbol.Texts) {
    const std::int32_t height = std::max(mapping.Across(text.Size), 1);
    if (height != selectedHeight) {
      platform::TEmfLogFont font;
      // A negative height asks for the character height rather than the cell height.
      font.Height = -height;
      // Escapement is in tenths of a degree, so one quarter turn is 900; Map turns only the text's
      // anchor point, and the font turns the letters.
      font.Escapement = mapping.Turns() * 900;
      font.Orientation = font.Escapement;
      font.Weight = aFont.Bold ? 700 : 400;
      font.Italic = aFont.Italic ? 1 : 0;
      font.Underline = aFont.Underline ? 1 : 0;
      font.StrikeOut = aFont.StrikeOut ? 1 : 0;
      font.CharSet = static_cast<std::uint8_t>(aFont.Charset);
      // A logical font's face name holds 32 units with the closing null, which leaves 31.
      font.FaceName = Latin1ToUtf16(aFont.Name).substr(0, 31);
      const std::uint32_t made = recorder.CreateFont(font);
      recorder.SelectObject(made);
      // The old font goes only after the new one is selected, so that the font in use is never
      // deleted.
      if (selectedFont) recorder.DeleteObject(*selectedFont);
      selectedFont = made;
      selectedHeight = height;
    }
    recorder.SetTextAlign(AlignmentOf(text.Align));
    const platform::TEmfPointL at = mapping.Map(text.X, text.Y);
    recorder.TextOut(at.X, at.Y, platform::Utf8ToUtf16(text.Text));
  }
  return recorder.Bytes();
}

}  // namespace quib::companions
