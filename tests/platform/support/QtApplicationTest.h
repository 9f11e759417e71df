#pragma once
// A test suite that runs inside a QApplication, made for the suite when none
// exists yet and removed after it.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace platform {

class QtApplicationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) app_ = std::make_unique<QApplication>(argc, argv);
  }
  // Before static destruction, which is too late for Qt.
  static void TearDownTestSuite() { app_.reset(); }

 private:
  static inline std::unique_ptr<QApplication> app_;
};

}  // namespace platform
