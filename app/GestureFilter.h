#pragma once
// Hands simple gestures in the widgets it watches to the window: a key
// pressed, or a click with the left button.

#include <QObject>

#include <functional>

class QWidget;

namespace dz {

class TGestureFilter : public QObject {
 public:
  // Answers whether it took the key; a key taken does not reach the widget.
  using TKeyDown = std::function<bool(int key)>;

  TGestureFilter(QObject* parent, std::function<void()> click, TKeyDown keyDown = {});

  // The keys pressed in `widget` go to the key handler first.
  void WatchKeys(QWidget* widget);
  // A left click inside `widget` runs the click action; the widget still gets the click.
  void WatchClicks(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> FClick;
  TKeyDown FKeyDown;
};

}  // namespace dz
