// The viewer's commands the display canvas carries out: loading a
// document, saving it as PDF, saving the shown page as an image, and
// printing with options. The load and print commands wait a moment, so
// that they run after the click that asked for them has ended.

#include <exception>
#include <filesystem>
#include <string>

#include <QTimer>

#include "docengine/core/text/AnsiText.h"
#include "docengine/devices/OutputChannels.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/FileDialogs.h"
#include "platform/ui/Ui.h"

namespace quib {
namespace {

constexpr std::string_view PdfExtension = ".pdf";
constexpr std::string_view JpegExtension = ".jpg";
constexpr std::string_view QuibExtension = "quib";

// A command runs from the event loop: its failure is shown, as every
// failure of an event handler is, and goes no further.
void ShowCommandError(const std::exception& aError) {
  platform::MessageRequest request;
  request.Kind = platform::MessageKind::Error;
  request.Caption = platform::CurrentUi().ApplicationTitle();
  request.Text = aError.what();
  platform::CurrentUi().ShowMessage(request);
}

// Runs a command of the event loop, showing its failure.
template <class TCommand>
void RunCommand(TCommand&& aCommand) {
  try {
    aCommand();
  } catch (const std::exception& error) {
    ShowCommandError(error);
  }
}

// The output file's name is emptied when the command ends, however it ends.
class TForgottenOutputName {
 public:
  explicit TForgottenOutputName(TTovrel& aTovrel) : FTovrel(aTovrel) {}
  ~TForgottenOutputName() { FTovrel.ClearOutputFileName(); }
  TForgottenOutputName(const TForgottenOutputName&) = delete;
  TForgottenOutputName& operator=(const TForgottenOutputName&) = delete;

