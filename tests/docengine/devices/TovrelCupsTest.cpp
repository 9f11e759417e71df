// The concrete component with the system's printers: CUPS queues of the
// PDF printer (cups-pdf), one with paper trays, chosen by name; a finished
// document printed on one of them comes back as a PDF file with its text.

#include <gtest/gtest.h>

#include "docengine/devices/Tovrel.h"
#include "platform/print/CupsPrintSystem.h"
#include "tests/docengine/core/document/LifecycleTestSupport.h"
#include "tests/docengine/support/PdfTestSupport.h"
#include "tests/platform/print/CupsTestServer.h"
#include "tests/platform/print/DefaultPrinterSupport.h"

namespace quib::testing {
namespace {

class TovrelCupsTest : public ::testing::Test {
 protected:
  const fs::path& Dir() const { return folder_.Path(); }

  platform::ScopedLocale locale{LocaleWithPaper(9)};
  platform::HeadlessUi ui{"Dezozoro"};
  platform::ScopedUi uiInstalled{ui};
  TestFolder folder_{"dz-tovrel-cups"};
  platform::testing::CupsTestServer cups_;
  platform::CupsPrintSystem system_;
  platform::ScopedPrintSystem systemInstalled_{system_};
};

TEST_F(TovrelCupsTest, ThePrintersTraysOfACupsQueue) {
  DZ_REQUIRE_CUPS(cups_);
  const std::string plain = cups_.AddPdfPrinter("plain", Dir() / "plain");
  const std::string trays =
      cups_.AddPdfPrinter("trays", Dir() / "trays", platform::testing::CupsTestServer::WriteTrayPpd(Dir()));
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(trays.empty());

  TTovrel tovrel;
  tovrel.SetPrinterName(trays);
  EXPECT_EQ(tovrel.PrinterName(), trays);
  EXPECT_EQ(tovrel.Printers().at(static_cast<std::size_t>(tovrel.PrinterIndex())), trays);
  tovrel.CheckPrinter();
  EXPECT_EQ(tovrel.PaperTrayCount(), 5);
  tovrel.SetPaperTrayName("manual feed");
  EXPECT_EQ(tovrel.PaperTrayID(), 4);
  tovrel.SetPaperTrayID(256);
  EXPECT_EQ(tovrel.PaperTrayName(), "Letterhead Cassette Besi");

  tovrel.SetPrinterName(plain);
  EXPECT_EQ(tovrel.PaperTrayCount(), 0);
  EXPECT_EQ(tovrel.PaperTrayID(), 0);
}

// Queues of which none is marked the default: the component's printer is
// the first, and its print options, trays and checks reach it instead of
// failing with "104" or "112".
TEST_F(TovrelCupsTest, WithNoQueueMarkedTheDefaultTheComponentTakesTheFirst) {
  DZ_REQUIRE_CUPS(cups_);
  const std::string queue = cups_.AddPdfPrinter("first", Dir() / "first");
  ASSERT_FALSE(queue.empty());
  const platform::testing::NoDefaultPrinterVariables noVariables;
  const std::string marked = platform::testing::MarkedDefaultDestination();

  TTovrel tovrel;
  ASSERT_EQ(tovrel.PrinterName(), "");
  const std::vector<std::string> printers = tovrel.Printers();
  ASSERT_GE(tovrel.PrinterIndex(), 0);
  EXPECT_EQ(printers.at(static_cast<std::size_t>(tovrel.PrinterIndex())), marked.empty() ? printers.front() : marked);
  tovrel.CheckPrinter();
  EXPECT_EQ(tovrel.PaperTrayCount(), 0);
  // Without a desktop there is no dialog to show: answered as cancelled.
  EXPECT_FALSE(tovrel.EnterPrintOptions());
}

TEST_F(TovrelCupsTest, AFinishedDocumentPrintedOnThePdfPrinterKeepsItsText) {
  DZ_REQUIRE_CUPS(cups_);
  const fs::path out = Dir() / "printed";
  const std::string queue = cups_.AddPdfPrinter("document", out);
  ASSERT_FALSE(queue.empty());

  TTovrel tovrel;
  tovrel.SetChannel(TOutputChannel::chPDF);
  tovrel.SetFileName((Dir() / "report.pdf").string());
  tovrel.BeginDoc();
  tovrel.Canvas().TextOut(200, 300, u"Absorption report");
  tovrel.EndDoc();
  tovrel.PrintDoc(queue);

  const fs::path printed = platform::testing::CupsTestServer::WaitForPdf(queue, out);
  ASSERT_FALSE(printed.empty()) << "the PDF printer wrote no file" << cups_.Logs();
  const std::string info = ExpectValidPdfFile(printed, Dir());
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const ToolResult text = RunTool("pdftotext " + Quoted(printed) + " -");
  EXPECT_NE(text.Output.find("Absorption report"), std::string::npos) << text.Output;
}

}  // namespace
}  // namespace quib::testing
