#include "app/ErrorReporting.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

#include "app/AppGlobals.h"

namespace dz {
namespace {

void ShowMessageBox(QMessageBox::Icon icon, const QString& message) {
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), message, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

TErrorSink& CurrentSink() {
  static TErrorSink sink;
  return sink;
}

}  // namespace

TErrorSink SetErrorSink(TErrorSink sink) {
  TErrorSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void ShowErrorMessage(const QString& message) {
  if (const TErrorSink& sink = CurrentSink()) {
    sink(message);
  } else {
    ShowMessageBox(QMessageBox::Critical, message);
  }
}

void ShowInformationMessage(const QString& message) {
  if (const TErrorSink& sink = CurrentSink()) {
    sink(message);
  } else {
    ShowMessageBox(QMessageBox::Information, message);
  }
}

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
