/*
 * Drives the main window as a user would, through edits, clicks, key presses and menu actions, and
 * compares what arrives in the global CalcState, in the labels and tables and in the recorded
 * error messages. A calculation first reads the edits, may ask for an empty one, refuses bad or
 * negative text, and then hands the accepted inputs to the models. Input text is in millimetres
 * where it is a length, while CalcState holds metres. CalcState is shared by the form and the
 * tests, so a test that needs a baseline copies it before changing an edit. Results are hidden as
 * soon as an input changes and come back with the next successful calculation.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <optional>

#include "AppTestSupport.h"
#include "app/AppGlobals.h"
#include "app/InputPrompt.h"
#include "app/MainWindow.h"
#include "app/NumberInput.h"
#include "app/RadioGroup.h"
#include "app/WindowTexts.h"
#include "models/CalcState.h"
#include "models/Calculation.h"

namespace dz {
namespace {

using test::TypeInto;

// The same construction calculated by the models directly.
TCalculationState Direct(const TCalculationOptions& options) {
  TCalculationState state;
  // Only the inputs are copied, not the results, so a match with CalcState means the models gave
  // the same answer twice. The form must have calculated before this is called, because that is
  // what puts the inputs of the screen into CalcState.
  state.FirstLayer = CalcState.FirstLayer;
  state.SecondLayer = CalcState.SecondLayer;
  state.LightWall = CalcState.LightWall;
  state.FacingSet = CalcState.FacingSet;
  RunCalculation(state, options);
  return state;
}

// Holds a form that runs from the data directory, records its errors and answers its prompts from
// FAnswer. The order of the members matters: the directory and the error recorder are declared
// before the form, so they are in place while the form is built and outlive it when the members
// are destroyed in reverse order.
class CalculationDriver : public testing::Test {
 protected:
  CalculationDriver() {
    // Each prompt is logged and answered at once, so no dialog waits for a user. The function
    // captures this fixture, which is why the destructor has to put the previous prompt back
    // before the members go.
    FPrevious = SetInputPrompt([this](const QString& caption, const QString& prompt, const QString& defaultText) {
      FPrompts.append({caption, prompt, defaultText});
      return FAnswer;
    });
  }
  ~CalculationDriver() override { SetInputPrompt(std::move(FPrevious)); }

  // isHidden asks whether the chart itself was hidden, not whether it is on the screen. It
  // therefore works in the tests that never show the form, where isVisible would be false in any
  // case.
  bool ResultsShown() const { return !FForm.Chart1->isHidden() && !FForm.Chart2->isHidden(); }

  struct TPrompt {
    QString Caption, Prompt, Default;
  };
  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  QList<TPrompt> FPrompts;
  std::optional<QString> FAnswer;  // nothing: the prompt is cancelled
  // The prompt that was installed before the fixture's own, handed back by SetInputPrompt and
  // moved into place again by the destructor.
  TInputPrompt FPrevious;
  TForm1 FForm;
};

TEST_F(CalculationDriver, DefaultConstructionRatesAsTheModelsDo) {
  EXPECT_FALSE(ResultsShown());
  FForm.Calculate();
  EXPECT_TRUE(ResultsShown());

  TCalculationState expected;
  SetConstructionDefaults(expected);
  // The empty options must describe the same construction as the form's initial settings. The
  // results are then compared exactly, since both sides run the same arithmetic on the same
  // inputs.
  const TCalculationOutcome outcome = RunCalculation(expected, {});
  EXPECT_EQ(CalcState.AlphaW, expected.AlphaW);
  EXPECT_EQ(CalcState.NRC, expected.NRC);
  EXPECT_EQ(CalcState.AlphaRandom, expected.AlphaRandom);
  EXPECT_EQ(CalcState.OctaveAlpha, expected.OctaveAlpha);
  EXPECT_EQ(ClassLetter, outcome.Rating.ClassLetter);
  EXPECT_EQ(FForm.ShapeIndicators().toStdString(), outcome.Rating.ShapeIndicators);
  // Thickness is kept in metres, so this is 50 mm. The tolerance leaves room for rounding in the
  // conversion from millimetres.
  EXPECT_NEAR(CalcState.FirstLayer.Thickness, 0.05, 1e-15);
  EXPECT_EQ(CalcState.SecondLayer.FlowResistivity, 10000.0);

  // The open areas of the three facings, 6 mm slits every 90 mm among them.
  EXPECT_EQ(FForm.LbPercentageOpenArea->text(), QStringLiteral("Open Area 6.7%"));
  EXPECT_EQ(FForm.LbPercentageOpenAreaPerf->text(), QStringLiteral("Open Area 15.5%"));
  EXPECT_EQ(FForm.LbPercentOpenAreaSlotted->text(), QStringLiteral("Open Area 11.2%"));
  EXPECT_TRUE(FPrompts.isEmpty());
  EXPECT_TRUE(FErrors.Messages().isEmpty());
}

TEST_F(CalculationDriver, EveryPageBackingAndModelCalculates) {
  // The index is the tab page, so the order here has to follow the order of the pages in
  // AbsorberType: page 2, for example, must calculate as perforated.
  const TFacingKind kinds[] = {TFacingKind::fkPlain, TFacingKind::fkSlats, TFacingKind::fkPerforated,
                               TFacingKind::fkSlots, TFacingKind::fkPanel};
  for (const bool lightWall : {false, true}) {
    // A click toggles the box, so it is made only when the state differs. After the loops the
    // light wall is on and the last page, the panel, is selected; the model loop further down
    // relies on both.
    if (FForm.CBWallType->isChecked() != lightWall) FForm.CBWallType->click();
    for (int page = 0; page < 5; ++page) {
      SCOPED_TRACE(testing::Message() << "page " << page << " light wall " << lightWall);
      FForm.AbsorberType->setCurrentIndex(page);
      FForm.Calculate();
      EXPECT_EQ(CalcState.FacingSet.FacingKind, kinds[page]);
      // Called after Calculate because Direct takes its inputs from CalcState. The options are the
      // model index, the double layer, the light wall and the facing.
      const TCalculationState expected = Direct({0, false, lightWall, kinds[page]});
      EXPECT_EQ(CalcState.AlphaRandom, expected.AlphaRandom);
      EXPECT_EQ(CalcState.AlphaW, expected.AlphaW);
    }
  }
  FForm.CBdoublelayers->click();
  FForm.CBPorousCloth->click();
  // The double layer was just switched on, and the light wall and panel page remain from the loops
  // above, hence the two true values and fkPanel in the options passed to Direct.
  for (int model = 0; model < 9; ++model) {
    SCOPED_TRACE(model);
    FForm.SetAbsorberModelIndex(model);
    FForm.Calculate();
    const TCalculationState expected = Direct({model, true, true, TFacingKind::fkPanel});
    EXPECT_EQ(CalcState.AlphaRandom, expected.AlphaRandom);
    // One impedance value is compared besides the absorption, so that the models are also checked
    // on a quantity that is not an absorption figure.
    EXPECT_EQ(CalcState.SurfaceImpedance[27].Re, expected.SurfaceImpedance[27].Re);
  }
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CalculationDriver, EmptyEditsAskWithTheirMessagesAndDefaults) {
  // Value is a function rather than a number because CalcState has to be read after the
  // calculation, not when the table is built.
  const struct {
    QLineEdit* Edit;
    const char* Message;
    const char* Default;
    std::function<double()> Value;
  } cases[] = {
      {FForm.EdLWThickness, "No value for Light Wall Thickness would you like to enter one?", "50",
       [] { return CalcState.LightWall.Depth; }},
      {FForm.EdLWMass, "No value for Light Wall Panel Surface Mass would you like to enter one?", "6.5",
       [] { return CalcState.LightWall.SurfaceMass; }},
      {FForm.TxtThickness, "No value for 2nd layer thickness would you like to enter one?", "50",
       [] { return CalcState.SecondLayer.Thickness; }},
      {FForm.TxtR1, "No value for 2nd Layer Flow Resistivity would you like to enter one?", "10000",
       [] { return CalcState.SecondLayer.FlowResistivity; }},
      {FForm.EdInnerThickness, "No value for 1st layer thickness would you like to enter one?", "50",
       [] { return CalcState.FirstLayer.Thickness; }},
      {FForm.EdInnerR1, "No value for 1st Layer Flow Resistivity would you like to enter one?", "7000",
       [] { return CalcState.FirstLayer.FlowResistivity; }},
      {FForm.EdClothFRes, "No value for Cloth flow resistance would you like to enter one?", "100",
       [] { return CalcState.FacingSet.ClothFlowResistance; }},
  };
  // Every input is read, so the light wall's depth is asked for on a concrete backing too.
  ASSERT_FALSE(FForm.CBWallType->isChecked());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    const QString defaultText = QString::fromLatin1(c.Default);
    // In this table the default "50" occurs just for the three thicknesses, so it serves as the
    // mark of a length. Those are divided by 1000 below; masses and flow values are taken as
    // typed.
    const bool isLength = defaultText == QStringLiteral("50");
    // The first pass cancels the prompt and the second answers 70. For a thickness this gives 50 /
    // 1000 = 0.05 and then 70 / 1000 = 0.07; for the cloth it gives 100 and then 70.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QStringLiteral("70"))}) {
      FPrompts.clear();
      FAnswer = answer;
      // Cleared on each pass, because the pass before wrote the used value back into the edit and
      // a filled edit is not asked for.
      c.Edit->clear();
      FForm.Calculate();
      // Exactly one prompt is expected: the edits of earlier cases were filled again by their
      // answers. This has to be an assertion that stops the test, since the next lines index the
      // list.
      ASSERT_EQ(FPrompts.size(), 1);
      EXPECT_EQ(FPrompts[0].Caption, QString::fromLatin1(c.Message));
      EXPECT_EQ(FPrompts[0].Prompt, QString::fromLatin1(c.Message));
      EXPECT_EQ(FPrompts[0].Default, defaultText);
      const QString used = answer.value_or(defaultText);  // a cancelled prompt answers its default
      EXPECT_EQ(c.Edit->text(), used);
      EXPECT_DOUBLE_EQ(c.Value(), used.toDouble() / (isLength ? 1000.0 : 1.0));
    }
  }
  EXPECT_TRUE(ResultsShown());
}

TEST_F(CalculationDriver, TextThatIsNoNumberChangesNothing) {
  FForm.Calculate();
  // A full copy, so that the refused calculation can be compared with the last good one in inputs
  // and results alike.
  const TCalculationState before = CalcState;

  // An input read before the bad one is not taken either.
  FForm.EdInnerThickness->setText(QStringLiteral("80"));
  FForm.EdSlatd1->setText(QStringLiteral("12"));
  FForm.EdSlotDmD->setText(QStringLiteral("abc"));
  // Changing the text is enough to hide the results; no calculation has been tried yet.
  EXPECT_FALSE(ResultsShown());
  // Called directly, Calculate lets the conversion error through to the caller. It is caught by
  // hand instead of with EXPECT_THROW because the wording of the message is checked as well.
  try {
    FForm.Calculate();
    FAIL() << "no conversion error";
  } catch (const EConvertError& error) {
    // The input is named by its caption, with the page it is on.
    EXPECT_STREQ(error.what(), "End gap between slots (Slot Dezozoro): 'abc' is not a valid floating point value");
  }
  // Had the inputs been stored one by one as they were read, the thickness would now be 0.08. It
  // still has its old value, so inputs are taken over together or not at all.
  EXPECT_EQ(CalcState.FirstLayer.Thickness, before.FirstLayer.Thickness);
  EXPECT_EQ(CalcState.FacingSet.Slats.Gap, before.FacingSet.Slats.Gap);
  EXPECT_EQ(CalcState.AlphaRandom, before.AlphaRandom);
  EXPECT_EQ(CalcState.AlphaW, before.AlphaW);
  // Nothing shown belongs to other inputs than those on the screen.
  EXPECT_EQ(FForm.LbPercentageOpenArea->text(), QStringLiteral("Open Area"));
  EXPECT_FALSE(ResultsShown());

  // From a trigger the message is shown and the window goes on.
  FForm.SBCalculate->click();
  EXPECT_EQ(FErrors.Messages(),
            QStringList{QStringLiteral("End gap between slots (Slot Dezozoro): 'abc' is not a valid floating point value")});
  for (const char* text : {"", "12..5", "1e400", "nan"}) {
    SCOPED_TRACE(text);
    FForm.TxtPanelMass->setText(QString::fromLatin1(text));  // read without a prompt
    EXPECT_THROW(FForm.Calculate(), EConvertError);
  }
}

TEST_F(CalculationDriver, ANumberThatIsNoNumberIsNamedAndToldOnceForEachEntry) {
  FForm.show();
  FForm.activateWindow();
  // Mouse and key events depend on focus, so the test goes on only once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
  // Inputs of the plain page go by their prompts' field texts, those of the
  // facings by their captions with the page, in the interface language.
  const struct {
    QLineEdit* Edit;
    const char* Name;
  } names[] = {
      {FForm.EdLWMass, "Light Wall Panel Surface Mass"},
      {FForm.EdInnerThickness, "1st layer thickness"},
      {FForm.TxtR1, "2nd Layer Flow Resistivity"},
      {FForm.EdSlatDl, "Facing thickness (Slat Dezozoro)"},
      {FForm.EdslotDl, "Facing thickness (Slot Dezozoro)"},
      {FForm.TxtPanelMass, "Panel surface mass (Panel)"},
  };
  for (const auto& n : names) EXPECT_EQ(FForm.InputFieldName(n.Edit), QString::fromUtf8(n.Name));

  // A decimal comma where the locale has a point.
  FForm.EdLWMass->setText(QStringLiteral("6,5"));
  const QString told = QStringLiteral("Light Wall Panel Surface Mass: '6,5' is not a valid floating point value");
  // A click into another edit starts a calculation, which meets the bad mass and reports it.
  QTest::mouseClick(FForm.EdInnerR1, Qt::LeftButton);
  EXPECT_EQ(FErrors.Messages(), QStringList{told});
  EXPECT_FALSE(ResultsShown());
  // Clicking about the window says nothing more about the same entry.
  QTest::mouseClick(FForm.EdInnerThickness, Qt::LeftButton);
  // Item views receive their mouse events in the viewport, and visualItemRect gives the cell in
  // the viewport's coordinates, so the click lands in the middle of that cell.
  QTest::mouseClick(FForm.OctTable->viewport(), Qt::LeftButton, {},
                    FForm.OctTable->visualItemRect(FForm.OctTable->item(1, 2)).center());
  // Changing the page is another of the gestures that calculate, and it also brings the slat edits
  // to the front for the clicks that follow.
  FForm.AbsorberType->setCurrentIndex(1);
  QTest::mouseClick(FForm.EdSlatDl, Qt::LeftButton);
  EXPECT_EQ(FErrors.Messages().size(), 1);
  EXPECT_FALSE(ResultsShown());
  // Asked for, the calculation tells it again.
  FForm.SBCalculate->click();
  // F9 counts as an explicit request like the tool button. With the one message from before, the
  // two requests bring the total to three.
  QTest::keyClick(FForm.EdSlatDl, Qt::Key_F9);
  EXPECT_EQ(FErrors.Messages(), (QStringList{told, told, told}));
  // An explicit request does not reset the memory of the entry: a plain click afterwards stays
  // silent and the count remains three.
  QTest::mouseClick(FForm.EdSlatDl, Qt::LeftButton);
  EXPECT_EQ(FErrors.Messages().size(), 3);

  // Another entry is news, even when it comes back to the same text.
  FErrors.Clear();
  FForm.EdLWMass->setText(QStringLiteral("7,5"));
  QTest::mouseClick(FForm.EdSlatDl, Qt::LeftButton);
  FForm.EdLWMass->setText(QStringLiteral("6,5"));
  QTest::mouseClick(FForm.EdSlatDl, Qt::LeftButton);
  // A second click on the same entry adds nothing, so the list holds one message for 7,5 and one
  // for 6,5, although 6,5 had already been reported before the list was cleared.
  QTest::mouseClick(FForm.EdSlatd1, Qt::LeftButton);
  EXPECT_EQ(FErrors.Messages(),
            (QStringList{QStringLiteral("Light Wall Panel Surface Mass: '7,5' is not a valid floating point value"), told}));

  // Mended, the next click calculates.
  FForm.EdLWMass->setText(QStringLiteral("6.5"));
  QTest::mouseClick(FForm.EdSlatDl, Qt::LeftButton);
  EXPECT_TRUE(ResultsShown());
  EXPECT_EQ(FErrors.Messages().size(), 2);

  // In another language the input goes by that language's name.
  ChangeLanguage(FForm, 2);
  FForm.EdSlatd1->setText(QStringLiteral("6,5x"));
  FForm.SBCalculate->click();
  // The two earlier messages are still in the list, so the newest is taken from its end. The field
  // and page names are translated, while the conversion text after them remains English.
  EXPECT_EQ(FErrors.Messages().back(),
            QStringLiteral("Spalt zwischen den Leisten (Paneelabsorber): '6,5x' is not a valid floating point value"));
  ChangeLanguage(FForm, 0);
}

// A flow resistivity of zero or less is not refused as a negative size is. The calculation goes on
// with 10 in its place, and the edit keeps the text that was typed.
TEST_F(CalculationDriver, FlowResistivityNotAboveZeroIsTenRayls) {
  for (const char* text : {"0", "-5"}) {
    SCOPED_TRACE(text);
    FForm.EdInnerR1->setText(QString::fromLatin1(text));
    FForm.TxtR1->setText(QString::fromLatin1(text));
    FForm.Calculate();
    EXPECT_EQ(CalcState.FirstLayer.FlowResistivity, 10.0);
    EXPECT_EQ(CalcState.SecondLayer.FlowResistivity, 10.0);
    EXPECT_EQ(FForm.EdInnerR1->text(), QString::fromLatin1(text));
  }
}

TEST_F(CalculationDriver, ASizeOrMassBelowZeroIsRefusedBeforeCalculatingAndNamed) {
  // A good calculation first, so that there are results which a refused input has to hide and
  // values in CalcState which it has to leave alone.
  FForm.SBCalculate->click();
  const TCalculationState before = CalcState;
  // The sizes and masses that must not be negative. The two flow resistivities are absent because
  // they are replaced by 10 instead of being refused.
  QLineEdit* const sizes[] = {
      FForm.EdLWThickness, FForm.EdLWMass,  FForm.TxtThickness, FForm.EdInnerThickness, FForm.TxtPanelMass,
      FForm.EdSlatDl,      FForm.EdSlatd1,  FForm.EdSlatD2,     FForm.EdPerfDl,         FForm.EdPerfDiam,
      FForm.EdPerfD,       FForm.EdPerfd2,  FForm.EdslotDl,     FForm.EdSlotdx1,        FForm.EdSlotDmD,
      FForm.EdSlotdy1,     FForm.EdSlotDy2,
  };
  for (QLineEdit* edit : sizes) {
    SCOPED_TRACE(edit->objectName().toStdString());
    // Kept so that the edit can be mended after its turn. Otherwise the next edit's calculation
    // would meet two bad inputs and the message could name the wrong one.
    const QString shown = edit->text();
    // The small value shows that the limit lies at zero itself: -0.001 is refused just as -1 is.
    for (const char* negative : {"-1", "-0.001"}) {
      FErrors.Clear();
      TypeInto(edit, QString::fromLatin1(negative));
      FForm.SBCalculate->click();
      // The expected name comes from InputFieldName, so this checks that the right edit is named;
      // the names themselves are spelled out in other tests.
      EXPECT_EQ(FErrors.Messages(),
                QStringList{FForm.InputFieldName(edit) + QStringLiteral(": '%1' is a negative value; enter zero or more")
                                                             .arg(QString::fromLatin1(negative))});
      // Nothing of it was calculated, and nothing shown belongs to it.
      EXPECT_EQ(CalcState.AlphaRandom, before.AlphaRandom);
      EXPECT_EQ(CalcState.LightWall.Depth, before.LightWall.Depth);
      EXPECT_EQ(CalcState.FacingSet.PanelMass, before.FacingSet.PanelMass);
      EXPECT_EQ(CalcState.FacingSet.Slots.Width, before.FacingSet.Slots.Width);
      EXPECT_FALSE(ResultsShown());
      // The bare caption, without a number after it, is how the label looks when there is no
      // result.
      EXPECT_EQ(FForm.LbNRC->text(), QStringLiteral("NRC"));
    }
    TypeInto(edit, shown);
  }
  // Zero and a negative zero are no masses below zero.
  FErrors.Clear();
  // The text "-0" is read as negative zero, which compares equal to zero, so a test for values
  // below zero lets it pass.
  for (const char* zero : {"0", "-0"}) {
    TypeInto(FForm.TxtPanelMass, QString::fromLatin1(zero));
    FForm.SBCalculate->click();
    EXPECT_TRUE(ResultsShown()) << zero;
  }
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CalculationDriver, TheNegativeValueMessageReadsInEveryLanguage) {
  // The index is the one ChangeLanguage takes: English, French, German, Spanish and Swedish. The
  // accented texts are UTF-8, which is why they are converted with fromUtf8 below.
  const struct {
    int Language;
    const char* Thickness;
    const char* Gap;
  } cases[] = {
      {0, "1st layer thickness: '-50' is a negative value; enter zero or more",
       "Gap between slats (Slat Dezozoro): '-6' is a negative value; enter zero or more"},
      {1, "x1st layer thickness: '-50' est une valeur négative ; entrez zéro ou plus",
       "Espace entre les lames (Lamelles): '-6' est une valeur négative ; entrez zéro ou plus"},
      {2, "Dicke der ersten Schicht: '-50' ist ein negativer Wert; geben Sie null oder mehr ein",
       "Spalt zwischen den Leisten (Paneelabsorber): '-6' ist ein negativer Wert; geben Sie null oder mehr ein"},
      {3, "Espesor de la 1ª capa: '-50' es un valor negativo; introduzca cero o más",
       "Separación entre listones (Con listones): '-6' es un valor negativo; introduzca cero o más"},
      {4, "Tjocklek hos första lagret: '-50' är ett negativt värde; ange noll eller mer",
       "Spalt mellan ribborna (Spaltabsorbent): '-6' är ett negativt värde; ange noll eller mer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    ChangeLanguage(FForm, c.Language);
    FErrors.Clear();
    TypeInto(FForm.EdInnerThickness, QStringLiteral("-50"));
    FForm.SBCalculate->click();
    // The thickness is mended before the gap is spoiled, so each of the two calculations finds one
    // bad input and the list ends up with two messages in a known order.
    TypeInto(FForm.EdInnerThickness, QStringLiteral("50"));
    TypeInto(FForm.EdSlatd1, QStringLiteral("-6"));
    // The menu item is used here and the tool button above, so both ways of asking for a
    // calculation are seen to report the refusal.
    FForm.Calc1->trigger();
    TypeInto(FForm.EdSlatd1, QStringLiteral("6"));
    EXPECT_EQ(FErrors.Messages(), (QStringList{QString::fromUtf8(c.Thickness), QString::fromUtf8(c.Gap)}));
  }
  ChangeLanguage(FForm, 0);
}

TEST_F(CalculationDriver, NoResultIsShownForInputsThatWereNotCalculated) {
  const struct {
    const char* Name;
    // A pointer to a member names the edit without needing a form, so the table can be written
    // once and applied to the fixture's form with the .* operator.
    QLineEdit* TForm1::*Edit;
    const char* Text;
  } cases[] = {
      {"a decimal comma", &TForm1::EdLWMass, "6,5"},
      {"a negative thickness", &TForm1::EdInnerThickness, "-50"},
      // The models stop at a layer of no thickness on a rigid wall.
      {"a model's error", &TForm1::EdInnerThickness, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Column 3 of the third octave table is the reference, which belongs to the user. The value is
    // entered here so that the clearing of the results can be seen to leave it alone.
    FForm.ThirdOctTable->item(3, 3)->setText(QStringLiteral("0.4"));
    FForm.SBCalculate->click();
    ASSERT_TRUE(ResultsShown());
    ASSERT_NE(FForm.LbNRC->text(), QStringLiteral("NRC"));
    ASSERT_FALSE(FForm.LbAw->text().isEmpty());
    const QString shown = (FForm.*c.Edit)->text();

    FErrors.Clear();
    TypeInto(FForm.*c.Edit, QString::fromLatin1(c.Text));
    // Changed and not yet calculated, the inputs have no results either.
    EXPECT_EQ(FForm.LbNRC->text(), QStringLiteral("NRC"));
    // The tables are emptied by the change itself, before any calculation has been tried.
    EXPECT_TRUE(FForm.OctTable->item(1, 1)->text().isEmpty());
    FForm.SBCalculate->click();
    EXPECT_EQ(FErrors.Messages().size(), 1);
    EXPECT_FALSE(ResultsShown());
    EXPECT_EQ(FForm.LbNRC->text(), QStringLiteral("NRC"));
    EXPECT_TRUE(FForm.LbAw->text().isEmpty());
    EXPECT_TRUE(FForm.Label17->text().isEmpty());
    EXPECT_EQ(FForm.LbPercentageOpenArea->text(), QStringLiteral("Open Area"));
    for (int column = 1; column < 8; ++column) {
      // The cell in row 0 and column 7 is exempt from the check and may hold text; the other cells
      // of the two rows must be empty.
      EXPECT_TRUE(FForm.OctTable->item(0, column)->text().isEmpty() || column == 7) << column;
      EXPECT_TRUE(FForm.OctTable->item(1, column)->text().isEmpty()) << column;
    }
    for (int row = 1; row <= 24; ++row) {
      // Column 3 is left out of the list because it holds the reference entries and not results.
      for (int column : {0, 1, 2, 4, 5, 6, 7, 8}) EXPECT_TRUE(FForm.ThirdOctTable->item(row, column)->text().isEmpty());
    }
    EXPECT_EQ(FForm.ThirdOctTable->item(3, 3)->text(), QStringLiteral("0.4"));  // the user's

    // Mended, the results come back.
    TypeInto(FForm.*c.Edit, shown);
    FForm.SBCalculate->click();
    EXPECT_TRUE(ResultsShown());
    EXPECT_EQ(FForm.LbNRC->text(), QStringLiteral("NRC %1").arg(CalcState.NRC, 0, 'f', 2));
  }
}

// A plain test and not the fixture, because the locale has to be German before the form is built:
// the form writes its default texts, such as 6,5, while it is constructed.
TEST(CalculationDriverLocale, NumbersAreReadInTheUsersLocale) {
  const test::TCurrentDir dir(test::DataDir());
  const test::TErrorRecorder errors;
  // A default-constructed QLocale is a copy of the current default, which is what has to be put
  // back at the end.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    // The inner block destroys the form while the German locale still applies, before the previous
    // one returns.
    TForm1 form;
    EXPECT_EQ(form.EdLWMass->text(), QStringLiteral("6,5"));
    EXPECT_EQ(form.EdPerfD->text(), QStringLiteral("13,5"));
    form.EdInnerThickness->setText(QStringLiteral("62,5"));
    form.Calculate();
    // 62,5 is read as 62.5 mm and stored as 62.5 / 1000 = 0.0625 m.
    EXPECT_DOUBLE_EQ(CalcState.FirstLayer.Thickness, 0.0625);
    EXPECT_EQ(form.LbPercentageOpenArea->text(), QStringLiteral("Open Area 6,7%"));
    // In German the point separates thousands, and here it stands in no such place. The text is
    // refused instead of being read as 62.5 or 625, and the thickness keeps its last good value.
    form.EdInnerThickness->setText(QStringLiteral("62.5"));
    EXPECT_THROW(form.Calculate(), EConvertError);
    EXPECT_DOUBLE_EQ(CalcState.FirstLayer.Thickness, 0.0625);
  }
  QLocale::setDefault(previous);
  EXPECT_TRUE(errors.Messages().isEmpty()) << errors.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CalculationDriver, GesturesThatCalculate) {
  FForm.show();
  FForm.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
  // Each gesture is a function, so one loop can run very different events through the same check.
  // The functions refer to the fixture's form and act on it in the state the gesture before left
  // it.
  const struct {
    const char* Name;
    std::function<void()> Gesture;
  } gestures[] = {
      {"tool button", [&] { FForm.SBCalculate->click(); }},
      {"menu item", [&] { FForm.Calc1->trigger(); }},
      {"F9", [&] { QTest::keyClick(FForm.EdInnerR1, Qt::Key_F9); }},
      {"Enter in an edit", [&] { QTest::keyClick(FForm.EdInnerR1, Qt::Key_Return); }},
      {"Enter in an option box", [&] { QTest::keyClick(FForm.CBdoublelayers, Qt::Key_Enter); }},
      {"click into an edit", [&] { QTest::mouseClick(FForm.EdInnerThickness, Qt::LeftButton); }},
      {"click on the octave table",
       [&] {
         QTest::mouseClick(FForm.OctTable->viewport(), Qt::LeftButton, {},
                           FForm.OctTable->visualItemRect(FForm.OctTable->item(1, 2)).center());
       }},
      {"another page", [&] { FForm.AbsorberType->setCurrentIndex(FForm.AbsorberType->currentIndex() == 1 ? 2 : 1); }},
      {"pattern", [&] { QTest::mouseClick(FForm.findChild<QWidget*>(QStringLiteral("RGPerfPattern_Item1")), Qt::LeftButton); }},
  };
  for (const auto& g : gestures) {
    SCOPED_TRACE(g.Name);
    // Hides the results again before each gesture. Without this a gesture that does nothing would
    // pass on the results of the one before it.
    FForm.InputParameterChange();
    ASSERT_FALSE(ResultsShown());
    g.Gesture();
    EXPECT_TRUE(ResultsShown());
  }
  // The pattern gesture is the last in the table, so its choice, the item numbered 1, is still in
  // force here.
  EXPECT_EQ(CalcState.FacingSet.Perforated.Pattern, TPerforationPattern::ppDiamondSquare);
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();

  // A page a program update selects is not calculated on its own.
  FForm.InputParameterChange();
  {
    // The guard marks page changes as the program's own for as long as it lives. Its block ends
    // before the check, so the results are seen to stay hidden after the guard is gone as well.
    const TForm1::TProgramUpdate update(FForm);
    FForm.AbsorberType->setCurrentIndex(4);
  }
  EXPECT_FALSE(ResultsShown());
}

// A plain test and not the fixture, because the fixture runs from the data directory, while here
// the form has to start in a directory without any pictures.
TEST(CalculationDriverElsewhere, MissingPictureNeitherStopsNorRepeats) {
  QTemporaryDir empty;
  const test::TCurrentDir dir(empty.path());
  const test::TErrorRecorder errors;
  TForm1 form;
  ASSERT_EQ(errors.Messages().size(), 1);  // the pictures and lists of the start

  // Two clicks on the same pattern: both must calculate, but the missing picture may be reported
  // just once, which gives two messages in all with the one from the start.
  for (int click = 0; click < 2; ++click) {
    QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("RGPerfPattern_Item2")), Qt::LeftButton);
    EXPECT_FALSE(form.Chart1->isHidden());
    EXPECT_EQ(CalcState.FacingSet.Perforated.Pattern, TPerforationPattern::ppDiamondRectangle);
  }
  ASSERT_EQ(errors.Messages().size(), 2);
  EXPECT_TRUE(errors.Messages()[1].contains(QStringLiteral("fac-perfrd.jpg")));
  // With no file to load the picture stays empty while the pattern and the results are still
  // updated.
  EXPECT_TRUE(form.PagePictures[2].Facing->pixmap().isNull());
}

}  // namespace
}  // namespace dz
