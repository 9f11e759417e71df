// The PDF report through the window's make-PDF button, written by the
// document engine and read back with the poppler and MuPDF tools. The page
// is also rendered to PNG in the temporary folder ("dezozoro-report") for a
// person to look at beside the printed one.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ReportFiles.h"
#include "ShownInputs.h"
#include "app/AppGlobals.h"
#include "app/MainWindow.h"
#include "docengine/devices/Tovrel.h"
#include "models/CalcState.h"
#include "platform/system/Shell.h"
#include "reports/PdfReport.h"

namespace dz {
namespace {

// Stands in for the desktop: keeps each target it is asked to open and starts no viewer. Answering
// true makes the report take the path where showing the file worked.
class OpenedFiles final : public platform::Shell {
 public:
  bool OpenDocument(std::string_view target) override {
    opened.emplace_back(target);
    return true;
  }
  std::vector<std::string> opened;
};

// Gives each test a shown main window with the report installed, a recorder for error boxes, a
// shell that only records, and a temporary folder for output. Tests set inputs on the window, call
// MakePdf and then look at the file, the messages and the opened targets.
class PdfReport : public testing::Test {
 protected:
  void SetUp() override {
    FForm.show();
    // A failed assertion here keeps the test body from running, so no test clicks a button in a
    // window that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
    ASSERT_TRUE(FOut.isValid());
  }

  // Clicks the button; the save dialog answers `answer` (empty: cancelled).
  // Answers the folder and name the dialog offered.
  QString MakePdf(const QString& answer) {
    // The chooser stays with the window after this call, so it holds its own.
    const auto offered = std::make_shared<QString>();
    // The name is cut to its last part and joined to the dialog's folder, so the result is a full
    // path whether the dialog lists bare names or paths. With nothing selected, value(0) is an
    // empty string rather than an access out of range.
    FForm.SetFileChooser([offered, answer](QFileDialog& dialog) {
      *offered = QDir(dialog.directory()).filePath(dialog.selectedFiles().value(0).section(QLatin1Char('/'), -1));
      return answer;
    });
    // The chooser has to run within this click, since the offered path is read right after it.
    FForm.SBMakePDF->click();
    return *offered;
  }

  QString Out(const QString& name) const { return QDir(FOut.path()).filePath(name); }


  // Members are built in this order and destroyed in reverse. The shell must exist before
  // FInstalled refers to it, and the window before the report is installed on it; the window is
  // also gone before the recording shell is taken away.
  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  OpenedFiles FShell;
  platform::ScopedShell FInstalled{FShell};
  TForm1 FForm;
  TPdfReport& FReport = InstallPdfReport(FForm);
  QTemporaryDir FOut;
};

TEST_F(PdfReport, TheDefaultConstructionMakesOneA4PageWithEveryLabelTheBandsAndBothPictures) {
  FForm.TxtJobNo->setText(QStringLiteral("J-17"));
  FForm.TxtJobName->setText(QStringLiteral("Concert hall"));
  // Put there before the report is made, so that the check at the end can tell whether making it
  // disturbed the clipboard.
  QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));
  const QString file = Out(QStringLiteral("absorb.pdf"));
  const QString offered = MakePdf(file);
  ASSERT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(offered.toStdString(), QDir(StartDir).filePath(QStringLiteral("absorb.pdf")).toStdString());
  ASSERT_TRUE(QFile::exists(file));
  // The finished file is shown.
  EXPECT_EQ(FShell.opened, std::vector<std::string>{QFile::encodeName(file).toStdString()});

