#pragma once
// A printer object, as the system's printer object holds one: the choice of
// one of the installed printers (or of the default one), the settings its
// next job starts with, and that job while it runs. The process has one of
// its own; a component that keeps its own printer makes it the process's
// for a while, so that the print dialog and printing act on it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/PrintSystem.h"

namespace platform {

class Printer {
 public:
  Printer() = default;
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The installed printers, from the current print system.
  std::vector<std::string> Printers() const;
  int PrinterCount() const { return static_cast<int>(Printers().size()); }
  // The chosen printer's position among Printers(); with none chosen, the
  // default printer's; -1 when that is not installed either.
  int PrinterIndex() const;
  // Chooses the printer at `index` of Printers(), or the default printer
  // with -1; false (and nothing changes) for another index. The settings go
  // back to the driver's choices, as for a printer just opened.
  bool SetPrinterIndex(int index);
  // The chosen printer's name, the default printer's with none chosen;
  // empty when there is neither.
  std::string PrinterName() const;

  PrintSettings& Settings() { return settings_; }
  const PrintSettings& Settings() const { return settings_; }

  // The printer's device under the current settings; std::nullopt when
  // there is no printer or it cannot be reached.
  std::optional<PrinterDevice> Device() const;
  std::vector<PaperTray> PaperTrays() const;
  PrinterCapabilities Capabilities() const;
  // The print dialog, opened on this printer; when confirmed, the printer
  // chosen in it is this object's choice from then on.
  bool ExecutePrintDialog(PrintDialogRequest& request);

  // Starts a job on the printer with the current settings; false when it
  // cannot be started (or a job is running already).
  bool StartJob(std::string_view title);
  // The running job; nullptr when none runs.
  PrintJob* Job() const { return job_.get(); }
  bool Printing() const { return job_ != nullptr && job_->Printing(); }
  // Sends the running job; false when the printer system refused it.
  bool FinishJob();
  void AbortJob();

 private:
  std::string chosen_;  // empty: the default printer
  PrintSettings settings_;
  std::unique_ptr<PrintJob> job_;
};

// The process's printer object: its own until another is made current.
Printer& CurrentPrinter();
// Makes `printer` current (not owned) and returns the one it replaces;
// nullptr goes back to the process's own.
Printer* SetCurrentPrinter(Printer* printer);

}  // namespace platform
