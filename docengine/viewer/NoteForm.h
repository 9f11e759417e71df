#pragma once
// TNoteForm, the note bubble: a small borderless window on top of the
// others that points with its tip at the note it belongs to, showing the
// note's icon, title and text. Closing it frees it. Its window has the
// bubble's own shape (a mask), so that the screen shows round its corners
// and its tip with or without a compositing window manager.

#include <QColor>
#include <QImage>
#include <QPolygon>
#include <QWidget>

#include "docengine/viewer/NoteBubbleGeometry.h"

class QLabel;
class QPainter;
class QTextEdit;
class QToolButton;

namespace quib {

class TDisplayer;
class TInteractiveObjectArea;

class TNoteForm : public QWidget {
 public:
  static constexpr int FormWidth = 300;
  // The most lines the text shows before it scrolls, and the fewest.
  static constexpr int MaxTextLines = 10;
  static constexpr int MinTextLines = 2;

  // A bubble of aDisplayer's, which owns it.
  explicit TNoteForm(TDisplayer& aDisplayer);

  // aArea: the note it points at (its icon shows in the bubble); nullptr
  // for a bubble without one.
  void Init(TInteractiveObjectArea* aArea, const QString& aTitle, const QString& aText);
  // Places the bubble beside its note as the note now stands on the screen.
  void UpdatePosition();
  TDisplayer& Displayer() const { return FDisplayer; }
  TInteractiveObjectArea* Area() const { return FArea; }

  // Where the bubble's tip is, as last placed.
  const TNoteBubblePlace& Place() const { return FPlace; }
  QLabel* TitleLabel() const { return FTitle; }
  QTextEdit* Memo() const { return FMemo; }
  QToolButton* CloseButton() const { return FCloseButton; }

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void paintEvent(QPaintEvent* aEvent) override;

 private:
  // The text's lines as the memo wraps them.
  int TextLineCount() const;
  // The bubble's body and its tip, as last placed.
  QRect BodyRect() const;
  QPolygon TipPolygon() const;
  // Paints the body and the tip, in the bubble's colours or in one colour
  // for the mask.
  void PaintShape(QPainter& aPainter, const QColor& aBack, const QColor& aPen, bool aJoinTip) const;
  // Cuts the window to the body and the tip.
  void UpdateMask();

  TDisplayer& FDisplayer;
  TInteractiveObjectArea* FArea = nullptr;
  QColor FBackColor;
  QColor FPenColor;
  QToolButton* FCloseButton = nullptr;
  QLabel* FImage = nullptr;
  QTextEdit* FMemo = nullptr;
  QLabel* FTitle = nullptr;
  TNoteBubblePlace FPlace;
};

}  // namespace quib
