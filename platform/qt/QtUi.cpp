/*
 * Shows message boxes, switches the wait cursor and serves the application title and the event
 * loop. A message request is translated to Qt's icon, buttons and default button, and the button
 * clicked is translated back to an answer. The flag for the wait cursor is shared: SetWaitCursor()
 * keeps it, and ShowMessage() reads it to put an arrow over the wait cursor while a box is open.
 */
#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <cstdlib>

namespace platform {
namespace {

QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Plain: return QMessageBox::NoIcon;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButton ButtonOf(MessageAnswer answer) {
  switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

// A box closed without a button (Escape, the close box) answers like its
// cancelling button: Cancel where there is one, else No, else Ok.
MessageAnswer AnswerOf(int clicked, MessageButtons buttons) {
  switch (clicked) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: break;
  }
  // Reached when exec() returned none of the four buttons, so the answer depends on which buttons
  // the box had.
  switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
  }
  return MessageAnswer::Cancel;
}

// Message texts use CR LF line breaks; a QLabel shows the CR as a glyph.
QString DisplayText(const std::string& text) {
  QString s = QString::fromUtf8(text);
  // Only the pairs are replaced; a single LF already breaks the line and stays.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

}  // namespace

MessageAnswer QtUi::ShowMessage(const MessageRequest& request) {
  QMessageBox box(IconOf(request.Kind), DisplayText(request.Caption),
                  DisplayText(request.Text), ButtonsOf(request.Buttons),
                  QApplication::activeWindow());
  box.setDefaultButton(ButtonOf(DefaultAnswer(request.Buttons)));
  // The box must show its arrow even while the application waits.
  const bool waiting = waitCursorShown_;
  // Override cursors form a stack, so the arrow lies over the wait cursor and restoring uncovers
  // it again. The flag was copied first because exec() runs an event loop in which it may change;
  // the copy keeps this push and its restore paired.
  if (waiting) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int clicked = box.exec();
  if (waiting) QApplication::restoreOverrideCursor();
  return AnswerOf(clicked, request.Buttons);
}

void QtUi::SetWaitCursor(bool waiting) {
  // A repeated call does nothing, so at most one wait cursor is on Qt's stack. Calls are not
  // counted: after two calls with true, one with false removes it.
  if (waiting == waitCursorShown_) return;
  if (waiting) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  waitCursorShown_ = waiting;
}

std::string QtUi::ApplicationTitle() const { return title_; }

void QtUi::SetApplicationTitle(std::string_view title) { title_ = title; }

// Event handlers run inside this call, so the caller's state may have changed when it returns.
void QtUi::ProcessPendingMessages() { QCoreApplication::processEvents(); }

// Does not return. Static objects are destroyed, but the local objects of the callers are not.
void QtUi::ExitProcess(int status) { std::exit(status); }

}  // namespace platform
