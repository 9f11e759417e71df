#pragma once
// Shared set-up of the lifecycle and player tests: an output canvas that
// writes one line per page ("page 2 of 3", as a page heading with the page
// parameters would read as the page starts) into the component's output
// when the document closes, a component with the few handles the tests need, a user
// interface whose pending messages run a test's code, a shell that records
// what it was asked to open, and a folder of its own for the files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "platform/system/Locale.h"
#include "platform/system/Shell.h"
#include "platform/ui/Ui.h"
#include "tests/docengine/support/QuibSettingsFixture.h"
#include "tests/docengine/support/RecorderTestSupport.h"
#include "tests/docengine/core/document/SilentCanvas.h"
#include "tests/docengine/support/TestFolder.h"

namespace quib::testing {

namespace fs = std::filesystem;

inline constexpr std::int32_t ToTheEnd = std::numeric_limits<std::int32_t>::max();

class FooterCanvas : public SilentCanvas {
 public:
  using SilentCanvas::SilentCanvas;
  std::string DefaultFileExt() const override { return ".pdf"; }
  std::string FileExtensions() const override { return ".pdf"; }

  void OpenDocument() override {
    TQuibCanvas::OpenDocument();
    body_.clear();
  }
  void BeginPage(bool aPageSetupChanged) override {
    TQuibCanvas::BeginPage(aPageSetupChanged);
    if (!CanOutput()) return;
    ++pagesStarted;
    pageSizes.push_back({Quib().PageWidth(), Quib().PageHeight()});
    pageNumberFormats.push_back(Quib().PageNumberFormat());
    body_ += "page " + std::to_string(Quib().BuiltInParamValue(0).IntegerValue()) + " of " +
             std::to_string(Quib().BuiltInParamValue(1).IntegerValue()) + "\n";
  }
  void DoRectangle(const TRect&) override { ++rectanglesDrawn; }
  void DoCloseDocument(bool Completed) override {
    TQuibCanvas::DoCloseDocument(Completed);
    if (!Completed || !CanOutput()) return;
    Quib().OutputStream() << body_;
    if (failAfterWriting) throw std::runtime_error("disk gone");
  }

  int pagesStarted = 0;
  int rectanglesDrawn = 0;
  // Width and height of each page begun, as drawn.
  std::vector<std::pair<int, int>> pageSizes;
  std::vector<TPageNumberFormat> pageNumberFormats;
  bool failAfterWriting = false;

 private:
  std::string body_;
};

class LifecycleQuib : public TQuib {
 public:
  LifecycleQuib() { SetCanvas(std::make_unique<FooterCanvas>(*this)); }

  FooterCanvas& Footer() { return static_cast<FooterCanvas&>(Canvas()); }
  // An encryption chosen for the next document, as the security settings do.
  void ChooseEncryption(TEncryptionAlgorithm algorithm) {
    FEncryptionAlgorithm = algorithm;
    FEncryptionParamsPending = true;
  }
};

// Pending messages run the test's code, as window events would.
class EventUi final : public platform::Ui {
 public:
  platform::MessageAnswer ShowMessage(const platform::MessageRequest& request) override {
    messages.push_back(request);
    return platform::DefaultAnswer(request.Buttons);
  }
  void SetWaitCursor(bool waiting) override { cursorCalls.push_back(waiting); }
  std::string ApplicationTitle() const override { return "Dezozoro"; }
  void SetApplicationTitle(std::string_view) override {}
  void ProcessPendingMessages() override {
    if (onMessages) onMessages();
  }
  void ExitProcess(int) override {}

  std::function<void()> onMessages;
  std::vector<platform::MessageRequest> messages;
  std::vector<bool> cursorCalls;
};

class RecordingShell final : public platform::Shell {
 public:
  bool OpenDocument(std::string_view target) override {
    opened.emplace_back(target);
    return true;
  }
  std::vector<std::string> opened;
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { quib.SetFileName(File().string()); }

  const fs::path& Dir() const { return folder_.Path(); }
  fs::path File() const { return Dir() / "out.pdf"; }
  // The output file's bytes; "(none)" when there is no such file.
  std::string Output() const { return FileText(File()); }
  static std::string FileText(const fs::path& file) {
    if (!fs::exists(file)) return "(none)";
    return TestFolder::ReadBytes(file);
  }
  // Every file in the test's folder, temporary files included.
  std::vector<std::string> Files() const { return folder_.FileNames(); }
  // What a document of that many pages produced in one pass reads: the
  // pages counted so far, the count being unknown until its end.
  static std::string OnePassOutput(int pages) {
    std::string text;
    for (int page = 1; page <= pages; ++page) {
      text += "page " + std::to_string(page) + " of " + std::to_string(page - 1) + "\n";
    }
    return text;
  }
  void Produce(int pages) {
    quib.BeginDoc();
    for (int i = 1; i < pages; ++i) quib.NewPage();
    quib.EndDoc();
  }

  platform::ScopedLocale locale{LocaleWithPaper(9)};
  EventUi ui;
  platform::ScopedUi uiInstalled{ui};
  RecordingShell shell;
  platform::ScopedShell shellInstalled{shell};
  TestFolder folder_{"dz-lifecycle"};
  LifecycleQuib quib;
};

}  // namespace quib::testing
