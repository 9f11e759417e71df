// The printers as CUPS reports them, against a scheduler with PDF printer
// queues: one driven by cups-pdf's own PPD, one by a PPD with paper trays
// and two-sided printing; and the printer object over them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/print/CupsPrintSystem.h"
#include "platform/print/Printer.h"
#include "tests/platform/print/CupsTestServer.h"
#include "tests/platform/print/DefaultPrinterSupport.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(TrayNumbers, KnownTrayKindsTakeTheirWindowsNumbers) {
  const struct {
    std::string_view keyword;
    int number;
  } cases[] = {
      {"Upper", 1},         {"top", 1},      {"Lower", 2},      {"bottom", 2},         {"Middle", 3},
      {"Manual", 4},        {"Envelope", 5}, {"EnvManual", 6},  {"auto", 7},           {"Tractor", 8},
      {"SmallFormat", 9},   {"LargeFormat", 10}, {"large-capacity", 11}, {"LargeCapacity", 11},
      {"Cassette", 14},     {"FormSource", 15}, {"tray-1", 0}, {"Letterhead", 0},     {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WellKnownTrayNumber(c.keyword), c.number) << c.keyword;
}

class CupsPrintSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("dz-cups-test-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
  testing::CupsTestServer cups_;
  CupsPrintSystem system_;
};

TEST_F(CupsPrintSystemTest, QueuesTraysAndChoicesAsTheSchedulerReportsThem) {
  DZ_REQUIRE_CUPS(cups_);
  const std::string plain = cups_.AddPdfPrinter("plain", folder_ / "plain");
  const std::string trays = cups_.AddPdfPrinter("trays", folder_ / "trays", testing::CupsTestServer::WriteTrayPpd(folder_));
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(trays.empty());

  const std::vector<std::string> names = system_.PrinterNames();
  EXPECT_NE(std::ranges::find(names, plain), names.end());
  EXPECT_NE(std::ranges::find(names, trays), names.end());

  // The PPD's tray choices in its order: known kinds with their numbers,
  // the others from 256 on, names cut at 24 characters.
  const std::vector<PaperTray> expected = {
      {"Automatic Selection", 7, "InputSlot", "Auto"},
      {"Upper Tray", 1, "InputSlot", "Upper"},
      {"Lower Tray", 2, "InputSlot", "Lower"},
      {"Manual Feed", 4, "InputSlot", "Manual"},
      {"Letterhead Cassette Besi", 256, "InputSlot", "Letterhead"},
  };
  EXPECT_EQ(system_.PaperTrays(trays), expected);
  EXPECT_TRUE(system_.PaperTrays(plain).empty());

  const PrinterCapabilities withDuplex = system_.Capabilities(trays);
  EXPECT_TRUE(withDuplex.Duplex);
  EXPECT_TRUE(withDuplex.ColorModes);
  EXPECT_FALSE(withDuplex.QualityClasses);
  EXPECT_FALSE(system_.Capabilities(plain).Duplex);

  // The tray goes to the job as the PPD's choice, the colour mode as IPP
  // names it; a quality class the printer does not offer is not asked for.
  using Options = std::vector<std::pair<std::string, std::string>>;
  PrintSettings settings;
  settings.TrayNumber = 2;
  settings.Quality = PrintQualityClass::High;
  EXPECT_EQ(system_.JobOptions(trays, settings), (Options{{"InputSlot", "Lower"}}));
  settings.Color = PrintColorMode::Monochrome;
  EXPECT_EQ(system_.JobOptions(trays, settings), (Options{{"InputSlot", "Lower"}, {"print-color-mode", "monochrome"}}));
  settings.TrayNumber = 99;
  settings.Color = PrintColorMode::DriverSetting;
  EXPECT_TRUE(system_.JobOptions(trays, settings).empty());

  EXPECT_TRUE(system_.PaperTrays("dz-no-such-printer").empty());
  EXPECT_FALSE(system_.Device("dz-no-such-printer", {}).has_value());
}

