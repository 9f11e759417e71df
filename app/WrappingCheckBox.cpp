#include "app/WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace dz {

QString TWrappingCheckBox::WrappedText() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
  const QFontMetrics metrics = fontMetrics();
  QStringList lines;
  for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString joined = lines.isEmpty() ? word : lines.back() + QLatin1Char(' ') + word;
    if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= room) {
      lines.back() = joined;
    } else {
      lines.append(word);
    }
  }
  return lines.join(QLatin1Char('\n'));
}

QSize TWrappingCheckBox::sizeHint() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, WrappedText());
  return style()->sizeFromContents(QStyle::CT_CheckBox, &option, text, this);
}

bool TWrappingCheckBox::hitButton(const QPoint& position) const { return rect().contains(position); }

void TWrappingCheckBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = WrappedText();
  painter.drawControl(QStyle::CE_CheckBox, option);
}

}  // namespace dz
