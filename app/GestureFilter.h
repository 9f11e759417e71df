#pragma once
// Runs one action on simple gestures in the widgets it watches: Enter or F9
// pressed, or a click with the left button.

#include <QObject>

#include <functional>

class QWidget;

namespace dz {

class TGestureFilter : public QObject {
 public:
  TGestureFilter(QObject* parent, std::function<void()> action);

  // Enter and F9 in `widget` run the action instead of reaching the widget.
  void WatchEnterAndF9(QWidget* widget);
  // A left click inside `widget` runs the action; the widget still gets the click.
  void WatchClicks(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> FAction;
};

}  // namespace dz
