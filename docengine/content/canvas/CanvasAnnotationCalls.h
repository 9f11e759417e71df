#pragma once
// What the content library gives the canvas's annotation calls: the drawing
// of a rubber stamp (its word in a framed text that carries the stamp's
// note), and the replay of older streams' Annotation records, which the
// player below this library cannot make.

#include <array>

#include "docengine/core/document/RubberStampDrawing.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"

namespace quib {

// The word in red capitals, bold, centred in a red frame of 0.8 mm with the
// given font size and margins, filling the stamp's rectangle; a note titled
// with the word holds the stamp's text and highlights it.
void DrawRubberStampText(TQuibCanvas& aCanvas, const TRubberStampLayout& aStamp);

struct TCanvasAnnotationReplays {
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::Annotation};
  // The canvas's Annotation with the record's operands; "108" for a type
  // beyond the values of TAnnotationType.
  static void ReplayRecord(TContentReplay& aReplay);
};

}  // namespace quib
