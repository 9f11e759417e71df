#pragma once
// Shared set-up of the concrete component's tests: a print system the tests
// describe (printers, default, devices, trays, a dialog that answers as
// told), a user interface whose pending messages run a test's code, a shell
// that records what it opens, a folder of the test's own, and a component
// made after all of them, on the PDF channel, measuring in points.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/devices/Tovrel.h"
#include "platform/system/Locale.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/Printer.h"
#include "platform/system/Shell.h"
#include "tests/docengine/core/document/LifecycleTestSupport.h"
#include "tests/docengine/support/PdfTestSupport.h"

namespace quib::testing {

// Printers as a test describes them.
class FakePrintSystem final : public platform::PrintSystem {
 public:
  std::vector<std::string> PrinterNames() override { return printers; }
  std::string DefaultPrinterName() override { return defaultPrinter; }
  std::optional<platform::PrinterDevice> Device(std::string_view printer, const platform::PrintSettings&) override {
    const auto found = devices.find(std::string(printer));
    if (found == devices.end()) return std::nullopt;
    return found->second;
  }
  std::vector<platform::PaperTray> PaperTrays(std::string_view printer) override {
    ++trayReads;
    const auto found = trays.find(std::string(printer));
    return found == trays.end() ? std::vector<platform::PaperTray>{} : found->second;
  }
  platform::PrinterCapabilities Capabilities(std::string_view) override { return {}; }
  bool ExecutePrintDialog(platform::PrintDialogRequest& request) override {
    shownDialogs.push_back(request);
    currentPrinterInDialog = &platform::CurrentPrinter();
    return dialog ? dialog(request) : false;
  }
  std::unique_ptr<platform::PrintJob> StartJob(std::string_view, std::string_view,
                                               const platform::PrintSettings&) override {
    return nullptr;
  }

  // A printer whose device is a 600 dpi A4 sheet.
  void AddPrinter(const std::string& name, std::vector<platform::PaperTray> paperTrays = {}) {
    printers.push_back(name);
    devices[name] = platform::PrinterDevice{600, 600, 4961, 7016, 100, 100, 4761, 6816};
    trays[name] = std::move(paperTrays);
  }

  std::vector<std::string> printers;
  std::string defaultPrinter;
  std::map<std::string, platform::PrinterDevice> devices;
  std::map<std::string, std::vector<platform::PaperTray>> trays;
  int trayReads = 0;
  // What the dialog does; without it, the dialog is cancelled.
  std::function<bool(platform::PrintDialogRequest&)> dialog;
  std::vector<platform::PrintDialogRequest> shownDialogs;
  const platform::Printer* currentPrinterInDialog = nullptr;
};

class TovrelTest : public ::testing::Test {
 protected:
  TovrelTest() {
    tovrel.SetChannel(TOutputChannel::chPDF);
    tovrel.SetLengthUnit(TLengthUnit::luPoint);
    tovrel.SetPageWidth(600);
    tovrel.SetPageHeight(800);
    tovrel.SetTempDir(Dir().string());
    tovrel.SetFileName(File("out.pdf").string());
  }

  const fs::path& Dir() const { return folder_.Path(); }
  fs::path File(const std::string& name) const { return Dir() / name; }
  // A document whose page n reads "Page n".
  void Produce(int pages) {
    tovrel.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
      if (page > 1) tovrel.NewPage();
      tovrel.Canvas().TextOut(72, 100, u"Page " + std::u16string(1, static_cast<char16_t>(u'0' + page)));
    }
    tovrel.EndDoc();
  }
  std::string PdfText(const fs::path& file) { return RunTool("pdftotext -layout " + Quoted(file) + " -").Output; }
  std::string CheckPdf(const fs::path& file) { return ExpectValidPdfFile(file, Dir()); }

  platform::ScopedLocale locale{LocaleWithPaper(9)};
  EventUi ui;
  platform::ScopedUi uiInstalled{ui};
  RecordingShell shell;
  platform::ScopedShell shellInstalled{shell};
  FakePrintSystem printers;
  platform::ScopedPrintSystem printersInstalled{printers};
  TestFolder folder_{"dz-tovrel"};
  TTovrel tovrel;
};

}  // namespace quib::testing
