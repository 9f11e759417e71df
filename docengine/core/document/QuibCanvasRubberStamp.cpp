// TQuibCanvas: rubber stamps, a word in red capitals in a red frame filling
// a rectangle of the page.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/document/SavedCanvasStyle.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"

namespace quib {
namespace {

constexpr TColor StampColor = 255;  // red
// The frame's width in tenths of a millimetre.
constexpr double StampFrameTenths = 8;
// The largest font size the font code rows measure.
constexpr std::int32_t MaxStampFontSize = std::numeric_limits<std::uint16_t>::max();

// Where a length starts that is centred between aFrom and aTo, kept to the
// coordinates a page takes.
std::int32_t Centred(std::int32_t aFrom, std::int32_t aTo, std::int32_t aLength) {
  const std::int64_t start = (std::int64_t{aFrom} + aTo - aLength) / 2;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(start, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void TQuibCanvas::RubberStamp(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                              std::u16string_view aText, TRubberStampType aStampType) {
  CheckDocumentOpen();
  if (Quib().PDF_A()) RaiseQuibError(TQuibMessage::NotInPdfA, "RubberStamp");
  CheckRect(aX1, aY1, aX2, aY2);
  const std::u16string_view caption = RubberStampCaption(aStampType);

  // The word at the scale that fills the rectangle: a margin of half a
  // line on each side, and half a line above and below.
  const double width = TextWidth(caption, TOutputChannel::chNone);
  const double height = TextHeight(caption);
  const double scale =
      std::min((static_cast<double>(aX2) - aX1) / (width + height), (static_cast<double>(aY2) - aY1) / (2 * height));
  // Within the sizes a font is measured in, also for a rectangle far larger
  // than any page or a font without height.
  double fontSize = RenderingManager().FontSize() * scale;
  if (!(fontSize >= 1)) fontSize = 1;
  fontSize = std::min(fontSize, double{MaxStampFontSize});
  {
    // The stamp is recorded as one call; what draws it is not.
    const TRecordingScope notRecorded(FRecordingStates, false);
    const TSavedCanvasStyle saved(*this);
    TRenderingManager& style = RenderingManager();
    style.SetFontColor(StampColor);
    style.SetFontSize(static_cast<std::int32_t>(std::lround(fontSize)));
    style.SetFontBold(true);
    style.SetTextDirection(TTextDirection::diLeftToRight);
    style.SetBorderStyle(TQuibBorderStyle::brRect);
    style.SetBorderColor(StampColor);
    style.SetBorderWidth(TenthToUnit(StampFrameTenths));
    const TRect frame{aX1, aY1, aX2, aY2};
    PaintBorder(frame, style);
    const std::int32_t captionWidth = TextWidth(caption, TOutputChannel::chNone);
    const std::int32_t captionHeight = TextHeight(caption);
    TextOut(Centred(aX1, aX2, captionWidth), Centred(aY1, aY2, captionHeight), caption);
  }
  RecordCall<TQuibOpCode::RubberStamp>(aX1, aY1, aX2, aY2, aText, aStampType);
}

}  // namespace quib
