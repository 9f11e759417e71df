/*
 * Drives QtUi's message boxes, wait cursor, title and event processing against a real
 * QApplication. ShowMessage blocks until its box closes, so a test first arms WhenBoxShown, whose
 * timer fires inside the box's own event loop and answers it. The override cursor and the event
 * queue belong to the whole application, so the tests check them there as well as through QtUi.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/qt/QtUi.h"
#include "tests/platform/support/QtApplicationTest.h"

namespace platform {
namespace {

class QtUiTest : public QtApplicationTest {
 protected:

  // Runs `act` on the message box as soon as it is shown.
  static void WhenBoxShown(std::function<void(QMessageBox&)> act) {
    // Call this before ShowMessage, which doesn't return until the box is closed. The timer
    // repeats, so a tick that finds no active message box does nothing and the next one looks
    // again.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        timer->stop();
        // The timer is stopped before `act` so that it can't fire again for the same box. It is
        // deleted later, not here, because this lambda belongs to its connection and is still
        // running.
        timer->deleteLater();
        act(*box);
      }
    });
    timer->start(5);
  }

  QtUi ui;
};

TEST_F(QtUiTest, MessageBoxShowsRequestAndReturnsTheChosenButton) {
  const struct {
    MessageButtons buttons;
    QMessageBox::StandardButton click;  // NoButton: closed with Escape
    MessageAnswer expected;
  } cases[] = {
      {MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
      {MessageButtons::OkCancel, QMessageBox::Cancel, MessageAnswer::Cancel},
      {MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No},
      {MessageButtons::YesNoCancel, QMessageBox::Yes, MessageAnswer::Yes},
      {MessageButtons::YesNo, QMessageBox::NoButton, MessageAnswer::No},
      {MessageButtons::YesNoCancel, QMessageBox::NoButton, MessageAnswer::Cancel},
  };
  for (const auto& c : cases) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Capturing locals by reference is sound because the box closes, and ShowMessage returns, only
    // after this has run.
    WhenBoxShown([&](QMessageBox& box) {
      title = box.windowTitle();
      text = box.text();
      icon = box.icon();
      if (c.click == QMessageBox::NoButton) {
        // Rejecting presses no button, so the answer depends on the set shown: No for YesNo, which
        // has no Cancel, and Cancel for YesNoCancel.
        box.reject();
      } else {
        box.button(c.click)->click();
      }
    });
    // The CR LF must reach the box as a single line feed, and the UTF-8 "ü" as one character.
    const MessageAnswer answer =
        ui.ShowMessage({MessageKind::Error, "Dezozoro", "[Error#023]\r\nFile not found: ü.pdf", c.buttons});
    EXPECT_EQ(answer, c.expected) << static_cast<int>(c.click);
    EXPECT_EQ(title, QStringLiteral("Dezozoro"));
    EXPECT_EQ(text, QString::fromUtf8("[Error#023]\nFile not found: ü.pdf"));
    EXPECT_EQ(icon, QMessageBox::Critical);
  }
}

TEST_F(QtUiTest, WaitCursorIsOneApplicationOverride) {
  ui.SetWaitCursor(true);
  // Qt stacks override cursors. If this second call pushed another, the single
  // SetWaitCursor(false) below would leave one behind and the null check would fail.
  ui.SetWaitCursor(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

  // A box shown while waiting has the arrow, and the wait comes back after it.
  Qt::CursorShape duringBox = Qt::BlankCursor;
  WhenBoxShown([&](QMessageBox& box) {
    duringBox = QApplication::overrideCursor()->shape();
    box.accept();
  });
  ui.ShowMessage({MessageKind::Information, "t", "x", MessageButtons::Ok});
  EXPECT_EQ(duringBox, Qt::ArrowCursor);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

  ui.SetWaitCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Ending a wait that has already ended must change nothing.
  ui.SetWaitCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtUiTest, TitleAndPendingMessages) {
  const QString displayName = QApplication::applicationDisplayName();
  ui.SetApplicationTitle("Dézozoro");
  EXPECT_EQ(ui.ApplicationTitle(), "Dézozoro");
  // The captions of the program's windows stay as the program sets them.
  EXPECT_EQ(QApplication::applicationDisplayName(), displayName);

  bool ran = false;
  // A queued call is only posted, even from the same thread, so `ran` stays false until
  // ProcessPendingMessages delivers it.
  QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
  EXPECT_FALSE(ran);
  ui.ProcessPendingMessages();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace platform
