// TQuibCanvas: rubber stamps, a word in red capitals in a red frame filling
// a rectangle of the page, with a note the reader can open.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/document/RubberStampDrawing.h"
#include "docengine/core/document/SavedTextState.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"

namespace quib {
namespace {

// The largest font size the font code rows measure.
constexpr std::int32_t MaxStampFontSize = std::numeric_limits<std::uint16_t>::max();

}  // namespace

void TQuibCanvas::RubberStamp(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                              std::u16string_view aText, TRubberStampType aStampType) {
  CheckDocumentOpen();
  if (Quib().PDF_A()) RaiseQuibError(TQuibMessage::NotInPdfA, "RubberStamp");
  CheckRect(aX1, aY1, aX2, aY2);
  const TRubberStampDrawing drawing = FindRubberStampDrawing();
  if (drawing == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibCanvas.RubberStamp");
  const std::u16string_view caption = RubberStampCaption(aStampType);
  const std::u16string noteText = SplitStylePrefix(aText).Rest;

  // The word at the scale that fills the rectangle: a margin of half a
  // line on each side, and half a line above and below.
  const double width = TextWidth(caption, TOutputChannel::chNone);
  const double height = TextHeight(caption);
  const double scale =
      std::min((static_cast<double>(aX2) - aX1) / (width + height), (static_cast<double>(aY2) - aY1) / (2 * height));
  // Within the sizes a font is measured in, also for a rectangle far larger
  // than any page or a font without height.
  double fontSize = std::nearbyint(RenderingManager().FontSize() * scale);
  if (!(fontSize >= 1)) fontSize = 1;
  fontSize = std::min(fontSize, double{MaxStampFontSize});
  double margins = std::nearbyint(height * scale / 2);
  if (!(margins >= 0)) margins = 0;
  {
    // The stamp is recorded as one call; what draws it is not.
    const TSavedTextState savedTextState(*this, false);
    const TRecordingScope notRecorded(FRecordingStates, false);
    drawing(*this, {TRect{aX1, aY1, aX2, aY2}, caption, noteText, static_cast<std::int32_t>(fontSize),
                    static_cast<std::int32_t>(margins)});
  }
  RecordCall<TQuibOpCode::RubberStamp>(aX1, aY1, aX2, aY2, aText, aStampType);
}

}  // namespace quib
