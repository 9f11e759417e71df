#pragma once
// The printers as CUPS knows them: its destinations (a queue, or a queue
// and an instance written "queue/instance"), the default one, each
// printer's resolution, sheet and margins, its paper trays (the choices of
// its PPD's InputSlot, or the IPP media sources of a driverless printer),
// and its two-sided, colour and quality choices. A program without a
// desktop has no print dialog and no print engine here: the dialog is
// answered as cancelled without being shown, and no job can be started; the
// desktop's implementation adds both.

#include <string>
#include <utility>
#include <vector>

#include "platform/print/PrintSystem.h"

namespace platform {

// The number Windows gives a tray of that kind, for a tray keyword of a
// PPD ("Upper") or of IPP ("top"); 0 for a tray of no known kind.
int WellKnownTrayNumber(std::string_view keyword);

class CupsPrintSystem : public PrintSystem {
 public:
  std::vector<std::string> PrinterNames() override;
  // The destination marked the default (by the scheduler, or by the user's
  // lpoptions, LPDEST or PRINTER); with none marked, the first one.
  std::string DefaultPrinterName() override;
  std::optional<PrinterDevice> Device(std::string_view printer, const PrintSettings& settings) override;
  // In the printer's order. A tray of a known kind takes its Windows
  // number, any other the next free number from 256 on; names are cut at
  // MaxPaperTrayNameLength characters.
  std::vector<PaperTray> PaperTrays(std::string_view printer) override;
  PrinterCapabilities Capabilities(std::string_view printer) override;
  bool ExecutePrintDialog(PrintDialogRequest& request) override;
  std::unique_ptr<PrintJob> StartJob(std::string_view printer, std::string_view title,
                                     const PrintSettings& settings) override;

  // The CUPS options a job on that printer needs for the settings a print
  // engine does not pass on itself: the tray, the colour mode and the
  // quality class, each only where the printer offers it. Empty for the
  // driver's choices.
  std::vector<std::pair<std::string, std::string>> JobOptions(std::string_view printer, const PrintSettings& settings);
  // The printer's resolution in pixels per inch (the default of its
  // "printer-resolution"), 300 when it names none; 0 when the printer
  // cannot be reached.
  int Resolution(std::string_view printer);
};

}  // namespace platform
