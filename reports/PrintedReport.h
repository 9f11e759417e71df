#pragma once
// The print command of the main window: recalculate, ask for a printer, and
// print the one-page report of the calculation.

#include <QObject>

#include <functional>
#include <memory>

class QPrintDialog;
class QPrinter;

namespace dz {

class TForm1;

// Lays the report out for the printer's page, reads every picture, and only
// then starts the job and draws the page. A picture that cannot be read
// raises its error before anything is sent to the printer.
void PrintReport(TForm1& form, QPrinter& printer);

// The window's printer and the commands that print: the menu item File >
// Print and the tool button SBPrint. Owned by the window. The print dialog
// is made each time it is shown and goes when it closes: one that stayed
// would keep watching the folder its file-name box showed.
class TPrintedReport : public QObject {
 public:
  explicit TPrintedReport(TForm1& form);
  ~TPrintedReport() override;

  // Recalculates, shows the print dialog and prints under the wait cursor; a
  // cancelled dialog prints nothing (the calculation is done).
  void PrintPage();
  void PrintClick() { PrintPage(); }

  QPrinter& Printer() { return *FPrinter; }

  // Shows the print dialog modally and answers its result (tests answer for the user).
  using TDialogRunner = std::function<int(QPrintDialog& dialog)>;
  void SetDialogRunner(TDialogRunner run) { FRunDialog = std::move(run); }

 private:
  TForm1& FForm;
  std::unique_ptr<QPrinter> FPrinter;
  TDialogRunner FRunDialog;
};

// Gives the window its print command; the window owns what it makes.
TPrintedReport& InstallPrintedReport(TForm1& form);

}  // namespace dz
