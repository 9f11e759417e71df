/*
 * Gives the captions of one column a common width and wraps their texts within it. Each label adds
 * itself to a shared column, which measures the captions; size hint, height and painting then use
 * the same wrapping, so the drawn lines fit the height asked for.
 */
#include "app/CaptionColumn.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "app/TextWrap.h"

namespace dz {

// Measured afresh on each call, so changed texts and fonts count. Labels already deleted leave
// null pointers and are skipped. The upper limit is applied last and wins over the lower one.
int TCaptionColumn::Width() const {
  int width = FNarrowest;
  for (const QPointer<QLabel>& caption : FCaptions) {
    if (caption.isNull()) continue;
    const QMargins margins = caption->contentsMargins();
    width = std::max(width, caption->fontMetrics().horizontalAdvance(caption->text()) + margins.left() +
                                margins.right() + 2 * caption->margin());
  }
  return std::min(width, FWidest);
}

TCaptionLabel::TCaptionLabel(std::shared_ptr<TCaptionColumn> column) : FColumn(std::move(column)) {
  QSizePolicy policy = sizePolicy();
  // Without this flag, layouts would not ask heightForWidth and wrapped lines could be cut off.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  FColumn->Add(this);
}

int TCaptionLabel::HorizontalMargins() const {
  const QMargins margins = contentsMargins();
  return margins.left() + margins.right() + 2 * margin();
}

QString TCaptionLabel::WrappedAt(int textWidth) const { return WrapAtSpaces(text(), fontMetrics(), textWidth); }

QString TCaptionLabel::WrappedText() const { return WrappedAt(width() - HorizontalMargins()); }

int TCaptionLabel::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  const QString lines = WrappedAt(width - HorizontalMargins());
  // With flags 0 the line breaks in the text count, so the height covers all the wrapped lines.
  return fontMetrics().size(0, lines).height() + margins.top() + margins.bottom() + 2 * margin();
}

QSize TCaptionLabel::sizeHint() const {
  const int width = FColumn->Width();
  return {width, heightForWidth(width)};
}

QSize TCaptionLabel::minimumSizeHint() const { return sizeHint(); }

// Draws the text itself, because QLabel would paint text() without the line breaks.
void TCaptionLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), WrappedText(),
                        foregroundRole());
}

}  // namespace dz
