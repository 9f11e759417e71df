// TDisplayer's mouse and pop-ups: clicking the page's areas, dragging the
// page in hand mode, the cursor over areas, the wheel over the page, and
// the hint, note bubble and media player that stand over the page.
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolTip>

#include "docengine/viewer/DisplayAreas.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/MediaPlayer.h"
#include "docengine/viewer/NewPaintBox.h"
#include "docengine/viewer/NewScrollBar.h"
#include "docengine/viewer/NoteForm.h"

namespace quib {

void TDisplayer::pbDisplayMouseDown(QMouseEvent& aEvent) {
  if (FProcessingMouseEvent || FDisplayCanvas == nullptr || FDisplayCanvas->DisplayPageNumber() <= 0) return;
  const QScopedValueRollback<bool> guard(FProcessingMouseEvent, true);
  if (aEvent.button() != Qt::LeftButton) return;
  if (IsToolDown(HandTool)) {
    const QPoint global = aEvent.globalPosition().toPoint();
    FHandMoveX0 = global.x();
    FHandMoveY0 = global.y();
    FMouseDownDone = true;
    pbDisplay->setCursor(FHandGrabCursor);
    return;
  }
  const QPoint point = aEvent.position().toPoint();
  if (TDisplayActiveArea* area = FDisplayCanvas->FindArea(point.x(), point.y()); area != nullptr) area->DoOnClick();
  // The click may have shown another page or closed the display.
  if (FDisplayCanvas != nullptr && FDisplayCanvas->DisplayPageNumber() > 0) {
    UpdateCursor(FDisplayCanvas->FindArea(point.x(), point.y()));
  }
}

void TDisplayer::pbDisplayMouseMove(QMouseEvent& aEvent) {
  if (FProcessingMouseEvent || FDisplayCanvas == nullptr || FDisplayCanvas->DisplayPageNumber() <= 0) return;
  const QScopedValueRollback<bool> guard(FProcessingMouseEvent, true);
  if ((aEvent.buttons() & Qt::LeftButton) != 0) {
    if (FMouseDownDone) RunHandMove(aEvent.globalPosition().toPoint());
    return;
  }
  if (aEvent.buttons() == Qt::NoButton) {
    const QPoint point = aEvent.position().toPoint();
    UpdateCursor(FDisplayCanvas->FindArea(point.x(), point.y()));
  }
}

void TDisplayer::RunHandMove(const QPoint& aGlobalPos) {
  // The page follows the hand: the bars move by what the pointer moved.
  const int dx = FHandMoveX0 - aGlobalPos.x();
  const int dy = FHandMoveY0 - aGlobalPos.y();
  FHandMoveX0 = aGlobalPos.x();
  FHandMoveY0 = aGlobalPos.y();
  if (!scHorz->isHidden()) scHorz->SetPosition(scHorz->Position() + dx);
  if (!pnVertScroll->isHidden()) scVert->SetPosition(scVert->Position() + dy);
}

void TDisplayer::pbDisplayMouseUp(QMouseEvent& aEvent) {
  if (FProcessingMouseEvent || FDisplayCanvas == nullptr || FDisplayCanvas->DisplayPageNumber() <= 0) return;
  const QScopedValueRollback<bool> guard(FProcessingMouseEvent, true);
  FMouseDownDone = false;
  const QPoint point = aEvent.position().toPoint();
  UpdateCursor(FDisplayCanvas->FindArea(point.x(), point.y()));
}

void TDisplayer::UpdateCursor(TDisplayActiveArea* aArea) {
  if (pbDisplay == nullptr) return;
  if (IsToolDown(HandTool)) {
    pbDisplay->setCursor(FMouseDownDone ? FHandGrabCursor : FHandFlatCursor);
  } else if (aArea != nullptr) {
    pbDisplay->setCursor(Qt::PointingHandCursor);
    if (const auto* interactive = dynamic_cast<const TInteractiveObjectArea*>(aArea); interactive != nullptr) {
      interactive->ShowHint();
    }
  } else {
    pbDisplay->unsetCursor();
  }
}

bool TDisplayer::FormMouseWheelDown(const QPoint& aGlobalPos) {
  if (!OverPageArea(aGlobalPos)) return false;
  scVert->SetPosition(scVert->Position() + scVert->SmallChange());
  return true;
}

bool TDisplayer::FormMouseWheelUp(const QPoint& aGlobalPos) {
  if (!OverPageArea(aGlobalPos)) return false;
  scVert->SetPosition(scVert->Position() - scVert->SmallChange());
  return true;
}

bool TDisplayer::OverPageArea(const QPoint& aGlobalPos) const {
  return pnDisplay != nullptr && pnDisplay->isVisible() &&
         pnDisplay->rect().contains(pnDisplay->mapFromGlobal(aGlobalPos));
}

void TDisplayer::DismissPopups() {
  QToolTip::hideText();
  if (tmMediaclip != nullptr) tmMediaclip->stop();
  if (FMediaPlayer != nullptr) {
    const TMediaPlayerMode mode = FMediaPlayer->Mode();
    if (mode == TMediaPlayerMode::mpPlaying || mode == TMediaPlayerMode::mpPaused) FMediaPlayer->Stop();
  }
  if (pnMediaPlayer != nullptr) pnMediaPlayer->hide();
  // The bubble goes at once: the click that dismisses it may open another.
  delete FActiveNoteForm.data();
  if (pbDisplay != nullptr && FDisplayCanvas != nullptr && !FDisplayCanvas->Closing()) pbDisplay->update();
}

void TDisplayer::RepositionPopups() {
  if (pnMediaPlayer != nullptr && !pnMediaPlayer->isHidden() && FMediaPlayer != nullptr && tmMediaclip != nullptr) {
    // The clip opens again where it was once the page stands still: the
    // timer's tag is its position, positive while it played.
    const std::int64_t position = FMediaPlayer->Position();
    const bool playing = FMediaPlayer->Mode() == TMediaPlayerMode::mpPlaying;
    pnMediaPlayer->hide();
    tmMediaclip->setProperty("tag", static_cast<qlonglong>(playing ? position : -position));
    tmMediaclip->start();
  }
  if (FActiveNoteForm) {
    FActiveNoteForm->hide();
    if (pbDisplay != nullptr) pbDisplay->update();
    FActiveNoteForm->UpdatePosition();
    FActiveNoteForm->show();
  }
}

}  // namespace quib
