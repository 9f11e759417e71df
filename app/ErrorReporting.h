#pragma once
// The program's top-level error handling: every exception that reaches an
// event handler ends there and its message is shown in a message box with the
// application title and the error icon. Nothing crosses Qt's event loop.

#include <QString>

#include <functional>

namespace dz {

// Shows one error message.
void ShowErrorMessage(const QString& message);

// Shows a message with the information icon.
void ShowInformationMessage(const QString& message);

// Inside a catch block: shows the message of the exception being handled.
void ShowCurrentException();

// Runs a handler and shows any exception it raises instead of letting it out.
void RunGuarded(const std::function<void()>& handler);

}  // namespace dz
