// TTovrel's view of its display: the page its viewer shows, asked of the
// display canvas while the channel has one with a viewer, links followed
// there, and the viewer options a viewer on screen follows at once.

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/devices/DisplayChannel.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/devices/TovrelViewer.h"

namespace quib {
namespace {

// The display canvas of the component; nullptr on any other channel.
TDisplayChannel* DisplayOf(const TTovrel& aTovrel) {
  return aTovrel.HasCanvas() ? dynamic_cast<TDisplayChannel*>(&aTovrel.Canvas()) : nullptr;
}

}  // namespace

bool TTovrel::Displaying() const {
  const TDisplayChannel* display = DisplayOf(*this);
  return display != nullptr && display->HasViewer();
}

std::int32_t TTovrel::DisplayPageNumber() const {
  return Displaying() ? DisplayOf(*this)->DisplayPageNumber() : -1;
}

void TTovrel::SetDisplayPageNumber(std::int32_t value) {
  if (!Displaying()) return;
  // Closing or stepping through the history would drop or hide the pages
  // of the document still being made.
  if (value < 0 && Active()) RaiseQuibError(TQuibMessage::CloseDisplayBeforeEndDoc);
  DisplayOf(*this)->SetDisplayPageNumber(value);
}

void TTovrel::ActivateLink(std::u16string_view aLink) {
  if (Displaying()) DisplayOf(*this)->ActivateLink(aLink);
}

void TTovrel::RefreshViewerToolStates() {
  if (FViewer != nullptr) FViewer->UpdateToolStates();
}

void TTovrel::BeginRestartIntoViewer() {
  // A document already open refuses the new one; its pages stay.
  if (Active() || FChannel != TOutputChannel::chDisplay || IsPlaying() || !Displaying()) return;
  FRestarting = true;
  DisplayOf(*this)->BeginRestart();
}

void TTovrel::SetDisplayFitMode(TDisplayFitMode value) {
  FDisplayFitMode = value;
  if (FViewer != nullptr) FViewer->Rezoom(/*aResetScroll=*/true, /*aFreeBitmaps=*/true);
}

void TTovrel::SetExplorerTabs(TTovrelExplorerTabs value) {
  FExplorerTabs = value;
  if (FViewer != nullptr) FViewer->ExplorerTabsChanged();
}

void TTovrel::SetShowEmptyViewer(bool value) {
  FShowEmptyViewer = value;
  if (FChannel != TOutputChannel::chDisplay || (FDisplayHost == nullptr && FDisplayHostHandle == 0)) return;
  TDisplayChannel* display = DisplayOf(*this);
  if (display != nullptr && !display->HoldsPages()) display->ShowEmptyViewerChanged(value);
}

void TTovrel::SetShowExplorer(bool value) {
  FShowExplorer = value;
  if (FViewer != nullptr) FViewer->ShowExplorerChanged();
}

void TTovrel::SetShowHint(bool value) {
  FShowHint = value;
  if (FViewer != nullptr) FViewer->BuildToolBar();
}

void TTovrel::SetShowToolBar(bool value) {
  FShowToolBar = value;
  if (FViewer != nullptr) FViewer->BuildToolBar();
}

}  // namespace quib
