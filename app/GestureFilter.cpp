/*
 * Watches widgets through one event filter and turns key presses and left-button releases into
 * calls of two handlers. Dynamic properties on each widget record which gestures it is watched
 * for.
 */
#include "app/GestureFilter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace dz {
namespace {

constexpr char kWatchKeys[] = "dzGestureKeys";
constexpr char kWatchClicks[] = "dzGestureClicks";

}  // namespace

TGestureFilter::TGestureFilter(QObject* parent, std::function<void()> click, TKeyDown keyDown)
    : QObject(parent), FClick(std::move(click)), FKeyDown(std::move(keyDown)) {}

void TGestureFilter::WatchKeys(QWidget* widget) {
  widget->setProperty(kWatchKeys, true);
  // A widget watched for both gestures still holds this filter once, so a click runs the action
  // once.
  widget->removeEventFilter(this);
  widget->installEventFilter(this);
}

void TGestureFilter::WatchClicks(QWidget* widget) {
  widget->setProperty(kWatchClicks, true);
  widget->removeEventFilter(this);
  widget->installEventFilter(this);
}

bool TGestureFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FKeyDown && watched->property(kWatchKeys).toBool()) {
    // True ends the event here; an untaken key goes on to the widget.
    if (FKeyDown(static_cast<QKeyEvent*>(event)->key())) return true;
  } else if (event->type() == QEvent::MouseButtonRelease && FClick && watched->property(kWatchClicks).toBool()) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Releasing outside cancels the click: in a widget 80 wide, x = 95 doesn't count.
    if (mouse->button() == Qt::LeftButton && widget != nullptr && widget->rect().contains(mouse->position().toPoint())) {
      FClick();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace dz
