// The printed report through the window's print command, printed into PDF
// files and read back with the poppler tools. The pages are also rendered to
// PNG in the temporary folder ("dezozoro-report") for a person to look at.

#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "AppTestSupport.h"
#include "ReportFiles.h"
#include "ShownInputs.h"
#include "app/AppGlobals.h"
#include "app/MainWindow.h"
#include "app/RadioGroup.h"
#include "models/CalcState.h"
#include "reports/ChartPicture.h"
#include "reports/PrintedReport.h"

namespace dz {
namespace {

// Sends the printer's output to a PDF file on A4.
void PrintInto(QPrinter& printer, const QString& fileName) {
  // The PDF format keeps the job away from a real printer, and the fixed A4 portrait page makes
  // the result independent of the machine's default paper.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
}

// gtest makes a new fixture, and so a new window and output folder, for each test. CalcState,
// StartDir and the clipboard are globals and carry over from one test to the next.
class PrintedReport : public testing::Test {
 protected:
  void SetUp() override {
    FForm.show();
    FForm.activateWindow();
    // A fatal failure here in SetUp keeps the test body from running, so no test clicks in a
    // window that never became active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
    ASSERT_TRUE(FOut.isValid());
  }

  // Prints through the print command; the dialog is answered with OK after
  // choosing a PDF file, or cancelled. Answers whether the dialog was shown.
  bool Print(const QString& fileName, bool accept = true) {
    // The runner stays with the report after this call, so it holds its own.
    const auto shown = std::make_shared<bool>(false);
    // The lambda stands in for the user. It sets the printer up only on the accepting path, and
    // its result is the dialog code the report acts on. Everything is captured by value because
    // the lambda outlives this call.
    FReport.SetDialogRunner([shown, fileName, accept](QPrintDialog& dialog) {
      *shown = true;
      if (!accept) return int(QDialog::Rejected);
      PrintInto(*dialog.printer(), fileName);
      return int(QDialog::Accepted);
    });
    // The click runs the whole command before it returns, so the flag and the PDF file can be
    // looked at straight afterwards.
    FForm.SBPrint->click();
    return *shown;
  }

  // The folder is deleted with the fixture; a page that should outlive the test has to go through
  // KeepReport.
  QString Out(const QString& name) const { return QDir(FOut.path()).filePath(name); }


  // Members are built from top to bottom, and the order matters: the working directory and the
  // error recorder are in place before the window is constructed, and the report is installed on a
  // finished window.
  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  TForm1 FForm;
  // Only a reference: the fixture does not delete the report.
  TPrintedReport& FReport = InstallPrintedReport(FForm);
  QTemporaryDir FOut;
};

TEST_F(PrintedReport, OnePageWithEveryLabelTheBandRowsAndTheRating) {
  FForm.TxtJobNo->setText(QStringLiteral("J-17"));
  FForm.TxtJobName->setText(QStringLiteral("Concert hall"));
  FForm.AbsorberType->setCurrentIndex(1);  // slats
  // The options are switched on by clicks, and the labels expected below show their effect: 30 mm
  // and 10000 Rayls/m come from the second layer, 100 Rayls from the cloth, 80 mm and 6.5 Kg/m2
  // from the light wall.
  FForm.CBdoublelayers->click();
  FForm.CBPorousCloth->click();
  FForm.CBWallType->click();
  FForm.CBLWIsPorous->click();
  // Printing must leave the clipboard alone; this text is looked for again after both prints.
  QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));

