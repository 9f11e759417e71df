#pragma once
// The page canvas's stack of recording states: each entry 1 (calls are
// recorded) or 0 (they are not), the top one in force. Internal work (a
// temporary object, an event handler, a border drawn for an object) pushes
// the state it needs and pops it when done, so that it is recorded or not
// as its caller decides. An empty stack records nothing: that is the state
// of a canvas before its first document.

#include <cstddef>

#include "docengine/core/values/ValueLists.h"

namespace quib {

class TRecordingStates {
 public:
  // True when the top entry is 1; false on an empty stack.
  bool Recording() const { return FStates.Count() > 0 && FStates.Last() == 1; }
  std::size_t Depth() const { return static_cast<std::size_t>(FStates.Count()); }
  const TDWordList& States() const { return FStates; }
  // Counts the resets, so that a scope can tell its entry from a new one.
  unsigned Generation() const { return FGeneration; }

  void Push(bool aRecord) { FStates.Add(aRecord ? 1 : 0); }
  // Removes the top entry; "000:Internal error" on an empty stack.
  void Pop();
  // The state of a new document: one entry, recording.
  void Reset();

 private:
  TDWordList FStates;
  unsigned FGeneration = 0;
};

// Pushes a state for the lifetime of the scope and pops it when the scope
// ends, however it ends. When the stack was reset inside the scope (a new
// document), the entry is gone and nothing is popped.
class TRecordingScope {
 public:
  TRecordingScope(TRecordingStates& aStates, bool aRecord);
  ~TRecordingScope();
  TRecordingScope(const TRecordingScope&) = delete;
  TRecordingScope& operator=(const TRecordingScope&) = delete;

 private:
  TRecordingStates& FStates;
  std::size_t FDepth;
  unsigned FGeneration;
};

}  // namespace quib
