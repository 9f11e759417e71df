// TQuibCanvas: rubber stamps, a word in red capitals in a red frame filling
// a rectangle of the page.

#include <algorithm>
#include <cmath>
#include <cstdint>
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
  const double scale = std::min((aX2 - aX1) / (width + height), (aY2 - aY1) / (2 * height));
  {
    // The stamp is recorded as one call; what draws it is not.
    const TRecordingScope notRecorded(FRecordingStates, false);
    const TSavedCanvasStyle saved(*this);
    TRenderingManager& style = RenderingManager();
    style.SetFontColor(StampColor);
    style.SetFontSize(std::max(1, static_cast<int>(std::lround(style.FontSize() * scale))));
    style.SetFontBold(true);
    style.SetTextDirection(TTextDirection::diLeftToRight);
    style.SetBorderStyle(TQuibBorderStyle::brRect);
    style.SetBorderColor(StampColor);
    style.SetBorderWidth(TenthToUnit(StampFrameTenths));
    const TRect frame{aX1, aY1, aX2, aY2};
    PaintBorder(frame, style);
    const std::int32_t captionWidth = TextWidth(caption, TOutputChannel::chNone);
    const std::int32_t captionHeight = TextHeight(caption);
    TextOut((aX1 + aX2 - captionWidth) / 2, (aY1 + aY2 - captionHeight) / 2, caption);
  }
  RecordCall<TQuibOpCode::RubberStamp>(aX1, aY1, aX2, aY2, aText, aStampType);
}

}  // namespace quib
