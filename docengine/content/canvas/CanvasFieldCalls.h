#pragma once
// What the content library gives the canvas for its form fields: the
// painting of a field's title through a text object, and the replays of
// older streams' records of the calls by name (DefineField, PutField,
// SetField, SetAction), made again with the recorded operands. The canvas
// and the player sit below the content library and cannot do either
// themselves.

#include <array>

#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/values/QuibRect.h"

namespace quib {

class TQuibCanvas;
class TQuibControl;

// The canvas's painting of a field's title (TQuibCanvas::DoPaintControlTitle).
void PaintControlTitleText(TQuibCanvas& aCanvas, TQuibControl& aControl, const TRect& aRect, bool ForPdf);

struct TCanvasFieldCallReplays {
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::DefineField, TQuibOpCode::PutField, TQuibOpCode::SetField,
                                              TQuibOpCode::SetAction};
  // "108" for an operand beyond the values of its kind.
  static void ReplayRecord(TContentReplay& aReplay);
};

}  // namespace quib
