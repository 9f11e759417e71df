// TQuib's document lifecycle: beginning a document, feeding its pages,
// ending it, and the second pass of a document that wants its page count.

#include <limits>
#include <string>
#include <utility>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/streams/OutputFile.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordingState.h"
#include "platform/ui/Ui.h"

namespace quib {
namespace {

// A tray is recorded as its number or as its name.
TQuibVariant TrayVariant(const TPaperTray& tray) {
  if (const auto* number = std::get_if<std::int32_t>(&tray)) return TQuibVariant::Integer(*number);
  return TQuibVariant::UString(Utf8ToUnicode(std::get<std::string>(tray)));
}

}  // namespace

void TQuib::ResetPageCounters() {
  FPageCountersValid = false;
  FChapterPageCounters.Clear();
  FChapterPageCounters.Add(0);
  FChapterNumber = 1;
  FPageCount = 0;
}

// ---- BeginDoc ---------------------------------------------------------------------------

void TQuib::BeginDoc() {
  if (FActive) {
    // A call from inside the open document's page feed or close (one of its
    // events, or a message let through between pages) must not pull the
    // document away from under the call that is feeding or closing it.
    if (LifecycleBusy()) RaiseQuibError(TQuibMessage::DocumentAlreadyOpen);
    AbortWithError(TQuibMessage::DocumentAlreadyOpen);
  }
  TQuibCanvas& canvas = Canvas();
  const bool replaying = IsPlaying();
  if (!replaying) {
    if (PageHeight() == 0) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "PageHeight");
    if (PageWidth() == 0) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "PageWidth");
    // An encryption chosen for an earlier document does not hold for this
    // one. Settled before the gates, so that they judge this document.
    if (!FEncryptionParamsPending) FEncryptionAlgorithm = TEncryptionAlgorithm::enNone;
  }
  ApplyPdfVersionGates();

  const std::string defaultExt = canvas.DefaultFileExt();
  const bool writesFile = !defaultExt.empty() && FOutStream == nullptr;
  if (writesFile) {
    // The second pass writes the file the first pass named.
    if (!replaying) FOutputFileName.clear();
    BuildOutputFileName({}, {}, defaultExt, canvas.FileExtensions());
    // An earlier file of that name stays until this document is complete;
    // here it only has to be replaceable.
    CheckOutputFileReplaceable(FOutputFileName);
  }
  // A replay keeps the resources the recording refers to.
  FResources.PrepareForDocument(replaying);

  FAborted = false;
  if (!replaying) {
    ResetPageCounters();
    if (FRecorder != nullptr) FRecorder->Clear();
    FFirstPassSettings = RecordedComponentSettings();
  } else if (!FPageCountersValid) {
    // Counters that hold no count yet start afresh, as for a document of
    // the program's: a replay into a component that never counted has no
    // chapter to count its pages in.
    ResetPageCounters();
  }
  SavePageFormat();
  try {
    // The counting pass of a two-pass document writes nothing; any other
    // pass writes, also after a counting pass that was abandoned.
    canvas.SetDummyOutput(FWantPageCount && !FPageCountersValid);
    if (FWantPageCount) {
      if (FRecorder == nullptr && !replaying) CreateRecorder();
      if (canvas.DummyOutput() && !FWaitCursorShown) {
        platform::CurrentUi().SetWaitCursor(true);
        FWaitCursorShown = true;
      }
    }
    if (writesFile && canvas.CanOutput()) PrepareOutputFile();
    canvas.OpenDocument();
    if (!replaying) FEncryptionParamsPending = false;
    FPageNumber = 0;
    FPageNumberInChapter = 0;
    FActive = true;
    StartDocument(replaying);
  } catch (...) {
    if (FActive) {
      AbandonFailedDocument();
    } else {
      FOutputFile.reset();
      RestoreCursor();
    }
    throw;
  }
}

