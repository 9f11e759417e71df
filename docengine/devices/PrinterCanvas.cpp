// TPrinterCanvas: a document as a print job of the component's printer,
// page by page in bands of printer pixels, with per-page set-up and
// collated copies by replay.

#include "docengine/devices/PrinterCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/settings/PaperSizes.h"
#include "docengine/devices/BlendBitmaps.h"
#include "docengine/devices/Tovrel.h"
#include "platform/print/Printer.h"

namespace quib {
namespace {

// A mode without a case of its own leaves the choice to the driver, as in the two conversions
// below.
platform::PrintColorMode ToPlatform(TPrinterColorMode aMode) {
  switch (aMode) {
    case TPrinterColorMode::clMonochrome:
      return platform::PrintColorMode::Monochrome;
    case TPrinterColorMode::clColor:
      return platform::PrintColorMode::Color;
    default:
      return platform::PrintColorMode::DriverSetting;
  }
}

// Vertical duplex turns the sheet on its long edge, horizontal duplex on its short edge.
platform::PrintDuplexMode ToPlatform(TDuplexMode aMode) {
  switch (aMode) {
    case TDuplexMode::dpSimplex:
      return platform::PrintDuplexMode::Simplex;
    case TDuplexMode::dpDuplexVertical:
      return platform::PrintDuplexMode::LongEdge;
    case TDuplexMode::dpDuplexHorizontal:
      return platform::PrintDuplexMode::ShortEdge;
    default:
      return platform::PrintDuplexMode::DriverSetting;
  }
}

platform::PrintQualityClass ToPlatform(TPrintQuality aQuality) {
  switch (aQuality) {
    case TPrintQuality::qlHigh:
      return platform::PrintQualityClass::High;
    case TPrintQuality::qlMedium:
      return platform::PrintQualityClass::Medium;
    case TPrintQuality::qlLow:
      return platform::PrintQualityClass::Low;
    case TPrintQuality::qlDraft:
      return platform::PrintQualityClass::Draft;
    default:
      return platform::PrintQualityClass::DriverSetting;
  }
}

}  // namespace

// The metrics are read at once, so that the resolutions used as divisors are set before a document
// is opened. Without a device no canvas comes into being.
TPrinterCanvas::TPrinterCanvas(TTovrel& aTovrel) : TTovrelCanvas(aTovrel) {
  const std::optional<platform::PrinterDevice> device = aTovrel.ActivePrinter().Device();
  if (!device) RaiseQuibError(TQuibMessage::NoPrinterInstalled);
  ReadPrinterMetrics(*device);
}

// A job still running when the canvas goes is given up, not left half sent. The component must
// still exist at this point, because its printer is reached through it.
TPrinterCanvas::~TPrinterCanvas() {
  platform::Printer& printer = GetTovrel().ActivePrinter();
  if (printer.Printing()) printer.AbortJob();
}

platform::PrintSettings TPrinterCanvas::JobSettings() {
  TTovrel& tovrel = GetTovrel();
  platform::PrintSettings settings;
  // Collated copies are not left to the printer: this job carries one, and PrintCollatedCopies
  // replays the document for the others. For three copies the job asks for 1 when collating and
  // for 3 otherwise.
  settings.Copies = tovrel.Collate() ? 1 : tovrel.Copies();
  settings.Collate = false;
  settings.Landscape = tovrel.Orientation() == TPrinterOrientation::poLandscape;
  // The paper by its number, or as a user-defined size; its size goes with
  // it, as for a portrait sheet (the page's sides are swapped in
  // landscape), for a print system that does not know the number.
  settings.PaperSize = tovrel.PaperSize() != CustomPaperSize ? tovrel.PaperSize() : platform::UserDefinedPaperSize;
  // A landscape page of 297 by 210 mm is thus described as a sheet 210 wide and 297 high, with
  // Landscape telling the rest.
  const int width = settings.Landscape ? tovrel.PageHeight() : tovrel.PageWidth();
  const int height = settings.Landscape ? tovrel.PageWidth() : tovrel.PageHeight();
  settings.PaperWidthTenths = tovrel.UnitToTenth(width);
  settings.PaperHeightTenths = tovrel.UnitToTenth(height);
  // A negative tray number is passed on as 0.
  settings.TrayNumber = std::max(tovrel.PaperTrayID(), 0);
  settings.Quality = ToPlatform(tovrel.PrintQuality());
  settings.Color = ToPlatform(tovrel.ColorMode());
  settings.Duplex = ToPlatform(tovrel.DuplexMode());
  return settings;
}

// Takes over the device's resolution and printable area and derives the right and bottom margins
// from the document's page size. At 600 dpi a page 8.5 inches wide has 5100 pixels; with 4900
// printable and 100 on the left, 100 remain on the right. It therefore has to run again whenever
// the page size or the device's settings change.
void TPrinterCanvas::ReadPrinterMetrics(const platform::PrinterDevice& aDevice) {
  const TTovrel& tovrel = GetTovrel();
  // A resolution of at least 1 keeps the divisions in GetBlendRect defined.
  FPrinterResX = std::max(aDevice.ResolutionX, 1);
  FPrinterResY = std::max(aDevice.ResolutionY, 1);
  FPrintableWidth = aDevice.PrintableWidth;
  FPrintableHeight = aDevice.PrintableHeight;
  FPrinterMargins.Left = aDevice.PrintableLeft;
  FPrinterMargins.Top = aDevice.PrintableTop;
  FPrinterMargins.Right = static_cast<int>(std::nearbyint(tovrel.UnitToInch(tovrel.PageWidth()) * FPrinterResX)) -
                          aDevice.PrintableWidth - aDevice.PrintableLeft;
  FPrinterMargins.Bottom = static_cast<int>(std::nearbyint(tovrel.UnitToInch(tovrel.PageHeight()) * FPrinterResY)) -
                           aDevice.PrintableHeight - aDevice.PrintableTop;
}

void TPrinterCanvas::OpenDocument() {
  TTovrel& tovrel = GetTovrel();
  platform::Printer& printer = tovrel.ActivePrinter();
  // From here on every failure has to restore the default printer, which the handler below does
  // before passing the error on.
  tovrel.UseActivePrinter();
  try {
    // The settings are stored before the device is queried, so that the metrics are read with this
    // document's settings in place.
    printer.Settings() = JobSettings();
    const std::optional<platform::PrinterDevice> device = printer.Device();
    if (!device) RaiseQuibError(TQuibMessage::CannotAccessPrinterDriver);
    ReadPrinterMetrics(*device);
    TTovrelCanvas::OpenDocument();
    // The counting pass of a document produced twice prints nothing.
    if (CanOutput()) {
      if (!printer.StartJob(tovrel.Title())) RaiseQuibError(TQuibMessage::CannotAccessPrinterDriver);
      // Once the job runs, its own device is what the pages are drawn on, so its metrics replace
      // those read above.
      ReadPrinterMetrics(printer.Job()->Device());
    }
  } catch (...) {
    tovrel.RestoreDefaultPrinter();
    throw;
  }
}

void TPrinterCanvas::BeginPage(bool aPageSetupChanged) {
  TTovrelCanvas::BeginPage(aPageSetupChanged);
  // Without output or a job there is no sheet to turn, as in the counting pass.
  if (!CanOutput() || GetTovrel().ActivePrinter().Job() == nullptr) return;
  // The first page uses the sheet the job starts with; asking for a new page here would put an
  // empty one in front.
  if (Quib().PageNumber() <= 1) return;
  if (aPageSetupChanged) {
    NewPageSetup();
  } else {
    GetTovrel().ActivePrinter().Job()->NewPage();
  }
}

// The new settings must reach the job before the metrics are read, because SheetRect places the
// coming page by them. The caller has made sure that a job exists.
void TPrinterCanvas::NewPageSetup() {
  platform::Printer& printer = GetTovrel().ActivePrinter();
  printer.Settings() = JobSettings();
  platform::PrintJob* job = printer.Job();
  job->NewPageWithSettings(printer.Settings());
  ReadPrinterMetrics(job->Device());
}

// The page's rectangle in device pixels, counted from the corner of the printable area. With 4900
// printable pixels and margins of 100 on both sides, the full sheet runs from -100 to 5000, which
// is 5100 wide. Shrinking to the margins fits the page into 0 to 4900 instead.
platform::TPixelRect TPrinterCanvas::SheetRect() const {
  if (GetTovrel().ShrinkToMargins()) return {0, 0, FPrintableWidth, FPrintableHeight};
  return {-FPrinterMargins.Left, -FPrinterMargins.Top, FPrintableWidth + FPrinterMargins.Right,
          FPrintableHeight + FPrinterMargins.Bottom};
}

void TPrinterCanvas::EndPage() {
  // The base class ends the page first; only then is it printed and released.
  TTovrelCanvas::EndPage();
  if (!CanOutput() || ActivePage() == nullptr || GetTovrel().ActivePrinter().Job() == nullptr) return;
  PrintActivePage();
  FreeActivePage();
}

void TPrinterCanvas::PrintActivePage() {
  TTovrel& tovrel = GetTovrel();
  platform::PrintJob& job = *tovrel.ActivePrinter().Job();
  TTovrelPage& page = *ActivePage();
  const platform::TPixelRect sheet = SheetRect();
  // The sides are widened before the subtraction, so that extreme metrics cannot overflow an int.
  const std::int64_t width = std::int64_t{sheet.Right} - sheet.Left;
  const std::int64_t height = std::int64_t{sheet.Bottom} - sheet.Top;
  // A device without a sheet to draw on cannot print the page; it is not
  // sent as printed.
  if (width <= 0 || height <= 0) AbortWithError(TQuibMessage::CannotAccessPrinterDriver, tovrel.PrinterName());
  // A sheet at 600 dpi holds tens of millions of pixels, one of A0 at
  // 1200 dpi is wider than a bitmap can be: it is drawn in tiles, none
  // wider than a bitmap's side nor above the blend cap.
  const std::int64_t tileWidth = std::min<std::int64_t>(width, platform::TBitmap::MaxSide);
  // As many full-width rows as the blend cap allows: a cap of 20 million pixels and a tile 5000
  // wide would give 4000 rows. The lower bound of 1 keeps the loop advancing, and the check on the
  // height above keeps the clamp's bounds in order.
  const std::int64_t tileHeight =
      std::clamp<std::int64_t>(MaxBlendPixels / tileWidth, 1, std::min<std::int64_t>(height, platform::TBitmap::MaxSide));
  const platform::TPixelRect whole{0, 0, static_cast<int>(width), static_cast<int>(height)};
  // Declared outside the loops so that its memory is reused from tile to tile.
  std::vector<std::uint32_t> pixels;
  for (std::int64_t top = 0; top < height; top += tileHeight) {
    // The last band takes what is left: a height of 7000 in bands of 3000 gives 3000, 3000 and
    // 1000 rows. Columns are cut the same way.
    const int rows = static_cast<int>(std::min(tileHeight, height - top));
    for (std::int64_t left = 0; left < width; left += tileWidth) {
      const int columns = static_cast<int>(std::min(tileWidth, width - left));
      platform::TBitmap tile = MakeFilledBitmap(columns, rows, platform::clWhite);
      // A tile that cannot be made leaves the sheet unprinted: the page
      // graphic failed.
      if (tile.Empty()) AbortWithError(TQuibMessage::FileWriteError, tovrel.PrinterName());
      // The whole page is drawn for each tile, shifted so that the tile's part falls on the
      // bitmap. For a tile starting at column 5000 the page's left edge lies at -5000.
      page.Draw(tile, {whole.Left - static_cast<int>(left), whole.Top - static_cast<int>(top),
                       whole.Right - static_cast<int>(left), whole.Bottom - static_cast<int>(top)});
      // Rows of a 32-bit bitmap hold no padding: each pixel is 0xAARRGGBB
      // read as a little-endian word, the alpha byte ignored by the device.
      pixels.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
      for (int y = 0; y < rows; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns),
                    tile.ScanLine(y).data(), static_cast<std::size_t>(columns) * 4);
      }
      // Source and target have the same size, so nothing is rescaled and neighbouring tiles meet
      // without a gap.
      job.DrawImage({columns, rows, pixels},
                    {sheet.Left + static_cast<int>(left), sheet.Top + static_cast<int>(top), columns, rows});
    }
  }
}

