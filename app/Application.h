#pragma once
// The application object of the program.

#include <QApplication>

#include "platform/ui/Clipboard.h"
#include "platform/print/PrintSystem.h"
#include "platform/ui/Ui.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtPrintSystem.h"
#include "platform/qt/QtUi.h"

namespace dz {

// Installs the desktop ui layer (message boxes, wait cursor, the application
// title), the desktop's printers (print dialog and print jobs) and its
// clipboard for its lifetime, shows the message of any exception that an event
// handler lets through, and carries on with the next event.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  platform::QtUi FUi;
  platform::ScopedUi FInstalledUi{FUi};
  platform::QtPrintSystem FPrintSystem;
  platform::ScopedPrintSystem FInstalledPrintSystem{FPrintSystem};
  platform::QtClipboard FClipboard;
  platform::ScopedClipboard FInstalledClipboard{FClipboard};
};

}  // namespace dz