void TQuib::StartDocument(bool replaying) {
  TQuibCanvas& canvas = *FCanvas;
  if (canvas.IsRecording(&canvas)) {
    FRecorder->WriteRecord<TQuibOpCode::DocumentStart>(
        Utf8ToUnicode(FAuthor), Utf8ToUnicode(FKeywords), Utf8ToUnicode(FProducer), Utf8ToUnicode(FSubject),
        Utf8ToUnicode(FTitle), FLengthUnit, FPDFVersion, FTextEncoding, FCompressionPolicy, FViewerExplorerLayout,
        FViewerFitMode, FViewerPageLayout, FViewerShowMode, FEmbedFonts, FWantPageCount, FSynchronizeChannels, FPDF_A,
        FSlideShowAutoLoop, FSlideShowCanClick, std::int32_t{FViewerPreferences.ToByte()});
    RecordNamedStyles();
    // After the styles, where a replay of a loaded file records the fonts it
    // declares: the file saved again holds the same records.
    RecordSymbolicFonts();
  }
  // A replay starts its pages from the recorded ones.
  if (replaying) return;
  if (OnStart) OnStart(*this);
  NewPage(false);
}

// ---- Pages ------------------------------------------------------------------------------

void TQuib::NewPage(bool StartNewChapter) {
  if (FAborted || FFeedingPage) return;
  if (!FActive) RaiseQuibError(TQuibMessage::DocumentNotOpened);
  TQuibCanvas& canvas = Canvas();
  if (canvas.ActiveLayer() != nullptr) AbortWithError(TQuibMessage::NotSupportedOnLayers, "NewPage");
  if (canvas.PathActive()) AbortWithError(TQuibMessage::PathStarted, "NewPage");

  // The paragraph name waiting for the next paragraph belongs to the
  // program's text, not to what the page events write.
  struct TPageFeed {
    TQuib& quib;
    TQuibCanvas& canvas;
    std::u16string nextParaName;
    ~TPageFeed() {
      canvas.SetNextParaName(std::move(nextParaName));
      canvas.SetBrokenObject(nullptr);
      quib.FFeedingPage = false;
    }
  } feed{*this, canvas, canvas.NextParaName()};
  FFeedingPage = true;

  const bool pageSetupChanged = PageSetupPending();
  const bool replaying = IsPlaying();
  if (FPageNumber > 0 && !replaying) {
    const TRecordingScope recorded(canvas.RecordingStates(), true);
    if (TBrokenObjectHooks* broken = canvas.BrokenObjectHooks()) broken->DoBottomOfPage();
    if (OnBottomOfPage) OnBottomOfPage(*this, canvas.BrokenObject(), false);
    if (FAborted) return;
  }
  if (FPageNumber > 0) canvas.EndPage();
  ApplyPendingPageFormat();
  if (StartNewChapter) {
    if (!FPageCountersValid) FChapterPageCounters.Add(0);
    ++FChapterNumber;
    FPageNumberInChapter = 0;
  }
  if (canvas.IsRecording(nullptr)) {
    FRecorder->WriteRecord<TQuibOpCode::NewPage>(std::int32_t{FPage.PaperSize}, std::int32_t{FPage.PaperWidth},
                                                 std::int32_t{FPage.PaperHeight}, FPage.Orientation,
                                                 TrayVariant(FPage.PaperTray),
                                                 StartNewChapter, canvas.RenderingManager().StyleDef());
  }
  canvas.BeginPage(pageSetupChanged);
  if (!replaying) {
    const TRecordingScope recorded(canvas.RecordingStates(), true);
    if (OnNewPage) OnNewPage(*this);
    if (FAborted) return;
    if (OnTopOfPage) OnTopOfPage(*this, canvas.BrokenObject());
    if (FAborted) return;
    if (TBrokenObjectHooks* broken = canvas.BrokenObjectHooks()) broken->DoTopOfPage();
    if (FAborted) return;
  }
  platform::CurrentUi().ProcessPendingMessages();
}

void TQuib::NewSection(TPrinterOrientation aOrientation, bool NewChapter) {
  SetOrientation(aOrientation);
  NewPage(NewChapter);
}

// ---- EndDoc -----------------------------------------------------------------------------

