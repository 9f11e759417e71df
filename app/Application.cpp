/*
 * Catches what event handlers throw, so that one failed event does not end the event loop.
 */
#include "app/Application.h"

#include "app/AppGlobals.h"
#include "app/ErrorReporting.h"

namespace dz {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  FUi.SetApplicationTitle(kApplicationTitle);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentException();
    // The event counts as not handled.
    return false;
  }
}

}  // namespace dz
