/*
 * Breaks the caption to the width the style leaves for it, and uses the same wrapped text for
 * measuring and painting so that both agree.
 */
#include "app/WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "app/TextWrap.h"

namespace dz {

QString TWrappingCheckBox::WrappedText() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
  return WrapAtSpaces(text(), fontMetrics(), room);
}

QSize TWrappingCheckBox::sizeHint() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, WrappedText());
  return style()->sizeFromContents(QStyle::CT_CheckBox, &option, text, this);
}

// The whole widget takes clicks, including the space beside short caption lines.
bool TWrappingCheckBox::hitButton(const QPoint& position) const { return rect().contains(position); }

void TWrappingCheckBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // Only the style option gets the line breaks; text() keeps the caption as set.
  option.text = WrappedText();
  painter.drawControl(QStyle::CE_CheckBox, option);
}

}  // namespace dz
