// TDisplayer's scrolling: the scroll bars around the paint box, the paint
// box centred when it is smaller than the page area, and scrolling to a
// point of the page.
#include <algorithm>
#include <cmath>

#include <QSignalBlocker>
#include <QStyle>

#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/NewPaintBox.h"
#include "docengine/viewer/NewScrollBar.h"

namespace quib {

namespace {

// The vertical bar stops this far above the page area's bottom.
constexpr int VerticalBarGap = 22;

}  // namespace

// The width ApplyZoom gives the paint box: the scaled page between its side margins, or the
// margins alone when no page is current. The canvas must already exist, as it is not tested here.
std::int32_t TDisplayer::PageAreaWidth() const {
  const TQuibEnvironment& environment = QuibEnvironment();
  const TDisplayPage* page = FDisplayCanvas->CurrentPage();
  const std::int32_t width = page != nullptr ? FDisplayCanvas->ScaleToDevice(page->Width()) : 0;
  return width + environment.Display_LeftMargin + environment.Display_RightMargin;
}

std::int32_t TDisplayer::PageAreaHeight() const {
  const TQuibEnvironment& environment = QuibEnvironment();
  const TDisplayPage* page = FDisplayCanvas->CurrentPage();
  const std::int32_t height = page != nullptr ? FDisplayCanvas->ScaleToDevice(page->Height()) : 0;
  return height + environment.Display_TopMargin + environment.Display_BottomMargin;
}

// Half the spare width, or 0 once the paint box is at least as wide as the page area. nearbyint
// rounds halves to even by default: 805 against 800 leaves 2.5, which becomes 2.
std::int32_t TDisplayer::CentreOffsetX() const {
  return std::max(0, static_cast<int>(std::nearbyint((pnDisplay->width() - pbDisplay->width()) / 2.0)));
}

std::int32_t TDisplayer::CentreOffsetY() const {
  return std::max(0, static_cast<int>(std::nearbyint((pnDisplay->height() - pbDisplay->height()) / 2.0)));
}

// The bars' signals are blocked throughout, so new ranges do not move the paint box by themselves:
// the caller follows with scHorzChange and scVertChange, as ApplyZoom does.
void TDisplayer::UpdateScrollBars() {
  const QSignalBlocker quietHorz(scHorz);
  const QSignalBlocker quietVert(scVert);
  FUpdatingScrollBars = true;
  const int areaWidth = pnDisplay->width();
  const int areaHeight = pnDisplay->height();
  const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scVert);
  const int barHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scHorz);

  pnVertScroll->setGeometry(areaWidth - barWidth, 0, barWidth, areaHeight);
  // The horizontal bar's height is deducted whether or not that bar shows: with an area 600 high
  // and a bar of 16, the vertical bar appears once the paint box is higher than 584.
  const bool vertical = areaHeight - barHeight < pbDisplay->height();
  pnVertScroll->setVisible(vertical);

  const int horzWidth = vertical ? std::max(1, areaWidth - barWidth) : areaWidth;
  scHorz->setGeometry(0, areaHeight - barHeight, horzWidth, barHeight);
  scHorz->SetVisibleRange(horzWidth);
  scHorz->SetFullRange(pbDisplay->width());
  scHorz->raise();

  if (vertical) {
    const int horzShown = scHorz->isHidden() ? 0 : barHeight;
    scVert->setGeometry(0, 0, barWidth, std::max(1, areaHeight - horzShown - VerticalBarGap));
    scVert->SetVisibleRange(areaHeight - barHeight);
    scVert->SetFullRange(pbDisplay->height());
    pnVertScroll->raise();
  }
  FUpdatingScrollBars = false;
}

void TDisplayer::scHorzChange() {
  const int position = scHorz->isHidden() ? 0 : scHorz->Position();
  pbDisplay->move(CentreOffsetX() - position, pbDisplay->y());
  RepositionPopups();
}

void TDisplayer::scVertChange() {
  // UpdateScrollBars hides the panel and not scVert itself, so the panel tells whether the
  // position counts. At position 120 a paint box higher than the area lies at y = -120.
  const int position = pnVertScroll->isHidden() ? 0 : scVert->Position();
  pbDisplay->move(pbDisplay->x(), CentreOffsetY() - position);
  RepositionPopups();
}

void TDisplayer::scHorzEnter() { pnDisplay->setFocus(); }

void TDisplayer::scVertEnter() { pnDisplay->setFocus(); }

void TDisplayer::ScrollTo(std::int32_t aX, std::int32_t aY, bool OnTopLeft) {
  if (FDisplayCanvas == nullptr || FDisplayCanvas->CurrentPage() == nullptr) return;
  ScrollToPixels(FDisplayCanvas->XToPixels(aX), FDisplayCanvas->YToPixels(aY), OnTopLeft);
}

// Takes page pixels before scaling. The scale comes first and the margin is added unscaled,
// because the sheet starts at that fixed distance inside the paint box at each zoom.
void TDisplayer::ScrollToPixels(std::int32_t aX, std::int32_t aY, bool OnTopLeft) {
  const TQuibEnvironment& environment = QuibEnvironment();
  if (!scHorz->isHidden()) {
    scHorz->ScrollTo(FDisplayCanvas->ScaleToDevice(aX) + environment.Display_LeftMargin, OnTopLeft);
  } else {
    scHorz->SetPosition(0);
  }
  if (!pnVertScroll->isHidden()) {
    scVert->ScrollTo(FDisplayCanvas->ScaleToDevice(aY) + environment.Display_TopMargin, OnTopLeft);
  } else {
    scVert->SetPosition(0);
  }
}

}  // namespace quib
