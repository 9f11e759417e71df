// The desktop's printers against a CUPS scheduler with PDF printer queues:
// a page printed through a QPrinter job lands as a PDF file that both
// renderers draw, the job's options reach the scheduler, and the print
// dialog shows and returns the request's fields.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/Printer.h"
#include "platform/qt/QtPrintSystem.h"
#include "tests/platform/print/CupsTestServer.h"
#include "tests/platform/support/QtApplicationTest.h"
#include "tests/platform/support/ToolRun.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using testing::Quoted;
using testing::RunTool;
using testing::ToolResult;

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

bool IsRed(long pixel) { return pixel >= 0 && ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60; }
bool IsWhite(long pixel) { return pixel >= 0 && ((pixel >> 16) & 0xFF) > 240 && ((pixel >> 8) & 0xFF) > 240 && (pixel & 0xFF) > 240; }

// The attributes of the queue's last job, each as its text.
std::map<std::string, std::string> LastJobAttributes(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  int id = 0;
  for (int i = 0; i < count; ++i) id = std::max(id, jobs[i].id);
  cupsFreeJobs(count, jobs);
  std::map<std::string, std::string> attributes;
  if (id == 0) return attributes;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
       attribute = ippNextAttribute(response)) {
    if (ippGetName(attribute) == nullptr) continue;
    std::array<char, 1024> text{};
    ippAttributeString(attribute, text.data(), text.size());
    attributes[ippGetName(attribute)] = text.data();
  }
  ippDelete(response);
  return attributes;
}

class QtPrintSystemTest : public QtApplicationTest {
 protected:

  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("dz-qtprint-test-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Runs `act` on the print dialog as soon as it is shown; one that no
  // dialog came for goes with the test, with what it holds by reference.
  void WhenDialogShown(std::function<void(QPrintDialog&)> act) {
    auto* timer = new QTimer(&actionsOfThisTest_);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
      if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        timer->stop();
        timer->deleteLater();
        act(*dialog);
      }
    });
    timer->start(5);
  }

  fs::path folder_;
  testing::CupsTestServer cups_;
  QtPrintSystem system_;
  ScopedPrintSystem installed_{system_};
  QObject actionsOfThisTest_;
};

TEST_F(QtPrintSystemTest, APagePrintedOnAPdfPrinterComesOutWhereItWasDrawn) {
  DZ_REQUIRE_CUPS(cups_);
  const fs::path out = folder_ / "out";
  const std::string queue = cups_.AddPdfPrinter("page", out);
  ASSERT_FALSE(queue.empty());

  PrintSettings a4;
  a4.PaperWidthTenths = 2100;
  a4.PaperHeightTenths = 2970;
  std::unique_ptr<PrintJob> job = system_.StartJob(queue, "Red square", a4);
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->Printing());
  const PrinterDevice device = job->Device();
  EXPECT_EQ(device.ResolutionX, 300);
  // The printer's A4 (595 by 842 points) at 300 pixels per inch.
  EXPECT_NEAR(device.SheetWidth, 2480, 1);
  EXPECT_NEAR(device.SheetHeight, 3508, 1);
  EXPECT_EQ(system_.Device(queue, a4), device);

  // A red square of 2 inches, 1 inch from the printable area's corner.
  const std::vector<std::uint32_t> red(4 * 4, 0xFF0000);
  job->DrawImage({4, 4, red}, {300, 300, 600, 600});
  EXPECT_TRUE(job->Finish());
  EXPECT_FALSE(job->Printing());

  const fs::path pdf = testing::CupsTestServer::WaitForPdf(queue, out);
  ASSERT_FALSE(pdf.empty()) << "the PDF printer wrote no file" << cups_.Logs();
  const ToolResult check = RunTool("qpdf --check " + Quoted(pdf));
  EXPECT_EQ(check.Status, 0) << check.Output;
  const ToolResult info = RunTool("pdfinfo " + Quoted(pdf));
  EXPECT_NE(info.Output.find("Pages:           1"), std::string::npos) << info.Output;
  EXPECT_NE(info.Output.find("(A4)"), std::string::npos) << info.Output;

  // At 30 pixels per inch, the square's middle and a point beyond it.
  const int middleX = (device.PrintableLeft + 600) / 10;
  const int middleY = (device.PrintableTop + 600) / 10;
  const int besideX = (device.PrintableLeft + 1000) / 10;
  ASSERT_EQ(RunTool("pdftoppm -r 30 -singlefile " + Quoted(pdf) + " " + Quoted(folder_ / "poppler")).Status, 0);
  EXPECT_TRUE(IsRed(PpmPixel(folder_ / "poppler.ppm", middleX, middleY)));
  EXPECT_TRUE(IsWhite(PpmPixel(folder_ / "poppler.ppm", besideX, middleY)));
  ASSERT_EQ(RunTool("mutool draw -q -F pnm -c rgb -r 30 -o " + Quoted(folder_ / "mupdf.ppm") + " " + Quoted(pdf) + " 1").Status, 0);
  EXPECT_TRUE(IsRed(PpmPixel(folder_ / "mupdf.ppm", middleX, middleY)));
  EXPECT_TRUE(IsWhite(PpmPixel(folder_ / "mupdf.ppm", besideX, middleY)));
}

