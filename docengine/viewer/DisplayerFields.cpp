// TDisplayer's page-number field, page-count panel and zoom box: what they
// show, and the typed entries applied once typing pauses.
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/DisplayerZoomRules.h"

namespace quib {

namespace {

// The page field is padded until its text is this much narrower than it.
constexpr int PageFieldSlack = 10;

}  // namespace

void TDisplayer::RefreshPageFields() {
  if (FDisplayCanvas == nullptr) return;
  const TTovrel& tovrel = Tovrel();
  const std::int32_t shown = FDisplayCanvas->DisplayPageNumber();
  if (ePageNumber != nullptr) {
    QString text = shown > 0 ? QString::number(shown) : QString();
    if (ePageNumber->property("quibToolId").toInt() == PageNumberAndCountTool && !tovrel.Active() && shown > 0) {
      text += QStringLiteral(" / ") + QString::number(tovrel.PageCount());
    }
    // Centred by spaces on both sides, as a plain edit cannot centre.
    const QFontMetrics metrics(ePageNumber->font());
    const int wanted = ePageNumber->width() - PageFieldSlack;
    while (!text.isEmpty() && metrics.horizontalAdvance(text) < wanted) text = QLatin1Char(' ') + text + QLatin1Char(' ');
    const QSignalBlocker quiet(ePageNumber);
    ePageNumber->setText(text);
  }
  if (pnPageCount != nullptr) pnPageCount->setText(tovrel.Active() ? QString() : QString::number(tovrel.PageCount()));
}

void TDisplayer::ePageNumberEnter() {
  if (ePageNumber == nullptr || FDisplayCanvas == nullptr) return;
  const std::int32_t shown = FDisplayCanvas->DisplayPageNumber();
  const QSignalBlocker quiet(ePageNumber);
  ePageNumber->setText(shown > 0 ? QString::number(shown) : QString());
}

void TDisplayer::ePageNumberChange() {
  if (tmPageNumber != nullptr) tmPageNumber->start();
}

void TDisplayer::ePageNumberExit() { RefreshPageFields(); }

void TDisplayer::tmPageNumberTimer() {
  if (tmPageNumber != nullptr) tmPageNumber->stop();
  if (ePageNumber == nullptr) return;
  const std::optional<std::int32_t> page = PageNumberFromText(ePageNumber->text().toStdU16String());
  if (page) {
    try {
      FDisplayCanvas->SetDisplayPageNumber(*page);
    } catch (const std::exception&) {
      // A page that cannot be shown leaves the shown one.
    }
  }
  pnPageNumberContainer->setFocus();
}

void TDisplayer::cbZoomChange() {
  if (tmZoom != nullptr) tmZoom->start();
}

void TDisplayer::tmZoomTimer() {
  if (tmZoom != nullptr) tmZoom->stop();
  if (cbZoom == nullptr) return;
  TTovrel& tovrel = Tovrel();
  const QString text = cbZoom->currentText();
  const int index = cbZoom->findText(text, Qt::MatchExactly);
  const TZoomChoice choice = ZoomChoice(index, cbZoom->count(), text.toStdU16String());
  if (choice.FitMode) {
    tovrel.SetDisplayFitMode(*choice.FitMode);
    Rezoom(true, true);
  } else if (choice.Zoom) {
    try {
      tovrel.SetZoom(*choice.Zoom);
    } catch (const std::exception&) {
      // A zoom out of range is no zoom: the box shows the current one again.
    }
  }
  UpdateToolStates();
}

void TDisplayer::tmCloseTimer() {
  tmClose->stop();
  FDisplayCanvas->SetDisplayPageNumber(TDisplayCanvas::DisplayClosed);
}

}  // namespace quib
