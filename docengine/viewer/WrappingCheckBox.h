#pragma once
// A check box whose text shows whole in a box of fixed width: a text that
// does not fit on its line wraps onto the lines it needs, and the box
// grows as high as they are (a translated option is often much longer
// than its English text).

#include <QCheckBox>

namespace quib {

class TWrappingCheckBox : public QCheckBox {
 public:
  explicit TWrappingCheckBox(QWidget* aParent = nullptr);

  // The height that shows the whole text at aWidth.
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int aWidth) const override;
  // Whether the text takes more than one line when the box is aWidth wide.
  bool Wraps(int aWidth) const;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  // The whole box toggles, the text's further lines included.
  bool hitButton(const QPoint& aPos) const override { return rect().contains(aPos); }

 private:
  // The rectangle the text takes beside the indicator when the box has
  // aWidth, and the flags it is drawn with.
  QRect TextRect(int aWidth) const;
  int TextFlags(int aTextWidth) const;
  int WrappedTextHeight(int aWidth) const;
};

}  // namespace quib