// The system's paper number chooses the sheet; the size given with it is
// the sheet for a number Qt does not know, and for a user-defined paper.
TEST_F(QtPrintSystemTest, APaperNumberChoosesTheSheetAndReachesThePrinter) {
  DZ_REQUIRE_CUPS(cups_);
  const fs::path out = folder_ / "out";
  const std::string queue = cups_.AddPdfPrinter("paper", out);
  ASSERT_FALSE(queue.empty());
  const struct {
    int number;
    int widthTenths;
    int heightTenths;
    int sheetWidth;  // at 300 pixels per inch
    int sheetHeight;
  } cases[] = {
      {1, 0, 0, 2550, 3300},                            // Letter by its number alone
      {8, 2100, 2970, 3508, 4961},                      // A3, whatever size goes with it
      {UserDefinedPaperSize, 1480, 2100, 1748, 2480},   // A5 as a size
      {9999, 2100, 2970, 2480, 3508},                   // a number Qt does not know: the size
      {0, 0, 0, 2480, 3508},                            // the printer's own paper (A4)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    PrintSettings settings;
    settings.PaperSize = c.number;
    settings.PaperWidthTenths = c.widthTenths;
    settings.PaperHeightTenths = c.heightTenths;
    const std::optional<PrinterDevice> device = system_.Device(queue, settings);
    ASSERT_TRUE(device.has_value());
    // Qt keeps a sheet in whole points: a few pixels at 300 dpi.
    EXPECT_NEAR(device->SheetWidth, c.sheetWidth, 3);
    EXPECT_NEAR(device->SheetHeight, c.sheetHeight, 3);
  }

  // A job on Letter paper prints on Letter paper, not the printer's A4.
  PrintSettings letter;
  letter.PaperSize = 1;
  letter.PaperWidthTenths = 2159;
  letter.PaperHeightTenths = 2794;
  std::unique_ptr<PrintJob> job = system_.StartJob(queue, "Letter", letter);
  ASSERT_NE(job, nullptr);
  const std::vector<std::uint32_t> red(1, 0xFF0000);
  job->DrawImage({1, 1, red}, {0, 0, 300, 300});
  ASSERT_TRUE(job->Finish());
  const fs::path pdf = testing::CupsTestServer::WaitForPdf(queue, out);
  ASSERT_FALSE(pdf.empty()) << "the PDF printer wrote no file";
  const ToolResult info = RunTool("pdfinfo " + Quoted(pdf));
  EXPECT_NE(info.Output.find("612 x 792 pts"), std::string::npos) << info.Output;
}

