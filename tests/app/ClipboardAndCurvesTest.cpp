/*
 * Checks the text that goes to and comes from the clipboard, and the reference and comparison
 * curves kept in CalcState. The text functions are tested on their own first, then through the
 * form's menu items and buttons. The table, CalcState and the clipboard are tied together by one
 * numbering: row 1 of the third octave table is band 4 at 50 Hz, row 21 is band 24 at 5 kHz, and
 * clipboard text has one line for each of these 21 bands. A reference goes from the clipboard into
 * the table and from there into CalcState, while a comparison is taken from the last results.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "AppTestSupport.h"
#include "app/ClipboardTexts.h"
#include "app/MainWindow.h"
#include "app/NumberFormat.h"
#include "app/NumberInput.h"
#include "models/CalcState.h"

namespace dz {
namespace {

QString Repeated(const QString& line, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

TEST(ClipboardTexts, PastedReferenceTakesOneValuePerLine) {
  // Twentieth and Last are the values at index 19 and 20, the places where a text that ends early
  // shows first. Lines that are missing or hold no number leave 0 there and are not counted in
  // NumbersRead.
  const struct {
    const char* Name;
    QString Text;
    double Twentieth, Last;
    int NumbersRead;
  } cases[] = {
      {"CR LF after each", Repeated(QStringLiteral("0.5\r\n"), 21), 0.5, 0.5, 21},
      {"LF after each", Repeated(QStringLiteral(" 0.5 \n"), 21), 0.5, 0.5, 21},
      // The last value counts without a line end after it.
      {"no line end at the end", Repeated(QStringLiteral("0.5\r\n"), 20) + QStringLiteral("0.5"), 0.5, 0.5, 21},
      {"text runs out", Repeated(QStringLiteral("0.5\r\n"), 19), 0.0, 0.0, 19},
      {"words give 0", Repeated(QStringLiteral("0.5\r\n"), 19) + QStringLiteral("abc\r\n\t\r\n"), 0.0, 0.0, 19},
      {"tabs and controls around", Repeated(QStringLiteral("\t0.25\x01\r\n"), 21), 0.25, 0.25, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPastedReference pasted = ParseReferenceText(c.Text);
    // The string_view makes this a comparison of the characters and not of two pointers. Just one
    // case pastes 0.25; the others begin with 0.5.
    EXPECT_EQ(pasted.Values[0], c.Name == std::string_view("tabs and controls around") ? 0.25 : 0.5);
    EXPECT_EQ(pasted.Values[19], c.Twentieth);
    EXPECT_EQ(pasted.Values[20], c.Last);
    EXPECT_EQ(pasted.NumbersRead, c.NumbersRead);
  }
  // Lines of two columns, as the copied spectrum has them, hold no number.
  EXPECT_EQ(ParseReferenceText(QStringLiteral("50\t0.50\r\n63\t0.55\r\n")).NumbersRead, 0);
  EXPECT_EQ(ParseReferenceText(QString()).NumbersRead, 0);
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // In German the comma is the decimal sign, so the first line gives 0.75. The second is no number
  // there: its place holds 0 and the count stays at 1.
  const TPastedReference german = ParseReferenceText(QStringLiteral("0,75\r\n0.75\r\n"));
  EXPECT_EQ(german.Values[0], 0.75);
  EXPECT_EQ(german.Values[1], 0.0);
  EXPECT_EQ(german.NumbersRead, 1);
  QLocale::setDefault(previous);
}

TEST(ClipboardTexts, GeneralFormatKeepsItsDigits) {
  // Digits are significant digits, not decimals. 12345.6 needs five digits before the point and
  // has four, so it turns to 1.235E4, while 1250 just fits. 0.00001 is still written out, but the
  // smaller 0.000001234 gets an exponent. With seven digits the rounding noise of
  // 0.6500000000000001 disappears, and trailing zeros are never added.
  const struct {
    double Value;
    int Digits;
    const char* Text;
  } cases[] = {
      {0.9, 7, "0.9"},         {0.65, 7, "0.65"},     {0.6500000000000001, 7, "0.65"}, {1250, 4, "1250"},
      {5000, 4, "5000"},       {12345.6, 4, "1.235E4"}, {0.000001234, 4, "1.234E-6"},  {-0.123456, 4, "-0.1235"},
      {0.00001, 4, "0.00001"}, {0, 4, "0"},           {100, 15, "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStrG(c.Value, c.Digits), QString::fromLatin1(c.Text)) << c.Text;
}

// Gives each test a form that has already calculated, so there are spectra to copy and a last
// result to compare with. The directory and the recorder are declared before the form because they
// must be in place while it is built.
class CurvesAndClipboard : public testing::Test {
 protected:
  void SetUp() override { FForm.Calculate(); }
  // Column 3 holds the reference. Row r belongs to band r + 3, so row 1 is band 4 and row 24 is
  // band 27.
  QString Ref(int row) const { return FForm.ThirdOctTable->item(row, 3)->text(); }
  void SetRef(int row, const QString& text) { FForm.ThirdOctTable->item(row, 3)->setText(text); }

  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  TForm1 FForm;
};

TEST_F(CurvesAndClipboard, CopiedSpectraAreTabSeparatedLines) {
  FForm.Copy1->trigger();
  const QString copied = QGuiApplication::clipboard()->text();
  const QStringList lines = copied.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 24);  // 21 bands, NRC, Aw and what follows the last line end
  // Line i holds band i + 4, always with two decimals. NRC and Aw further down use the general
  // format, which drops trailing zeros.
  EXPECT_EQ(lines[0], QStringLiteral("50\t") + FloatToStrF(CalcState.AlphaRandom[4], 2));
  EXPECT_EQ(lines[20], QStringLiteral("5000\t") + FloatToStrF(CalcState.AlphaRandom[24], 2));
  EXPECT_EQ(lines[21], QStringLiteral("NRC\t") + FloatToStrG(CalcState.NRC, 7));
  EXPECT_EQ(lines[22], QStringLiteral("Aw\t") + FloatToStrG(CalcState.AlphaW, 7));
  EXPECT_TRUE(lines[23].isEmpty());

  // A hand-made state shows the exact text.
  TCalculationState state;
  for (int band = 4; band <= 24; ++band) {
    state.AlphaRandom[band] = 0.5;
    // The two parts are written differently: the real part with four significant digits, 0.123456
    // becoming 0.1235, and the imaginary part with two decimals, -0.256 becoming -0.26.
    state.SurfaceAdmittance[band] = TComplex::Create(0.123456, -0.256);
  }
  state.NRC = 0.65;
  state.AlphaW = 0.9;
  const QString spectrum = AbsorptionSpectrumText(state);
  EXPECT_TRUE(spectrum.startsWith(QStringLiteral("50\t0.50\r\n63\t0.50\r\n80\t0.50\r\n")));
  EXPECT_TRUE(spectrum.endsWith(QStringLiteral("4000\t0.50\r\n5000\t0.50\r\nNRC\t0.65\r\nAw\t0.9\r\n")));
  EXPECT_EQ(AdmittanceSpectrumText(state), Repeated(QStringLiteral("0.1235\t-0.26\r\n"), 21));

  FForm.SBCopyAdmittance->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text().count(QStringLiteral("\r\n")), 21);
  EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QStringLiteral("NRC")));
}

TEST_F(CurvesAndClipboard, CopyAfterAnInputChangeCopiesTheSpectraOfTheInputsOnTheScreen) {
  // Expected is a function because the text has to be built from CalcState twice, before the input
  // changes and after the copy has recalculated.
  const struct {
    const char* Name;
    std::function<void()> Copy;
    std::function<QString()> Expected;
  } copies[] = {
      {"Edit > Copy", [this] { FForm.Copy1->trigger(); }, [] { return AbsorptionSpectrumText(CalcState); }},
      {"the tool button", [this] { FForm.SBCopy->click(); }, [] { return AbsorptionSpectrumText(CalcState); }},
      {"the admittance", [this] { FForm.SBCopyAdmittance->click(); }, [] { return AdmittanceSpectrumText(CalcState); }},
  };
  int thickness = 60;
  for (const auto& c : copies) {
    SCOPED_TRACE(c.Name);
    // Calculates with the mended edits that the pass before left behind, so each copy starts from
    // a valid result.
    FForm.SBCalculate->click();
    const QString before = c.Expected();
    FForm.EdInnerThickness->selectAll();
    // The passes type 80, 100 and 120. A new thickness each time means the copied text must differ
    // from the one before, so a copy of stale results would be noticed.
    QTest::keyClicks(FForm.EdInnerThickness, QString::number(thickness += 20));
    c.Copy();
    // The copy itself has run the calculation, since nothing else asked for one after the typing:
    // 80 mm has become 0.08 m.
    EXPECT_EQ(CalcState.FirstLayer.Thickness, thickness / 1000.0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.Expected());
    EXPECT_NE(QGuiApplication::clipboard()->text(), before);
    EXPECT_FALSE(FForm.Chart1->isHidden());

    // Inputs that do not calculate copy nothing, and say why.
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));
    FForm.EdSlatd1->selectAll();
    QTest::keyClicks(FForm.EdSlatd1, QStringLiteral("6x"));
    FErrors.Clear();
    c.Copy();
    EXPECT_EQ(FErrors.Messages(),
              QStringList{QStringLiteral("Gap between slats (Slat Dezozoro): '6x' is not a valid floating point value")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own text"));
    FForm.EdSlatd1->setText(QStringLiteral("6"));
  }
}

TEST_F(CurvesAndClipboard, PastedReferenceFillsTheTableAndSetsTheCurve) {
  // The last value has three decimals and no line end. The table shows it as 0.46, and because the
  // curve is read from the table, CalcState also gets 0.46 and not 0.456.
  QGuiApplication::clipboard()->setText(Repeated(QStringLiteral("0.5\r\n"), 20) + QStringLiteral("0.456"));
  FForm.Paste1->trigger();
  EXPECT_TRUE(FErrors.Messages().isEmpty());
  EXPECT_EQ(Ref(1), QStringLiteral("0.50"));
  EXPECT_EQ(Ref(21), QStringLiteral("0.46"));
  EXPECT_TRUE(FForm.SBSetRef->isChecked());
  // Read back from the table: two decimals, and the hidden rows' 0 above 5 kHz.
  EXPECT_EQ(CalcState.ReferenceSpectrum[4], 0.5);
  EXPECT_EQ(CalcState.ReferenceSpectrum[24], 0.46);
  EXPECT_EQ(CalcState.ReferenceSpectrum[25], 0.0);
  EXPECT_EQ(CalcState.ReferenceSpectrum[27], 0.0);
  EXPECT_FALSE(FForm.Chart1->isHidden());

  // Nothing to paste: a message, and nothing changes.
  QGuiApplication::clipboard()->setMimeData(new QMimeData);
  FForm.SBPaste->click();
  EXPECT_EQ(FErrors.Messages(), QStringList{QStringLiteral("There is no text on the Clipboard")});
  EXPECT_EQ(Ref(1), QStringLiteral("0.50"));
}

TEST_F(CurvesAndClipboard, PastingTheCopiedSpectrumSaysNoValueCouldBeReadAndKeepsTheReference) {
  // A good reference goes in first, so that there is something which the failed pastes below could
  // damage.
  QGuiApplication::clipboard()->setText(Repeated(QStringLiteral("0.3\r\n"), 21));
  FForm.Paste1->trigger();
  ASSERT_TRUE(FErrors.Messages().isEmpty());
  const TBandReal reference = CalcState.ReferenceSpectrum;

  // The failed paste is tried with the reference button down and up, because it must neither
  // release the button nor press it.
  for (const bool referenceOn : {true, false}) {
    SCOPED_TRACE(referenceOn);
    if (FForm.SBSetRef->isChecked() != referenceOn) FForm.SBSetRef->click();
    // Taken after the button is set, since releasing it changes the reference spectrum in
    // CalcState. The table's cells keep 0.30 in both cases.
    const TBandReal before = CalcState.ReferenceSpectrum;
    FErrors.Clear();
    FForm.SBCopy->click();  // the program's own spectrum, frequency and value on each line
    FForm.SBPaste->click();
    ASSERT_EQ(FErrors.Messages().size(), 1);
    EXPECT_TRUE(FErrors.Messages().front().startsWith(
        QStringLiteral("No reference value could be read from the text on the Clipboard")))
        << FErrors.Messages().front().toStdString();
    EXPECT_EQ(CalcState.ReferenceSpectrum, before);
    EXPECT_EQ(FForm.SBSetRef->isChecked(), referenceOn);
    for (int row = 1; row <= 21; ++row) EXPECT_EQ(Ref(row), QStringLiteral("0.30")) << row;
  }
  EXPECT_EQ(reference[10], 0.3);
}

TEST_F(CurvesAndClipboard, ComparisonFreezesTheLastResult) {
  // The result that SetUp calculated, before the thickness is changed.
  const TBandReal before = CalcState.AlphaRandom;
  FForm.EdInnerThickness->setText(QStringLiteral("100"));  // not yet calculated
  FForm.SetComparison1->trigger();
  EXPECT_TRUE(FForm.SBSetComp->isChecked());
  for (int band = 4; band <= 27; ++band) EXPECT_EQ(CalcState.ComparisonSpectrum[band], before[band]);
  // The absorption has moved on while the comparison kept the old values. The menu item therefore
  // has to copy the last result first and calculate the new thickness afterwards; the other order
  // would make both curves equal.
  EXPECT_NE(CalcState.AlphaRandom[10], CalcState.ComparisonSpectrum[10]);

  FForm.SBSetComp->click();  // released
  for (int band = 4; band <= 27; ++band) EXPECT_EQ(CalcState.ComparisonSpectrum[band], 10.0);
  // Pressed once more so that the menu item has a comparison to clear.
  FForm.SBSetComp->click();
  FForm.ClearComparison1->trigger();
  EXPECT_FALSE(FForm.SBSetComp->isChecked());
  EXPECT_EQ(CalcState.ComparisonSpectrum[4], 10.0);
}

TEST_F(CurvesAndClipboard, ReferenceComesFromTheTable) {
  SetRef(1, QStringLiteral("0.3"));
  SetRef(21, QStringLiteral("0.9"));
  FForm.Setreference1->trigger();
  EXPECT_TRUE(FForm.SBSetRef->isChecked());
  EXPECT_EQ(CalcState.ReferenceSpectrum[4], 0.3);
  EXPECT_EQ(CalcState.ReferenceSpectrum[24], 0.9);
  // The cell of row 2 was not filled in, and an untouched cell counts as 0.
  EXPECT_EQ(CalcState.ReferenceSpectrum[5], 0.0);

  // A cell that is no number: the message, and no band changes.
  SetRef(2, QStringLiteral("0.4"));
  // Row 10 comes after the good 0.4 in row 2. Band 5 must still not take the 0.4, so the cells
  // have to be converted as a whole before any band is written.
  SetRef(10, QStringLiteral("x"));
  FForm.SBSetRef->click();  // up
  // Hides the chart, so that it can show below whether the second click led to a calculation.
  FForm.InputParameterChange();
  FForm.SBSetRef->click();  // down again: reads the cells
  // The message names the cell: its column and the band of its row.
  EXPECT_EQ(FErrors.Messages(), QStringList{QStringLiteral("Ref 400 Hz: 'x' is not a valid floating point value")});
  EXPECT_EQ(CalcState.ReferenceSpectrum[5], -1.0);  // as the release left it
  EXPECT_TRUE(FForm.Chart1->isHidden());            // no calculation ran

  // Clearing keeps the cells; the table's own button resets them.
  FForm.Clear1->trigger();
  EXPECT_FALSE(FForm.SBSetRef->isChecked());
  EXPECT_EQ(CalcState.ReferenceSpectrum[4], -1.0);
  EXPECT_EQ(Ref(1), QStringLiteral("0.3"));
  // This button resets the cells of all 24 rows, including those above 5 kHz. The curve was
  // already off and its bands stay at -1.
  FForm.SpeedButton1->click();
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(Ref(row), QStringLiteral("0"));
  EXPECT_EQ(CalcState.ReferenceSpectrum[27], -1.0);
}

}  // namespace
}  // namespace dz
