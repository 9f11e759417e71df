#pragma once
// TNoteForm, the note bubble: a small borderless window on top of the
// others that points with its tip at the note it belongs to, showing the
// note's icon, title and text. Closing it frees it.

#include <QColor>
#include <QImage>
#include <QWidget>

#include "docengine/viewer/NoteBubbleGeometry.h"

class QLabel;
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
