#pragma once
// Shared set-up of the component settings tests: a fixed A4 locale, a
// headless user interface that records warnings, and a component whose
// document can be opened without an output canvas.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/system/Locale.h"
#include "tests/docengine/support/RaisedError.h"

namespace quib::testing {

// A component with the few lifecycle steps the settings depend on.
class TestQuib : public TQuib {
 public:
  void OpenDocument() {
    SavePageFormat();
    FAborted = false;
    FActive = true;
  }
  void FeedPage() { ApplyPendingPageFormat(); }
  bool SetupPending() const { return PageSetupPending(); }
  void SetEncryption(TEncryptionAlgorithm algorithm) { FEncryptionAlgorithm = algorithm; }
  void SetOutputFileName(std::string name) { FOutputFileName = std::move(name); }
};

inline platform::LocaleInfo LocaleWithPaper(int paperSize, int countryCode = 0) {
  platform::LocaleInfo info;
  info.PaperSize = paperSize;
  info.CountryCode = countryCode;
  info.TempDirectory = "/var/tmp/quib-tests/";
  return info;
}

class QuibSettings : public ::testing::Test {
 protected:
  static constexpr int A4 = 9;

  std::string WarningText(TQuibMessage message, std::string_view param1 = {}, std::string_view param2 = {},
                          std::string_view param3 = {}) const {
    return ComposeErrorMessage(WarningKind, QuibMessageText(message), param1, param2, param3);
  }

  platform::ScopedLocale locale{LocaleWithPaper(A4)};
  platform::HeadlessUi ui{"Dezozoro"};
  platform::ScopedUi installed{ui};
  TestQuib quib;
};

}  // namespace quib::testing
