#pragma once
// TPrinterCanvas, the canvas of the printer channel: the document is one
// print job on the component's active printer, each page drawn over the
// whole sheet (or shrunk into the printable area) at the printer's
// resolution, the page set-up changed from one sheet to the next, and the
// further collated copies printed by replaying the recorded document. The
// job and its sheets go through the platform's print system (Qt Print
// Support over CUPS on the desktop).

#include <cstdint>
#include <optional>

#include "docengine/devices/TovrelCanvas.h"
#include "platform/print/PrintSystem.h"

namespace quib {

class TPrinterCanvas final : public TTovrelCanvas {
 public:
  // "111" when the active printer's device cannot be had.
  explicit TPrinterCanvas(TTovrel& aTovrel);
  // Aborts a job still printing.
  ~TPrinterCanvas() override;

  // Starts the print job on the active printer, titled by the document's
  // title ("104" when the printer refuses it).
  void OpenDocument() override;
  void BeginPage(bool aPageSetupChanged) override;
  // Draws the page onto the sheet.
  void EndPage() override;
  // Not while the printer prints.
  bool CanClose() override;
  // On a fine printer the blend bitmap is first taken at the metafile
  // resolution, then capped like every other.
  platform::TPixelRect GetBlendRect(const platform::TPixelRect& aDeviceRect) const override;
  std::int32_t ScaleToDevice(std::int32_t aLength) const override;

  // The sheet's rectangle a page is drawn into, in printer pixels from the
  // printable area's corner.
  platform::TPixelRect SheetRect() const;
  // The settings the job asks the printer for: the page's orientation and
  // paper (its number, or the user-defined size for a custom one), the tray, one copy per job when collated (the other sets are
  // replays) or the driver's copies otherwise, quality, colour and duplex.
  platform::PrintSettings JobSettings();
  std::int32_t PrinterResX() const { return FPrinterResX; }
  std::int32_t PrinterResY() const { return FPrinterResY; }

 protected:
  // Ends the job (sent when completed, else aborted), gives the process
  // its printer back and prints the remaining collated copies. A close
  // reached again while this one runs does nothing more.
  void DoCloseDocument(bool Completed) override;

 private:
  // The device, resolution and margins of the printer under aSettings.
  void ReadPrinterMetrics(const platform::PrinterDevice& aDevice);
  // Ends the sheet and starts one in the page's new set-up.
  void NewPageSetup();
  // The page drawn onto the sheet in tiles of at most MaxBlendPixels, none
  // wider or higher than a bitmap can be; "104" for a device without a
  // sheet, "068" when a tile cannot be made.
  void PrintActivePage();
  // Prints the copies after the first collated set.
  void PrintCollatedCopies();

  std::int32_t FPrinterResX = 0;
  std::int32_t FPrinterResY = 0;
  // Unprintable margins in printer pixels.
  platform::TPixelRect FPrinterMargins;
  std::int32_t FPrintableWidth = 0;
  std::int32_t FPrintableHeight = 0;
  bool FClosingJob = false;
};

}  // namespace quib
