// The concrete component's printer: choosing it by index and by name, its
// paper trays by number and by name, the print options that refuse changes
// while a document is open, and the print dialog's fields both ways.

#include <gtest/gtest.h>

#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

const std::vector<platform::PaperTray> OfficeTrays = {
    {"Automatic Selection", 7, "InputSlot", "Auto"},
    {"Upper Tray", 1, "InputSlot", "Upper"},
    {"Lower Tray", 2, "InputSlot", "Lower"},
    {"Fach für Briefpapier", 256, "InputSlot", "Letterhead"},
};

class TovrelPrintersTest : public TovrelTest {
 protected:
  TovrelPrintersTest() {
    printers.AddPrinter("Lab");
    printers.AddPrinter("Office", OfficeTrays);
    printers.defaultPrinter = "Lab";
  }
};

TEST_F(TovrelPrintersTest, PrintersAreChosenByIndexOrByName) {
  EXPECT_EQ(tovrel.Printers(), (std::vector<std::string>{"Lab", "Office"}));
  EXPECT_EQ(tovrel.PrinterCount(), 2);
  EXPECT_EQ(tovrel.PrinterIndex(), 0);  // the default printer

  tovrel.SetPaperTrayID(1);
  tovrel.ActivePrinter().Settings().Copies = 5;
  tovrel.SetPrinterIndex(1);
  EXPECT_EQ(tovrel.PrinterName(), "Office");
  EXPECT_EQ(tovrel.PrinterIndex(), 1);
  // A printer starts from its driver's settings and tray.
  EXPECT_EQ(tovrel.ActivePrinter().Settings(), platform::PrintSettings{});
  EXPECT_EQ(tovrel.PaperTrayID(), 0);

  tovrel.SetPrinterIndex(-1);
  EXPECT_EQ(tovrel.PrinterName(), "");
  EXPECT_EQ(tovrel.PrinterIndex(), 0);

  tovrel.SetPrinterName("Office");
  EXPECT_EQ(tovrel.PrinterIndex(), 1);
  // A name that is not installed selects the default printer.
  tovrel.SetPrinterName("Basement");
  EXPECT_EQ(tovrel.PrinterName(), "");
  EXPECT_EQ(tovrel.PrinterIndex(), 0);

  for (const int refused : {-2, 2}) {
    const std::optional<EQuibError> error = RaisedError([&] { tovrel.SetPrinterIndex(refused); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 42);
    EXPECT_EQ(error->Param1(), "PrinterIndex");
  }
  tovrel.CheckPrinter();
}

TEST_F(TovrelPrintersTest, TraysAreReadOncePerPrinterAndFoundByNumberOrName) {
  tovrel.SetPrinterName("Office");
  EXPECT_EQ(tovrel.PaperTrayCount(), 4);
  EXPECT_EQ(tovrel.PaperTrays(), OfficeTrays);
  EXPECT_EQ(tovrel.PaperTrayCount(), 4);
  EXPECT_EQ(printers.trayReads, 1);

  tovrel.SetPaperTrayName("fach FÜR briefpapier");
  EXPECT_EQ(tovrel.PaperTrayID(), 256);
  EXPECT_EQ(tovrel.PaperTrayName(), "fach FÜR briefpapier");
  EXPECT_EQ(std::get<std::string>(tovrel.PaperTray()), "fach FÜR briefpapier");
  tovrel.SetPaperTrayID(2);
  EXPECT_EQ(tovrel.PaperTrayName(), "Lower Tray");
  tovrel.SetPaperTrayName("");
  EXPECT_EQ(tovrel.PaperTrayID(), 0);

  // Trays the printer does not have read as none away from the printer.
  tovrel.SetPaperTrayName("Tray 9");
  EXPECT_EQ(tovrel.PaperTrayID(), -1);
  tovrel.SetPaperTrayID(9);
  EXPECT_EQ(tovrel.PaperTrayName(), "");

  // Another printer has its trays read again.
  tovrel.SetPrinterName("Lab");
  EXPECT_EQ(tovrel.PaperTrayCount(), 0);
  EXPECT_EQ(printers.trayReads, 2);

  // A printer whose device cannot be had has no trays to give.
  printers.devices.erase("Lab");
  tovrel.SetPrinterIndex(0);
  const std::optional<EQuibError> error = RaisedError([&] { tovrel.PaperTrays(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 104);
}

TEST_F(TovrelPrintersTest, PrintOptionsRefuseChangesWhileADocumentIsOpen) {
  struct Option {
    std::string_view name;
    std::function<void()> change;
  };
  const std::vector<Option> options = {
      {"Collate", [&] { tovrel.SetCollate(false); }},
      // Also the value the option holds: a document fixes them all.
      {"Collate", [&] { tovrel.SetCollate(true); }},
      {"ColorMode", [&] { tovrel.SetColorMode(TPrinterColorMode::clMonochrome); }},
      {"Copies", [&] { tovrel.SetCopies(2); }},
      {"DuplexMode", [&] { tovrel.SetDuplexMode(TDuplexMode::dpDuplexHorizontal); }},
      {"PrintQuality", [&] { tovrel.SetPrintQuality(TPrintQuality::qlDraft); }},
      {"StartPage", [&] { tovrel.SetStartPage(2); }},
      {"EndPage", [&] { tovrel.SetEndPage(2); }},
      {"Channel", [&] { tovrel.SetChannel(TOutputChannel::chImage); }},
      {"PrinterIndex", [&] { tovrel.SetPrinterIndex(1); }},
      {"PrinterName", [&] { tovrel.SetPrinterName("Office"); }},
  };
  for (const Option& option : options) {
    SCOPED_TRACE(option.name);
    tovrel.BeginDoc();
    const std::optional<EQuibError> error = RaisedError(option.change);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 64);
    EXPECT_EQ(error->Param1(), option.name);
    // The document was abandoned.
    EXPECT_FALSE(tovrel.Active());
    EXPECT_TRUE(tovrel.Aborted());
  }
  EXPECT_TRUE(tovrel.Collate());
  EXPECT_EQ(tovrel.Copies(), 1);
  EXPECT_EQ(tovrel.PrinterName(), "");

  // Values out of range, and those stored in range.
  const std::optional<EQuibError> copies = RaisedError([&] { tovrel.SetCopies(0); });
  ASSERT_TRUE(copies.has_value());
  EXPECT_EQ(copies->ErrorNo(), 42);
  EXPECT_EQ(copies->Param1(), "Copies");
  const std::optional<EQuibError> tiff =
      RaisedError([&] { tovrel.SetTiffCompressionScheme(TCompressionScheme::csJpeg2000); });
  ASSERT_TRUE(tiff.has_value());
  EXPECT_EQ(tiff->Param1(), "TiffCompressionScheme");
  tovrel.SetTiffCompressionScheme(TCompressionScheme::csCCITT);
  EXPECT_EQ(tovrel.TiffCompressionScheme(), TCompressionScheme::csCCITT);
  tovrel.SetStartPage(-4);
  EXPECT_EQ(tovrel.StartPage(), 1);
  tovrel.SetEndPage(-4);
  EXPECT_EQ(tovrel.EndPage(), 0);
  // Not among the settings a document fixes.
  tovrel.BeginDoc();
  tovrel.SetShrinkToMargins(true);
  EXPECT_TRUE(tovrel.Active());
  tovrel.EndDoc();
  EXPECT_TRUE(tovrel.ShrinkToMargins());
}

TEST_F(TovrelPrintersTest, ThePrintDialogShowsTheOptionsAndTakesTheChoices) {
  // Four pages, printed from page 2 to the end, 2 collated copies.
  tovrel.BeginDoc();
  for (int i = 1; i < 4; ++i) tovrel.NewPage();
  tovrel.EndDoc();
  tovrel.SetStartPage(2);
  tovrel.SetCopies(2);
  printers.dialog = [](platform::PrintDialogRequest& request) {
    request.PrinterName = "Office";
    request.Copies = 3;
    request.Collate = false;
    request.Range = platform::PrintRange::PageNumbers;
    request.FromPage = 3;
    request.ToPage = 2;  // before the first page: becomes the first page
    return true;
  };
  platform::Printer& processPrinter = platform::CurrentPrinter();
  ASSERT_TRUE(tovrel.EnterPrintOptions());

  ASSERT_EQ(printers.shownDialogs.size(), 1U);
  const platform::PrintDialogRequest& shown = printers.shownDialogs.front();
  EXPECT_EQ(shown.PrinterName, "Lab");
  EXPECT_EQ(shown.FromPage, 2);
  EXPECT_EQ(shown.ToPage, 4);
  EXPECT_EQ(shown.Range, platform::PrintRange::PageNumbers);
  EXPECT_EQ(shown.MinPage, 0);
  EXPECT_EQ(shown.MaxPage, 65535);
  EXPECT_EQ(shown.Copies, 2);
  EXPECT_TRUE(shown.Collate);
  EXPECT_TRUE(shown.PrintToFileAllowed);
  EXPECT_FALSE(shown.PrintToFile);
  // No page is shown, so neither the page numbers nor the selection.
  EXPECT_FALSE(shown.PageNumbersAllowed);
  EXPECT_FALSE(shown.SelectionAllowed);
  // The dialog acted on the component's own printer, and the process's
  // printer object is back.
  EXPECT_EQ(printers.currentPrinterInDialog, &tovrel.ActivePrinter());
  EXPECT_EQ(&platform::CurrentPrinter(), &processPrinter);

  EXPECT_EQ(tovrel.PrinterName(), "Office");
  EXPECT_EQ(tovrel.PrinterIndex(), 1);
  EXPECT_EQ(tovrel.Copies(), 3);
  EXPECT_FALSE(tovrel.Collate());
  EXPECT_EQ(tovrel.StartPage(), 3);
  EXPECT_EQ(tovrel.EndPage(), 3);

  // All pages.
  printers.dialog = [](platform::PrintDialogRequest& request) {
    request.Range = platform::PrintRange::AllPages;
    return true;
  };
  ASSERT_TRUE(tovrel.EnterPrintOptions());
  EXPECT_EQ(printers.shownDialogs.back().Range, platform::PrintRange::Selection);  // pages 3 to 3
  EXPECT_EQ(tovrel.StartPage(), 1);
  EXPECT_EQ(tovrel.EndPage(), 0);

  // Cancelled: nothing changes; the whole document shows as all pages.
  printers.dialog = nullptr;
  EXPECT_FALSE(tovrel.EnterPrintOptions());
  EXPECT_EQ(printers.shownDialogs.back().Range, platform::PrintRange::AllPages);
  EXPECT_EQ(tovrel.Copies(), 3);
  EXPECT_EQ(&platform::CurrentPrinter(), &processPrinter);

  // A printer that cannot be reached has no driver settings to show: no
  // dialog, and the process's printer object is back all the same.
  printers.devices.erase("Office");
  const std::optional<EQuibError> unreachable = RaisedError([&] { tovrel.EnterPrintOptions(); });
  ASSERT_TRUE(unreachable.has_value());
  EXPECT_EQ(unreachable->ErrorNo(), 104);
  EXPECT_EQ(printers.shownDialogs.size(), 3U);
  EXPECT_EQ(&platform::CurrentPrinter(), &processPrinter);
}

}  // namespace
}  // namespace quib::testing
