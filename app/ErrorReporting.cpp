/*
 * Shows messages and turns exceptions that escape a handler into error messages.
 */
#include "app/ErrorReporting.h"

#include <exception>

#include "app/MessageBoxes.h"

namespace dz {

void ShowErrorMessage(const QString& message) { ShowMessageBox(platform::MessageKind::Error, message); }

void ShowInformationMessage(const QString& message) { ShowMessageBox(platform::MessageKind::Information, message); }

// Call this only inside a catch block: the bare throw raises the current exception again to learn
// its type, and without one the program terminates.
void ShowCurrentException() {
  try {
    throw;
  } catch (const std::exception& error) {
    ShowErrorMessage(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorMessage(QStringLiteral("Unknown error"));
  }
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    ShowCurrentException();
  }
}

}  // namespace dz
