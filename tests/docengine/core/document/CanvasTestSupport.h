#pragma once
// Shared set-up of the page canvas tests: an output canvas that draws
// nothing, a component that runs the few lifecycle steps the canvas depends
// on, and a content object whose calls the canvas records.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "tests/docengine/support/QuibSettingsFixture.h"
#include "tests/docengine/support/RecorderTestSupport.h"
#include "tests/docengine/core/document/SilentCanvas.h"

namespace quib::testing {

// A canvas whose output goes nowhere; it lets tests set its resolution and
// clear its state from inside the end of a document, as output canvases do.
class TestPageCanvas : public SilentCanvas {
 public:
  using SilentCanvas::SilentCanvas;
  using TQuibCanvas::SetResolution;

  void DoCloseDocument(bool Completed) override {
    if (clearOnClose) Clear();
    TQuibCanvas::DoCloseDocument(Completed);
  }

  bool clearOnClose = false;
};

// The steps of the document lifecycle that the canvas relies on, in their
// order: counters, the canvas opened, the component active, pages fed.
class CanvasQuib : public TestQuib {
 public:
  CanvasQuib() { SetCanvas(std::make_unique<TestPageCanvas>(*this)); }

  TestPageCanvas& PageCanvas() { return static_cast<TestPageCanvas&>(Canvas()); }

  void BeginDocument() {
    if (!FPageCountersValid) {
      FChapterPageCounters.Clear();
      FChapterPageCounters.Add(0);
      FChapterNumber = 1;
      FPageCount = 0;
      if (Recorder() != nullptr) Recorder()->Clear();
    }
    Canvas().OpenDocument();
    FPageNumber = 0;
    FPageNumberInChapter = 0;
    OpenDocument();
  }
  void NewPage(bool StartNewChapter = false) {
    if (FPageNumber > 0) Canvas().EndPage();
    if (StartNewChapter) {
      if (!FPageCountersValid) FChapterPageCounters.Add(0);
      ++FChapterNumber;
      FPageNumberInChapter = 0;
    }
    Canvas().BeginPage(false);
  }
  void EndDocument() {
    Canvas().CloseDocument(true);
    FPageCountersValid = true;
  }
  // Makes this component the target of a replay of its own recording.
  void StartPlaying() {
    player_ = std::make_unique<TQuibDocument>(this);
    std::istringstream none;
    player_->LoadFromStream(none);
    FPlayer = player_.get();
  }

 private:
  std::unique_ptr<TQuibDocument> player_;
};

// A content object whose calls the canvas records under its index.
class TestContentObject : public TQuibRenderingObject {
 public:
  TestContentObject(TQuib& quib, std::int32_t index)
      : TQuibRenderingObject(quib.StyleContext()), quib_(quib), index_(index) {}
  TRecordingSink* RecordingSink() const override { return &quib_.Canvas(); }
  TRecordedObjectRef RecordedObject() const override { return TRecordedObjectRef::Content(index_); }

 private:
  TQuib& quib_;
  std::int32_t index_;
};

class CanvasTest : public ::testing::Test {
 protected:
  TQuibCanvas& Canvas() { return quib.Canvas(); }
  // A recorder, a document begun, its first page started; the bytes written
  // so far are not looked at.
  void StartRecordedDocument() {
    quib.CreateRecorder();
    mark_ = 0;
    quib.BeginDocument();
    quib.NewPage();
    Appended();
  }
  // The bytes recorded since the last call.
  std::string Appended() {
    const auto code = quib.Recorder()->Code();
    const std::string hex = Hex(code.subspan(mark_));
    mark_ = code.size();
    return hex;
  }
  std::string WarningText(TQuibMessage message, std::string_view param1 = {}) const {
    return ComposeErrorMessage(WarningKind, QuibMessageText(message), param1);
  }

  platform::ScopedLocale locale{LocaleWithPaper(9)};
  platform::HeadlessUi ui{"Dezozoro"};
  platform::ScopedUi installed{ui};
  CanvasQuib quib;

 private:
  std::size_t mark_ = 0;
};

}  // namespace quib::testing
