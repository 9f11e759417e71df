#pragma once
// The canvas's text state (position, paragraph started, where the next
// paragraph starts) kept for the lifetime of a scope and put back when the
// scope ends, however it ends: for calls that put an object on the page
// without moving the text on.

#include <cstdint>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/RecordingState.h"

namespace quib {

class TSavedTextState {
 public:
  // Recorded: the putting back is recorded (when it changes the state), for
  // a call whose own work a replay repeats record by record; otherwise the
  // call is replayed as one record and puts the state back itself.
  TSavedTextState(TQuibCanvas& aCanvas, bool Recorded)
      : FCanvas(aCanvas),
        FPos(aCanvas.TextPos()),
        FParaStarted(aCanvas.ParaStarted()),
        FNewParaY(aCanvas.NewParaY()),
        FRecorded(Recorded) {}
  ~TSavedTextState() {
    try {
      if (FRecorded) {
        FCanvas.AssignTextState(FPos.X, FPos.Y, FParaStarted, FNewParaY);
      } else {
        const TRecordingScope notRecorded(FCanvas.RecordingStates(), false);
        FCanvas.AssignTextState(FPos.X, FPos.Y, FParaStarted, FNewParaY);
      }
    } catch (...) {
      // A state that cannot be recorded back is still put back.
    }
  }
  TSavedTextState(const TSavedTextState&) = delete;
  TSavedTextState& operator=(const TSavedTextState&) = delete;

 private:
  TQuibCanvas& FCanvas;
  TPoint FPos;
  bool FParaStarted;
  std::int32_t FNewParaY;
  bool FRecorded;
};

}  // namespace quib
