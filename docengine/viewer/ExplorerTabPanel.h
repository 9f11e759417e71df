#pragma once
// A panel of the viewer's explorer: controls placed at fixed positions,
// some of them anchored on all sides so that they grow and shrink with the
// panel, keeping their distances to its edges.

#include <QWidget>
#include <vector>

namespace quib {

class TExplorerTabPanel : public QWidget {
 public:
  // The panel's width the positions are laid out for: the explorer's 210
  // pixels less its two bevels on each side.
  static constexpr int DesignWidth = 202;

  explicit TExplorerTabPanel(QWidget* aParent);

  // aChild stands at aLeft, aTop with aWidth at the design width and
  // reaches down to aBottomGap above the panel's bottom; it grows and
  // shrinks with the panel in both directions.
  void Anchor(QWidget* aChild, int aLeft, int aTop, int aWidth, int aBottomGap);
  // Moves an anchored child's top to aTop, its other distances kept.
  void MoveAnchored(QWidget* aChild, int aTop);

 protected:
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  struct TAnchored {
    QWidget* Child;
    int Left;
    int Top;
    int RightGap;
    int BottomGap;
  };
  void Place(const TAnchored& aAnchored);

  std::vector<TAnchored> FAnchored;
};

}  // namespace quib