TEST_F(CupsPrintSystemTest, TheDeviceHasThePrintersResolutionAndTheSheetOfTheSettings) {
  DZ_REQUIRE_CUPS(cups_);
  const std::string queue = cups_.AddPdfPrinter("device", folder_ / "out");
  ASSERT_FALSE(queue.empty());
  EXPECT_EQ(system_.Resolution(queue), 300);  // the PPD's default resolution

  PrintSettings a4;
  a4.PaperWidthTenths = 2100;
  a4.PaperHeightTenths = 2970;
  const std::optional<PrinterDevice> portrait = system_.Device(queue, a4);
  ASSERT_TRUE(portrait.has_value());
  EXPECT_EQ(portrait->ResolutionX, 300);
  // The printer's own A4 (595 by 842 points) at 300 pixels per inch.
  EXPECT_NEAR(portrait->SheetWidth, 2480, 1);
  EXPECT_NEAR(portrait->SheetHeight, 3508, 1);
  EXPECT_GE(portrait->PrintableLeft, 0);
  EXPECT_LE(portrait->PrintableLeft + portrait->PrintableWidth, portrait->SheetWidth);
  EXPECT_GT(portrait->PrintableWidth, 0);

  a4.Landscape = true;
  const std::optional<PrinterDevice> landscape = system_.Device(queue, a4);
  ASSERT_TRUE(landscape.has_value());
  EXPECT_EQ(landscape->SheetWidth, portrait->SheetHeight);
  EXPECT_EQ(landscape->SheetHeight, portrait->SheetWidth);
  EXPECT_EQ(landscape->PrintableWidth, portrait->PrintableHeight);
}

TEST_F(CupsPrintSystemTest, ThePrinterObjectChoosesAmongTheQueuesAndFallsBackOnTheDefault) {
  DZ_REQUIRE_CUPS(cups_);
  const std::string first = cups_.AddPdfPrinter("first", folder_ / "first");
  const std::string second = cups_.AddPdfPrinter("second", folder_ / "second");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // The user's default printer, as CUPS reads it from the environment.
  ::setenv("LPDEST", second.c_str(), 1);
  Printer printer;
  const std::vector<std::string> names = printer.Printers();
  const int secondIndex = static_cast<int>(std::ranges::find(names, second) - names.begin());
  const int firstIndex = static_cast<int>(std::ranges::find(names, first) - names.begin());

  EXPECT_EQ(printer.PrinterName(), second);
  EXPECT_EQ(printer.PrinterIndex(), secondIndex);
  printer.Settings().Copies = 4;
  EXPECT_TRUE(printer.SetPrinterIndex(firstIndex));
  EXPECT_EQ(printer.PrinterName(), first);
  EXPECT_EQ(printer.Settings(), PrintSettings{});  // the driver's settings again
  EXPECT_FALSE(printer.SetPrinterIndex(static_cast<int>(names.size())));
  EXPECT_EQ(printer.PrinterName(), first);
  EXPECT_TRUE(printer.SetPrinterIndex(-1));
  EXPECT_EQ(printer.PrinterName(), second);
  EXPECT_TRUE(printer.Device().has_value());
  // Without a desktop there is no dialog to show and no engine to print.
  PrintDialogRequest request;
  EXPECT_FALSE(printer.ExecutePrintDialog(request));
  EXPECT_FALSE(printer.StartJob("nothing"));
  ::unsetenv("LPDEST");
}

// Queues of which none is marked the default (added by hand, or a
// scheduler of one's own): the first is the default, as the desktop's
// print dialog takes it, not "no printer".
TEST_F(CupsPrintSystemTest, WithNoQueueMarkedTheDefaultTheFirstIsIt) {
  DZ_REQUIRE_CUPS(cups_);
  const std::string second = cups_.AddPdfPrinter("second", folder_ / "second");
  const std::string first = cups_.AddPdfPrinter("first", folder_ / "first");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  const testing::NoDefaultPrinterVariables noVariables;
  const std::vector<std::string> names = system_.PrinterNames();
  ASSERT_FALSE(names.empty());
  // A desktop whose scheduler marks a default keeps it.
  const std::string marked = testing::MarkedDefaultDestination();
  const std::string expected = marked.empty() ? names.front() : marked;
  EXPECT_EQ(system_.DefaultPrinterName(), expected);

  Printer printer;
  EXPECT_EQ(printer.PrinterName(), expected);
  EXPECT_EQ(names.at(static_cast<std::size_t>(printer.PrinterIndex())), expected);
  EXPECT_TRUE(printer.Device().has_value());
  if (marked.empty()) {
    EXPECT_EQ(printer.PrinterIndex(), 0);
  }
}

}  // namespace
}  // namespace platform