void TQuib::EndDoc() {
  if (!FActive) return;
  if (LifecycleBusy()) RaiseQuibError(TQuibMessage::DocumentAlreadyOpen);
  TQuibCanvas& canvas = Canvas();
  // A replay that began its document on the counting output outside a
  // counting pass (a play in parts of a document that counts its pages)
  // has written nothing and has no pass to write its counts: the document
  // is abandoned, never ended as though its file were made.
  if (IsPlaying() && canvas.DummyOutput() && !FPlayingCountingPass) {
    AbortWithError(TQuibMessage::InvalidMethodCall, "TQuibDocument.Play",
                   "a document that counts its pages is played in one part");
  }
  try {
    canvas.CloseDocument(true);
  } catch (...) {
    AbandonFailedDocument();
    throw;
  }
  // The last page's event may have abandoned the document while it closed.
  if (FAborted) return;
  try {
    DeliverOutputFile();
  } catch (...) {
    // A file that could not take its name is no document: nothing after
    // this may treat it as finished.
    AbandonFailedDocument();
    throw;
  }
  if (canvas.IsRecording(nullptr)) {
    FRecorder->WriteRecord<TQuibOpCode::DocumentEnd>();
    FRecorder->TrimBuffer();
  }
  FPageCountersValid = true;
  if (!FWantPageCount || IsPlaying()) {
    FinishDocument();
    return;
  }
  // The counting pass is over. The second pass starts from the format the
  // document started with, so that it also ends on it.
  RestoreSavedOrientation();
  PlaySecondStage();
}

void TQuib::FinishDocument() {
  // The component's own second pass ends the program's document: its end
  // is announced once, there.
  if ((!IsPlaying() || FPlayingSecondStage) && OnEnd) OnEnd(*this);
  FCurrentSlideParams.reset();
  RestoreSavedOrientation();
  const TQuibCanvas& canvas = Canvas();
  if (FWantShow && !canvas.DefaultFileExt().empty() && canvas.CanOutput() && FOutStream == nullptr) ShowDoc();
}

// ---- The second pass --------------------------------------------------------------------

void TQuib::PlaySecondStage() {
  if (FActive || FRecorder == nullptr || FRecorder->CodeSize() == 0 || FPlayer != nullptr) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuib.PlaySecondStage");
  }
  struct TSecondStage {
    TQuib& quib;
    ~TSecondStage() {
      quib.FPlayingSecondStage = false;
      quib.FreePlayer();
      quib.RestoreCursor();
    }
  } stage{*this};
  FPlayingSecondStage = true;
  Canvas().SetDummyOutput(false);
  // The settings the recording changes as it goes start where they started.
  TakeRecordedComponentSettings(FFirstPassSettings);
  const std::int32_t endPage = FEndPage == 0 ? std::numeric_limits<std::int32_t>::max() : FEndPage;
  try {
    FRecorder->Play(*this, FStartPage, endPage, /*ResetPlayer=*/true, /*ResetRecorder=*/true,
                    /*ResetPageCounters=*/false, /*DoEndDoc=*/true);
  } catch (...) {
    // A second pass that fails leaves no half-written document open.
    AbandonFailedDocument();
    throw;
  }
}

TQuib::TRecordedComponentSettings TQuib::RecordedComponentSettings() const {
  return {FImageCompressMode, FJpegQuality, FSmartStretchDraw, FPageNumberFormat, FChapterNumberFormat};
}

void TQuib::TakeRecordedComponentSettings(const TRecordedComponentSettings& aSettings) {
  FImageCompressMode = aSettings.ImageCompressMode;
  FJpegQuality = aSettings.JpegQuality;
  FSmartStretchDraw = aSettings.SmartStretchDraw;
  FPageNumberFormat = aSettings.PageNumberFormat;
  FChapterNumberFormat = aSettings.ChapterNumberFormat;
}

void TQuib::AttachPlayer(TQuibDocument& aPlayer, bool ResetRecorder) {
  if (aPlayer.Playing() || (FOwnedPlayer != nullptr && FOwnedPlayer->Playing())) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibDocument.Play", "a replay is running");
  }
  if (FRecorder.get() == &aPlayer) {
    // The document is read while the replay runs, never written.
    FOwnedPlayer = std::move(FRecorder);
    if (ResetRecorder) CreateRecorder();
  }
  FPlayer = &aPlayer;
}

}  // namespace quib
