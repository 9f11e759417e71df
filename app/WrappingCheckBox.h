#pragma once
// A check box whose caption goes on to further lines at word boundaries where
// it is wider than the box, for long captions in some interface languages.

#include <QCheckBox>

namespace dz {

class TWrappingCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

  // The size the caption needs at the box's present width.
  QSize sizeHint() const override;

  // The caption as it is drawn, with its line breaks.
  QString WrappedText() const;

 protected:
  bool hitButton(const QPoint& position) const override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace dz
