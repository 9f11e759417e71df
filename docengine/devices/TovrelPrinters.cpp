// TTovrel's printer: choosing it, its paper trays, the checks of the
// printer channel and the print dialog.

#include <algorithm>
#include <string>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/devices/Tovrel.h"

namespace quib {
namespace {

// The page limits the print dialog offers.
constexpr int DialogMinPage = 0;
constexpr int DialogMaxPage = 65535;

// Tray names as printers give them, in any language: compared letter case
// aside.
bool SameTrayName(std::string_view a, std::string_view b) {
  return UpperCase(Utf8ToUnicode(a)) == UpperCase(Utf8ToUnicode(b));
}

}  // namespace

// Accepts -1 for no printer up to PrinterCount() - 1, so with three printers -1 to 2 pass. The
// checks run before anything is changed, and a refused index leaves name and trays as they were.
void TTovrel::SetPrinterIndex(int value) {
  if (value < -1 || value >= PrinterCount()) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "PrinterIndex");
  RefuseWhileActive("PrinterIndex");
  const std::vector<std::string> printers = Printers();
  if (!FActivePrinter->SetPrinterIndex(value)) {
    // The printers changed between the two looks.
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "PrinterIndex");
  }
  // The list is indexed only for a real printer; -1 stores an empty name. at() checks the bounds,
  // because the list and the count were read in separate calls.
  FPrinterName = value == -1 ? std::string() : printers.at(static_cast<std::size_t>(value));
  FPaperTrays.reset();
  // A tray choice means nothing on another printer, so it goes back to number 0, which PaperTrayID
  // returns as 0 and PaperTrayName as an empty name. The explicit std::int32_t selects the number
  // alternative of the variant.
  SetPaperTray(TPaperTray{std::int32_t{0}});
}

// While the component loads, the name is only stored, without a look at the installed printers.
// Otherwise it must match a printer's name exactly, letter case included; an unknown name raises
// nothing but selects index -1, which also empties FPrinterName.
void TTovrel::SetPrinterName(std::string_view value) {
  RefuseWhileActive("PrinterName");
  if (Loading()) {
    FPrinterName = value;
    return;
  }
  const std::vector<std::string> printers = Printers();
  const auto found = std::ranges::find(printers, value);
  SetPrinterIndex(found == printers.end() ? -1 : static_cast<int>(found - printers.begin()));
}

void TTovrel::CheckPrinter() {
  if (PrinterCount() == 0) RaiseQuibError(TQuibMessage::NoPrinterInstalled);
  if (!FActivePrinter->Device()) RaiseQuibError(TQuibMessage::NoDefaultPrinter);
}

// Makes the component's printer the current one and keeps the previous one for
// RestoreDefaultPrinter. A second call does nothing, or it would save the component's own printer
// as the one to restore. Calls are not counted: one restore undoes any number of them.
void TTovrel::UseActivePrinter() {
  if (FDefaultPrinter) return;
  FDefaultPrinter = platform::SetCurrentPrinter(FActivePrinter.get());
}

void TTovrel::RestoreDefaultPrinter() {
  if (!FDefaultPrinter) return;
  platform::SetCurrentPrinter(*FDefaultPrinter);
  FDefaultPrinter.reset();
}

// ---- Paper trays ----------------------------------------------------------------------

const std::vector<platform::PaperTray>& TTovrel::PaperTrays() {
  // The trays are asked for once per printer; SetPrinterIndex and EnterPrintOptions drop the list
  // when the printer changes. References and FindTray pointers into it hold only until then.
  if (FPaperTrays) return *FPaperTrays;
  UseActivePrinter();
  // The destructor puts the previous printer back on the error path too, when the raise below
  // leaves the function.
  struct TRestore {
    TTovrel& tovrel;
    ~TRestore() { tovrel.RestoreDefaultPrinter(); }
  } restore{*this};
  platform::Printer& printer = platform::CurrentPrinter();
  if (!printer.Device()) RaiseQuibError(TQuibMessage::CannotAccessPrinterDriver);
  FPaperTrays = printer.PaperTrays();
  return *FPaperTrays;
}

const platform::PaperTray* TTovrel::FindTray(int aNumber) {
  const auto& trays = PaperTrays();
  const auto found = std::ranges::find(trays, aNumber, &platform::PaperTray::Number);
  return found == trays.end() ? nullptr : &*found;
}

