#pragma once
// The application object of the program.

#include <QApplication>

#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace dz {

// Installs the desktop ui layer (message boxes, wait cursor, the application
// title) for its lifetime, shows the message of any exception that an event
// handler lets through, and carries on with the next event.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  platform::QtUi FUi;
  platform::ScopedUi FInstalledUi{FUi};
};

}  // namespace dz
