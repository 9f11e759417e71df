/*
 * Changes the stack of recording states and ties a pushed entry to the lifetime of a scope.
 */
#include "docengine/core/recording/RecordingState.h"

#include "docengine/core/errors/QuibError.h"

namespace quib {

void TRecordingStates::Pop() {
  if (FStates.Count() == 0) RaiseQuibError(TQuibMessage::InternalError, "TQuibCanvas.RestoreRecording");
  FStates.Delete(FStates.Count() - 1);
}

void TRecordingStates::Reset() {
  FStates.Clear();
  ++FGeneration;
  Push(true);
}

TRecordingScope::TRecordingScope(TRecordingStates& aStates, bool aRecord)
    : FStates(aStates), FDepth(aStates.Depth() + 1), FGeneration(aStates.Generation()) {
  FStates.Push(aRecord);
}

TRecordingScope::~TRecordingScope() {
  // Depth alone would not do: a scope opened on an empty stack expects depth 1, which is also the
  // depth after Reset.
  if (FStates.Generation() == FGeneration && FStates.Depth() == FDepth) FStates.Pop();
}

}  // namespace quib
