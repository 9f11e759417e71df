#pragma once
// The desktop's printers: the CUPS destinations, trays and choices, with
// Qt Print Support for what needs a print engine or a window: the device a
// QPrinter draws on, the print dialog, and jobs painted onto a QPrinter.
// What QPrinter has no setting for (the tray, the quality class) goes to
// CUPS as job options. The dialog needs a QApplication; jobs need at least
// a QGuiApplication.

#include "platform/print/CupsPrintSystem.h"

namespace platform {

class QtPrintSystem final : public CupsPrintSystem {
 public:
  // The sheet and printable area as QPrinter lays them out for the
  // settings, at the printer's CUPS resolution.
  std::optional<PrinterDevice> Device(std::string_view printer, const PrintSettings& settings) override;
  // Qt's print dialog with the request's fields; the collation box shows
  // and returns the request's collation.
  bool ExecutePrintDialog(PrintDialogRequest& request) override;
  std::unique_ptr<PrintJob> StartJob(std::string_view printer, std::string_view title,
                                     const PrintSettings& settings) override;
};

}  // namespace platform
