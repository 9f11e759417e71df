#pragma once
// The printers of the system, in place of the system's printer drivers: the
// installed printers and the default one, what a printer's device is like
// (resolution, sheet, printable area), its paper trays, what it can do
// (two-sided printing, colour modes, quality classes), the print dialog and
// print jobs. The CUPS implementation is current unless another one is
// installed; the program installs the desktop's (Qt Print Support over
// CUPS), tests may install their own.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PrintColorMode : std::uint8_t { DriverSetting, Monochrome, Color };
// LongEdge binds along the long edge of a portrait sheet, ShortEdge along
// its short edge.
enum class PrintDuplexMode : std::uint8_t { DriverSetting, Simplex, LongEdge, ShortEdge };
enum class PrintQualityClass : std::uint8_t { DriverSetting, High, Medium, Low, Draft };

// A paper tray as the printer names it. Number 0 is never a tray: it leaves
// the choice to the printer. Option and Value are what a job names the tray
// with ("InputSlot" "Upper", or "media-source" "tray-2").
struct PaperTray {
  std::string Name;
  int Number = 0;
  std::string Option;
  std::string Value;

  friend bool operator==(const PaperTray&, const PaperTray&) = default;
};

// The longest tray name a printer reports; longer ones are cut.
inline constexpr std::size_t MaxPaperTrayNameLength = 24;

struct PrinterCapabilities {
  bool Duplex = false;
  bool ColorModes = false;
  bool QualityClasses = false;
};

// What a printer draws on: pixels per inch, the whole sheet and the part of
// it the printer can reach, in device pixels.
struct PrinterDevice {
  int ResolutionX = 0;
  int ResolutionY = 0;
  int SheetWidth = 0;
  int SheetHeight = 0;
  int PrintableLeft = 0;
  int PrintableTop = 0;
  int PrintableWidth = 0;
  int PrintableHeight = 0;

  friend bool operator==(const PrinterDevice&, const PrinterDevice&) = default;
};

// The paper number of a sheet of user-defined size.
inline constexpr int UserDefinedPaperSize = 256;

// The settings a print job starts with. The paper is named by the system's
// paper number (1 Letter, 5 Legal, 8 A3, 9 A4 and so on), or is
// UserDefinedPaperSize; its portrait size in tenths of a millimetre goes
// with it: the sheet of a user-defined paper, and the one a print system
// takes for a number it does not know. Without number or size the printer
// keeps its paper.
struct PrintSettings {
  int Copies = 1;
  bool Collate = false;
  bool Landscape = false;
  int PaperSize = 0;
  int PaperWidthTenths = 0;
  int PaperHeightTenths = 0;
  int TrayNumber = 0;
  PrintQualityClass Quality = PrintQualityClass::DriverSetting;
  PrintColorMode Color = PrintColorMode::DriverSetting;
  PrintDuplexMode Duplex = PrintDuplexMode::DriverSetting;

  friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

// Pixels of a page or a part of it, rows from the top, each pixel
// 0x00RRGGBB.
struct PixelImage {
  int Width = 0;
  int Height = 0;
  std::span<const std::uint32_t> Pixels;
};

// A rectangle in device pixels, relative to the printable area's top left
// corner (negative to reach the sheet's edges).
struct DeviceRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// One document on its way to a printer. The first sheet is started with
// the job; the job is sent when it finishes and thrown away when it is
// aborted or dropped unfinished.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // The device the job draws on.
  virtual const PrinterDevice& Device() const = 0;
  virtual void NewPage() = 0;
  // Starts the next sheet with other settings (orientation, paper, tray);
  // a job that cannot change them on the way starts it as NewPage does.
  // Device() then describes the new sheet.
  virtual void NewPageWithSettings(const PrintSettings& settings) {
    static_cast<void>(settings);
    NewPage();
  }
  virtual void DrawImage(const PixelImage& image, const DeviceRect& target) = 0;
  // Sends the job; false when the printer system refused it.
  virtual bool Finish() = 0;
  virtual void Abort() = 0;
  // True from the start until the job is finished or aborted.
  virtual bool Printing() const = 0;
};

enum class PrintRange : std::uint8_t { AllPages, Selection, PageNumbers };

// The print dialog's fields, as shown and, when confirmed, as chosen.
struct PrintDialogRequest {
  std::string PrinterName;  // empty: the default printer
  int Copies = 1;
  bool Collate = false;
  PrintRange Range = PrintRange::AllPages;
  int FromPage = 1;
  int ToPage = 1;
  int MinPage = 1;
  int MaxPage = 1;
  bool PageNumbersAllowed = false;
  bool SelectionAllowed = false;
  bool PrintToFileAllowed = false;
  bool PrintToFile = false;
};

class PrintSystem {
 public:
  virtual ~PrintSystem() = default;

  // The installed printers by name, in the system's order.
  virtual std::vector<std::string> PrinterNames() = 0;
  // The printer a job goes to when none is named: the user's default, or,
  // where the system marks none while printers are installed, the one the
  // desktop's print dialog offers first; empty when there is no printer.
  virtual std::string DefaultPrinterName() = 0;
  // The printer's device for a job with those settings; std::nullopt when
  // the printer cannot be reached.
  virtual std::optional<PrinterDevice> Device(std::string_view printer, const PrintSettings& settings) = 0;
  virtual std::vector<PaperTray> PaperTrays(std::string_view printer) = 0;
  virtual PrinterCapabilities Capabilities(std::string_view printer) = 0;
  // Shows the print dialog; true when the user confirmed it, with the
  // request holding the choices.
  virtual bool ExecutePrintDialog(PrintDialogRequest& request) = 0;
  // Starts a job titled `title` on the printer; nullptr when it cannot be
  // started.
  virtual std::unique_ptr<PrintJob> StartJob(std::string_view printer, std::string_view title,
                                             const PrintSettings& settings) = 0;
};

// The process-wide implementation: CUPS until another one is installed.
PrintSystem& CurrentPrintSystem();
// Makes `system` current (not owned) and returns the one it replaces;
// nullptr goes back to CUPS.
PrintSystem* InstallPrintSystem(PrintSystem* system);

class ScopedPrintSystem {
 public:
  explicit ScopedPrintSystem(PrintSystem& system) : previous_(InstallPrintSystem(&system)) {}
  ~ScopedPrintSystem() { InstallPrintSystem(previous_); }
  ScopedPrintSystem(const ScopedPrintSystem&) = delete;
  ScopedPrintSystem& operator=(const ScopedPrintSystem&) = delete;

 private:
  PrintSystem* previous_;
};

}  // namespace platform