bool TPrinterCanvas::CanClose() { return !GetTovrel().ActivePrinter().Printing(); }

// Chooses the size of the bitmap used for blending, placed at the origin. An area within the cap
// keeps the printer's pixels. A larger one drops to the metafile's resolution: at 300 against 600
// dpi, 6000 by 8000 becomes 3000 by 4000.
platform::TPixelRect TPrinterCanvas::GetBlendRect(const platform::TPixelRect& aDeviceRect) const {
  const double width = aDeviceRect.Right - aDeviceRect.Left;
  const double height = aDeviceRect.Bottom - aDeviceRect.Top;
  double factorX = 1;
  double factorY = 1;
  if (width * height > MaxBlendPixels) {
    factorX = static_cast<double>(MetafileRes()) / FPrinterResX;
    factorY = static_cast<double>(MetafileRes()) / FPrinterResY;
    if (width * height * factorX * factorY > MaxBlendPixels) {
      // The root spreads the reduction over both sides: an area four times the cap gives a factor
      // of 0.5 for each, which lands at the cap and keeps the proportions.
      factorX = factorY = std::sqrt(MaxBlendPixels / (width * height));
    }
  }
  return {0, 0, static_cast<int>(std::nearbyint(width * factorX)), static_cast<int>(std::nearbyint(height * factorY))};
}