  // At start the weighted coefficient is shown: with its indicators and class.
  ASSERT_FALSE(FForm.SBNRC_Aw->isChecked());
  const QString alphaFile = Out(QStringLiteral("alpha.pdf"));
  ASSERT_TRUE(Print(alphaFile));
  ASSERT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
  // The wait cursor while the page is made and sent, the arrow after.
  EXPECT_EQ(FErrors.Ui().CursorCalls(), (std::vector<bool>{true, false}));
  // The line end in the pattern matters: without it a count of 10 or more pages would also match
  // the leading 1.
  EXPECT_TRUE(test::RunTool(QStringLiteral("pdfinfo"), {alphaFile}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
  // With -layout the tool keeps what stands side by side on one line, which the row patterns below
  // depend on.
  const QString text = test::RunTool(QStringLiteral("pdftotext"), {"-layout", alphaFile, "-"});
  const QStringList labels{
      "Sound Absorption Prediction 2.9", "Margin of error is generally within +/- 0.05",
      "JobName:Concert hall", "Job No.:J-17", "Date:", "Initials:", "File name:", "Notes:",
      "50 mm", "30 mm", "7000 Rayls/m", "10000 Rayls/m", "100 Rayls", "80 mm", "6.5 Kg/m2",
      "6 mm", "84mm", "Open Area: 6.7%", "Frequency (Hz)", "alpha random",
  };
  for (const QString& label : labels) EXPECT_TRUE(text.contains(label)) << label.toStdString() << "\n" << text.toStdString();
  // The alpha before the w is a picture and gives no text, so the match starts at the w. The
  // caption is escaped because it may hold brackets, as in "0.65 (MH)".
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("w\\s*:") + QRegularExpression::escape(FForm.LbAw->text()))))
      << text.toStdString();
  // An empty caption would be contained in every text, so the check after this one, and the
  // opposite one for the NRC page, mean something only if it is not empty.
  EXPECT_FALSE(FForm.Label17->text().isEmpty());
  EXPECT_TRUE(text.contains(FForm.Label17->text()));
  EXPECT_FALSE(text.contains(QStringLiteral("NRC")));
  // Each band on a line of its own with its value; the octave values beside the middle bands.
  for (int band = kFirstTableBand; band <= kLastTableBand; ++band) {
    const auto i = static_cast<std::size_t>(band);
    // The frequency must be the first thing on its line, and the value must end at a blank or the
    // line end, so neither can match as part of a longer number.
    const QString row = QStringLiteral("(^|\\n)\\s*%1\\s+%2(\\s|$)")
                            .arg(BandFrequencies[i], 0, 'f', 0)
                            .arg(QRegularExpression::escape(QString::number(CalcState.AlphaRandom[i], 'f', 2)));
    EXPECT_TRUE(text.contains(QRegularExpression(row))) << band;
  }
  for (int octave = 3; octave <= 8; ++octave) {
    // Three bands make an octave, and 3 * octave - 1 is the middle one: octave 3 gives band 8 (125
    // Hz), octave 8 gives band 23 (4000 Hz).
    const auto middle = static_cast<std::size_t>(3 * octave - 1);
    const QString row = QStringLiteral("\\s%1\\s+%2\\s+%3(\\s|$)")
                            .arg(BandFrequencies[middle], 0, 'f', 0)
                            .arg(CalcState.AlphaRandom[middle], 0, 'f', 2)
                            .arg(CalcState.OctaveAlpha[static_cast<std::size_t>(octave)], 0, 'f', 2);
    EXPECT_TRUE(text.contains(QRegularExpression(row))) << octave;
  }
  test::KeepReport(alphaFile, QStringLiteral("report-alpha"));

  // The NRC instead.
  FForm.SBNRC_Aw->click();
  ASSERT_TRUE(FForm.SBNRC_Aw->isChecked());
  const QString nrcFile = Out(QStringLiteral("nrc.pdf"));
  ASSERT_TRUE(Print(nrcFile));
  const QString nrcText = test::RunTool(QStringLiteral("pdftotext"), {"-layout", nrcFile, "-"});
  EXPECT_TRUE(nrcText.contains(QStringLiteral("NRC %1").arg(CalcState.NRC, 0, 'f', 2))) << nrcText.toStdString();
  EXPECT_FALSE(nrcText.contains(FForm.Label17->text()));
  test::KeepReport(nrcFile, QStringLiteral("report-nrc"));

  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own text"));
}

