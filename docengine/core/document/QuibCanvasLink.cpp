// TQuib's side of its page canvas: the canvas itself, the named styles and
// symbolic fonts it records, the replay state it asks about and the slide settings its pages
// take.

#include <memory>
#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/resources/PdfObjectWriter.h"
#include "docengine/core/settings/SlideTransitions.h"
#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/styles/StyleContext.h"

namespace quib {

// Raises when no canvas is set instead of handing back a null reference, so the methods here that
// may run without one test FCanvas themselves.
TQuibCanvas& TQuib::Canvas() const {
  if (FCanvas == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuib.Canvas");
  return *FCanvas;
}

// Null has two causes: there is no canvas, or the canvas is not one that writes PDF objects.
// Callers must test the result.
TPdfObjectWriter* TQuib::PdfObjectWriter() const {
  return FCanvas != nullptr ? dynamic_cast<TPdfObjectWriter*>(FCanvas.get()) : nullptr;
}

void TQuib::SetCanvas(std::unique_ptr<TQuibCanvas> aCanvas) {
  // Checked before anything changes, so a canvas belonging to another TQuib leaves the present one
  // in place. Null passes and simply removes the canvas.
  if (aCanvas != nullptr && &aCanvas->Quib() != this) RaiseQuibError(TQuibMessage::InternalError, "TQuib.SetCanvas");
  // The new canvas is in place before the old one goes, so that the old
  // one's end leaves the new one registered with the styles.
  std::unique_ptr<TQuibCanvas> previous = std::exchange(FCanvas, std::move(aCanvas));
  previous.reset();
  if (FCanvas != nullptr) FStyleContext->SetCanvas(FCanvas.get());
}

std::unique_ptr<TQuibCanvas> TQuib::TakeCanvas() { return std::move(FCanvas); }

void TQuib::RecordNamedStyles() {
  if (FCanvas == nullptr || !FCanvas->IsRecording(nullptr)) return;
  TQuibDocument& recorder = *FRecorder;
  const TNamedStyles& styles = FStyleContext->NamedStyles();
  for (std::size_t i = 0; i < styles.Count(); ++i) {
    const TRenderingManager& style = styles[i];
    recorder.WriteRecord<TQuibOpCode::NamedStyle>(style.Name(), style.Params().Text(), style.ExtraParams().Text());
  }
  // Written even when there are no styles, so the list in the recording always has its end mark.
  recorder.WriteRecord<TQuibOpCode::NamedStylesEnd>();
}

void TQuib::RecordSymbolicFonts() {
  if (FCanvas == nullptr || !FCanvas->IsRecording(nullptr)) return;
  for (const std::u16string& name : FSymbolicFonts) FRecorder->WriteRecord<TQuibOpCode::SymbolicFont>(name);
}

// Having a player is not enough: it must at this moment be playing this very TQuib.
bool TQuib::IsPlaying() const { return FPlayer != nullptr && FPlayer->PlayingQuib() == this; }

// All arguments are checked before any setting changes, so a refused call leaves the parameters as
// they were.
void TQuib::SlideShow(std::int32_t aSlideDuration, TSlideTransitionStyle aTransitionStyle,
                      TSlideTransitionSpeed aTransitionSpeed, std::uint8_t aDirection) {
  RequirePdfVersion(TPDFVersion::vsPDF15, "SlideShow");
  if (aSlideDuration <= 0) RaiseQuibError(TQuibMessage::InvalidArgument, "SlideDuration", "SlideShow");
  // Directions count from 0: a style with four of them takes 0 to 3.
  if (aDirection >= SlideTransitionDirectionCount(aTransitionStyle)) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "Direction", "SlideShow");
  }
  // A reference to the owning pointer, so that the object made below lands in the chosen member.
  // In an open document that is the current page's set, which BeginPage drops again; outside one
  // it is the defaults.
  std::unique_ptr<TSlideParams>& params = FActive ? FCurrentSlideParams : FDefaultSlideParams;
  if (params == nullptr) params = std::make_unique<TSlideParams>(*this);
  params->SetSlideDuration(aSlideDuration);
  params->SetTransitionStyle(aTransitionStyle);
  params->SetTransitionSpeed(aTransitionSpeed);
  params->SetDirection(aDirection);
  // Defaults set outside a document are not recorded, only settings made while it is open.
  if (FActive && FCanvas != nullptr && FCanvas->IsRecording(nullptr)) {
    FRecorder->WriteRecord<TQuibOpCode::SlideShow>(aSlideDuration, aTransitionStyle, aTransitionSpeed, aDirection);
  }
}

}  // namespace quib
