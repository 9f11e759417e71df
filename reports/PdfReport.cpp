#include "reports/PdfReport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QToolButton>

#include <stdexcept>

#include "app/AppGlobals.h"
#include "app/ErrorReporting.h"
#include "app/MainWindow.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/devices/Tovrel.h"
#include "models/CalcState.h"
#include "platform/ui/Ui.h"
#include "reports/CanvasReportPainter.h"
#include "reports/ChartPicture.h"
#include "reports/ReportInputs.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPictures.h"

namespace dz {

std::unique_ptr<quib::TTovrel> MakeReportComponent() {
  using namespace quib;
  auto tovrel = std::make_unique<TTovrel>(TLoadingStoredSettings{});
  tovrel->SetCompressionPolicy(TCompressionPolicy::cpNormal);
  tovrel->SetEmbedFonts(false);
  tovrel->SetLengthUnit(TLengthUnit::luTenth);
  tovrel->SetOrientation(TPrinterOrientation::poPortrait);
  tovrel->SetPaperSizeName("A4");
  tovrel->SetPageWidth(2100);
  tovrel->SetPageHeight(2970);
  tovrel->SetPDF_A(false);
  tovrel->SetPDFVersion(TPDFVersion::vsPDF16);
  tovrel->SetTextEncoding(TTextEncoding::tcAnsi);
  tovrel->SetWantPageCount(false);
  tovrel->SetWantShow(false);
  tovrel->SetSynchronizeChannels(true);
  tovrel->SetChannel(TOutputChannel::chDisplay);
  tovrel->SetShowToolBar(true);
  tovrel->SetShowExplorer(true);
  tovrel->SetZoom(100);
  tovrel->Loaded();
  return tovrel;
}

void PrintPDF(TForm1& form, quib::TTovrel& tovrel) {
  const TReportInputs inputs = ReportInputsOf(form, CalcState, QDate::currentDate());
  const TReportPage page{tovrel.PageWidth(), tovrel.PageHeight()};
  // The labels are measured on the page canvas, which measures only in an
  // open document. A failure abandons the document, and an earlier file of
  // the chosen name stays as it was: the file is written at the end.
  tovrel.BeginDoc();
  try {
    quib::TQuibCanvas& canvas = tovrel.Canvas();
    const TReportLayout layout = LayOutReport(inputs, page, TReportTarget::Pdf, CanvasTextMeasure(canvas));
    // The page's units are tenths of a millimetre: a chart of one pixel per
    // unit is 254 dots per inch, as sharp as paper shows, and a quarter of
    // the pixels of a doubled one to encode.
    const TReportPictures pictures = LoadReportPictures(
        layout, StartDir, [&form](QSize rectSize) { return ChartPicture(*form.Chart1, rectSize, 1); });
    PaintReport(canvas, layout, pictures);
  } catch (...) {
    // The report stops; the document must not stay open.
    if (tovrel.Active()) tovrel.Abort();
    throw;
  }
  tovrel.EndDoc();
}

TPdfReport::TPdfReport(TForm1& form) : QObject(&form), FForm(form), FTovrel1(MakeReportComponent()) {
  TFileDialogSettings& dialog = form.SavePDF;
  dialog.NameFilter = QStringLiteral("Acrobat file (*.pdf)");
  dialog.DefaultSuffix = QStringLiteral("pdf");
  dialog.SelectedFile = QStringLiteral("absorb");
  connect(form.SBMakePDF, &QToolButton::clicked, this, [this] { RunGuarded([this] { ShowPDFDialog(); }); });
}

TPdfReport::~TPdfReport() = default;

void TPdfReport::ShowPDFDialog() {
  FForm.Calculate();
  FForm.GetHeader();
  const QString fileName = FForm.ChooseFile(FForm.SavePDF);
  if (fileName.isEmpty()) return;

  quib::TTovrel& tovrel = *FTovrel1;
  tovrel.SetChannel(quib::TOutputChannel::chPDF);
  tovrel.SetLengthUnit(quib::TLengthUnit::luTenth);
  tovrel.SetWantShow(true);
  tovrel.SetShowToolBar(false);
  tovrel.SetShowExplorer(false);
  tovrel.SetZoom(50);
  tovrel.SetFileName(fileName.toStdString());
  const platform::ScopedWaitCursor waiting;  // pictures read, the page drawn and written
  try {
    PrintPDF(FForm, tovrel);
  } catch (const quib::EQuibError& error) {
    // The file is written before it is shown: the user needs to hear where
    // it is more than that no program showed it.
    if (error.ErrorNo() != quib::EQuibError(quib::TQuibMessage::CannotLaunch).ErrorNo()) throw;
    const QString saved = QFile::decodeName(QByteArray::fromStdString(error.Param1()));
    throw std::runtime_error(QStringLiteral("The report was saved as \"%1\", but no program could be started to show "
                                            "it. Open it with a PDF viewer.")
                                 .arg(QDir::toNativeSeparators(saved))
                                 .toStdString());
  }
}

TPdfReport& InstallPdfReport(TForm1& form) { return *new TPdfReport(form); }

}  // namespace dz
