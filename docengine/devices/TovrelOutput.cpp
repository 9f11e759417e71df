// TTovrel's output: the channel and its canvas, the documents it starts,
// opening and mailing the finished file, and replaying the recorded
// document to another channel.

#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/devices/OutputChannels.h"
#include "docengine/devices/Tovrel.h"
#include "platform/system/Shell.h"

namespace quib {
namespace {

constexpr std::string_view PdfExtension = ".pdf";

bool FileExists(const std::string& aFileName) {
  std::error_code error;
  return !aFileName.empty() && std::filesystem::is_regular_file(aFileName, error);
}

}  // namespace

// ---- Channel and canvas -----------------------------------------------------------------

TOutputChannel TTovrel::ChannelOfFileName(std::string_view aFileName) { return quib::ChannelOfFileName(aFileName); }

void TTovrel::SetChannel(TOutputChannel value) {
  if (value == FChannel) return;
  RefuseWhileActive("Channel");
  if (Loading()) {
    FChannel = value;
    return;
  }
  const TOutputChannel previous = FChannel;
  FChannel = value;
  try {
    CreateOutputCanvas();
  } catch (...) {
    FChannel = previous;
    throw;
  }
}

void TTovrel::CreateOutputCanvas() {
  // Everything that can refuse runs before the current canvas goes, so
  // that a refused channel leaves the component as it was.
  const bool renameOutput = !OutputFileName().empty() && quib::ChannelOfFileName(OutputFileName()) != FChannel;
  if (FChannel == TOutputChannel::chPrinter) CheckPrinter();
  std::unique_ptr<TQuibCanvas> canvas;
  try {
    canvas = MakeOutputCanvas(FChannel, *this);
  } catch (...) {
    // A canvas that failed half-made has left the styles without a canvas.
    StyleContext().SetCanvas(HasCanvas() ? &Canvas() : nullptr);
    throw;
  }
  const std::string extension = canvas->DefaultFileExt();
  SetCanvas(std::move(canvas));
  if (renameOutput) FOutputFileName = ReplaceFileExtension(FOutputFileName, extension);
}

// ---- Documents --------------------------------------------------------------------------

void TTovrel::BeginDoc() {
  if (!HasCanvas() && !Active()) CreateOutputCanvas();
  BeginRestartIntoViewer();
  TQuib::BeginDoc();
  FFirstPageFileName = Canvas().DefaultFileExt().empty() ? std::string() : OutputFileName();
}

void TTovrel::ShowDoc() {
  const std::string savedOutputFileName = FOutputFileName;
  struct TRestoreOutputFileName {
    TTovrel& tovrel;
    const std::string& saved;
    ~TRestoreOutputFileName() { tovrel.FOutputFileName = saved; }
  } restore{*this, savedOutputFileName};
  const std::string fileName =
      !FFirstPageFileName.empty() ? FFirstPageFileName : BuildOutputFileName({}, {}, PdfExtension, PdfExtension);
  if (!FileExists(fileName)) AbortWithError(TQuibMessage::FileNotFound, fileName);
  if (!platform::CurrentShell().OpenDocument(fileName)) RaiseQuibError(TQuibMessage::CannotLaunch, fileName);
}

bool TTovrel::EmailDoc(std::string_view aRecipients, std::string_view aSubject, std::string_view aBody,
                       bool DisplayMail) {
  // A note bubble or a playing clip has no place over the mail program.
  if (FViewer != nullptr) FViewer->DismissPopups();
  // Checked first: a temporary file replayed into the program's stream
  // would go where the program never asked it to.
  if (OutStream() != nullptr) RaiseQuibError(TQuibMessage::CannotEmailWithoutFileName);
  const bool savedWantShow = WantShow();
  bool temporary = false;
  struct TRestoreMailState {
    TTovrel& tovrel;
    bool wantShow;
    const bool& temporary;
    ~TRestoreMailState() {
      tovrel.SetWantShow(wantShow);
      if (temporary) tovrel.FOutputFileName.clear();
    }
  } restore{*this, savedWantShow, temporary};
  if (!FileExists(OutputFileName())) {
    const std::string fileName = BuildOutputFileName(TempDir(), {}, PdfExtension, PdfExtension);
    AddTempFile(fileName);
    temporary = true;
    SetWantShow(false);
    Output(TOutputChannel::chPDF);
  }
  return TQuib::EmailDoc(aRecipients, aSubject, aBody, DisplayMail);
}

void TTovrel::PlaySecondStage() {
  for (int i = FChapterPageCounters.Count() - 1; i >= 0; --i) {
    if (FChapterPageCounters[i] == 0) FChapterPageCounters.Delete(i);
  }
  TQuib::PlaySecondStage();
  // The first pass ended while the component played: the viewer's tools
  // wait for the document to be done.
  RefreshViewerToolStates();
}

// ---- Replay -----------------------------------------------------------------------------

void TTovrel::Replay(TOutputChannel aChannel) {
  if (Recorder() == nullptr || Active() ||
      (FChannel == TOutputChannel::chDisplay && aChannel == TOutputChannel::chDisplay) ||
      aChannel == TOutputChannel::chNone) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "Replay");
  }
  // A copy of the recording that is played instead (see below); it outlives
  // the replay's hold on the component, which ends with `saved`.
  std::unique_ptr<TQuibDocument> endedCopy;
  // The channel, canvas and recorder wait aside while the recording plays
  // into a canvas of its own; they come back whatever happens, unless the
  // replay went to the display, which stays.
  struct TSavedOutput {
    TTovrel& tovrel;
    TOutputChannel channel;
    std::unique_ptr<TQuibCanvas> canvas;
    std::unique_ptr<TQuibDocument> recorder;
    bool keepReplayCanvas = false;
    ~TSavedOutput() {
      // A replay that failed half-way leaves no document open on a canvas
      // about to go.
      try {
        tovrel.Abort();
      } catch (...) {
      }
      tovrel.FRecorder = std::move(recorder);
      tovrel.FreePlayer();
      if (!keepReplayCanvas) {
        tovrel.SetCanvas(std::move(canvas));
        tovrel.FChannel = channel;
      }
      // The viewer's tools were last set while the component played.
      try {
        tovrel.RefreshViewerToolStates();
      } catch (...) {
        // A program's handler of the tool bar's change cannot stop the
        // restore; the replay's own outcome is the one reported.
      }
    }
  } saved{*this, FChannel, TakeCanvas(), nullptr};
  FChannel = TOutputChannel::chNone;
  ResetResourcesInUse();
  saved.recorder = std::move(FRecorder);

  // Replayed from inside the close of the document it recorded (the
  // printer's further collated copies), the recording has no end record
  // yet: a copy that has one plays, so that every pass ends its document.
  TQuibDocument* player = saved.recorder.get();
  if (saved.canvas != nullptr && saved.canvas->Closing()) {
    endedCopy = std::make_unique<TQuibDocument>(this);
    endedCopy->SetDocumentFormatVersion(player->DocumentFormatVersion());
    endedCopy->AssignCode(player->Code());
    endedCopy->WriteRecord<TQuibOpCode::DocumentEnd>();
    player = endedCopy.get();
  }

  SetChannel(aChannel);
  const int passes = aChannel == TOutputChannel::chPrinter && FCollate ? FCopies : 1;
  const std::int32_t lastPage = FEndPage == 0 ? std::numeric_limits<std::int32_t>::max() : FEndPage;
  // Without a recorder the component records nothing of what it replays.
  for (int pass = 0; pass < passes; ++pass) {
    player->Play(*this, FStartPage, lastPage, /*ResetPlayer=*/true, /*ResetRecorder=*/false,
                 /*ResetPageCounters=*/false, /*DoEndDoc=*/true);
  }
  if (aChannel == TOutputChannel::chDisplay) {
    saved.keepReplayCanvas = true;
    saved.canvas.reset();
  }
}

}  // namespace quib
