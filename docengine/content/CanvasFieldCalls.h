#pragma once
// The replays of older streams' records of the canvas's form-field calls
// by name (DefineField, PutField, SetField, SetAction): the calls are made
// again with the recorded operands. The player sits below the content
// library and cannot make them itself.

#include <array>

#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"

namespace quib {

struct TCanvasFieldCallReplays {
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::DefineField, TQuibOpCode::PutField, TQuibOpCode::SetField,
                                              TQuibOpCode::SetAction};
  // "108" for an operand beyond the values of its kind.
  static void ReplayRecord(TContentReplay& aReplay);
};

}  // namespace quib
