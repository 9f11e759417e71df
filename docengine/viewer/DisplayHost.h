#pragma once
// TDisplayHost, the control of the application's window that the viewer
// is built in (TTovrel::SetDisplayHost). The host widget is watched: once
// it is gone the component no longer builds a viewer in it.

#include <QPointer>
#include <QWidget>

namespace quib {

struct TDisplayHost {
  explicit TDisplayHost(QWidget& aWidget) : Widget(&aWidget) {}
  QPointer<QWidget> Widget;
};

}  // namespace quib