std::int32_t TPrinterCanvas::ScaleToDevice(std::int32_t aLength) const {
  // Converts canvas pixels to printer pixels: at 300 and 600 dpi a length of 10 becomes 20.
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(aLength) * FPrinterResX / ResX()));
}

void TPrinterCanvas::DoCloseDocument(bool Completed) {
  if (FClosingJob) {
    // Reached again from inside this close (an abort while the collated
    // copies replay): the job is being dealt with already.
    TTovrelCanvas::DoCloseDocument(Completed);
    return;
  }
  FClosingJob = true;
  // Clears the flag on every way out, exceptions included; otherwise later closes would take the
  // short path above and leave their job unfinished.
  struct TClosing {
    bool& flag;
    ~TClosing() { flag = false; }
  } closing{FClosingJob};
  TTovrel& tovrel = GetTovrel();
  platform::Printer& printer = tovrel.ActivePrinter();
  bool sent = true;
  try {
    TTovrelCanvas::DoCloseDocument(Completed);
  } catch (...) {
    // When the base class fails to close, the job is given up and the default printer restored
    // before the error goes on.
    printer.AbortJob();
    tovrel.RestoreDefaultPrinter();
    throw;
  }
  if (printer.Printing()) {
    if (Completed) {
      // The result is only noted here, so that the default printer is restored before a failure is
      // raised.
      sent = printer.FinishJob();
    } else {
      printer.AbortJob();
    }
  }
  tovrel.RestoreDefaultPrinter();
  if (!sent) RaiseQuibError(TQuibMessage::CannotAccessPrinterDriver, tovrel.PrinterName());
  // The replay waits until the first job has been sent and the printer restored. FClosingJob stays
  // set throughout it.
  if (Completed && CanOutput()) PrintCollatedCopies();
}

void TPrinterCanvas::PrintCollatedCopies() {
  TTovrel& tovrel = GetTovrel();
  // Without a recording there is nothing to replay, and the one copy already sent is all that is
  // printed.
  if (tovrel.Copies() <= 1 || !tovrel.Collate() || tovrel.Recorder() == nullptr) return;
  struct TSavedRange {
    TTovrel& tovrel;
    std::int32_t copies;
    std::int32_t startPage;
    std::int32_t endPage;
    // Puts the caller's values back even when the replay fails. Errors are swallowed because one
    // leaving a destructor would end the program.
    ~TSavedRange() {
      try {
        tovrel.SetCopies(copies);
        tovrel.SetStartPage(startPage);
        tovrel.SetEndPage(endPage);
      } catch (...) {
      }
    }
  } saved{tovrel, tovrel.Copies(), tovrel.StartPage(), tovrel.EndPage()};
  // One copy is already printed, so three become two. A replay that closes through this method
  // counts down once more, and a count of 1 ends the chain.
  tovrel.SetCopies(saved.copies - 1);
  tovrel.SetStartPage(1);
  tovrel.SetEndPage(0);
  tovrel.Output(TOutputChannel::chPrinter);
}

}  // namespace quib
