// TNewPaintBox: painting through OnPaint with the control's font and
// colour, and the mouse events passed on.
#include "docengine/viewer/NewPaintBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace quib {

TNewPaintBox::TNewPaintBox(QWidget* aParent) : QWidget(aParent) {
  setMouseTracking(true);
}

void TNewPaintBox::paintEvent(QPaintEvent* /*aEvent*/) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setBrush(palette().color(backgroundRole()));
  if (OnPaint) OnPaint(painter);
}

void TNewPaintBox::mousePressEvent(QMouseEvent* aEvent) {
  if (OnMouseDown) OnMouseDown(*aEvent);
}

void TNewPaintBox::mouseMoveEvent(QMouseEvent* aEvent) {
  if (OnMouseMove) OnMouseMove(*aEvent);
}

void TNewPaintBox::mouseReleaseEvent(QMouseEvent* aEvent) {
  if (OnMouseUp) OnMouseUp(*aEvent);
}

}  // namespace quib