const platform::PaperTray* TTovrel::FindTray(std::string_view aName) {
  const auto& trays = PaperTrays();
  const auto found =
      std::ranges::find_if(trays, [aName](const platform::PaperTray& tray) { return SameTrayName(tray.Name, aName); });
  return found == trays.end() ? nullptr : &*found;
}

// A tray chosen by number is returned unchecked, without asking the printer. A name is looked up
// in the printer's trays; one it lacks is an error on the printer channel and gives -1 on the
// others.
int TTovrel::PaperTrayID() {
  const TPaperTray& tray = PendingPaperTray();
  if (const auto* number = std::get_if<std::int32_t>(&tray)) return *number;
  const std::string& name = std::get<std::string>(tray);
  if (name.empty()) return 0;
  if (const platform::PaperTray* entry = FindTray(name)) return entry->Number;
  if (FChannel == TOutputChannel::chPrinter) RaiseQuibError(TQuibMessage::BadPaperTray, name);
  return -1;
}

// The mirror of PaperTrayID: here a name is returned unchecked and a number is looked up, with an
// empty result for an unknown number off the printer channel.
std::string TTovrel::PaperTrayName() {
  const TPaperTray& tray = PendingPaperTray();
  if (const auto* name = std::get_if<std::string>(&tray)) return *name;
  const std::int32_t number = std::get<std::int32_t>(tray);
  if (number == 0) return {};
  if (const platform::PaperTray* entry = FindTray(number)) return entry->Name;
  if (FChannel == TOutputChannel::chPrinter) RaiseQuibError(TQuibMessage::BadPaperTray, std::to_string(number));
  return {};
}

// ---- Print dialog -----------------------------------------------------------------------

bool TTovrel::EnterPrintOptions() {
  UseActivePrinter();
  struct TRestore {
    TTovrel& tovrel;
    ~TRestore() { tovrel.RestoreDefaultPrinter(); }
  } restore{*this};
  // The dialog shows and returns the printer driver's own collation, which
  // a printer that cannot be reached does not have.
  if (!platform::CurrentPrinter().Device()) RaiseQuibError(TQuibMessage::CannotAccessPrinterDriver);

  platform::PrintDialogRequest request;
  request.FromPage = FStartPage;
  // An end page of 0 stands for the last page, so the dialog gets the real page count instead.
  request.ToPage = FEndPage == 0 ? PageCount() : FEndPage;
  const bool pageShown = DisplayPageNumber() > 0;
  request.PrintToFileAllowed = true;
  request.PageNumbersAllowed = pageShown;
  request.SelectionAllowed = pageShown;
  // The order of the tests matters. In a ten-page document, 1 to 0 becomes 1 to 10 and shows as
  // all pages, 3 to 3 as the selection, 2 to 5 as page numbers. In a one-page document 1 to 1
  // meets the first two tests and counts as all pages.
  request.Range = request.FromPage == 1 && request.ToPage == PageCount() ? platform::PrintRange::AllPages
                  : request.FromPage == request.ToPage                   ? platform::PrintRange::Selection
                                                                         : platform::PrintRange::PageNumbers;
  request.MinPage = DialogMinPage;
  request.MaxPage = DialogMaxPage;
  request.Copies = FCopies;
  request.Collate = FCollate;
  request.PrintToFile = false;
  // Cancelling returns here, before any of the component's settings is touched.
  if (!platform::CurrentPrinter().ExecutePrintDialog(request)) return false;

  if (request.PrinterName != FPrinterName) {
    FPrinterName = request.PrinterName;
    FPaperTrays.reset();
  }
  FCollate = request.Collate;
  FCopies = std::max(request.Copies, 1);
  switch (request.Range) {
    case platform::PrintRange::AllPages:
      FStartPage = 1;
      // Stored as 0 rather than as the page count, so the range still means the whole document if
      // its page count changes.
      FEndPage = 0;
      break;
    case platform::PrintRange::Selection:
      // The selection stands for the page shown.
      FStartPage = DisplayPageNumber();
      FEndPage = DisplayPageNumber();
      break;
    case platform::PrintRange::PageNumbers:
      FStartPage = request.FromPage;
      FEndPage = request.ToPage;
      break;
  }
  // The dialog's limits allow page 0, so the range is put in order here. 0 to 4 becomes 1 to 4,
  // and 8 to 5 becomes 8 to 8; an end of 0 is left alone, since it means the last page.
  FStartPage = std::max(FStartPage, 1);
  FEndPage = std::max(FEndPage, 0);
  if (FEndPage > 0 && FEndPage < FStartPage) FEndPage = FStartPage;
  return true;
}

}  // namespace quib
