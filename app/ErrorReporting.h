#pragma once
// The program's top-level error handling: every exception that reaches an
// event handler ends there and its message is shown in a message box with the
// application title and the error icon. Nothing crosses Qt's event loop.

#include <QString>

#include <functional>

namespace dz {

// Where error messages go; the default shows a message box.
using TErrorSink = std::function<void(const QString& message)>;

// Replaces the sink (tests record messages instead of showing boxes) and
// returns the one it replaces. An empty sink restores the message box.
TErrorSink SetErrorSink(TErrorSink sink);

// Shows one error message.
void ShowErrorMessage(const QString& message);

// Shows a message with the information icon; it goes to the same sink as the errors.
void ShowInformationMessage(const QString& message);

// Inside a catch block: shows the message of the exception being handled.
void ShowCurrentException();

// Runs a handler and shows any exception it raises instead of letting it out.
void RunGuarded(const std::function<void()>& handler);

}  // namespace dz
