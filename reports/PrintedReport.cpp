/*
 * Carries a print command from click to finished job: recalculate, let the dialog set up the
 * printer, then lay out, load and draw. The menu item and the tool button both end in PrintPage,
 * which hands PrintReport the one printer kept for the window, so settings chosen once carry over
 * to the next print. The page size is read only after the dialog closes, so the layout follows the
 * paper chosen there.
 */
#include "reports/PrintedReport.h"

#include <QAction>
#include <QChartView>
#include <QDate>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

#include <stdexcept>

#include "app/AppGlobals.h"
#include "app/ErrorReporting.h"
#include "app/MainWindow.h"
#include "models/CalcState.h"
#include "platform/ui/Ui.h"
#include "reports/ChartPicture.h"
#include "reports/ReportInputs.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPictures.h"

namespace dz {

void PrintReport(TForm1& form, QPrinter& printer) {
  const TReportInputs inputs = ReportInputsOf(form, CalcState, QDate::currentDate());
  const TReportPage page{printer.width(), printer.height()};
  const TReportLayout layout = LayOutReport(inputs, page, TReportTarget::Printer, PainterTextMeasure(printer));
  // The default scale of 2 applies: a 1000 by 500 rectangle lays the chart out at 480 by 240 and
  // draws it as 960 by 480 pixels.
  const TReportPictures pictures = LoadReportPictures(
      layout, StartDir, [&form](QSize rectSize) { return ChartPicture(*form.Chart1, rectSize); });

  QPainter painter;
  if (!painter.begin(&printer)) throw std::runtime_error("The printer cannot start the print job.");
  PaintReport(painter, layout, pictures);
  // Ended explicitly because the painter's destructor would end the job without reporting a
  // failure.
  if (!painter.end()) throw std::runtime_error("The print job could not be completed.");
}

TPrintedReport::TPrintedReport(TForm1& form)
    : QObject(&form), FForm(form), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  const auto guarded = [this] { RunGuarded([this] { PrintPage(); }); };
  connect(form.Print1, &QAction::triggered, this, guarded);
  connect(form.SBPrint, &QToolButton::clicked, this, [this] { RunGuarded([this] { PrintClick(); }); });
}

// Defined here, where QPrinter is a complete type, as unique_ptr needs to delete it.
TPrintedReport::~TPrintedReport() = default;

void TPrintedReport::PrintPage() {
  FForm.Calculate();
  int answer = QDialog::Rejected;
  {
    // The dialog sets the printer up; the printer keeps the settings.
    QPrintDialog PrintDialog1(FPrinter.get(), &FForm);
    PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
    // One page, nothing to choose but the printer and its settings.
    PrintDialog1.setOption(QAbstractPrintDialog::PrintPageRange, false);
    PrintDialog1.setOption(QAbstractPrintDialog::PrintSelection, false);
    PrintDialog1.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    answer = FRunDialog ? FRunDialog(PrintDialog1) : PrintDialog1.exec();
  }
  // The dialog is already destroyed here; its answer and the printer's settings remain.
  if (answer != QDialog::Accepted) return;
  const platform::ScopedWaitCursor waiting;  // pictures read, the page drawn and sent
  PrintReport(FForm, *FPrinter);
}

TPrintedReport& InstallPrintedReport(TForm1& form) { return *new TPrintedReport(form); }

}  // namespace dz
