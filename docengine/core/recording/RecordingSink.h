#pragma once
// What a rendering object asks before it records a change: whether calls on
// it go into the component's recorder now. The page canvas answers, since it
// keeps the recording-state stack and the object the recorded calls
// currently apply to.

namespace quib {

class TQuibRenderingObject;

class TRecordingSink {
 public:
  // True when the component has a recorder and recording is on. When it
  // answers True for an object other than the one the last records applied
  // to, it first makes aObject the current object and records that (the
  // CurrentObject record naming aObject->RecordedObject()), so that the
  // records that follow are replayed on aObject. nullptr stands for a call
  // that records state of no particular object and never changes the
  // current object.
  virtual bool IsRecording(const TQuibRenderingObject* aObject) = 0;

 protected:
  TRecordingSink() = default;
  TRecordingSink(const TRecordingSink&) = default;
  TRecordingSink& operator=(const TRecordingSink&) = default;
  ~TRecordingSink() = default;
};

}  // namespace quib
