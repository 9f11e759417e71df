/*
 * Measures printers, asks the user for print choices and paints pages, with a separate QPrinter
 * for each query, dialog or job. One routine applies the settings to a printer, and both the
 * device query and the job go through it, so a sheet measured beforehand is laid out like the
 * printed one. A job ties a painter to its printer when it begins, and the painter being active is
 * the state that decides whether pages and images are accepted. Finish() or Abort() ends the job,
 * and destroying an unfinished one aborts it.
 */
#include "platform/qt/QtPrintSystem.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include <optional>

namespace platform {
namespace {

// The print engine property under which Qt's CUPS engine takes further
// CUPS options (name, value, name, value...), as its own print dialog
// passes them.
constexpr auto CupsOptionsProperty = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);

// The length is passed along because a string view need not end in a zero.
QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The sheet the settings name: the paper of the system's number where Qt
// knows it, else a sheet of the size given; none keeps the printer's.
std::optional<QPageSize> SheetOf(const PrintSettings& settings) {
  // The number is looked up among the Windows paper numbers, where 9 is A4. A number Qt does not
  // know comes back as Custom and falls through to the measured size.
  if (settings.PaperSize > 0 && settings.PaperSize != UserDefinedPaperSize) {
    const QPageSize::PageSizeId id = QPageSize::id(settings.PaperSize);
    if (id != QPageSize::Custom) return QPageSize(id);
  }
  // Both sides must be given. They are tenths of a millimetre, so 2100 by 2970 becomes a sheet of
  // 210 by 297 mm.
  if (settings.PaperWidthTenths > 0 && settings.PaperHeightTenths > 0) {
    return QPageSize(QSizeF(settings.PaperWidthTenths / 10.0, settings.PaperHeightTenths / 10.0),
                     QPageSize::Millimeter);
  }
  return std::nullopt;
}

// Sets up `printer` for a job with the settings; false when the printer is
// not one Qt can print on.
bool Configure(QPrinter& printer, CupsPrintSystem& cups, std::string_view name, const PrintSettings& settings) {
  // The name comes first, because the settings below, the CUPS options included, have to reach the
  // engine of the printer it selects.
  printer.setPrinterName(ToQString(name));
  if (!printer.isValid()) return false;
  const int resolution = cups.Resolution(name);
  // Without a resolution from CUPS the printer keeps the one it was constructed with. DeviceOf
  // measures in pixels of this resolution, so it has to be set before the sheet is measured.
  if (resolution > 0) printer.setResolution(resolution);
  // Puts the painter's origin at the corner of the printable area and keeps the margins out of the
  // page rectangle, from which DeviceOf takes the printable area.
  printer.setFullPage(false);
  printer.setCopyCount(settings.Copies);
  printer.setCollateCopies(settings.Collate);
  if (const std::optional<QPageSize> sheet = SheetOf(settings)) printer.setPageSize(*sheet);
  printer.setPageOrientation(settings.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  switch (settings.Color) {
    case PrintColorMode::DriverSetting:
      break;
    case PrintColorMode::Monochrome:
      printer.setColorMode(QPrinter::GrayScale);
      break;
    case PrintColorMode::Color:
      printer.setColorMode(QPrinter::Color);
      break;
  }
  // Two-sided printing is asked for only where the printer can do it, as
  // the driver would ignore it anyway.
  if (settings.Duplex != PrintDuplexMode::DriverSetting && cups.Capabilities(name).Duplex) {
    printer.setDuplex(settings.Duplex == PrintDuplexMode::LongEdge    ? QPrinter::DuplexLongSide
                      : settings.Duplex == PrintDuplexMode::ShortEdge ? QPrinter::DuplexShortSide
                                                                      : QPrinter::DuplexNone);
  }
  // The pairs are flattened into one list, name before value, so two options make four strings.
  QStringList options;
  for (const auto& [option, value] : cups.JobOptions(name, settings)) options << ToQString(option) << ToQString(value);
  if (!options.isEmpty()) printer.printEngine()->setProperty(CupsOptionsProperty, options);
  return true;
}

// Describes the sheet as the printer is set up at this moment, so it has to be called again after
// a change of paper or orientation. QPrinter has one resolution, which serves both axes. The
// printable offsets are relative to the sheet's corner.
PrinterDevice DeviceOf(const QPrinter& printer) {
  const QRect sheet = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
  PrinterDevice device;
  device.ResolutionX = printer.resolution();
  device.ResolutionY = printer.resolution();
  device.SheetWidth = sheet.width();
  device.SheetHeight = sheet.height();
  device.PrintableLeft = printable.left() - sheet.left();
  device.PrintableTop = printable.top() - sheet.top();
  device.PrintableWidth = printable.width();
  device.PrintableHeight = printable.height();
  return device;
}

// One print job. The painter is declared after the printer and is therefore destroyed before it,
// as a painter must not outlive the device it paints on.
class QtPrintJob final : public PrintJob {
 public:
  QtPrintJob() : printer_(QPrinter::HighResolution) {}
  ~QtPrintJob() override { Abort(); }
  QtPrintJob(const QtPrintJob&) = delete;
  QtPrintJob& operator=(const QtPrintJob&) = delete;

  // The painter starts last, when the printer is fully set up, and that also opens the first page.
  // After a failure the painter is inactive, so the destructor has nothing to abort.
  bool Begin(CupsPrintSystem& cups, std::string_view name, std::string_view title, const PrintSettings& settings) {
    if (!Configure(printer_, cups, name, settings)) return false;
    printer_.setDocName(ToQString(title));
    device_ = DeviceOf(printer_);
    return painter_.begin(&printer_);
  }

  const PrinterDevice& Device() const override { return device_; }
  // Called between pages, not before the first one, which Begin() has already opened.
  void NewPage() override {
    if (painter_.isActive()) printer_.newPage();
  }
  void NewPageWithSettings(const PrintSettings& settings) override {
    if (!painter_.isActive()) return;
    // The layout of the next sheet is taken when it starts.
    if (const std::optional<QPageSize> sheet = SheetOf(settings)) printer_.setPageSize(*sheet);
    // Only paper and orientation change within a job; copies, colour, duplex and the CUPS options
    // stay as Begin() set them. The device is measured again after the page break, so Device()
    // then describes the new sheet.
    printer_.setPageOrientation(settings.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer_.newPage();
    device_ = DeviceOf(printer_);
  }
  void DrawImage(const PixelImage& image, const DeviceRect& target) override {
    if (!painter_.isActive() || image.Width <= 0 || image.Height <= 0) return;
    // Too short a buffer is refused, as QImage would read beyond its end: 100 by 50 pixels need
    // 5000 entries. The factors are widened before multiplying, so that the product does not
    // overflow an int.
    if (image.Pixels.size() < static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height)) return;
    // Wraps the caller's pixels without copying them, in rows of four bytes a pixel with no
    // padding. The RGB32 format ignores the fourth byte, so the picture is drawn opaque, scaled to
    // the target rectangle.
    const QImage pixels(reinterpret_cast<const uchar*>(image.Pixels.data()), image.Width, image.Height,
                        static_cast<qsizetype>(image.Width) * 4, QImage::Format_RGB32);
    painter_.drawImage(QRect(target.Left, target.Top, target.Width, target.Height), pixels);
  }
  // Ending the painter completes the output, and only then is the printer's state asked for. A
  // second call, or one after Abort(), returns false.
  bool Finish() override {
    if (!painter_.isActive()) return false;
    return painter_.end() && printer_.printerState() != QPrinter::Error;
  }
  void Abort() override {
    if (!painter_.isActive()) return;
    // The printer is aborted while the painter is still active; ending the painter first would
    // complete the job instead.
    printer_.abort();
    painter_.end();
  }
  bool Printing() const override { return painter_.isActive(); }

 private:
  QPrinter printer_;
  QPainter painter_;
  PrinterDevice device_;
};

QAbstractPrintDialog::PrintRange ToQtRange(PrintRange range) {
  switch (range) {
    case PrintRange::AllPages:
      return QAbstractPrintDialog::AllPages;
    case PrintRange::Selection:
      return QAbstractPrintDialog::Selection;
    case PrintRange::PageNumbers:
      return QAbstractPrintDialog::PageRange;
  }
  return QAbstractPrintDialog::AllPages;
}

// Qt's other ranges, such as the current page, become all pages; the dialog is not given the
// option that offers the current page.
PrintRange FromQtRange(QAbstractPrintDialog::PrintRange range) {
  switch (range) {
    case QAbstractPrintDialog::Selection:
      return PrintRange::Selection;
    case QAbstractPrintDialog::PageRange:
      return PrintRange::PageNumbers;
    default:
      return PrintRange::AllPages;
  }
}

}  // namespace

std::optional<PrinterDevice> QtPrintSystem::Device(std::string_view printer, const PrintSettings& settings) {
  QPrinter qprinter(QPrinter::HighResolution);
  if (!Configure(qprinter, *this, printer, settings)) return std::nullopt;
  return DeviceOf(qprinter);
}

bool QtPrintSystem::ExecutePrintDialog(PrintDialogRequest& request) {
  // This printer only carries the choices into and out of the dialog; nothing is painted on it.
  QPrinter printer;
  if (!request.PrinterName.empty()) printer.setPrinterName(ToQString(request.PrinterName));
  printer.setCopyCount(request.Copies);
  printer.setCollateCopies(request.Collate);
  QPrintDialog dialog(&printer);
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintCollateCopies;
  if (request.PrintToFileAllowed) options |= QAbstractPrintDialog::PrintToFile;
  if (request.PageNumbersAllowed) options |= QAbstractPrintDialog::PrintPageRange;
  if (request.SelectionAllowed) options |= QAbstractPrintDialog::PrintSelection;
  dialog.setOptions(options);
  dialog.setMinMax(request.MinPage, request.MaxPage);
  // Only an ordered range within the limits is preset: with limits 1 to 10, pages 3 to 7 are
  // taken, 7 to 3 or 0 to 0 are not.
  if (request.FromPage >= request.MinPage && request.FromPage <= request.ToPage && request.ToPage <= request.MaxPage) {
    dialog.setFromTo(request.FromPage, request.ToPage);
  }
  dialog.setPrintRange(ToQtRange(request.Range));
  // A cancelled dialog leaves the request untouched, since its fields are written only below.
  if (dialog.exec() != QDialog::Accepted) return false;

  request.PrintToFile = !printer.outputFileName().isEmpty();
  // Printing to a file names no printer: the printer chosen before stays.
  if (!request.PrintToFile) request.PrinterName = printer.printerName().toStdString();
  request.Copies = printer.copyCount();
  request.Collate = printer.collateCopies();
  request.Range = FromQtRange(dialog.printRange());
  request.FromPage = dialog.fromPage();
  request.ToPage = dialog.toPage();
  return true;
}

std::unique_ptr<PrintJob> QtPrintSystem::StartJob(std::string_view printer, std::string_view title,
                                                  const PrintSettings& settings) {
  // The job is handed out with its first page open. If it cannot begin, the caller gets null.
  auto job = std::make_unique<QtPrintJob>();
  if (!job->Begin(*this, printer, title, settings)) return nullptr;
  return job;
}

}  // namespace platform
