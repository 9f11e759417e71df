#include "app/GestureFilter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace dz {
namespace {

constexpr char kWatchKeys[] = "dzGestureKeys";
constexpr char kWatchClicks[] = "dzGestureClicks";

}  // namespace

TGestureFilter::TGestureFilter(QObject* parent, std::function<void()> action)
    : QObject(parent), FAction(std::move(action)) {}

void TGestureFilter::WatchEnterAndF9(QWidget* widget) {
  widget->setProperty(kWatchKeys, true);
  widget->removeEventFilter(this);
  widget->installEventFilter(this);
}

void TGestureFilter::WatchClicks(QWidget* widget) {
  widget->setProperty(kWatchClicks, true);
  widget->removeEventFilter(this);
  widget->installEventFilter(this);
}

bool TGestureFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->property(kWatchKeys).toBool()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F9) {
      FAction();
      return true;
    }
  } else if (event->type() == QEvent::MouseButtonRelease && watched->property(kWatchClicks).toBool()) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (mouse->button() == Qt::LeftButton && widget != nullptr && widget->rect().contains(mouse->position().toPoint())) {
      FAction();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace dz
