#pragma once
// The replays of records of older streams that call the canvas through
// calls the content library makes (the page counter of older streams, drawn
// through a temporary text; the picture of older streams, drawn through a
// temporary image). The player sits below the content library and cannot
// make these calls itself.

#include <array>

#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"

namespace quib {

struct TCanvasCallReplays {
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::PageCounter, TQuibOpCode::Picture};
  // The canvas call the record names, with its operands; "108" for an
  // operand beyond the values of its kind.
  static void ReplayRecord(TContentReplay& aReplay);
};

}  // namespace quib
