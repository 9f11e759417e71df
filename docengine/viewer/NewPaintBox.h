#pragma once
// TNewPaintBox, the viewer's double-buffered drawing area: it paints with
// the control's font and colour through its OnPaint handler and passes its
// mouse events on.

#include <functional>

#include <QWidget>

class QMouseEvent;
class QPainter;

namespace quib {

class TNewPaintBox : public QWidget {
 public:
  explicit TNewPaintBox(QWidget* aParent);

  std::function<void(QPainter& aPainter)> OnPaint;
  std::function<void(QMouseEvent& aEvent)> OnMouseDown;
  std::function<void(QMouseEvent& aEvent)> OnMouseMove;
  std::function<void(QMouseEvent& aEvent)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
};

}  // namespace quib