  test::RunTool(QStringLiteral("qpdf"), {"--check", file});
  const QString info = test::RunTool(QStringLiteral("pdfinfo"), {file});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1.6")))) << info.toStdString();
  // A4 is 210 x 297 mm, which is about 595.28 x 841.89 points; the pattern leaves the digits after
  // the first decimal open.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595.2\\d* x 841.8\\d* pts \\(A4\\)"))))
      << info.toStdString();
  const QString fonts = test::RunTool(QStringLiteral("pdffonts"), {file});
  // The "no" is the column for embedding: Arial is named in the file but its font data is not
  // included.
  EXPECT_TRUE(fonts.contains(QRegularExpression(QStringLiteral("Arial\\s+TrueType\\s+WinAnsi\\s+no"))))
      << fonts.toStdString();
  // The construction drawing, the Greek letter and the chart.
  const QString images = test::RunTool(QStringLiteral("pdfimages"), {"-list", file});
  // Counts the listed images that belong to page 1, one row each. More than three is accepted.
  EXPECT_GE(images.count(QRegularExpression(QStringLiteral("\\n\\s*1\\s+\\d+\\s+image"))), 3) << images.toStdString();

  const QString text = test::RunTool(QStringLiteral("pdftotext"), {"-layout", file, "-"});
  const QStringList labels{"Sound Absorption Prediction 2.9", "Margin of error is generally within +/- 0.05",
                           "JobName:Concert hall", "Job No.:J-17", "Date:", "Initials:", "File name:", "Notes:",
                           "Frequency (Hz)", "alpha random"};
  for (const QString& label : labels) EXPECT_TRUE(text.contains(label)) << label.toStdString() << "\n" << text.toStdString();
  // Both ends of the table are included. The expected numbers come from CalcState, so the page is
  // compared with the calculation and not with fixed figures.
  for (int band = kFirstTableBand; band <= kLastTableBand; ++band) {
    const auto i = static_cast<std::size_t>(band);
    // The row must start with the frequency and the value must end at a blank or the end of the
    // text, so 0.35 does not match within 0.352. Escaping keeps the decimal point from matching
    // any character.
    const QString row = QStringLiteral("(^|\\n)\\s*%1\\s+%2(\\s|$)")
                            .arg(BandFrequencies[i], 0, 'f', 0)
                            .arg(QRegularExpression::escape(QString::number(CalcState.AlphaRandom[i], 'f', 2)));
    EXPECT_TRUE(text.contains(QRegularExpression(row))) << band << "\n" << text.toStdString();
  }
  // MuPDF reads the same page.
  const QString mutext = test::RunTool(QStringLiteral("mutool"), {"draw", "-q", "-F", "txt", "-o", "-", file});
  EXPECT_TRUE(mutext.contains(QStringLiteral("Frequency (Hz)"))) << mutext.toStdString();
  test::KeepReport(file, QStringLiteral("pdf-report"), true);
  // The chart is drawn from the chart itself, never through the clipboard.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own text"));
}

TEST_F(PdfReport, HeaderAndOpenAreaAreThoseTheWindowShows) {
  // The number ties a case together: the same n goes into typing the inputs, the file name and the
  // expected text. All cases use one window, so a report that kept inputs of the case before would
  // fail here.
  int n = 0;
  for (const test::TShownCase& c : test::kShownCases) {
    SCOPED_TRACE(c.OpenArea);
    test::TypeShownCase(FForm, c, n);
    const QString file = Out(QStringLiteral("as-shown-%1.pdf").arg(n));
    MakePdf(file);
    ASSERT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
    test::ExpectShownCase(test::RunTool(QStringLiteral("pdftotext"), {"-layout", file, "-"}), c, n);
    test::ExpectShownCase(test::RunTool(QStringLiteral("mutool"), {"draw", "-q", "-F", "txt", "-o", "-", file}), c, n);
    test::KeepReport(file, QStringLiteral("pdf-as-shown-%1").arg(n), true);
    ++n;
  }
}

TEST_F(PdfReport, ANameWithoutExtensionGetsPdfAndASecondReportGoesWhereTheSecondAnswerSays) {
  // Both reports come from the same window and report component, so the second also shows that the
  // first answer is not reused.
  MakePdf(Out(QStringLiteral("first")));
  MakePdf(Out(QStringLiteral("second.pdf")));
  ASSERT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(QFile::exists(Out(QStringLiteral("first.pdf"))));
  EXPECT_TRUE(QFile::exists(Out(QStringLiteral("second.pdf"))));
  EXPECT_EQ(FShell.opened.size(), 2u);
}