TEST_F(PrintedReport, HeaderAndOpenAreaAreThoseTheWindowShows) {
  // The number goes to both the typing and the checking helper, so they work on the same case, and
  // it keeps the file names apart.
  int n = 0;
  for (const test::TShownCase& c : test::kShownCases) {
    SCOPED_TRACE(c.OpenArea);
    test::TypeShownCase(FForm, c, n);
    const QString file = Out(QStringLiteral("as-shown-%1.pdf").arg(n));
    ASSERT_TRUE(Print(file));
    ASSERT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
    // OpenAreaLabel is a pointer to member, so each case names the window label that belongs to
    // its own facing.
    EXPECT_EQ((FForm.*c.OpenAreaLabel)->text(), QStringLiteral("Open Area ") + QString::fromLatin1(c.OpenArea));
    test::ExpectShownCase(test::RunTool(QStringLiteral("pdftotext"), {"-layout", file, "-"}), c, n);
    test::KeepReport(file, QStringLiteral("report-as-shown-%1").arg(n));
    ++n;
  }
}

TEST_F(PrintedReport, LabelsOfTwoLayersOnALightWallStandApart) {
  FForm.CBdoublelayers->click();
  FForm.CBWallType->click();
  // Three digits make this label wider than the default 80 mm, wide enough to reach the inner
  // thickness label if it kept its usual place.
  FForm.EdLWThickness->setText(QStringLiteral("100"));
  const QString file = Out(QStringLiteral("two-layers-light-wall.pdf"));
  ASSERT_TRUE(Print(file));
  ASSERT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
  test::KeepReport(file, QStringLiteral("report-two-layers-light-wall"));
  EXPECT_EQ(test::OverlappingWords(file), QStringList());
  const QString text = test::RunTool(QStringLiteral("pdftotext"), {"-layout", file, "-"});
  // The pattern asks for blanks between the three thicknesses, so it also proves their order from
  // the wall outwards and that they share a line.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("100 mm\\s+50 mm\\s+30 mm")))) << text.toStdString();
}

TEST_F(PrintedReport, EveryFacingAndPattern) {
  for (int page = 0; page < 5; ++page) {
    // Only page 2 has patterns, three of them, so the loops print seven files in all.
    const int patterns = page == 2 ? 3 : 1;
    for (int pattern = 0; pattern < patterns; ++pattern) {
      FForm.AbsorberType->setCurrentIndex(page);
      if (page == 2) FForm.RGPerfPattern->SetItemIndex(pattern);
      if (page == 2) FForm.SetPerfPattern();
      const QString name = QStringLiteral("facing-%1-%2").arg(page).arg(pattern);
      const QString file = Out(name + QStringLiteral(".pdf"));
      ASSERT_TRUE(Print(file));
      const QString text = test::RunTool(QStringLiteral("pdftotext"), {"-layout", file, "-"});
      if (page == 4) {
        EXPECT_TRUE(text.contains(FForm.TxtPanelMass->text() + QStringLiteral(" Kg/m2")));
      }
      // The second perforation distance is printed for pattern 2 alone.
      if (page == 2 && pattern == 2) {
        EXPECT_TRUE(text.contains(FForm.EdPerfd2->text() + QStringLiteral("mm")));
      }
      test::KeepReport(file, name);
    }
  }
  // The recorder is not cleared between prints, so one check after the loops covers all of them.
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintedReport, ChartPictureHasTheProportionsOfItsPlaceAndLeavesTheChartAsShown) {
  FForm.Calculate();
  FForm.PageControl1->setCurrentIndex(3);  // the chart's page is not shown
  QChart& chart = *FForm.Chart1->chart();
  // Making the picture may resize the chart for a while; the geometry must be back to this value
  // afterwards.
  const QRectF shown = chart.geometry();
  const QImage picture = ChartPicture(*FForm.Chart1, QSize(1000, 900));
  EXPECT_EQ(chart.geometry(), shown);
  ASSERT_FALSE(picture.isNull());
  // Only the proportion is fixed, not the pixel count: 1000 by 900 is 10 to 9, compared in whole
  // numbers to avoid rounding.
  EXPECT_EQ(picture.width() * 9, picture.height() * 10);
  // Drawn, not blank: the curve is blue.
  int blue = 0;
  // Every second pixel in both directions is enough, a quarter of the picture; the threshold of 50
  // counts these samples.
  for (int y = 0; y < picture.height(); y += 2) {
    for (int x = 0; x < picture.width(); x += 2) {
      const QColor c = picture.pixelColor(x, y);
      if (c.blue() > 200 && c.red() < 80 && c.green() < 80) ++blue;
    }
  }
  EXPECT_GT(blue, 50);
}

