#pragma once
// The make-PDF command of the main window: the one-page report of the
// calculation written as a PDF file by the document engine's component,
// which opens the finished file.

#include <QObject>

#include <memory>

namespace quib {
class TTovrel;
}

namespace dz {

class TForm1;

// The component's settings as the window stores them: A4 portrait in
// tenths of a millimetre, PDF 1.6, normal compression, Ansi text with the
// fonts not embedded, no page count, nothing shown, the display channel.
std::unique_ptr<quib::TTovrel> MakeReportComponent();

// Draws the report on the component's page canvas as one document: the
// calculation's report laid out for the component's page with its texts
// measured on the canvas, every picture read before the first item is drawn
// (a picture that cannot be read stops with its error, and no file is
// touched), ended with EndDoc, which writes the file named by the
// component's FileName. A failure abandons the document.
void PrintPDF(TForm1& form, quib::TTovrel& tovrel);

// The window's PDF command (tool button SBMakePDF) and the component it
// writes through. Owned by the window.
class TPdfReport : public QObject {
 public:
  explicit TPdfReport(TForm1& form);
  ~TPdfReport() override;

  // Recalculates, takes the header, asks for the file (in SavePDF, which
  // starts as "absorb" in the start folder) and makes the report into it
  // on the PDF channel with the file shown once written. A cancelled
  // dialog makes nothing and leaves the component as it was.
  void ShowPDFDialog();

  quib::TTovrel& Tovrel1() { return *FTovrel1; }

 private:
  TForm1& FForm;
  std::unique_ptr<quib::TTovrel> FTovrel1;
};

// Gives the window its PDF command; the window owns what it makes.
TPdfReport& InstallPdfReport(TForm1& form);

}  // namespace dz