TEST_F(QtPrintSystemTest, TheJobsSettingsReachTheScheduler) {
  DZ_REQUIRE_CUPS(cups_);
  const fs::path out = folder_ / "out";
  const std::string queue = cups_.AddPdfPrinter("options", out, testing::CupsTestServer::WriteTrayPpd(folder_));
  ASSERT_FALSE(queue.empty());

  PrintSettings settings;
  settings.Copies = 2;
  settings.Collate = true;
  settings.TrayNumber = 2;  // "Lower Tray"
  settings.Duplex = PrintDuplexMode::LongEdge;
  settings.Color = PrintColorMode::Monochrome;
  settings.Quality = PrintQualityClass::Draft;  // not offered: not asked for
  std::unique_ptr<PrintJob> job = system_.StartJob(queue, "Options", settings);
  ASSERT_NE(job, nullptr);
  const std::vector<std::uint32_t> grey(1, 0x808080);
  job->DrawImage({1, 1, grey}, {0, 0, 100, 100});
  ASSERT_TRUE(job->Finish());
  ASSERT_FALSE(testing::CupsTestServer::WaitForPdf(queue, out).empty()) << "the PDF printer wrote no file" << cups_.Logs();

  const std::map<std::string, std::string> attributes = LastJobAttributes(queue);
  EXPECT_EQ(attributes.count("InputSlot") ? attributes.at("InputSlot") : "(none)", "Lower");
  EXPECT_EQ(attributes.count("sides") ? attributes.at("sides") : "(none)", "two-sided-long-edge");
  EXPECT_EQ(attributes.count("copies") ? attributes.at("copies") : "(none)", "2");
  EXPECT_EQ(attributes.count("print-color-mode") ? attributes.at("print-color-mode") : "(none)", "monochrome");
  EXPECT_EQ(attributes.count("print-quality"), 0U);
}

TEST_F(QtPrintSystemTest, ThePrintDialogShowsTheRequestAndReturnsTheChoices) {
  DZ_REQUIRE_CUPS(cups_);
  const std::string queue = cups_.AddPdfPrinter("dialog", folder_ / "out");
  ASSERT_FALSE(queue.empty());

  PrintDialogRequest request;
  request.PrinterName = queue;
  request.Copies = 2;
  request.Collate = true;
  request.Range = PrintRange::PageNumbers;
  request.FromPage = 2;
  request.ToPage = 3;
  request.MinPage = 0;
  request.MaxPage = 65535;
  request.PageNumbersAllowed = true;
  request.SelectionAllowed = true;
  request.PrintToFileAllowed = true;

  struct Seen {
    QString printer;
    int copies = -1;
    bool collate = false;
    bool pagesChecked = false;
    int from = -1;
    int to = -1;
  } seen;
  WhenDialogShown([&](QPrintDialog& dialog) {
    if (auto* printers = dialog.findChild<QComboBox*>("printers")) seen.printer = printers->currentText();
    auto* copies = dialog.findChild<QSpinBox*>("copies");
    auto* collate = dialog.findChild<QCheckBox*>("collate");
    auto* pages = dialog.findChild<QRadioButton*>("printRange");
    auto* from = dialog.findChild<QSpinBox*>("from");
    auto* to = dialog.findChild<QSpinBox*>("to");
    if (copies != nullptr) seen.copies = copies->value();
    if (collate != nullptr) seen.collate = collate->isChecked();
    if (pages != nullptr) seen.pagesChecked = pages->isChecked();
    if (from != nullptr) seen.from = from->value();
    if (to != nullptr) seen.to = to->value();
    // The person asks for three copies, not collated, of pages 1 to 4.
    if (copies != nullptr) copies->setValue(3);
    if (collate != nullptr) collate->setChecked(false);
    if (from != nullptr) from->setValue(1);
    if (to != nullptr) to->setValue(4);
    dialog.accept();
  });
  ASSERT_TRUE(system_.ExecutePrintDialog(request));
  EXPECT_EQ(seen.printer.toStdString(), queue);
  EXPECT_EQ(seen.copies, 2);
  EXPECT_TRUE(seen.collate);
  EXPECT_TRUE(seen.pagesChecked);
  EXPECT_EQ(seen.from, 2);
  EXPECT_EQ(seen.to, 3);

  EXPECT_EQ(request.PrinterName, queue);
  EXPECT_EQ(request.Copies, 3);
  EXPECT_FALSE(request.Collate);
  EXPECT_EQ(request.Range, PrintRange::PageNumbers);
  EXPECT_EQ(request.FromPage, 1);
  EXPECT_EQ(request.ToPage, 4);
  EXPECT_FALSE(request.PrintToFile);

  // Cancelled, the request stays as it was.
  const PrintDialogRequest before = request;
  WhenDialogShown([](QPrintDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(system_.ExecutePrintDialog(request));
  EXPECT_EQ(request.Copies, before.Copies);
  EXPECT_EQ(request.FromPage, before.FromPage);
}

}  // namespace
}  // namespace platform