TEST_F(PdfReport, ACancelledDialogMakesNothingAndLeavesTheComponentAsItWas) {
  // These settings belong to the component and outlast a report, so a cancelled run that changed
  // one would carry over into the next.
  quib::TTovrel& tovrel = FReport.Tovrel1();
  MakePdf(QString());
  EXPECT_TRUE(FErrors.Messages().isEmpty());
  EXPECT_EQ(tovrel.Channel(), quib::TOutputChannel::chDisplay);
  EXPECT_FALSE(tovrel.WantShow());
  EXPECT_TRUE(tovrel.ShowToolBar());
  EXPECT_EQ(tovrel.Zoom(), 100);
  EXPECT_TRUE(FShell.opened.empty());
  EXPECT_TRUE(QDir(FOut.path()).isEmpty());
}

TEST_F(PdfReport, LabelsOfTwoLayersOnALightWallStandApart) {
  FForm.CBdoublelayers->click();
  FForm.CBWallType->click();
  FForm.EdLWThickness->setText(QStringLiteral("100"));
  const QString file = Out(QStringLiteral("two-layers-light-wall.pdf"));
  MakePdf(file);
  ASSERT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
  test::KeepReport(file, QStringLiteral("pdf-two-layers-light-wall"), true);
  // Words lying over each other can still be extracted correctly, so their positions are checked
  // apart from the text below.
  EXPECT_EQ(test::OverlappingWords(file), QStringList());
  const QString text = test::RunTool(QStringLiteral("pdftotext"), {"-layout", file, "-"});
  // Only the 100 is typed in this test; 50 and 30 are what the window holds without input. Nothing
  // but white space may stand between the three.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("100 mm\\s+50 mm\\s+30 mm")))) << text.toStdString();
}

TEST_F(PdfReport, WithoutAProgramToShowItTheMessageSaysWhereTheReportWasSaved) {
  // The desktop's opener where the system has none.
  QTemporaryDir noPrograms;
  ASSERT_TRUE(noPrograms.isValid());
  // The path points into an empty folder, so there is no program to start. The folder must last as
  // long as the shell that looks there.
  platform::DesktopShell desktop(QDir(noPrograms.path()).filePath(QStringLiteral("xdg-open")).toStdString());
  // Takes the place of the fixture's recording shell until this test ends.
  const platform::ScopedShell installed(desktop);
  const QString file = Out(QStringLiteral("shown nowhere.pdf"));
  MakePdf(file);
  ASSERT_EQ(FErrors.Messages().size(), 1);
  EXPECT_EQ(FErrors.Messages().front(),
            QStringLiteral("The report was saved as \"%1\", but no program could be started to show it. "
                           "Open it with a PDF viewer.")
                .arg(file));
  EXPECT_EQ(FErrors.Boxes().front().Kind, platform::MessageKind::Error);
  // Failing to show the report must not cost the report: the file is complete, and the component
  // is no longer active.
  test::RunTool(QStringLiteral("qpdf"), {"--check", file});
  EXPECT_FALSE(FReport.Tovrel1().Active());
}

TEST_F(PdfReport, AMissingDrawingStopsTheReportWithItsErrorAndTouchesNoFile) {
  const QString file = Out(QStringLiteral("kept.pdf"));
  {
    // The block closes the file, so its bytes are written out before the report is asked to use
    // the same path.
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier report");
  }
  // A start folder without the drawings.
  const QString saved = StartDir;
  // StartDir is shared by the whole program. It is put back before any check, because a failed
  // ASSERT returns at once and would leave later tests with the wrong folder.
  StartDir = FOut.path();
  MakePdf(file);
  StartDir = saved;
  EXPECT_EQ(FErrors.Messages().size(), 1);
  EXPECT_FALSE(FReport.Tovrel1().Active());
  QFile earlier(file);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  // The old content survives only if the missing drawing is noticed before the chosen file is
  // opened for writing.
  EXPECT_EQ(earlier.readAll(), QByteArray("an earlier report"));
  EXPECT_TRUE(FShell.opened.empty());
}

}  // namespace
}  // namespace dz
