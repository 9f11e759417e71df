// The check box whose text wraps onto the lines it needs.
#include "docengine/viewer/WrappingCheckBox.h"

#include <QFontMetrics>
#include <QStyleOption>
#include <QStylePainter>
#include <algorithm>

namespace quib {
namespace {

// Far more than any text needs, for measuring.
constexpr int Unbounded = 100000;

}  // namespace

TWrappingCheckBox::TWrappingCheckBox(QWidget* aParent) : QCheckBox(aParent) {
  QSizePolicy policy = sizePolicy();
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QRect TWrappingCheckBox::TextRect(int aWidth) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  option.rect = QRect(0, 0, aWidth, std::max(height(), 1));
  return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
}

int TWrappingCheckBox::TextFlags(int aTextWidth) const {
  // Words break at spaces; a single word longer than the line breaks
  // where it must rather than run past the box.
  const QFontMetrics metrics = fontMetrics();
  const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const bool wordsFit = std::all_of(words.begin(), words.end(), [&](const QString& aWord) {
    return metrics.boundingRect(QRect(0, 0, Unbounded, Unbounded), Qt::TextShowMnemonic, aWord).width() <= aTextWidth;
  });
  return Qt::TextShowMnemonic | (wordsFit ? Qt::TextWordWrap : Qt::TextWrapAnywhere);
}

int TWrappingCheckBox::WrappedTextHeight(int aWidth) const {
  const int textWidth = std::max(TextRect(aWidth).width(), 1);
  return fontMetrics().boundingRect(QRect(0, 0, textWidth, Unbounded), TextFlags(textWidth), text()).height();
}

bool TWrappingCheckBox::Wraps(int aWidth) const {
  const int oneLine =
      fontMetrics().boundingRect(QRect(0, 0, Unbounded, Unbounded), Qt::TextShowMnemonic, text()).width();
  return oneLine > TextRect(aWidth).width();
}

int TWrappingCheckBox::heightForWidth(int aWidth) const {
  const int oneLine = QCheckBox::sizeHint().height();
  const int lineHeight = fontMetrics().height();
  // The margins the box keeps around one line, around all of them.
  return std::max(oneLine, WrappedTextHeight(aWidth) + std::max(0, oneLine - lineHeight));
}

void TWrappingCheckBox::paintEvent(QPaintEvent* aEvent) {
  if (!Wraps(width())) {
    QCheckBox::paintEvent(aEvent);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString text = option.text;
  const QRect textRect = TextRect(width());
  // The indicator stands beside the first line, the text's lines go down
  // from it.
  option.text.clear();
  const int indicatorHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
  option.rect.setHeight(std::max(fontMetrics().height(), indicatorHeight));
  painter.drawControl(QStyle::CE_CheckBox, option);
  const int flags = TextFlags(textRect.width()) | Qt::AlignLeft | Qt::AlignTop;
  painter.drawItemText(textRect, flags, option.palette, isEnabled(), text, QPalette::WindowText);
  // The focus frame goes round the text, as on a box of one line.
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = fontMetrics().boundingRect(textRect, flags, text).adjusted(-1, 0, 1, 0).intersected(rect());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace quib
