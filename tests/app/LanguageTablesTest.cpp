/*
 * Checks that switching the language rewrites the texts of a live main window, its dialogs and the
 * shared message strings. Most tests drive the same fixture window: they switch through
 * ChangeLanguage, ApplyWindowTexts or a per-language function, then compare what the controls now
 * show with literal texts or with an English baseline. Controls that a language's table does not
 * set keep their previous text, so the results depend on the order of the switches as well as on
 * the last one. The language index and the message strings live outside the window, so they
 * outlast a single switch and can carry over between tests.
 */
#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <map>
#include <string_view>

#include "AppTestSupport.h"
#include "app/AboutBox.h"
#include "app/AppGlobals.h"
#include "app/CalcRf.h"
#include "app/LanguageDialog.h"
#include "app/LanguageStrings.h"
#include "app/MainWindow.h"
#include "app/ModelDialog.h"
#include "app/RadioGroup.h"
#include "app/SettingsDialog.h"
#include "app/SurfaceMassDialog.h"
#include "app/WindowTexts.h"
#include "models/CalcState.h"

namespace dz {
namespace {

constexpr auto kAllLanguages = {TLanguage::English, TLanguage::French, TLanguage::German, TLanguage::Spanish,
                                TLanguage::Swedish};

// A window with its dialogs in the data folder, started in English.
class LanguageTables : public testing::Test {
 protected:
  // The stored language is written before the window is built, so whichever start-up step reads it
  // finds index 0. The dialogs are created before FormActivate, the same order that the last test
  // follows for its second window.
  LanguageTables() {
    test::SetStoredLanguage(0);
    FForm.emplace();
    FForm->CreateDialogs();
    FForm->FormActivate();
  }

  TForm1& Form() { return *FForm; }

  // The chart must have an axis in the given orientation: value(0) returns null for an empty list,
  // and the result is dereferenced at once.
  QString AxisTitle(QChartView* view, Qt::Orientation orientation) {
    return view->chart()->axes(orientation).value(0)->titleText();
  }
  QString SeriesName(QChartView* view, int index) { return view->chart()->series().value(index)->name(); }

  // The texts the tests look at, in one line each, to see what a switch changes.
  QStringList Snapshot() {
    // Positions matter here. The expected lists below have the same 23 entries in the same order,
    // and one test addresses entries by number, so a text added or moved here has to be added or
    // moved in each list. The last two entries are not captions of a control: a shared message
    // string, and the font size, which is 9 for French and 10 for the others.
    TForm1& f = Form();
    return {f.AbsorberType->tabText(0),
            f.PageControl1->tabText(3),
            f.File1->title(),
            f.Saveas1->text(),
            f.SBOpen->toolTip(),
            f.SBPaste->toolTip(),
            f.CBWallType->text(),
            f.RGPerfPattern->ItemText(2),
            f.LbPercentageOpenArea->text(),
            AxisTitle(f.Chart1, Qt::Vertical),
            SeriesName(f.Chart1, 0),
            f.Chart2->chart()->title(),
            f.OKHelpBottomDlg->windowTitle(),
            f.OKHelpBottomDlg->RGMaterial->ItemText(0),
            f.OKHelpBottomDlg->CancelBtn->text(),
            f.CalcLWMSurfForm->findChild<QLabel*>(QStringLiteral("LbMSurf"))->text(),
            f.OKBottomDlgSettings->CBShowAlphaN->text(),
            f.ModelDialog->RadioGroup1->title(),
            f.AboutBox->windowTitle(),
            f.AboutBox->Version->text(),
            f.DialogSetLanguage->windowTitle(),
            MsgNoValueFor,
            QString::number(f.AbsorberType->font().pointSize())};
  }

