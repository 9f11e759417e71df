/*
 * Keeps a printer choice, its settings and at most one job, and passes the work to whichever print
 * system is current at the time of each call. An empty choice is resolved to the default printer's
 * name on each use, so it follows a changed default. Choosing another printer resets the settings,
 * while a job already started carries on.
 */
#include "platform/print/Printer.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

Printer* currentPrinter = nullptr;

Printer& ProcessPrinter() {
  static Printer printer;
  return printer;
}

}  // namespace

Printer::~Printer() { AbortJob(); }

std::vector<std::string> Printer::Printers() const { return CurrentPrintSystem().PrinterNames(); }

int Printer::PrinterIndex() const {
  const std::vector<std::string> printers = Printers();
  const std::string name = PrinterName();
  const auto found = std::ranges::find(printers, name);
  // Without the check for an empty name, an unnamed entry in the list could pass for the default
  // printer.
  return name.empty() || found == printers.end() ? -1 : static_cast<int>(found - printers.begin());
}

bool Printer::SetPrinterIndex(int index) {
  const std::vector<std::string> printers = Printers();
  // With three printers, -1 to 2 pass. The cast keeps the comparison signed; against the unsigned
  // size, -1 would count as a huge index and be refused.
  if (index < -1 || index >= static_cast<int>(printers.size())) return false;
  chosen_ = index == -1 ? std::string() : printers[static_cast<std::size_t>(index)];
  settings_ = PrintSettings{};
  return true;
}

std::string Printer::PrinterName() const {
  return chosen_.empty() ? CurrentPrintSystem().DefaultPrinterName() : chosen_;
}

std::optional<PrinterDevice> Printer::Device() const {
  const std::string name = PrinterName();
  if (name.empty()) return std::nullopt;
  return CurrentPrintSystem().Device(name, settings_);
}

std::vector<PaperTray> Printer::PaperTrays() const {
  const std::string name = PrinterName();
  if (name.empty()) return {};
  return CurrentPrintSystem().PaperTrays(name);
}

PrinterCapabilities Printer::Capabilities() const {
  const std::string name = PrinterName();
  if (name.empty()) return {};
  return CurrentPrintSystem().Capabilities(name);
}

bool Printer::ExecutePrintDialog(PrintDialogRequest& request) {
  request.PrinterName = PrinterName();
  if (!CurrentPrintSystem().ExecutePrintDialog(request)) return false;
  // PrinterName() still gives the name from before the dialog here. Confirming the same printer
  // therefore keeps the settings, and an empty choice stays empty instead of being pinned to
  // today's default.
  if (request.PrinterName != PrinterName()) {
    chosen_ = request.PrinterName;
    settings_ = PrintSettings{};
  }
  return true;
}

bool Printer::StartJob(std::string_view title) {
  if (Printing()) return false;
  const std::string name = PrinterName();
  if (name.empty()) return false;
  job_ = CurrentPrintSystem().StartJob(name, title, settings_);
  return job_ != nullptr;
}

bool Printer::FinishJob() {
  if (job_ == nullptr) return false;
  // Emptying job_ first makes Printing() false while the job finishes. The job is destroyed on
  // return, even when refused, so a pointer taken from Job() must not be used afterwards.
  const std::unique_ptr<PrintJob> job = std::move(job_);
  return job->Finish();
}

void Printer::AbortJob() {
  if (job_ == nullptr) return;
  const std::unique_ptr<PrintJob> job = std::move(job_);
  job->Abort();
}

Printer& CurrentPrinter() { return currentPrinter != nullptr ? *currentPrinter : ProcessPrinter(); }

Printer* SetCurrentPrinter(Printer* printer) { return std::exchange(currentPrinter, printer); }

}  // namespace platform
