// The explorer's panels with controls anchored to all four sides.
#include "docengine/viewer/ExplorerTabPanel.h"

#include <QResizeEvent>
#include <algorithm>

namespace quib {

// Keeps anchored children as distances from the panel's edges and works out their geometry again
// on each resize. Anchoring or moving a child also places it at once. The children are held as
// plain pointers, so they must live as long as the panel can be resized.
TExplorerTabPanel::TExplorerTabPanel(QWidget* aParent) : QWidget(aParent) {}

void TExplorerTabPanel::Anchor(QWidget* aChild, int aLeft, int aTop, int aWidth, int aBottomGap) {
  // Left 8 and width 186 leave a right gap of 202 - 8 - 186 = 8.
  FAnchored.push_back({aChild, aLeft, aTop, DesignWidth - aLeft - aWidth, aBottomGap});
  Place(FAnchored.back());
}

void TExplorerTabPanel::MoveAnchored(QWidget* aChild, int aTop) {
  for (TAnchored& anchored : FAnchored) {
    if (anchored.Child != aChild) continue;
    anchored.Top = aTop;
    Place(anchored);
  }
}

void TExplorerTabPanel::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  for (const TAnchored& anchored : FAnchored) Place(anchored);
}

void TExplorerTabPanel::Place(const TAnchored& aAnchored) {
  // A panel smaller than the gaps gives size 0, not a negative one.
  const int width = std::max(0, this->width() - aAnchored.Left - aAnchored.RightGap);
  const int height = std::max(0, this->height() - aAnchored.Top - aAnchored.BottomGap);
  aAnchored.Child->setGeometry(aAnchored.Left, aAnchored.Top, width, height);
}

}  // namespace quib
