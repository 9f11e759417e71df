// TQuibCanvas: the document and page life cycle.

#include <random>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibBookmark.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/document/PageEndPuts.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/settings/SlideTransitions.h"
#include "docengine/core/environment/SystemClock.h"

namespace quib {

void TQuibCanvas::Clear() {
  {
    // Freeing the document's objects records nothing.
    const TRecordingScope notRecorded(FRecordingStates, false);
    // The last made first, each taken out before it goes: an object that
    // goes may free another.
    while (!FVisualObjects.empty()) {
      std::unique_ptr<TQuibRenderingObject> last = std::move(FVisualObjects.back());
      FVisualObjects.pop_back();
      last.reset();
    }
    FDocumentTriggers.Clear();
    FFontManagers.Clear();
  }
  if (FClosing) return;

  // What every document starts with, set as it is rather than through the
  // recorded setters: a replay starts from the same values by itself.
  RenderingManager().Reset();
  FCurrentObject = this;
  FVisualObjectCount = 0;
  FReqLocations.clear();
  if (FRootBookmark != nullptr) FRootBookmark->Clear();
  FRecordingStates.Reset();
  FHasAttachments = false;
  FHasNotes = false;
  FHasLayerGroups = false;
  FParaNumber = 1;
  FSmartHorzAlignment = TAlignment::taCenter;
  FSmartVertAlignment = TVertAlignment::vaCenter;
  FMetafileRes = 600;
  FPenPos = {};
  // A path left open by the last document, or opened outside one, does
  // not reach into this one.
  FPathActive = false;
  FArcDirection = TArcDirection::diCounterClockWise;
  FPathFillMode = TPathFillMode::pfWinding;
  FSignature = nullptr;
  // A document replayed before declared its fonts for itself only.
  ResetSymbolicFonts();
}

void TQuibCanvas::OpenDocument() {
  Clear();
  FTimeAtStart = CurrentDateTime();
  ComputeUnitsPerPixel();
}

void TQuibCanvas::BeginPage(bool /*aPageSetupChanged*/) {
  TQuib& quib = Quib();
  ++quib.FPageNumber;
  ++quib.FPageNumberInChapter;
  // The player makes the canvas current at a page start too, so this
  // change is not recorded.
  FCurrentObject = this;
  quib.FCurrentSlideParams.reset();
  FIsBlank = true;
  const std::int32_t top = TopMargin();
  AssignTextState(GetLeadingMargin(), top, false, top);
}

void TQuibCanvas::EndPage() {
  TQuib& quib = Quib();
  if (const TPageEndPut put = FindPageEndPut()) put(*this);
  if ((CanOutput() || quib.WantPageCount()) && !quib.FPageCountersValid) {
    const int chapter = quib.FChapterNumber - 1;
    TDWordList& counters = quib.FChapterPageCounters;
    if (chapter < 0 || chapter >= counters.Count()) RaiseQuibError(TQuibMessage::InternalError, "TQuibCanvas.EndPage");
    ++quib.FPageCount;
    counters.SetItems(chapter, counters[chapter] + 1);
  }
  DrawRandomSlideTransition();
}

void TQuibCanvas::DrawRandomSlideTransition() {
  TQuib& quib = Quib();
  const TSlideParams* defaults = quib.DefaultSlideParams();
  if (quib.ViewerShowMode() != TViewerShowMode::shSlideShow || defaults == nullptr ||
      defaults->TransitionStyle() != TSlideTransitionStyle::tnRandom || quib.CurrentSlideParams() != nullptr ||
      quib.IsPlaying()) {
    return;
  }
  // Any style but tnRandom, then one of its directions. A replay reads the
  // transition from the recorded slide parameters instead.
  std::uniform_int_distribution<int> styles(static_cast<int>(TSlideTransitionStyle::tnNone),
                                            static_cast<int>(TSlideTransitionStyle::tnFlyOut));
  const auto style = static_cast<TSlideTransitionStyle>(styles(FRandom));
  std::uniform_int_distribution<int> directions(0, SlideTransitionDirectionCount(style) - 1);
  const auto direction = static_cast<std::uint8_t>(directions(FRandom));
  quib.SlideShow(defaults->SlideDuration(), style, defaults->TransitionSpeed(), direction);
}

void TQuibCanvas::DoCloseDocument(bool Completed) {
  TQuib& quib = Quib();
  if (Completed) {
    if (FActiveLayer != nullptr) ShowWarning(TQuibMessage::LayerNotCompleted);
    if (FPathActive) ShowWarning(TQuibMessage::PathStarted, "EndDoc");
    if (!IsPlaying() && quib.OnBottomOfPage) {
      const TRecordingScope recorded(FRecordingStates, true);
      quib.OnBottomOfPage(quib, FBrokenObject, true);
    }
    EndPage();
  }
  FActiveLayer = nullptr;
  // A path left open ends with its document, so that the next one does not
  // start inside it.
  FPathActive = false;
  FSignatureFonts = nullptr;
  quib.FActive = false;
}

void TQuibCanvas::CloseDocument(bool Completed) {
  struct TClosing {
    bool& Flag;
    explicit TClosing(bool& flag) : Flag(flag) { Flag = true; }
    ~TClosing() { Flag = false; }
    TClosing(const TClosing&) = delete;
    TClosing& operator=(const TClosing&) = delete;
  } closing(FClosing);
  DoCloseDocument(Completed);
}

void TQuibCanvas::NewPage(bool StartNewChapter) { Quib().NewPage(StartNewChapter); }

void TQuibCanvas::SetEnableOutput(bool aValue) {
  if (Quib().Active()) AbortWithError(TQuibMessage::CannotModifyWhenActive, "EnableOutput");
  FEnableOutput = aValue;
}

}  // namespace quib