 private:
  TTovrel& FTovrel;
};

std::unique_ptr<QTimer> OneShotTimer(int aDelayMs) {
  auto timer = std::make_unique<QTimer>();
  timer->setSingleShot(true);
  timer->setInterval(aDelayMs);
  return timer;
}

}  // namespace

// ---- Load ---------------------------------------------------------------------------------

void TDisplayCanvas::LoadDoc() {
  if (FLoadTimer == nullptr) {
    FLoadTimer = OneShotTimer(CommandDelayMs);
    QObject::connect(FLoadTimer.get(), &QTimer::timeout, [this] {
      RunCommand([this] {
        if (const std::optional<std::string> file = OpenFileDialog()) LoadDocument(*file);
      });
    });
  }
  FLoadTimer->start();
}

std::optional<std::string> TDisplayCanvas::OpenFileDialog() {
  if (FLoadTimer != nullptr) FLoadTimer->stop();
  const TTovrel& tovrel = GetTovrel();
  TFileDialogRequest request;
  request.Title = tovrel.Translate(u"Load");
  request.Filter = tovrel.Translate(u"QuibFiles") + u"|*.quib|" + tovrel.Translate(u"TextFiles") + u"|*.txt;*.rtf|" +
                   tovrel.Translate(u"ImageFiles") +
                   u"|*.bmp;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.pcx;*.emf;*.wmf|" + tovrel.Translate(u"AllFiles") +
                   u"|*.*";
  request.DefaultExt = QuibExtension;
  return RunFileDialog(request);
}

void TDisplayCanvas::LoadDocument(const std::string& aFileName) { GetTovrel().LoadDoc(aFileName); }

// ---- Save to PDF --------------------------------------------------------------------------

void TDisplayCanvas::SaveDocToPdf() {
  if (TDisplayer* displayer = Displayer(); displayer != nullptr) displayer->DismissPopups();
  TTovrel& tovrel = GetTovrel();
  const TForgottenOutputName forgotten(tovrel);
  const std::string proposed = tovrel.BuildOutputFileName({}, {}, PdfExtension, PdfExtension);
  TFileDialogRequest request;
  request.Save = true;
  request.Title = tovrel.Translate(u"SaveToPdf");
  request.Filter = tovrel.Translate(u"PdfFiles") + u"|*.pdf";
  request.DefaultExt = PdfExtension;
  request.FileName = proposed;
  request.InitialDir = std::filesystem::path(proposed).parent_path().string();
  const std::optional<std::string> chosen = RunFileDialog(request);
  if (!chosen) return;
  tovrel.BuildOutputFileName({}, *chosen, PdfExtension, PdfExtension);
  tovrel.Replay(TOutputChannel::chPDF);
}

// ---- Save the shown page as an image ----------------------------------------------------------

void TDisplayCanvas::SavePageToImage() {
  if (TDisplayer* displayer = Displayer(); displayer != nullptr) displayer->DismissPopups();
  TTovrel& tovrel = GetTovrel();
  const TForgottenOutputName forgotten(tovrel);
  // The replay takes the shown page alone; the page range comes back.
  struct TKeptPageRange {
    TTovrel& Tovrel;
    std::int32_t StartPage;
    std::int32_t EndPage;
    ~TKeptPageRange() {
      Tovrel.SetStartPage(StartPage);
      Tovrel.SetEndPage(EndPage);
    }
  } kept{tovrel, tovrel.StartPage(), tovrel.EndPage()};
  const std::string outputName = tovrel.BuildOutputFileName({}, {}, JpegExtension, ImageFileExtensions);
  const std::string proposed = ReplaceFileExtension(outputName, {}) + " - " + UnicodeToUtf8(tovrel.Translate(u"Page")) +
                               " " + std::to_string(FDisplayPageNumber) + std::string(JpegExtension);
  TFileDialogRequest request;
  request.Save = true;
  request.Title = tovrel.Translate(u"SaveToImage");
  request.Filter = tovrel.Translate(u"JpegFiles") + u"|*.jpg;*.jpeg|" + tovrel.Translate(u"BitmapFiles") + u"|*.bmp|" +
                   tovrel.Translate(u"Metafiles") + u"|*.emf;*.wmf";
  request.DefaultExt = JpegExtension;
  request.FileName = proposed;
  request.InitialDir = std::filesystem::path(proposed).parent_path().string();
  const std::optional<std::string> chosen = RunFileDialog(request);
  if (!chosen) return;
  tovrel.SetStartPage(FDisplayPageNumber);
  tovrel.SetEndPage(FDisplayPageNumber);
  tovrel.BuildOutputFileName({}, *chosen, JpegExtension, ImageFileExtensions);
  tovrel.Replay(TOutputChannel::chImage);
}

// ---- Print with options -----------------------------------------------------------------------

void TDisplayCanvas::SchedulePrint() {
  if (FPrintTimer != nullptr) return;
  FPrintTimer = OneShotTimer(CommandDelayMs);
  QObject::connect(FPrintTimer.get(), &QTimer::timeout, [this] { RunCommand([this] { PrintWithOptions(); }); });
  FPrintTimer->start();
}

void TDisplayCanvas::PrintWithOptions() {
  if (FPrintTimer != nullptr) FPrintTimer->stop();
  TTovrel& tovrel = GetTovrel();
  // The dialog's choices hold for this print only.
  struct TKeptPrintSettings {
    TDisplayCanvas& Canvas;
    TTovrel& Tovrel;
    std::string PrinterName;
    std::int32_t Copies;
    std::int32_t StartPage;
    std::int32_t EndPage;
    bool Collate;
    ~TKeptPrintSettings() {
      try {
        Tovrel.SetPrinterName(PrinterName);
        Tovrel.SetCopies(Copies);
        Tovrel.SetStartPage(StartPage);
        Tovrel.SetEndPage(EndPage);
        Tovrel.SetCollate(Collate);
      } catch (const std::exception& error) {
        ShowCommandError(error);
      }
      // The timer is running this handler: it goes once the handler ends.
      if (Canvas.FPrintTimer != nullptr) Canvas.FPrintTimer.release()->deleteLater();
      if (TDisplayer* displayer = Canvas.Displayer(); displayer != nullptr) displayer->UpdateToolStates();
    }
  } kept{*this, tovrel, tovrel.PrinterName(), tovrel.Copies(), tovrel.StartPage(), tovrel.EndPage(), tovrel.Collate()};
  if (tovrel.EnterPrintOptions()) tovrel.Replay(TOutputChannel::chPrinter);
}

}  // namespace quib