TEST_F(PrintedReport, CancelledDialogPrintsNothingAfterTheCalculation) {
  // The print dialog is made for each print and goes when it closes, with
  // the model behind its file-name box that watches a folder.
  const auto dialogsLeft = [this] {
    // Both kinds are counted as children of the window at any depth, so a dialog that was only
    // hidden would still show up here.
    return FForm.findChildren<QPrintDialog*>().size() + FForm.findChildren<QFileSystemModel*>().size();
  };
  EXPECT_EQ(dialogsLeft(), 0);
  FForm.EdInnerThickness->setText(QStringLiteral("120"));
  const QString file = Out(QStringLiteral("cancelled.pdf"));
  EXPECT_TRUE(Print(file, false));
  EXPECT_EQ(dialogsLeft(), 0);
  // The typed 120 mm arrives as 0.12 m, which shows that the calculation runs before the dialog
  // and is kept when the user cancels.
  EXPECT_DOUBLE_EQ(CalcState.FirstLayer.Thickness, 0.12);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(FErrors.Messages().isEmpty());
  // The wait cursor belongs to the making of the page, so a cancelled print must never set it.
  EXPECT_TRUE(FErrors.Ui().CursorCalls().empty());

  // The menu item runs the same command.
  const auto shown = std::make_shared<bool>(false);
  // This replaces the runner left by Print, so the flag can only be set by the menu item.
  FReport.SetDialogRunner([shown](QPrintDialog&) {
    *shown = true;
    return int(QDialog::Rejected);
  });
  FForm.Print1->trigger();
  EXPECT_TRUE(*shown);
  EXPECT_EQ(dialogsLeft(), 0);
}

TEST_F(PrintedReport, MissingDrawingGivesItsErrorAndNoPage) {
  QTemporaryDir drawings;
  ASSERT_TRUE(drawings.isValid());
  // The drawings are copied so that one at a time can be moved away without touching the data
  // folder.
  for (const QString& name : QDir(test::DataDir()).entryList({"*.bmp"}, QDir::Files)) {
    ASSERT_TRUE(QFile::copy(QDir(test::DataDir()).filePath(name), QDir(drawings.path()).filePath(name)));
  }
  // StartDir is global and tells the report where its drawings are, so it is put back at the end
  // for the tests that follow.
  const QString previous = StartDir;
  StartDir = drawings.path();
  const struct {
    const char* Missing;
    bool NrcShown;
  } cases[] = {
      {"Print_LW.bmp", true},     // read even without a light wall
      {"Pic_Alpha.bmp", false},   // read before anything is drawn
      {"Print_NoFac.bmp", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Missing);
    const QString missing = QDir(drawings.path()).filePath(QString::fromLatin1(c.Missing));
    ASSERT_TRUE(QFile::rename(missing, missing + QStringLiteral(".away")));
    // The button toggles, so it is clicked only when it is not yet in the state the case needs.
    if (FForm.SBNRC_Aw->isChecked() != c.NrcShown) FForm.SBNRC_Aw->click();
    const QString file = Out(QString::fromLatin1(c.Missing) + QStringLiteral(".pdf"));
    // One window serves all cases; without clearing, the second case would already count two
    // messages.
    FErrors.Clear();
    // The dialog is still shown and accepted: the missing drawing is reported after that, and no
    // PDF file is begun.
    ASSERT_TRUE(Print(file));
    ASSERT_EQ(FErrors.Messages().size(), 1);
    EXPECT_TRUE(FErrors.Messages().front().contains(QDir::toNativeSeparators(missing)))
        << FErrors.Messages().front().toStdString();
    EXPECT_EQ(FErrors.Boxes().front().Kind, platform::MessageKind::Error);
    EXPECT_FALSE(FErrors.Ui().WaitCursorShown());  // the arrow is back for the message
    EXPECT_FALSE(QFile::exists(file));
    // Put back so that the next case lacks only its own drawing.
    ASSERT_TRUE(QFile::rename(missing + QStringLiteral(".away"), missing));
  }
  StartDir = previous;
}

}  // namespace
}  // namespace dz
