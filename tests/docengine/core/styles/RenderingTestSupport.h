#pragma once
// Shared set-up of the rendering-object tests: a stand-in for the page
// canvas's recording decision, rendering objects that answer to it, and a
// component whose document can be started with a recorder.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "docengine/core/recording/RecordingSink.h"
#include "docengine/core/styles/RenderingObject.h"
#include "tests/docengine/support/RecorderTestSupport.h"
#include "tests/docengine/core/styles/StyleTestSupport.h"

namespace quib::testing {

// Records while the component's document is open and it has a recorder,
// as the canvas does with recording on; before the first record for
// another object than the current one it names that object.
class TestRecordingSink : public TRecordingSink {
 public:
  explicit TestRecordingSink(TQuib& quib) : quib_(quib) {}

  bool IsRecording(const TQuibRenderingObject* aObject) override {
    if (quib_.Recorder() == nullptr || !quib_.Active() || !recording) return false;
    if (aObject != nullptr && aObject != current) {
      current = aObject;
      quib_.Recorder()->WriteRecord<TQuibOpCode::CurrentObject>(aObject->RecordedObject());
    }
    return true;
  }

  const TQuibRenderingObject* current = nullptr;
  bool recording = true;

 private:
  TQuib& quib_;
};

class TestRenderingObject : public TQuibRenderingObject {
 public:
  TestRenderingObject(TStyleContext& context, TRecordingSink* sink, TRecordedObjectRef ref)
      : TQuibRenderingObject(context), sink_(sink), ref_(ref) {}

  TRecordingSink* RecordingSink() const override { return sink_; }
  TRecordedObjectRef RecordedObject() const override { return ref_; }

 private:
  TRecordingSink* sink_;
  TRecordedObjectRef ref_;
};

class RenderingTest : public StyleTest {
 protected:
  // What a new document does: a fresh recorder, the document open, the
  // canvas the current object.
  void StartDocument() {
    quib.CreateRecorder();
    quib.OpenDocument();
    sink.current = &canvas;
    mark_ = quib.Recorder()->CodeSize();
  }
  // The bytes recorded since the last call (or since the document started).
  std::string Appended() {
    const auto code = quib.Recorder()->Code();
    const std::string hex = Hex(code.subspan(mark_));
    mark_ = code.size();
    return hex;
  }

  TestRecordingSink sink{quib};
  TestRenderingObject canvas{context, &sink, TRecordedObjectRef::Canvas()};
  TestRenderingObject text{context, &sink, TRecordedObjectRef::Content(0)};

 private:
  std::size_t mark_ = 0;
};

}  // namespace quib::testing
