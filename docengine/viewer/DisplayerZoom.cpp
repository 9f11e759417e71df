// TDisplayer's page and zoom: showing a page, the scale for the fit mode,
// and the end of a document.
#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>

#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/NewPaintBox.h"
#include "docengine/viewer/NewScrollBar.h"

namespace quib {

namespace {

// The scale of a fit mode: viewer pixels per page pixel, kept within the
// component's zoom range so that no size can overflow.
double BoundedScale(double aScale) {
  if (!std::isfinite(aScale)) return 1.0;
  return std::clamp(aScale, TTovrel::MinZoom / 100.0, TTovrel::MaxZoom / 100.0);
}

// The root bookmark is open at start too: its node is the tree's one top
// entry, which has no button to open it by hand.
void ExpandOpenAtStart(const TQuibBookmark& aBookmark) {
  if (const auto* bookmark = dynamic_cast<const TDisplayBookmark*>(&aBookmark); bookmark != nullptr) {
    if (bookmark->OpenAtStart() && bookmark->Node() != nullptr) bookmark->Node()->setExpanded(true);
  }
  for (const auto& child : aBookmark.Children()) ExpandOpenAtStart(*child);
}

}  // namespace

void TDisplayer::ShowPage() {
  DismissPopups();
  TDisplayPage* page = FDisplayCanvas->CurrentPage();
  if (page != nullptr && page->Completed()) {
    show();
    pnDisplay->show();
    // The page area takes its place now, not when the layouts next run, so
    // that the zoom works with its real size.
    layout()->activate();
    FClientLayout->activate();
    if (spExplorer != nullptr) spExplorer->refresh();
    ApplyZoom(true);
    pbDisplay->update();
    RefreshPageFields();
  }
  if (!Tovrel().Active() && pbThumbnails != nullptr && scThumbnails != nullptr && FThumbnailColCount > 0 &&
      FDisplayCanvas->DisplayPageNumber() > 0) {
    scThumbnails->ScrollTo((FDisplayCanvas->DisplayPageNumber() - 1) / FThumbnailColCount, false);
    pbThumbnails->update();
  }
  UpdateToolStates();
}

void TDisplayer::ApplyZoom(bool aResetScroll) {
  TDisplayPage* page = FDisplayCanvas->CurrentPage();
  if (page == nullptr) return;
  TTovrel& tovrel = Tovrel();
  const TQuibEnvironment& environment = QuibEnvironment();
  TDisplayCanvas& canvas = *FDisplayCanvas;

  // The page point at the window's top left, in document units.
  const double oldScale = canvas.Scale();
  const bool keepPoint = oldScale != 0 && (!scHorz->isHidden() || !pnVertScroll->isHidden());
  double topLeftX = 0;
  double topLeftY = 0;
  if (keepPoint) {
    topLeftX = (scHorz->Position() - environment.Display_LeftMargin) * canvas.XPerPixel() / oldScale;
    topLeftY = (scVert->Position() - environment.Display_TopMargin) * canvas.YPerPixel() / oldScale;
  }

  const int barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scVert);
  const double pageWidth = std::max(1, page->Width());
  const double pageHeight = std::max(1, page->Height());
  const double widthScale =
      (pnDisplay->width() - barExtent - environment.Display_LeftMargin - environment.Display_RightMargin) / pageWidth;
  const double heightScale =
      (pnDisplay->height() - barExtent - environment.Display_TopMargin - environment.Display_BottomMargin) /
      pageHeight;
  double scale = 1.0;
  switch (tovrel.DisplayFitMode()) {
    case TDisplayFitMode::ftDefault:
      scale = std::max(tovrel.Zoom() / 100.0, 0.01);
      break;
    case TDisplayFitMode::ftWidth:
      scale = widthScale;
      break;
    case TDisplayFitMode::ftHeight:
      scale = heightScale;
      break;
    case TDisplayFitMode::ftPage:
      scale = std::min(widthScale, heightScale);
      break;
    case TDisplayFitMode::ftActualSize:
      scale = 1.0;
      break;
  }
  scale = BoundedScale(scale);
  canvas.SetScale(scale);
  tovrel.SetFittedZoom(static_cast<int>(std::nearbyint(scale * 100)));

  pbDisplay->resize(PageAreaWidth(), PageAreaHeight());
  UpdateScrollBars();
  UpdateScrollBars();
  if (aResetScroll) {
    scHorz->SetPosition(0);
    scVert->SetPosition(0);
  }
  scHorzChange();
  scVertChange();
  RepositionPopups();
  if (!aResetScroll && keepPoint) {
    ScrollTo(static_cast<std::int32_t>(std::nearbyint(topLeftX)), static_cast<std::int32_t>(std::nearbyint(topLeftY)),
             true);
  }
}

void TDisplayer::Rezoom(bool aResetScroll, bool aFreeBitmaps) {
  if (FDisplayCanvas == nullptr) return;
  TDisplayPage* page = FDisplayCanvas->CurrentPage();
  if (page == nullptr) return;
  if (aFreeBitmaps) page->FreeBitmaps();
  ApplyZoom(aResetScroll);
  UpdateToolStates();
}

void TDisplayer::pnDisplayResize() {
  if (FDisplayCanvas == nullptr) return;
  if (TDisplayPage* page = FDisplayCanvas->CurrentPage(); page != nullptr) page->FreeBitmaps();
  ApplyZoom(false);
  UpdateToolStates();
}

void TDisplayer::FinishDisplay() {
  if (FDisplayCanvas->DisplayPageNumber() <= 0) FDisplayCanvas->SetDisplayPageNumber(1);
  RefreshPageFields();
  ExpandOpenAtStart(FDisplayCanvas->RootBookmark());
  LayoutThumbnails();
  UpdateExplorerTabs();
  UpdateToolStates();
}

}  // namespace quib
