// The printer channel of the concrete component on the desktop's printers:
// Qt Print Support over a CUPS queue of the PDF printer (cups-pdf). A
// document of a portrait and a landscape page comes out as a PDF file of
// two sheets, the landscape page turned onto its portrait paper, each page
// drawn over its sheet.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/devices/Tovrel.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/system/Locale.h"
#include "platform/qt/QtPrintSystem.h"
#include "tests/platform/print/CupsTestServer.h"
#include "tests/platform/print/DefaultPrinterSupport.h"
#include "tests/platform/support/QtApplicationTest.h"
#include "tests/platform/support/ToolRun.h"

namespace quib {
namespace {

namespace fs = std::filesystem;

using platform::testing::Quoted;
using platform::testing::RunTool;
using platform::testing::ToolResult;

// One pixel of a binary PPM (P6) file as 0xRRGGBB; -1 outside the image.
long PpmPixel(const fs::path& file, int x, int y) {
  FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return -1;
  int width = 0;
  int height = 0;
  int maxValue = 0;
  long pixel = -1;
  if (std::fscanf(in, "P6 %d %d %d", &width, &height, &maxValue) == 3 && std::fgetc(in) != EOF && x >= 0 &&
      y >= 0 && x < width && y < height) {
    std::fseek(in, (static_cast<long>(y) * width + x) * 3, SEEK_CUR);
    std::array<unsigned char, 3> rgb{};
    if (std::fread(rgb.data(), 1, 3, in) == 3) pixel = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
  }
  std::fclose(in);
  return pixel;
}

class TovrelQtPrintTest : public platform::QtApplicationTest {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("dz-tovrel-qtprint-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    RegisterContentClasses();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
  platform::HeadlessUi ui_{"Dezozoro"};
  platform::ScopedUi uiInstalled_{ui_};
  platform::testing::CupsTestServer cups_;
  platform::QtPrintSystem system_;
  platform::ScopedPrintSystem installed_{system_};
};

TEST_F(TovrelQtPrintTest, APortraitAndALandscapePageComeOutOnTheirOwnSheets) {
  DZ_REQUIRE_CUPS(cups_);
  const fs::path out = folder_ / "out";
  const std::string queue = cups_.AddPdfPrinter("tovrel", out);
  ASSERT_FALSE(queue.empty());

  TTovrel tovrel;
  tovrel.SetPrinterName(queue);
  tovrel.SetChannel(TOutputChannel::chPrinter);
  // A4 in tenths of a millimetre; a red band across the top of each page.
  tovrel.SetPageWidth(2100);
  tovrel.SetPageHeight(2970);
  tovrel.SetTitle("Two sheets");
  tovrel.BeginDoc();
  TQuibCanvas& canvas = tovrel.Canvas();
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetBrushColor(0x0000FF);
  canvas.FillRect({0, 0, 2100, 500});
  tovrel.NewSection(TPrinterOrientation::poLandscape, false);
  canvas.FillRect({0, 0, 2970, 500});
  tovrel.EndDoc();

  const fs::path pdf = platform::testing::CupsTestServer::WaitForPdf(queue, out);
  ASSERT_FALSE(pdf.empty()) << "the PDF printer wrote no file" << cups_.Logs();
  const ToolResult check = RunTool("qpdf --check " + Quoted(pdf));
  EXPECT_EQ(check.Status, 0) << check.Output;
  const ToolResult info = RunTool("pdfinfo " + Quoted(pdf));
  EXPECT_NE(info.Output.find("Pages:           2"), std::string::npos) << info.Output;

  // At 10 pixels per inch (an A4 sheet of 83 by 117 pixels): on the first
  // sheet the band lies across the top. The second page is landscape; the
  // print system puts it turned on the portrait paper, so that its band
  // lies along a long side and the top middle is white.
  for (const int page : {1, 2}) {
    SCOPED_TRACE(page);
    const std::string number = std::to_string(page);
    const fs::path poppler = folder_ / ("poppler" + number);
    ASSERT_EQ(RunTool("pdftoppm -r 10 -singlefile -f " + number + " -l " + number + " " + Quoted(pdf) + " " +
                      Quoted(poppler))
                  .Status,
              0);
    const fs::path mupdf = folder_ / ("mupdf" + number + ".ppm");
    ASSERT_EQ(RunTool("mutool draw -q -F pnm -c rgb -r 10 -o " + Quoted(mupdf) + " " + Quoted(pdf) + " " + number)
                  .Status,
              0);
    for (const fs::path& drawn : {fs::path(poppler.string() + ".ppm"), mupdf}) {
      const auto red = [](long pixel) { return pixel >= 0 && (pixel >> 16 & 0xFF) > 200 && (pixel >> 8 & 0xFF) < 60; };
      const long topMiddle = PpmPixel(drawn, 41, 5);
      const long centre = PpmPixel(drawn, 41, 58);
      const bool white = centre >= 0 && (centre >> 16 & 0xFF) > 240 && (centre >> 8 & 0xFF) > 240 && (centre & 0xFF) > 240;
      EXPECT_TRUE(white) << drawn << " " << centre;
      if (page == 1) {
        EXPECT_TRUE(red(topMiddle)) << drawn;
      } else {
        EXPECT_FALSE(red(topMiddle)) << drawn;
        EXPECT_TRUE(red(PpmPixel(drawn, 5, 58)) || red(PpmPixel(drawn, 77, 58))) << drawn;
      }
    }
  }
}

// The viewer's and the component's printing without a printer named, on a
// scheduler whose queues none is marked the default: the document goes to
// the first queue, as the desktop's print dialog would send it.
TEST_F(TovrelQtPrintTest, WithoutADefaultPrinterTheDocumentGoesToTheFirstQueue) {
  DZ_REQUIRE_CUPS(cups_);
  const fs::path out = folder_ / "first";
  const std::string queue = cups_.AddPdfPrinter("first", out);
  ASSERT_FALSE(queue.empty());
  const platform::testing::NoDefaultPrinterVariables noVariables;
  if (!platform::testing::MarkedDefaultDestination().empty() || system_.PrinterNames().front() != queue) {
    GTEST_SKIP() << "the scheduler has a default printer or other queues before the test's";
  }

  TTovrel tovrel;
  tovrel.SetChannel(TOutputChannel::chPrinter);
  tovrel.SetPaperSizeName("A5");
  tovrel.SetTitle("No default");
  tovrel.BeginDoc();
  tovrel.Canvas().SetBrushStyle(TBrushStyle::bsSolid);
  tovrel.Canvas().SetBrushColor(0x0000FF);
  tovrel.Canvas().FillRect({0, 0, 1480, 300});
  tovrel.EndDoc();

  const fs::path pdf = platform::testing::CupsTestServer::WaitForPdf(queue, out);
  ASSERT_FALSE(pdf.empty()) << "the PDF printer wrote no file";
  const ToolResult info = RunTool("pdfinfo " + Quoted(pdf));
  EXPECT_NE(info.Output.find("Pages:           1"), std::string::npos) << info.Output;
  // A5, as the document's paper names it (the printer's filter rounds to
  // whole points).
  EXPECT_NE(info.Output.find("(A5)"), std::string::npos) << info.Output;
}

}  // namespace
}  // namespace quib