  // Declaration order counts: the working folder and the error recorder are set up before the
  // window and, as members are destroyed in reverse, are still there while it is torn down.
  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  std::optional<TForm1> FForm;
};

TEST_F(LanguageTables, EveryTextFindsItsControl) {
  for (const TLanguage language : kAllLanguages) {
    SCOPED_TRACE(static_cast<int>(language));
    // The returned list holds what the table names but the window lacks, so an empty list means
    // that each entry reached a control. A failure prints the list.
    const QStringList unknown = ApplyWindowTexts(Form(), language);
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(QLatin1Char(' ')).toStdString();
  }
}

// clang-format off
TEST_F(LanguageTables, SwitchThroughAllLanguages) {
  // The snapshot after each switch, in the order of the language dialog.
  const std::vector<std::pair<TLanguage, QStringList>> expected{
      {TLanguage::English,
       {"Plain", "Header", "File", "Save As", "Open file", "Paste reference spectrum", "Light Wall",
        "Diamond Rectangle", "Open Area", "Sound Absorption Coefficient", "random incidence",
        "Specific acoustic impedance", "flow resistivity calculator", "fibreglass", "Cancel", "Surface Mass",
        "Show Alpha Normal", "Dezozoro Model", "About", "Version 2.9", "Set Language", "No value for ", "10"}},
      // Untranslated French texts carry an "x"; the buttons and hints only
      // English and Swedish set stay in the language before.
      {TLanguage::French,
       {"Matériau poreux", "Entête", "xFile", "xSave As", "xOpen file", "Paste reference spectrum", "Mur Léger",
        "Losanges Irréguliers", "xOpen Area", "xSound Absorption Coefficient", "xrandom incidence",
        "xSpecific acoustic impedance", "xflow resistivity calculator", "xfibreglass", "Cancel", "xSurface Mass",
        "xShow Alpha Normal", "xDezozoro Model", "xAbout", "xVersion 2.9", "Set Language", "xNo value for ", "9"}},
      {TLanguage::German,
       {"Einfacher Strömungsabsorber", "Kopftext", "Datei", "Speichern unter", "Datei öffnen",
        "Paste reference spectrum", "Leichtbauwand", "Diamand-Rechteck", "Offene Fläche",
        "Schallabsorptionskoeffizient", "diffuser Schalleinfall", "Spezifische akustische Impedanz",
        "Strömungswiderstand berechnen", "Glaswolle", "Cancel", "Flächenbezogene Masse",
        "Alpha bei senkrechtem Einfall zeigen", "Absorptionsmodell", "Über Kavro", "Version 2.9", "Set Language",
        "Kein Wert für ", "10"}},
      {TLanguage::Spanish,
       {"Panel Absorbente", "Título", "Fichero", "Guardar como", "Abrir fichero", "Paste reference spectrum",
        "Paramento ligero", "Rombo rectangular", "Superficie", "Coeficiente de absorción acústica",
        "incidencia aleatoria", "Impedancia acústica específica", "Cálculo de la resistividad al flujo",
        "Fibra de vidrio", "Cancel", "Masa superficial", "Mostrar alfa a incidencia normal", "Modelo de absorción",
        "Acerca de", "Versión: 2.9", "Set Language", "No existe un valor", "10"}},
      {TLanguage::Swedish,
       {"Absorbent", "Rubrik", "Arkiv", "Spara som", "Öppna fil", "Klistra in referensspektrum", "Lätt vägg",
        "Rectangle", "Öppen area", "Ljudabsorptionskoefficient", "diffust ljudinfall", "Specifik akustisk impedans",
        "Beräkna strömningsmotstånd", "Glasull", "Avbryt", "Ytvikt", "Visa alfa vid normalt infall",
        "Absorptionsmodell", "Om", "Version 2.9", "Välj språk", "Saknar värde för ", "10"}},
  };
  // The order of the list is part of the expectation. French, German and Spanish still show
  // "Cancel" only because English came first and none of them sets that button.
  for (const auto& [language, texts] : expected) {
    SCOPED_TRACE(static_cast<int>(language));
    ChangeLanguage(Form(), static_cast<std::uint8_t>(language));
    EXPECT_EQ(Snapshot(), texts);
  }

  // After Swedish, German leaves the Swedish hint, Cancel button and language dialog.
  GermanTexts(Form());
  // Starts from the German row (index 2) and takes entries 5, 14 and 20 from the Swedish row
  // (index 4): the paste hint, the Cancel button and the title of the language dialog. Entry 14,
  // for example, is "Cancel" in the loop above but "Avbryt" here.
  QStringList german = expected[2].second;
  for (const int kept : {5, 14, 20}) german[kept] = expected[4].second[kept];
  EXPECT_EQ(Snapshot(), german);
  // Both surface-mass calculators follow.
  EXPECT_EQ(Form().CalcMSurfForm->findChild<QLabel*>(QStringLiteral("LbThickness"))->text(), QStringLiteral("Dicke"));
  EXPECT_EQ(Form().CalcLWMSurfForm->windowTitle(), QStringLiteral("Flächenbezogene Masse berechnen"));
}
// clang-format on

// Every text a person reads on the construction pages, by the control that
// shows it (hidden ones too): page tabs, labels, option and item captions,
// group titles. Numbers and units read the same in every language.
std::map<QString, QString> ConstructionPageTexts(const TForm1& form) {
  // Matches a caption made up only of digits, signs, separators and at most one trailing unit,
  // such as "25 mm" or a bare "mm". It also matches the empty string, so controls without a
  // caption drop out. A word in front of the unit makes the match fail and keeps the caption.
  static const QRegularExpression neutral(QStringLiteral("^[-\\d.,\\s%]*(mm|Rayls/m|Rayls|kg/m2)?$"));
  std::map<QString, QString> texts;
  // The object name is the key, so controls that share a name, or have none, share one entry and
  // the last one visited wins.
  const auto add = [&](const QString& name, const QString& text) {
    if (!neutral.match(text).hasMatch()) texts[name] = text;
  };
  for (int i = 0; i < form.AbsorberType->count(); ++i) {
    add(QStringLiteral("tab %1").arg(i), form.AbsorberType->tabText(i));
    const QWidget* page = form.AbsorberType->widget(i);
    for (const QLabel* label : page->findChildren<QLabel*>()) add(label->objectName(), label->text());
    // QAbstractButton is the base of check boxes, radio buttons and push buttons, so one search
    // covers them all. findChildren descends through nested widgets by default.
    for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
      add(button->objectName(), button->text());
    }
    for (const QGroupBox* group : page->findChildren<QGroupBox*>()) add(group->objectName(), group->title());
  }
  return texts;
}

// The texts a language's table writes as the English table does.
QStringList TextsTheTableKeepsInEnglish(TLanguage language) {
  // The enumerator's value doubles as the column in the table, with English in column 0.
  const auto column = static_cast<std::size_t>(language);
  QStringList kept;
  const auto keep = [&](const TLanguageTexts& texts) {
    // A null entry means there is no text to compare, so it is skipped. The string_view makes this
    // a comparison of characters; two plain pointers would be compared by address.
    if (texts[column] != nullptr && texts[0] != nullptr && std::string_view(texts[column]) == texts[0]) {
      kept.append(QString::fromUtf8(texts[0]));
    }
  };
  for (const TStringText& entry : LanguageTable.Strings) keep(entry.Texts);
  for (const TControlText& entry : LanguageTable.Controls) keep(entry.Texts);
  return kept;
}

TEST_F(LanguageTables, NoEnglishCaptionLeftOnTheConstructionPages) {
  TForm1& form = Form();
  for (QCheckBox* option : {form.CBdoublelayers, form.CBPorousCloth, form.CBWallType}) option->click();
  form.RGPerfPattern->SetItemIndex(2);
  form.SetPerfPattern();
  form.Calculate();
  // The clicks above can leave captions that depend on the options, as CBWallType reads "Concrete"
  // after a click. Applying the English table now gives the baseline the captions a switch writes,
  // so that the return to English at the end can match it exactly.
  ApplyWindowTexts(form, TLanguage::English);
  const std::map<QString, QString> english = ConstructionPageTexts(form);
  // The captions of every input, the options, the pattern group and its items, the page tabs.
  for (const char* name : {"LbInnerR1", "LbLWMass", "LbEdSlatD2", "LbEdPerfd2", "RGPerfPattern", "LbEdSlotDmD",
                           "LbTxtPanelMass", "CBLWIsPorous", "RGPerfPattern_Item2", "tab 4"}) {
    // The loop over the languages visits only names found in the English map, so a control missing
    // from it would go unchecked without a word. These samples, one or more of each kind, guard
    // against that.
    EXPECT_TRUE(english.contains(QString::fromLatin1(name))) << name;
  }
  EXPECT_EQ(english.at(QStringLiteral("LbInnerR1")), QStringLiteral("1st Layer Flow Resistivity"));

  for (const TLanguage language : {TLanguage::French, TLanguage::German, TLanguage::Spanish, TLanguage::Swedish}) {
    SCOPED_TRACE(static_cast<int>(language));
    ChangeLanguage(form, static_cast<std::uint8_t>(language));
    const std::map<QString, QString> texts = ConstructionPageTexts(form);
    // The exceptions are matched by text, not by control: once a table keeps an English text
    // somewhere, any control with that text may stay unchanged.
    const QStringList kept = TextsTheTableKeepsInEnglish(language);
    for (const auto& [name, text] : english) {
      const QString now = texts.contains(name) ? texts.at(name) : QString();
      // Untranslated French captions still pass, because their "x" makes them differ: "Open Area"
      // becomes "xOpen Area".
      EXPECT_TRUE(now != text || kept.contains(text)) << name.toStdString() << ": " << text.toStdString();
    }
  }
  // Back in English, every text is as it was.
  ChangeLanguage(form, static_cast<std::uint8_t>(TLanguage::English));
  EXPECT_EQ(ConstructionPageTexts(form), english);
}

TEST_F(LanguageTables, SpanishPromptHasNoSpacesAroundTheField) {
  SpanishTexts(Form());
  // The three parts are joined with nothing in between, so any space must come from the texts
  // themselves. The Swedish first part ends in a space, the Spanish one does not.
  EXPECT_EQ(MsgNoValueFor + MsgLWThickness + MsgWouldYouLike,
            QStringLiteral("No existe un valorEspesor del panel ligero¿Desea introducir un valor?"));
  SwedishTexts(Form());
  EXPECT_EQ(MsgNoValueFor + MsgSecondFlowRes + MsgWouldYouLike,
            QStringLiteral("Saknar värde för Strömningsmotstånd hos andra lagret (Rayls/m) Vill du ange ett?"));
}

TEST_F(LanguageTables, ClassLabelSpeaksTheCurrentLanguage) {
  Form().Calculate();
  // Read once after the calculation and reused below: a switch changes the word in front of the
  // letter, while the letter stays.
  const QString letter = QString(QLatin1Char(ClassLetter));
  EXPECT_EQ(Form().Label17->text(), QStringLiteral("Class") + letter);
  // A switch renames the class on screen at once; no recalculation needed.
  GermanTexts(Form());
  EXPECT_EQ(Form().Label17->text(), QStringLiteral("Klasse") + letter);
  Form().Calculate();
  EXPECT_EQ(Form().Label17->text(), QStringLiteral("Klasse") + letter);
  SpanishTexts(Form());
  EXPECT_EQ(Form().Label17->text(), QStringLiteral("Clase") + letter);
  SwedishTexts(Form());
  // Looks at the word held in the calculation state rather than at the label, so the switch has to
  // update both.
  EXPECT_EQ(CalcState.ClassWord, "Klass");
}

TEST_F(LanguageTables, LightWallCaptionUntilTheNextWallTypeChange) {
  // The click moves the option to its "Concrete" state. The French switch then writes the light
  // wall caption whatever the state is, and only SetWallType brings caption and state together
  // again, now with the French words.
  Form().CBWallType->click();
  ASSERT_EQ(Form().CBWallType->text(), QStringLiteral("Concrete"));
  FrenchTexts(Form());
  EXPECT_EQ(Form().CBWallType->text(), QStringLiteral("Mur Léger"));
  EXPECT_EQ(Form().CBLWIsPorous->text(), QStringLiteral("Isolation"));
  Form().CBLWIsPorous->click();  // runs SetWallType
  EXPECT_EQ(Form().CBWallType->text(), QStringLiteral("xConcrete"));
  EXPECT_EQ(Form().CBLWIsPorous->text(), QStringLiteral("xEmpty"));
}

TEST_F(LanguageTables, IndexBeyondTheLanguagesChangesNothing) {
  GermanTexts(Form());
  const QStringList german = Snapshot();
  // Swedish is 4, so 5 is the first index past the end. 127 is the largest value of seven bits,
  // and 255 reduces to the same 127.
  for (const std::uint8_t index : {5, 127, 255}) {
    ChangeLanguage(Form(), index);
    // int{index} makes a failure print a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(Snapshot(), german) << int{index};
  }
  // Seven bits of the index count.
  ChangeLanguage(Form(), 128 + static_cast<std::uint8_t>(TLanguage::Swedish));
  // 128 + 4 is 132, whose lower seven bits are 4 again, hence Swedish.
  EXPECT_EQ(Form().File1->title(), QStringLiteral("Arkiv"));
}

TEST_F(LanguageTables, LanguageDialogOkSwitchesStoresAndNamesTheModel) {
  // The runner stands in for the user: it receives the dialog, picks Swedish and returns Accepted
  // as the OK button would. The cast to a reference throws if the menu action opens some other
  // dialog.
  Form().SetDialogRunner([](QDialog& dialog) {
    auto& languages = dynamic_cast<TDialogSetLanguage&>(dialog);
    EXPECT_EQ(languages.RadioGroup1->ItemIndex(), 0);
    languages.RadioGroup1->SetItemIndex(static_cast<int>(TLanguage::Swedish));
    return static_cast<int>(QDialog::Accepted);
  });
  Form().Setlanguage1->trigger();
  EXPECT_EQ(LanguageIndex, static_cast<std::uint8_t>(TLanguage::Swedish));
  EXPECT_EQ(test::StoredLanguage().toInt(), 4);
  EXPECT_EQ(Form().Tools1->title(), QStringLiteral("Verktyg"));
  EXPECT_EQ(Form().StatusPanel(0), QStringLiteral("Absorptionsmodell:  Allard-Champoux"));

  // The next start, and every activation, speaks Swedish.
  TForm1 next;
  // A second window beside the fixture's own, which gets no explicit switch: its Swedish texts
  // have to come from what the dialog left behind.
  next.CreateDialogs();
  next.FormActivate();
  EXPECT_EQ(next.Tools1->title(), QStringLiteral("Verktyg"));
  EXPECT_EQ(next.DialogSetLanguage->windowTitle(), QStringLiteral("Välj språk"));
  // Both values outlive the window. The fixture resets the stored language for the next test but
  // not LanguageIndex, so this test puts both back to English.
  test::SetStoredLanguage(0);
  LanguageIndex = 0;
}

}  // namespace
}  // namespace dz
