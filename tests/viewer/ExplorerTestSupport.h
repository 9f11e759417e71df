#pragma once
// Shared set-up of the explorer's tests: a QApplication for the suite, and
// running a piece of a test inside a modal dialog's own event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace quib::testing {

class ExplorerWidgetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "viewer_explorer_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) app_ = std::make_unique<QApplication>(argc, argv);
  }
  // Before static destruction, which is too late for Qt.
  static void TearDownTestSuite() { app_.reset(); }

  // Runs aAction on the modal dialog as soon as it is shown; an action no
  // dialog came for goes with the test, with what it holds by reference.
  void WhenModal(std::function<void(QWidget&)> aAction) {
    QTimer::singleShot(0, &actionsOfThisTest_, [action = std::move(aAction)] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      action(*modal);
    });
  }

 private:
  static inline std::unique_ptr<QApplication> app_;
  QObject actionsOfThisTest_;
};

}  // namespace quib::testing
