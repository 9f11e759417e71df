/*
 * Plays the user in the dialogs of the main window and checks what comes back to it: flow
 * resistivity, absorber model, settings, surface mass, language and the about box. The fixture
 * replaces the modal loop by a runner that hands the dialog to the test's Answer, which fills it
 * in and returns Accepted or Rejected; the window then takes over the values or drops them. To
 * prove a recalculation, a test first calls HideResults and then looks at Recalculated. CalcState
 * and the stored language lie outside the window and are shared between tests.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "AppTestSupport.h"
#include "app/AboutBox.h"
#include "app/AppGlobals.h"
#include "app/CalcRf.h"
#include "app/LanguageDialog.h"
#include "app/MainWindow.h"
#include "app/ModelDialog.h"
#include "app/RadioGroup.h"
#include "app/SettingsDialog.h"
#include "app/SurfaceMassDialog.h"
#include "models/CalcState.h"

namespace dz {
namespace {

// Position in the model list, counted from 0; the same number is the window's AbsorberModelIndex
// and ends the button name RadioGroup1_Item5.
constexpr int kBeranek = 5;

// A window with its dialogs, started in the data folder in English; the user's
// part in each dialog is played by `Answer`.
class Dialogs : public testing::Test {
 protected:
  // The order matters: the language is stored before the window is built, and the dialogs exist
  // before FormActivate, which writes the version into the about box.
  Dialogs() {
    test::SetStoredLanguage(0);
    FForm.emplace();
    FForm->CreateDialogs();
    FForm->SetDialogRunner([this](QDialog& dialog) {
      // Counts each showing. With no Answer set the dialog is rejected, so a dialog that a test
      // did not prepare for cannot block in a modal loop.
      ++FShown;
      return Answer ? Answer(dialog) : static_cast<int>(QDialog::Rejected);
    });
    FForm->FormActivate();
  }

  TForm1& Form() { return *FForm; }

  // An input change hides the results; a calculation shows them again.
  void HideResults() { Form().InputParameterChange(); }
  // Means something only after HideResults, since the chart may still be showing from an earlier
  // calculation.
  bool Recalculated() const { return !FForm->Chart1->isHidden(); }

  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  // Before the window, which may run a dialog until it goes.
  std::function<int(QDialog&)> Answer;
  int FShown = 0;
  // Optional, so that the constructor can store the language before the window is built. As the
  // last member it is destroyed first, while Answer and the recorder still exist.
  std::optional<TForm1> FForm;
};

// Builds an Answer that fills the dialog and reports OK. The dialog is neither executed nor
// closed, so the window has only the returned code and the widgets to go by. The cast to a
// reference throws if another kind of dialog turns up.
template <typename Dialog>
std::function<int(QDialog&)> Accept(std::function<void(Dialog&)> fill = {}) {
  return [fill](QDialog& dialog) {
    if (fill) fill(dynamic_cast<Dialog&>(dialog));
    return static_cast<int>(QDialog::Accepted);
  };
}

// The same with Rejected. The fill still alters the widgets, which lets a test check that the
// window drops what was entered.
template <typename Dialog>
std::function<int(QDialog&)> Cancel(std::function<void(Dialog&)> fill = {}) {
  return [fill](QDialog& dialog) {
    if (fill) fill(dynamic_cast<Dialog&>(dialog));
    return static_cast<int>(QDialog::Rejected);
  };
}

// A click on the round mark of a radio button, as a user makes it.
void ClickRadio(QWidget& dialog, const char* name) {
  auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr);
  // The point lies 6 pixels from the left edge at half height, on the mark itself; the default
  // would be the centre of the widget, which may lie beside mark and text.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

TEST(FlowResistivity, FollowsTheFibreLaw) {
  // σ = K·ρ^1.44, rounded to whole Rayls/m for display.
  EXPECT_NEAR(FlowResistivity(70.0, 45.0), 16816.0527, 1e-3);
  // The ends of the range: no density gives exactly 0, and a negative one must throw because it
  // has no real power of 1.44.
  EXPECT_EQ(FlowResistivity(70.0, 0.0), 0.0);
  EXPECT_THROW(FlowResistivity(70.0, -1.0), std::exception);
}

TEST_F(Dialogs, FlowResistivityCalculatorShowsEachMaterialAtItsDensity) {
  TOKHelpBottomDlg& calculator = *Form().OKHelpBottomDlg;
  EXPECT_EQ(calculator.windowTitle(), QStringLiteral("flow resistivity calculator"));
  EXPECT_EQ(calculator.EdDensity->text(), QStringLiteral("45"));
  EXPECT_TRUE(calculator.EdFlowR->text().isEmpty());
  ASSERT_EQ(calculator.RGMaterial->ItemIndex(), 0);

  const struct {
    const char* Name;
    // Whole numbers as the edit shows them. For the first material 70·45^1.44 is 16816.05, shown
    // as 16816.
    const char* At45;
  } materials[] = {{"fibreglass", "16816"},
                   {"rockwool", "16768"},
                   {"polyester (35um)", "5934"},
                   {"polyester (15um)", "7207"},
                   {"wool", "5285"}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(materials[i].Name);
    EXPECT_EQ(calculator.RGMaterial->ItemText(i), QString::fromLatin1(materials[i].Name));
    calculator.RGMaterial->SetItemIndex(i);
    calculator.BitBtn1Click();
    EXPECT_EQ(calculator.EdFlowR->text(), QString::fromLatin1(materials[i].At45));
  }

  // Clicks on the list and the button calculate too.
  ClickRadio(calculator, "RGMaterial_Item0");
  EXPECT_EQ(calculator.EdFlowR->text(), QStringLiteral("16816"));
  // The same law at 60: 70·60^1.44 is about 25447. The number then serves as the old result that
  // the faulty density below must leave alone.
  calculator.EdDensity->setText(QStringLiteral("60"));
  calculator.BitBtn1->click();
  EXPECT_EQ(calculator.EdFlowR->text(), QStringLiteral("25447"));

  // A density that is not a number is reported and leaves the result.
  calculator.EdDensity->setText(QStringLiteral("abc"));
  calculator.BitBtn1->click();
  EXPECT_EQ(calculator.EdFlowR->text(), QStringLiteral("25447"));
  // An ASSERT, because front() on an empty list is undefined.
  ASSERT_EQ(FErrors.Messages().size(), 1);
  EXPECT_EQ(FErrors.Messages().front(), QStringLiteral("'abc' is not a valid floating point value"));
}

TEST_F(Dialogs, FlowResistivityOkTakesTheValueOfTheDensityShown) {
  TOKHelpBottomDlg& calculator = *Form().OKHelpBottomDlg;
  calculator.BitBtn1Click();
  ASSERT_EQ(calculator.EdFlowR->text(), QStringLiteral("16816"));
  // Typed, then confirmed with Enter before leaving the edit.
  calculator.EdDensity->setText(QStringLiteral("60"));
  // OK calculates first when the density shown is not the one last calculated. Without that, 16816
  // for a density of 45 would be taken over although the dialog shows 60.
  calculator.accept();
  EXPECT_EQ(calculator.result(), QDialog::Accepted);
  EXPECT_EQ(calculator.EdFlowR->text(), QStringLiteral("25447"));

  // A value typed into the result itself stays when the density is the one calculated.
  calculator.EdFlowR->setText(QStringLiteral("12000"));
  calculator.accept();
  EXPECT_EQ(calculator.EdFlowR->text(), QStringLiteral("12000"));

  // A density that is not a number keeps the dialog open.
  calculator.setResult(QDialog::Rejected);
  calculator.EdDensity->setText(QStringLiteral("4 5"));
  calculator.accept();
  EXPECT_EQ(calculator.result(), QDialog::Rejected);
  EXPECT_EQ(FErrors.Messages().size(), 1);
}

TEST_F(Dialogs, FlowResistivityCalculatorFillsTheLayerAndRecalculates) {
  struct Case {
    // Pointers to members let the same steps run for the inner layer and the outer one.
    QToolButton* TForm1::*Button;
    QLineEdit* TForm1::*Target;
  };
  for (const Case c : {Case{&TForm1::SBFlowRes1, &TForm1::EdInnerR1}, Case{&TForm1::SBFlowRes2Lay, &TForm1::TxtR1}}) {
    QLineEdit& target = *(Form().*c.Target);
    SCOPED_TRACE(target.objectName().toStdString());
    const QString before = target.text();
    HideResults();
    Answer = Cancel<TOKHelpBottomDlg>([](TOKHelpBottomDlg& dialog) { dialog.BitBtn1Click(); });
    (Form().*c.Button)->click();
    EXPECT_EQ(target.text(), before);
    EXPECT_TRUE(Recalculated());  // also when cancelled

    HideResults();
    // Cleared so that the check below shows that the dialog's value, set by the program, counts as
    // a change of the job.
    Form().SetJobModified(false);
    Answer = Accept<TOKHelpBottomDlg>([](TOKHelpBottomDlg& dialog) { dialog.BitBtn1Click(); });
    (Form().*c.Button)->click();
    EXPECT_EQ(target.text(), QStringLiteral("16816"));
    EXPECT_TRUE(Recalculated());
    EXPECT_TRUE(Form().JobModified());
  }
  // Two buttons, each with one cancelled and one accepted showing.
  EXPECT_EQ(FShown, 4);
  // The record gets 16816 and not 16816.05, because the value travels through the rounded text of
  // the edit.
  EXPECT_EQ(CalcState.FirstLayer.FlowResistivity, 16816.0);
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Dialogs, ModelDialogOkSwitchesTheModelAndCancelChangesNothing) {
  TModelDialog& dialog = *Form().ModelDialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose absorber model"));
  ASSERT_EQ(dialog.RadioGroup1->Count(), 9);
  EXPECT_EQ(dialog.RadioGroup1->ItemText(kBeranek), QStringLiteral("Beranek"));
  EXPECT_EQ(dialog.RadioGroup1->ItemIndex(), 0);
  // Results of the first model, kept as the reference: they must come back unchanged after Cancel
  // and differ after OK.
  Form().Calculate();
  const TBandReal allardChampoux = CalcState.AlphaRandom;
  const QString status = QStringLiteral("Dezozoro Model:  Allard-Champoux");
  ASSERT_EQ(Form().StatusPanel(0), status);

  // Beranek chosen, then cancelled: the model in use stays, in the status
  // bar, in the calculation and in the list.
  HideResults();
  Answer = Cancel<TModelDialog>([](TModelDialog& shown) { shown.RadioGroup1->SetItemIndex(kBeranek); });
  Form().SBModel->click();
  EXPECT_EQ(Form().AbsorberModelIndex(), 0);
  EXPECT_EQ(Form().StatusPanel(0), status);
  EXPECT_EQ(dialog.RadioGroup1->ItemIndex(), 0);
  // Unlike the flow resistivity dialog, a cancelled model dialog does not calculate, so the
  // results stay hidden.
  EXPECT_FALSE(Recalculated());
  Form().Calculate();
  EXPECT_EQ(CalcState.AlphaRandom, allardChampoux);

  // Confirmed: the status bar names it and the results are Beranek's.
  HideResults();
  Answer = Accept<TModelDialog>([](TModelDialog& shown) { shown.RadioGroup1->SetItemIndex(kBeranek); });
  // OK is tested through the menu action and Cancel through the toolbar button, so both ways into
  // the dialog are covered.
  Form().Changepropagationmodel1->trigger();
  EXPECT_EQ(Form().AbsorberModelIndex(), kBeranek);
  EXPECT_EQ(Form().StatusPanel(0), QStringLiteral("Dezozoro Model:  Beranek"));
  EXPECT_TRUE(Recalculated());
  EXPECT_NE(CalcState.AlphaRandom, allardChampoux);

  // The next showing starts from the model in use; activation keeps its name.
  Answer = Cancel<TModelDialog>([](TModelDialog& shown) { EXPECT_EQ(shown.RadioGroup1->ItemIndex(), kBeranek); });
  Form().SBModelClick();
  Form().FormActivate();
  EXPECT_EQ(Form().StatusPanel(0), QStringLiteral("Dezozoro Model:  Beranek"));
}

TEST_F(Dialogs, SettingsOkAppliesAndCancelLeavesTheSetting) {
  // The setting is global and may have been left on by another test, so it is put into a known
  // state before the dialog is shown.
  CalcState.ShowAlphaNormal = false;
  QCheckBox& tick = *Form().OKBottomDlgSettings->CBShowAlphaN;
  EXPECT_FALSE(tick.isChecked());
  EXPECT_EQ(tick.text(), QStringLiteral("Show Alpha Normal"));

  HideResults();
  Answer = Cancel<TOKBottomDlgSettings>([](TOKBottomDlgSettings& shown) { shown.CBShowAlphaN->setChecked(true); });
  Form().SBSettings->click();
  EXPECT_FALSE(CalcState.ShowAlphaNormal);
  // The tick set in the cancelled dialog must be gone as well, not just left out of CalcState.
  EXPECT_FALSE(tick.isChecked());
  EXPECT_FALSE(Recalculated());

  Answer = Accept<TOKBottomDlgSettings>([](TOKBottomDlgSettings& shown) { shown.CBShowAlphaN->setChecked(true); });
  Form().Settings1->trigger();
  EXPECT_TRUE(CalcState.ShowAlphaNormal);
  EXPECT_TRUE(Recalculated());

  // The next showing starts from the setting in use.
  Answer = Accept<TOKBottomDlgSettings>([](TOKBottomDlgSettings& shown) {
    EXPECT_TRUE(shown.CBShowAlphaN->isChecked());
    shown.CBShowAlphaN->setChecked(false);
  });
  Form().SBSettingsClick();
  EXPECT_FALSE(CalcState.ShowAlphaNormal);
}

TEST_F(Dialogs, SurfaceMassCalculatorsFillTheirInputAndRecalculate) {
  struct Case {
    QToolButton* TForm1::*Button;
    QLineEdit* TForm1::*Target;
    const char* Thickness;  // typed by the user
    const char* Expected;
  };
  // The typed thickness is in millimetres: 0.0125 m times 720 kg/m3 gives 9 kg/m2.
  const Case cases[] = {{&TForm1::SBCalcMSurf, &TForm1::TxtPanelMass, "12.5", "9"},  // 720 kg/m3
                        {&TForm1::SBLWCalcMsurf, &TForm1::EdLWMass, "12.5", "9"}};
  for (const Case& c : cases) {
    QLineEdit& target = *(Form().*c.Target);
    SCOPED_TRACE(target.objectName().toStdString());
    const QString before = target.text();
    const auto type = [&c](TSurfaceMassCalculator& shown) {
      shown.EdThickness->setText(QString::fromLatin1(c.Thickness));
    };

    HideResults();
    Answer = Cancel<TSurfaceMassCalculator>(type);
    (Form().*c.Button)->click();
    // The cancelled round comes first, while the edit still holds its old text; after the accepted
    // one it would hold 9 already.
    EXPECT_EQ(target.text(), before);
    EXPECT_TRUE(Recalculated());

    HideResults();
    Answer = Accept<TSurfaceMassCalculator>(type);  // OK calculates: no click on Calculate needed
    (Form().*c.Button)->click();
    EXPECT_EQ(target.text(), QString::fromLatin1(c.Expected));
    EXPECT_TRUE(Recalculated());
  }
  EXPECT_EQ(CalcState.FacingSet.PanelMass, 9.0);
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Dialogs, SurfaceMassCalculatorsStartFromTheirLists) {
  TCalcMSurfForm& panel = *Form().CalcMSurfForm;
  TCalcLWMSurfForm& wall = *Form().CalcLWMSurfForm;
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("Surface Mass Calculator"));
  EXPECT_EQ(panel.PanelMaterialList->count(), CalcState.PanelMaterialCount);
  EXPECT_EQ(wall.PanelMaterialList->count(), CalcState.LWPanelMaterialCount);
  EXPECT_EQ(panel.PanelMaterialList->currentText(), QStringLiteral("Gypsum plasterboard"));
  EXPECT_EQ(panel.EdDensity->text(), QStringLiteral("720"));
  EXPECT_EQ(panel.EdThickness->text(), QStringLiteral("1"));
  EXPECT_EQ(wall.EdThickness->text(), QStringLiteral("10"));
  // Calculated before any click: 720 kg/m3 at 1 mm is 0.72 kg/m2.
  EXPECT_EQ(panel.EdMSurf->text(), QStringLiteral("0.72"));
  EXPECT_EQ(panel.PanelMaterialList->maxVisibleItems(), 18);

  // Choosing a material brings its density; Calculate multiplies by the thickness.
  panel.PanelMaterialListChange(1);
  EXPECT_EQ(panel.EdDensity->text(), QStringLiteral("600"));
  // 600 kg/m3 at 9 mm gives 5.4, which must also survive the thickness that is not a number
  // further down.
  panel.EdThickness->setText(QStringLiteral("9"));
  panel.BitBtn1->click();
  EXPECT_EQ(panel.EdMSurf->text(), QStringLiteral("5.4"));

  // A typed name that matches no material leaves the density to the user.
  panel.PanelMaterialList->setEditText(QStringLiteral("Oak"));
  EXPECT_EQ(panel.EdDensity->text(), QStringLiteral("600"));

  panel.EdThickness->setText(QStringLiteral("thick"));
  panel.BitBtn1->click();
  EXPECT_EQ(panel.EdMSurf->text(), QStringLiteral("5.4"));
  ASSERT_EQ(FErrors.Messages().size(), 1);
  EXPECT_EQ(FErrors.Messages().front(), QStringLiteral("'thick' is not a valid floating point value"));
}

// Writes a panel-material list into `folder`.
void WriteList(const QString& folder, const char* name, const QByteArray& text) {
  QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file is closed when the function returns, so the text is on disk before a window reads the
  // list.
  file.write(text);
}

TEST(SurfaceMassLists, OfferExactlyTheMaterialsOfTheirFiles) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // A name line followed by a density line, three times over. The density "120.5 light" checks
  // that the number counts and the word after it is dropped.
  WriteList(folder.path(), "PanelMaterial.txt", "Birch plywood\r\n680\r\nCork\r\n120.5 light\r\nSteel\r\n7850\r\n");
  WriteList(folder.path(), "LWPanelMaterial.txt", "");
  // Entered before the window is created, so that its lists come from this folder. Declared after
  // the folder, it is also destroyed before the folder is.
  const test::TCurrentDir dir(folder.path());
  const test::TErrorRecorder errors;
  TForm1 form;
  form.CreateDialogs();

  const QComboBox& panelList = *form.CalcMSurfForm->PanelMaterialList;
  ASSERT_EQ(panelList.count(), 3);
  EXPECT_EQ(panelList.itemText(0), QStringLiteral("Birch plywood"));
  EXPECT_EQ(panelList.itemText(1), QStringLiteral("Cork"));
  EXPECT_EQ(panelList.itemText(2), QStringLiteral("Steel"));
  form.CalcMSurfForm->PanelMaterialListChange(1);
  EXPECT_EQ(form.CalcMSurfForm->EdDensity->text(), QStringLiteral("120.5"));

  // An empty list: density 0 and surface mass 0.
  EXPECT_EQ(form.CalcLWMSurfForm->PanelMaterialList->count(), 0);
  EXPECT_EQ(form.CalcLWMSurfForm->EdDensity->text(), QStringLiteral("0"));
  EXPECT_EQ(form.CalcLWMSurfForm->EdMSurf->text(), QStringLiteral("0"));
}

TEST_F(Dialogs, LanguageCancelChangesNothing) {
  const QString fileTitle = Form().File1->title();
  Answer = Cancel<TDialogSetLanguage>([](TDialogSetLanguage& shown) {
    EXPECT_EQ(shown.RadioGroup1->ItemIndex(), 0);
    shown.RadioGroup1->SetItemIndex(static_cast<int>(TLanguage::Swedish));
  });
  Form().Setlanguage1->trigger();
  // The checks inside Answer run only if the dialog is shown, so the count proves that they did.
  EXPECT_EQ(FShown, 1);
  EXPECT_EQ(LanguageIndex, 0);
  // The choice must reach neither the running program nor the stored setting, which would take
  // effect at the next start.
  EXPECT_EQ(test::StoredLanguage().toInt(), 0);
  EXPECT_EQ(Form().File1->title(), fileTitle);
  EXPECT_EQ(Form().DialogSetLanguage->RadioGroup1->ItemIndex(), 0);
  EXPECT_EQ(Form().StatusPanel(0), QStringLiteral("Dezozoro Model:  Allard-Champoux"));
}

TEST_F(Dialogs, AboutBoxShowsTheVersion) {
  TAboutBox& about = *Form().AboutBox;
  EXPECT_EQ(about.ProductName->text(), QStringLiteral("Kavro"));
  EXPECT_EQ(about.Version->text(), QStringLiteral("Version 2.9"));  // the activation replaced "Version 2.8"
  Form().SBAbout->click();
  EXPECT_EQ(FShown, 1);
}

TEST_F(Dialogs, DialogsAnswerTheirButtons) {
  // The real modal loop: the user picks Beranek and presses OK, then opens
  // the dialog again and presses Cancel.
  Form().SetDialogRunner([](QDialog& dialog) { return dialog.exec(); });
  TModelDialog& dialog = *Form().ModelDialog;
  // Queued before the dialog opens, because SBModelClick returns only after it closes; the
  // dialog's own event loop then runs this.
  QTimer::singleShot(0, &dialog, [&dialog] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ClickRadio(dialog, "RadioGroup1_Item5");
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  Form().SBModelClick();
  EXPECT_EQ(Form().AbsorberModelIndex(), kBeranek);

  QTimer::singleShot(0, &dialog, [&dialog] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ClickRadio(dialog, "RadioGroup1_Item1");
    // Escape rejects a QDialog, so the item just clicked must not become the model in use.
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  Form().SBModelClick();
  EXPECT_EQ(Form().AbsorberModelIndex(), kBeranek);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace dz
