/*
 * Builds the main window and checks what it holds straight after construction: commands, pages,
 * tables, default inputs and the status bar. The fixture makes the data folder current before the
 * test body creates a TForm1, because the form takes its pictures and material lists from the
 * current folder. CalcState and StartDir are globals that outlive a window, so some tests write a
 * wrong value first and then show that construction replaced it. One test starts in an empty
 * folder to show that start-up still runs to its end, and the last one walks through the pages and
 * saves pictures of them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/AnsiText.h"
#include "app/AppGlobals.h"
#include "app/MainWindow.h"
#include "app/NotesMemo.h"
#include "app/RadioGroup.h"
#include "app/UserName.h"
#include "app/WindowTexts.h"
#include "models/CalcState.h"

namespace dz {
namespace {

// A window started in the program's data folder, with errors recorded.
class MainWindowStartup : public testing::Test {
 protected:
  // Fixture members exist before the test body runs, so the folder is current and the recorder is
  // listening when the body constructs its TForm1. The form is a local of the body and is gone
  // before either of them.
  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
};

TEST_F(MainWindowStartup, HoldsItsCommands) {
  TForm1 form;
  // Eleven characters are the name (5), three spaces (3) and the version (3). Whatever stands
  // between this and the ending checked next is left open.
  EXPECT_EQ(form.windowTitle().left(11), QStringLiteral("Kavro   2.9"));
  EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("   Veltrane Vizuvaduz")));

  // One expected button. The table is in display order, since it is compared with the bar position
  // by position.
  struct Tool {
    const char* Name;
    const char* Hint;
    bool Toggle;
  };
  const Tool tools[] = {
      {"SBOpen", "Open file", false},
      {"SBSave", "Save", false},
      {"SBPrint", "Print table", false},
      {"SBMakePDF", "make pdf file", false},
      {"SBCalculate", "Calculate (=F9)", false},
      {"SBNRC_Aw", "toggle NRC/alpha w", true},
      {"SBModel", "select absorber model", false},
      {"SBSetComp", "set/clear comparison", true},
      {"SBSetRef", "set/clear reference", true},
      {"SBSettings", "change settings", false},
      {"SBCopy", "copy alpha spectrum to clipboard", false},
      {"SBHelp", "help", false},
      {"SBAbout", "About", false},
  };
  // Only real tool buttons are collected. Other entries of the bar, such as separators, fail the
  // cast and are skipped, so that the positions match those of the table.
  QList<QToolButton*> onBar;
  for (QAction* action : form.ToolBar1->actions()) {
    if (auto* button = qobject_cast<QToolButton*>(form.ToolBar1->widgetForAction(action))) onBar.append(button);
  }
  // Fatal on purpose: the loop below indexes the bar by table position and would run past the end
  // of a shorter list.
  ASSERT_EQ(onBar.size(), std::ssize(tools));
  for (std::size_t i = 0; i < std::size(tools); ++i) {
    SCOPED_TRACE(tools[i].Name);
    EXPECT_EQ(onBar[static_cast<qsizetype>(i)]->objectName(), QString::fromLatin1(tools[i].Name));
    EXPECT_EQ(onBar[static_cast<qsizetype>(i)]->toolTip(), QString::fromLatin1(tools[i].Hint));
    EXPECT_EQ(onBar[static_cast<qsizetype>(i)]->isCheckable(), tools[i].Toggle);
    EXPECT_FALSE(onBar[static_cast<qsizetype>(i)]->icon().isNull());
    EXPECT_FALSE(onBar[static_cast<qsizetype>(i)]->isChecked());
  }

  // One expected menu entry. An empty key sequence is compared too, so an entry listed with {}
  // must have no shortcut.
  struct Item {
    const char* Menu;
    const char* Name;
    const char* Caption;
    QKeySequence Shortcut;
  };
  const Item items[] = {
      {"File1", "Save1", "Save", {}},
      {"File1", "Saveas1", "Save As", {}},
      {"File1", "Calc1", "Calc", QKeySequence(Qt::Key_F9)},
      {"File1", "Open1", "Open", {}},
      {"File1", "Print1", "Print", {}},
      {"File1", "Exit1", "Exit", {}},
      {"Edit1", "Copy1", "Copy", {}},
      {"Edit1", "Paste1", "Paste", {}},
      {"Tools1", "SetComparison1", "Set Comparison", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"Tools1", "Setreference1", "Set reference", QKeySequence(Qt::CTRL | Qt::Key_R)},
      {"Tools1", "ClearComparison1", "Clear Comparison", {}},
      {"Tools1", "Clear1", "Clear", {}},
      {"Tools1", "Settings1", "Settings", {}},
      {"Tools1", "Changepropagationmodel1", "Change propagation model", {}},
      {"Tools1", "Setlanguage1", "Set language", {}},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.Name);
    // Menus and actions are looked up by object name, not by caption. The asserts end the test
    // before a null pointer is used.
    auto* menu = form.findChild<QMenu*>(QString::fromLatin1(item.Menu));
    ASSERT_NE(menu, nullptr);
    auto* action = form.findChild<QAction*>(QString::fromLatin1(item.Name));
    ASSERT_NE(action, nullptr);
    // Finding the action proves only that it lives somewhere under the form; this shows that it
    // hangs in the expected menu.
    EXPECT_TRUE(menu->actions().contains(action));
    EXPECT_EQ(action->text(), QString::fromLatin1(item.Caption));
    EXPECT_EQ(action->shortcut(), item.Shortcut);
  }
  EXPECT_EQ(form.File1->title(), QStringLiteral("File"));
  EXPECT_EQ(form.Tools1->title(), QStringLiteral("Tools"));
  // Ctrl+T belongs to a separate QShortcut object and not to a menu entry, so the table above
  // cannot cover it.
  auto* toolsShortcut = form.findChild<QShortcut*>(QStringLiteral("Tools1Shortcut"));
  ASSERT_NE(toolsShortcut, nullptr);
  EXPECT_EQ(toolsShortcut->key(), QKeySequence(Qt::CTRL | Qt::Key_T));

  // Every target of the English table exists in the window and its dialogs.
  form.CreateDialogs();
  // The result lists the targets that were not found, and a failure prints it through a second
  // call. The dialogs have to be created first, because the table also holds texts for them.
  EXPECT_TRUE(ApplyWindowTexts(form, TLanguage::English).isEmpty())
      << ApplyWindowTexts(form, TLanguage::English).join(QLatin1Char(' ')).toStdString();
}

TEST_F(MainWindowStartup, HoldsThePagesTablesAndPanels) {
  TForm1 form;
  form.show();
  // Sizes are read only after the window is exposed; before that the layout has not given the
  // widgets their final geometry.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // Client area: tool bar, pages and status bar fill 952 x 610 below the menu.
  const int clientHeight = form.ToolBar1->height() + form.centralWidget()->height() + form.statusBar()->height();
  EXPECT_EQ(clientHeight, 610);
  EXPECT_EQ(form.centralWidget()->width(), 952);
  EXPECT_EQ(form.width(), 952);

  const QStringList absorberPages{"Plain", "Slat Dezozoro", "Perforated facing", "Slot Dezozoro", "Panel"};
  ASSERT_EQ(form.AbsorberType->count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form.AbsorberType->tabText(i), absorberPages[i]);
  EXPECT_EQ(form.AbsorberType->font().pointSize(), 10);
  const QStringList resultPages{"Absorption", "Impedance", "Table", "Header"};
  ASSERT_EQ(form.PageControl1->count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form.PageControl1->tabText(i), resultPages[i]);

  EXPECT_EQ(form.OctTable->columnCount(), 8);
  EXPECT_EQ(form.OctTable->rowCount(), 2);
  EXPECT_EQ(form.ThirdOctTable->columnCount(), 9);
  // Row 0 is the header and band b sits in row b - 3, so band 4 is in row 1 and band 27 in row 24,
  // which makes 25 rows.
  EXPECT_EQ(form.ThirdOctTable->rowCount(), 25);  // header and bands 4 to 27
  // 22 rows shown: the header and bands 4 to 24, in a larger window too.
  form.PageControl1->setCurrentIndex(2);
  // The list is built once, so form.size() is the size before any resize. The first pass therefore
  // checks the window as it opened, the second a larger one.
  for (const QSize size : {form.size(), QSize(1300, 900)}) {
    form.resize(size);
    // Lets the event loop run, so that the layout has followed the resize before rows are looked
    // up by pixel.
    QTest::qWait(1);
    EXPECT_EQ(form.ThirdOctTable->rowAt(0), 0);
    // The lowest visible pixel belongs to row 21, which is band 24. With row 0 at the top that
    // makes 22 visible rows.
    EXPECT_EQ(form.ThirdOctTable->rowAt(form.ThirdOctTable->viewport()->height() - 1), 21);
  }
  // Column 3 is the reference column, which the user fills in: its band rows accept typing, its
  // header cell does not.
  EXPECT_TRUE(form.ThirdOctTable->item(1, 3)->flags().testFlag(Qt::ItemIsEditable));
  EXPECT_FALSE(form.ThirdOctTable->item(0, 3)->flags().testFlag(Qt::ItemIsEditable));

  // Both panels cover the same rectangle, so hiding the NRC panel is enough to uncover the other
  // one.
  EXPECT_EQ(form.PanelNRC->geometry(), form.PanelAlpha->geometry());
  EXPECT_TRUE(form.PanelNRC->isVisible());
  EXPECT_EQ(form.PanelNRC->palette().color(QPalette::Window), QColor(128, 0, 0));
  EXPECT_EQ(form.LbSymbol->text(), QStringLiteral("\u03B1"));
  EXPECT_NE(form.Chart1, nullptr);
  EXPECT_EQ(form.Chart2->chart()->title(), QStringLiteral("Specific acoustic impedance"));

  EXPECT_EQ(form.Notes->Limits(), (TNotesLimits{.Length = 470, .Lines = 10, .LineLength = 120}));
  EXPECT_EQ(form.Notes->lineWrapMode(), QPlainTextEdit::NoWrap);
  for (const char* name : {"TxtJobNo", "TxtJobName", "TxtInitials", "SBPaste", "SpeedButton1", "SBCopyAdmittance",
                           "SpeedButton2", "StatusBar1"}) {
    // The names belong to widgets of different classes, so the search asks for plain QObject and
    // checks only that each one exists.
    EXPECT_NE(form.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
  }
  // The file dialogs are made when they are used.
  EXPECT_TRUE(form.findChildren<QFileDialog*>().isEmpty());
  EXPECT_EQ(form.OpenFileDialog.Name, QStringLiteral("OpenFileDialog"));
  EXPECT_EQ(form.SaveFileDialog.Name, QStringLiteral("SaveFileDialog"));
  EXPECT_EQ(form.SavePDF.Name, QStringLiteral("SavePDF"));
  EXPECT_EQ(form.StatusBar1Panels[0]->width(), 300);
  EXPECT_GE(form.StatusBar1Panels[1]->width(), 50);
}

TEST_F(MainWindowStartup, FillsTheInputsFromTheDefaults) {
  CalcState.FacingSet.Slats.Gap = 0.5;  // anything left from before is replaced
  TForm1 form;
  // The data folder holds everything start-up needs, so any recorded message is a failure, and its
  // text is printed.
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();

  // The inputs are compared as text, so the number format counts as well: "13.5" passes, while
  // "13.50" would fail.
  const std::pair<QLineEdit*, const char*> texts[] = {
      {form.EdInnerThickness, "50"}, {form.EdInnerR1, "7000"},  {form.TxtThickness, "30"},  {form.TxtR1, "10000"},
      {form.EdClothFRes, "100"},     {form.EdLWThickness, "80"}, {form.EdLWMass, "6.5"},    {form.EdSlatDl, "6"},
      {form.EdSlatd1, "6"},          {form.EdSlatD2, "84"},      {form.EdPerfDl, "6"},      {form.EdPerfDiam, "6"},
      {form.EdPerfD, "13.5"},        {form.EdPerfd2, "10"},      {form.EdslotDl, "9"},      {form.EdSlotdx1, "250"},
      {form.EdSlotDmD, "25"},        {form.EdSlotdy1, "8"},      {form.EdSlotDy2, "65"},    {form.TxtPanelMass, "1.2"},
  };
  for (const auto& [edit, text] : texts) EXPECT_EQ(edit->text(), QString::fromLatin1(text)) << edit->objectName().toStdString();

  EXPECT_FALSE(form.CBdoublelayers->isChecked());
  EXPECT_FALSE(form.CBPorousCloth->isChecked());
  EXPECT_FALSE(form.CBWallType->isChecked());
  EXPECT_FALSE(form.CBLWIsPorous->isChecked());
  EXPECT_EQ(form.CBWallType->text(), QStringLiteral("Light Wall"));
  EXPECT_EQ(form.RGPerfPattern->ItemIndex(), 0);
  EXPECT_EQ(form.RGPerfPattern->ItemText(2), QStringLiteral("Diamond Rectangle"));
  // The casts give the widgets one common type, which the braced list needs. These inputs belong
  // to options that are off by default.
  for (QWidget* hidden : {static_cast<QWidget*>(form.TxtThickness), static_cast<QWidget*>(form.TxtR1),
                          static_cast<QWidget*>(form.SBFlowRes2Lay), static_cast<QWidget*>(form.EdClothFRes),
                          static_cast<QWidget*>(form.EdLWThickness), static_cast<QWidget*>(form.EdLWMass),
                          static_cast<QWidget*>(form.CBLWIsPorous), static_cast<QWidget*>(form.SBLWCalcMsurf),
                          static_cast<QWidget*>(form.EdPerfd2)}) {
    // The form is never shown in this test, so isVisible() would be false for everything.
    // isHidden() tells a widget that was hidden itself from one whose window is merely not open.
    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  }
  EXPECT_EQ(form.EdInnerThickness->x(), 141);
  // The other pages repeat inputs in labels. These four must show the thickness 50, the resistance
  // 7000, the mass 6.5 and the cloth value 100 found in the edits above.
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LbSlatL1"))->text(), QStringLiteral("50 mm"));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LbPanelFr1"))->text(), QStringLiteral("7000"));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LbPaneLWM"))->text(), QStringLiteral("6.5"));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LbSlotCFR"))->text(), QStringLiteral("100"));
  EXPECT_EQ(form.LbPercentageOpenArea->text(), QStringLiteral("Open Area"));

  // Every picture place of every page shows its picture.
  for (const TPagePictures& pictures : form.PagePictures) {
    for (const QLabel* picture : {pictures.Back, pictures.Material, pictures.Facing}) {
      EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
    }
  }

  // Inputs were shown, so the results are cleared until the first calculation.
  for (int column = 0; column < 7; ++column) EXPECT_TRUE(form.OctTable->item(0, column)->text().isEmpty());
  // Clearing covers columns 0 to 6 only; the last label keeps its text, padded with a blank to
  // three characters.
  EXPECT_EQ(form.OctTable->item(0, 7)->text(), QStringLiteral(" 8k"));
  EXPECT_TRUE(form.Chart1->isHidden());
  EXPECT_TRUE(form.Chart2->isHidden());

  EXPECT_EQ(VersionText, QStringLiteral("2.9"));
  EXPECT_EQ(StartDir, QDir::currentPath());
  EXPECT_FALSE(JobSaved);
  EXPECT_FALSE(form.JobModified());
  for (const TFileDialogSettings* dialog : {&form.OpenFileDialog, &form.SaveFileDialog, &form.SavePDF}) {
    EXPECT_EQ(dialog->Directory, QDir::currentPath()) << dialog->Name.toStdString();
  }
  // The 0.5 written before construction is gone. The slat inputs show 6, and the state holds a
  // thousandth of that, so code that moves values between the two has to convert.
  EXPECT_DOUBLE_EQ(CalcState.FacingSet.Slats.Gap, 0.006);
  for (int band = 4; band <= 27; ++band) {
    // A band without a reference or comparison holds 10.0 in the state, while the table shows "0"
    // for it. The two values differ by design of this check, so neither may be derived from the
    // other.
    EXPECT_EQ(CalcState.ReferenceSpectrum[band], 10.0);
    EXPECT_EQ(CalcState.ComparisonSpectrum[band], 10.0);
    EXPECT_EQ(form.ThirdOctTable->item(band - 3, 3)->text(), QStringLiteral("0"));
  }
  // These counts come from the two list files in the data folder, so a change to those files
  // changes them. Twelve is also the most entries a list can take.
  EXPECT_EQ(CalcState.PanelMaterialCount, 12);
  EXPECT_EQ(CalcState.LWPanelMaterialCount, 10);
  EXPECT_EQ(CalcState.PanelMaterials[0].Name, "Gypsum plasterboard");
  EXPECT_EQ(CalcState.PanelMaterials[0].Density, 720.0);
}

// A plain test instead of the fixture, because here an empty folder must be the current one and
// not the data folder.
TEST(MainWindowStartupElsewhere, MissingFilesAreReportedOnceAndStartUpGoesOn) {
  // Declared first so that it is destroyed last: the form and the folder guard are gone before the
  // directory is deleted.
  QTemporaryDir empty;
  const test::TCurrentDir dir(empty.path());
  const test::TErrorRecorder errors;
  // A leftover value in the middle of the spectrum. It reads 10.0 further down only if start-up
  // reached the step that resets the spectra.
  CalcState.ReferenceSpectrum[10] = 0.3;
  TForm1 form;

  // One message, naming the pictures and the lists of this folder.
  ASSERT_EQ(errors.Messages().size(), 1);
  const QString message = errors.Messages().front();
  for (const char* file : {"mat-1layer.jpg", "fac-nofac.jpg", "fac-perf.jpg", "back-concrete.jpg",
                           "PanelMaterial.txt", "LWPanelMaterial.txt"}) {
    EXPECT_TRUE(message.contains(QDir(empty.path()).filePath(QString::fromLatin1(file)))) << file;
  }
  EXPECT_FALSE(message.contains(QStringLiteral("mat-2layers.jpg")));  // not needed for one layer

  // The steps after the pictures ran all the same.
  EXPECT_EQ(form.EdInnerThickness->text(), QStringLiteral("50"));
  EXPECT_TRUE(form.PagePictures[0].Material->pixmap().isNull());
  EXPECT_FALSE(form.PagePictures[4].Facing->pixmap().isNull());  // the panel facing is part of the window
  EXPECT_EQ(CalcState.ReferenceSpectrum[10], 10.0);
  // Row 24 is band 27, the last one, so the reference column was filled right to its end.
  EXPECT_EQ(form.ThirdOctTable->item(24, 3)->text(), QStringLiteral("0"));
  EXPECT_EQ(CalcState.PanelMaterialCount, 0);
  EXPECT_EQ(StartDir, empty.path());

  // A picture first needed later is reported then; one reported before is not reported again.
  form.CBdoublelayers->click();
  ASSERT_EQ(errors.Messages().size(), 2);
  EXPECT_TRUE(errors.Messages()[1].contains(QStringLiteral("mat-2layers.jpg")));
  // The second click switches the option off, and the third switches it on again and needs the
  // same missing picture. The count stays at two because that file has been reported already.
  form.CBdoublelayers->click();
  form.CBdoublelayers->click();
  EXPECT_EQ(errors.Messages().size(), 2);
}

TEST_F(MainWindowStartup, ActivationPutsTheUserNameIntoEmptyInitialsOnly) {
  TForm1 form;
  // Cleared after construction and before the window is shown: the state may carry initials from
  // elsewhere, and activation fills them only when they are empty.
  CalcState.JobHeader.Initials = "";
  form.show();
  form.activateWindow();
  // The name is filled in by the activation event, so the checks must wait until the window is
  // really active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  const QString user = GetWindowsUserName();
  EXPECT_FALSE(user.isEmpty());
  EXPECT_EQ(form.TxtInitials->text(), user);
  // The edit shows the whole name, while the job header keeps at most 24 ANSI characters: a name
  // of 30 letters would be stored as its first 24.
  EXPECT_EQ(CalcState.JobHeader.Initials.Str(), ToAnsi(user).substr(0, 24));
  EXPECT_EQ(form.StatusPanel(0), QStringLiteral("Dezozoro Model:  Allard-Champoux"));

  // A name typed in stays at the next activation.
  form.TxtInitials->setText(QStringLiteral("J. Smith"));
  // Calling the handler directly stands for another activation, without moving the focus between
  // windows.
  form.FormActivate();
  EXPECT_EQ(form.TxtInitials->text(), QStringLiteral("J. Smith"));
  // Emptied initials are filled again.
  form.TxtInitials->clear();
  form.FormActivate();
  EXPECT_EQ(form.TxtInitials->text(), user);

  // The status bar names the model in use.
  form.SetAbsorberModelIndex(5);
  // The handler writes the first status panel anew, so the text is read after another activation.
  form.FormActivate();
  EXPECT_EQ(form.StatusPanel(0), QStringLiteral("Dezozoro Model:  Beranek"));
}

TEST_F(MainWindowStartup, ScreenshotOfTheWindow) {
  TForm1 form;
  form.show();
  // Called by hand, so that the initials and the status bar are filled even if the window does not
  // get the focus.
  form.FormActivate();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QString folder = QDir::temp().filePath(QStringLiteral("dezozoro-screens"));
  QDir().mkpath(folder);
  const auto save = [&](const QString& name) {
    const QPixmap shot = form.grab();
    // On a display with scale 2 the picture is 1904 device pixels wide, but its logical width is
    // still 952.
    EXPECT_EQ(shot.deviceIndependentSize().width(), 952);  // logical pixels, at any scale
    EXPECT_TRUE(shot.save(QDir(folder).filePath(name)));
  };
  save(QStringLiteral("main-window.png"));
  // All four boxes start unchecked, so one click each turns them on. They stay on for the pages
  // saved in the loop below.
  form.CBdoublelayers->click();
  form.CBPorousCloth->click();
  form.CBWallType->click();
  form.CBLWIsPorous->click();
  save(QStringLiteral("plain-all-options.png"));
  // Page 0 has been saved twice above. Absorber pages 1 to 4 are paired with result pages 0 to 3,
  // so the four pictures also show each result page once.
  for (int page = 1; page < form.AbsorberType->count(); ++page) {
    form.AbsorberType->setCurrentIndex(page);
    form.PageControl1->setCurrentIndex(page - 1);
    // Page 2 is the perforated facing. Pattern 2 is chosen there, and SetPerfPattern is called
    // after the index is set so that the page follows the choice.
    if (page == 2) {
      form.RGPerfPattern->SetItemIndex(2);
      form.SetPerfPattern();
    }
    save(QStringLiteral("page-%1.png").arg(page));
  }
}

}  // namespace
}  // namespace dz
