// What the user typed, through the window's own commands and the job file it
// writes: Save As writes the inputs on the screen, every input reopens as it
// was typed or as an older file holds it, the header edits take no more than
// the file keeps, a save says what the file cannot keep, a line break never
// enters a line of the file, and Open asks before it replaces unsaved work.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "app/AnsiText.h"
#include "app/AppGlobals.h"
#include "app/JobFile.h"
#include "app/MainWindow.h"
#include "app/NotesMemo.h"
#include "app/RadioGroup.h"
#include "models/CalcState.h"
#include "models/Calculation.h"

namespace dz {
namespace {

using test::TypeInto;

// Pastes `text` through the clipboard with Ctrl+V, over what is selected.
void Paste(QWidget* edit, const QString& text) {
  // The clipboard belongs to the whole application, so its former contents are lost. The key press
  // that follows makes the widget handle the text as a user's paste, not as a setText.
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Ends each line with CR LF, the last one included, so pieces of a file can be joined with + and
// no line runs into the next.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A window with a folder of its own for job files and a chooser that stands in for the file
// dialogs. A test types into the window, saves, and then looks at the bytes, at the parsed job or
// at a second window that opened the file. CalcState and JobSaved are shared by the windows, so
// whichever acted last has left its mark there.
class JobFileInputs : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FFolder.isValid());
    // A global that an earlier test may have left true; it is cleared again in TearDown.
    JobSaved = false;
    FForm.SetFileChooser(Chooser());
    FForm.TxtInitials->setText(QStringLiteral("JS"));
  }
  void TearDown() override { JobSaved = false; }

  // The save dialog answers FSaveAs, the open dialog FOpen; each dialog shown is noted.
  TForm1::TFileChooser Chooser() {
    return [this](QFileDialog& dialog) {
      // Names are noted in the order of showing, which lets a test see that the save dialog came
      // before the open dialog.
      FDialogs.append(dialog.objectName());
      return dialog.objectName() == QStringLiteral("OpenFileDialog") ? FOpen : FSaveAs;
    };
  }
  QString Path(const QString& name) const { return QDir(FFolder.path()).filePath(name); }
  std::string Bytes(const QString& path) const { return test::FileBytes(path); }
  void Write(const QString& path, const std::string& bytes) const { ASSERT_TRUE(test::WriteFileBytes(path, bytes)); }
  // Goes through the menu action, so the window's own checks and its file chooser take part. The
  // name lies in the temporary folder.
  void SaveAs(const QString& name) {
    FSaveAs = Path(name);
    FForm.Saveas1->trigger();
  }
  // The job opened in a window of its own, as after starting the program again.
  std::unique_ptr<TForm1> Reopen(const QString& path) {
    // The new window works on the same global CalcState as FForm, which holds the reopened job
    // afterwards: copy whatever is needed from it before this call.
    auto form = std::make_unique<TForm1>();
    // The path is captured by value, because the chooser stays in the window after this function
    // has returned.
    form->SetFileChooser([path](QFileDialog&) { return path; });
    form->Open1->trigger();
    return form;
  }
  // Joins the messages recorded so far; an empty text means that nothing was reported or asked
  // since the last Clear.
  QString Told() const { return FErrors.Messages().join(QLatin1Char('\n')); }

  // Folder and recorder come before the window, as does the data its chooser reads, so they exist
  // for as long as the window does.
  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  QTemporaryDir FFolder;
  QString FSaveAs;
  QString FOpen;
  QStringList FDialogs;
  TForm1 FForm;
};

// ---- Save As ---------------------------------------------------------------

TEST_F(JobFileInputs, SaveAsWritesTheInputsTypedSinceTheLastCalculation) {
  using TField = std::function<double(const TJobFileData&)>;
  const struct {
    QLineEdit* TForm1::*Edit;
    const char* Typed;
    TField Field;
    // In the file's units, which differ from the typed ones for lengths: 100 mm is kept as 0.1 and
    // a gap of 8 mm as 0.008.
    double Kept;
  } cases[] = {
      {&TForm1::EdInnerThickness, "100", [](const TJobFileData& j) { return j.InnerLayer.Thickness; }, 0.1},
      {&TForm1::TxtR1, "12000", [](const TJobFileData& j) { return j.OuterLayer.FlowResistivity; }, 12000},
      {&TForm1::EdLWMass, "9.5", [](const TJobFileData& j) { return j.LightWall->SurfaceMass; }, 9.5},
      {&TForm1::EdSlatd1, "8", [](const TJobFileData& j) { return j.Slats->Gap; }, 0.008},
      {&TForm1::TxtPanelMass, "3.57", [](const TJobFileData& j) { return *j.PanelMass; }, 3.57},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    // Calculated before typing, so the new value is younger than the last calculation; a save that
    // wrote the records of that calculation would miss it.
    FForm.SBCalculate->click();
    TypeInto(FForm.*c.Edit, QString::fromLatin1(c.Typed));
    TypeInto(FForm.TxtJobName, QStringLiteral("Hall %1").arg(n));
    ASSERT_TRUE(FForm.JobModified());
    // A new name for each case, so a save that wrote nothing cannot pass on the file of the case
    // before.
    const QString name = QStringLiteral("as%1.abs").arg(n++);
    SaveAs(name);
    ASSERT_TRUE(Told().isEmpty()) << Told().toStdString();
    // Read back by the parser alone, so this checks the file itself; the reopened window at the
    // end checks the whole way round.
    const TJobFileData job = ReadJobFile(Bytes(Path(name)));
    EXPECT_DOUBLE_EQ(c.Field(job), c.Kept);
    EXPECT_EQ(FromAnsi(job.Header.JobName), FForm.TxtJobName->text());
    // Saved as shown, so closing has nothing more to ask; the results shown are those of the inputs.
    EXPECT_FALSE(FForm.JobModified());
    EXPECT_FALSE(FForm.Chart1->isHidden());
    // The temporary window lives until the end of this statement, long enough for its edit to be
    // read.
    EXPECT_EQ((Reopen(Path(name)).get()->*c.Edit)->text(), QString::fromLatin1(c.Typed));
  }
}

// ---- Every input reopens as typed ------------------------------------------

// The same construction calculated by the models from the given records.
TCalculationState Direct(const TCalculationState& records, const TForm1& form) {
  // Starts from an empty state and copies the inputs only, so results already present in the
  // records cannot slip into the comparison.
  TCalculationState state;
  state.FirstLayer = records.FirstLayer;
  state.SecondLayer = records.SecondLayer;
  state.LightWall = records.LightWall;
  state.FacingSet = records.FacingSet;
  using enum TFacingKind;
  // Indexed by the absorber page, so the order must be that of the tabs: page 2 is the perforated
  // facing, page 4 the panel.
  constexpr TFacingKind kPageFacings[] = {fkPlain, fkSlats, fkPerforated, fkSlots, fkPanel};
  RunCalculation(state, {form.AbsorberModelIndex(), form.CBdoublelayers->isChecked(), form.CBWallType->isChecked(),
                         kPageFacings[form.AbsorberType->currentIndex()]});
  return state;
}

TEST_F(JobFileInputs, EveryInputReopensAsTypedAndCalculatesTheSame) {
  // Two layers, cloth, light wall and the pattern with a second spacing are switched on, so the
  // inputs that belong to these options are in use as well.
  FForm.CBdoublelayers->click();
  FForm.CBPorousCloth->click();
  FForm.CBWallType->click();
  FForm.RGPerfPattern->SetItemIndex(2);
  FForm.SetPerfPattern();
  // Figures no default has, each with the decimals its place in the file keeps.
  const std::pair<QLineEdit* TForm1::*, const char*> typed[] = {
      {&TForm1::EdInnerThickness, "42.5"}, {&TForm1::EdInnerR1, "7250"},    {&TForm1::TxtThickness, "27.25"},
      {&TForm1::TxtR1, "11500.5"},         {&TForm1::EdClothFRes, "137.5"}, {&TForm1::EdLWThickness, "80.5"},
      {&TForm1::EdLWMass, "6.55"},         {&TForm1::TxtPanelMass, "0.04"}, {&TForm1::EdSlatDl, "6.12"},
      {&TForm1::EdSlatd1, "6.35"},         {&TForm1::EdSlatD2, "84.25"},    {&TForm1::EdPerfDl, "1.75"},
      {&TForm1::EdPerfDiam, "6.5"},        {&TForm1::EdPerfD, "13.45"},     {&TForm1::EdPerfd2, "10.25"},
      {&TForm1::EdslotDl, "9.05"},         {&TForm1::EdSlotdx1, "250.5"},   {&TForm1::EdSlotDmD, "25.25"},
      {&TForm1::EdSlotdy1, "8.15"},        {&TForm1::EdSlotDy2, "65.35"},
  };
  // One save for each page. The inputs of the four facings not in front must survive as well as
  // those of the page shown.
  for (int page = 0; page < 5; ++page) {
    SCOPED_TRACE(page);
    FForm.AbsorberType->setCurrentIndex(page);
    for (const auto& [edit, text] : typed) TypeInto(FForm.*edit, QString::fromLatin1(text));
    const QString name = QStringLiteral("page%1.abs").arg(page);
    SaveAs(name);
    ASSERT_TRUE(Told().isEmpty()) << Told().toStdString();
    // A copy, because opening the file below overwrites CalcState; without it the results would be
    // compared with themselves.
    const TCalculationState saved = CalcState;

    const std::unique_ptr<TForm1> reopened = Reopen(Path(name));
    ASSERT_TRUE(Told().isEmpty()) << Told().toStdString();
    for (const auto& [edit, text] : typed) {
      EXPECT_EQ((reopened.get()->*edit)->text(), QString::fromLatin1(text)) << (FForm.*edit)->objectName().toStdString();
    }
    EXPECT_EQ(reopened->AbsorberType->currentIndex(), page);
    // The reopened job calculates what the saved one did.
    EXPECT_EQ(CalcState.FacingSet.PanelMass, 0.04);
    // Compared exactly: the saved figures have no more decimals than the file keeps, so the second
    // calculation starts from the same numbers.
    EXPECT_EQ(CalcState.AlphaRandom, saved.AlphaRandom);
    EXPECT_EQ(CalcState.NRC, saved.NRC);
    EXPECT_EQ(CalcState.AlphaW, saved.AlphaW);
    EXPECT_EQ(reopened->LbNRC->text(), FForm.LbNRC->text());
  }
}

TEST_F(JobFileInputs, OlderLayoutsReopenWithEveryInputAsTheFileHoldsIt) {
  // The line with job number, name and initials, followed by ten empty lines for the notes.
  const std::string header = Lines({"     12            Old hall         JS"}) + Lines({"", "", "", "", "", "", "", "", "", ""});
  // Reference values for 21 bands, eleven on the first line and ten on the second.
  const std::string reference = Lines({"  0.10  0.10  0.10  0.10  0.10  0.10  0.10  0.10  0.10  0.10  0.10",
                                       "  0.20  0.20  0.20  0.20  0.20  0.20  0.20  0.20  0.20  0.20"});
  // Metres, and not always the quantity the window shows. The slat line holds 0.09060, from which
  // the gap 0.00635 is taken to give 84.25 mm; the hole radius 0.00325 becomes a diameter of 6.5;
  // and 0.27575 less 0.25050 gives the slot's 25.25.
  const std::string facings = Lines({"   0.00612   0.00635   0.09060", "   0.00175   0.00325   0.01345",
                                     "   0.00905   0.25050   0.00815   0.27575   0.06535", "   0.04000"});
  // The outer layer comes first: 2.725E-2 m is the 27.25 in TxtThickness, and the second line
  // belongs to the inner layer.
  const std::string layers = Lines({" 2.72500000000000E-0002 1.15005000000000E+0004",
                                    " 4.25000000000000E-0002 7.25000000000000E+0003"});
  using TInputs = std::vector<std::pair<QLineEdit* TForm1::*, const char*>>;
  const TInputs facingInputs{{&TForm1::EdSlatDl, "6.12"},  {&TForm1::EdSlatd1, "6.35"},   {&TForm1::EdSlatD2, "84.25"},
                             {&TForm1::EdPerfDl, "1.75"},  {&TForm1::EdPerfDiam, "6.5"},  {&TForm1::EdPerfD, "13.45"},
                             {&TForm1::EdslotDl, "9.05"},  {&TForm1::EdSlotdx1, "250.5"}, {&TForm1::EdSlotDmD, "25.25"},
                             {&TForm1::EdSlotdy1, "8.15"}, {&TForm1::EdSlotDy2, "65.35"}, {&TForm1::TxtPanelMass, "0.04"}};
  const TInputs layerInputs{{&TForm1::TxtThickness, "27.25"},
                            {&TForm1::TxtR1, "11500.5"},
                            {&TForm1::EdInnerThickness, "42.5"},
                            {&TForm1::EdInnerR1, "7250"}};
  const struct {
    const char* Name;
    // The units depend on the layout: the 2.4 rows hold millimetres and the hole diameter itself,
    // 13.45 6.5 1.75, while the later ones hold metres and the radius.
    std::string Bytes;
    // What the row expects beyond the two layers, which the loop adds for all rows.
    TInputs Inputs;
  } cases[] = {
      {"2.4, a panel of 3.57 kg/m2, millimetres", Lines({"Dezozoro", "2.4"}) + header +
           Lines({"27.25 11500.5", "42.5 7250", " 4 0", "3.57"}) + reference,
       {{&TForm1::TxtPanelMass, "3.57"}}},
      {"2.4, a perforated facing", Lines({"Dezozoro", "2.4"}) + header +
           Lines({"27.25 11500.5", "42.5 7250", " 2 0", "13.45 6.5 1.75"}) + reference,
       {{&TForm1::EdPerfD, "13.45"}, {&TForm1::EdPerfDiam, "6.5"}, {&TForm1::EdPerfDl, "1.75"}}},
      {"2.5, a panel of 0.04 kg/m2", Lines({"Dezozoro", "2.5"}) + header + layers + Lines({" 4 0"}) + facings +
           Lines({"1"}) + reference + Lines({"0 1"}),
       facingInputs},
      {"2.9", Lines({"Dezozoro", "2.9"}) + header + layers + Lines({" 4 0", "1", "0.080500 1 6.5500000000", "1", "1",
                                                                      " 137.50000"}) +
                  Lines({"   0.00612   0.00635   0.09060", "   0.00175   0.00325   0.01345   0.01025", "2",
                         "   0.00905   0.25050   0.00815   0.27575   0.06535", "   3.57000"}) +
                  reference + Lines({"0 1"}),
       {{&TForm1::EdLWThickness, "80.5"}, {&TForm1::EdLWMass, "6.55"}, {&TForm1::EdClothFRes, "137.5"},
        {&TForm1::EdPerfd2, "10.25"}, {&TForm1::TxtPanelMass, "3.57"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The same file name serves each row and is overwritten before the window opens it.
    Write(Path(QStringLiteral("old.abs")), c.Bytes);
    const std::unique_ptr<TForm1> form = Reopen(Path(QStringLiteral("old.abs")));
    ASSERT_TRUE(Told().isEmpty()) << Told().toStdString();
    TInputs inputs = c.Inputs;
    inputs.insert(inputs.end(), layerInputs.begin(), layerInputs.end());
    for (const auto& [edit, text] : inputs) {
      EXPECT_EQ((form.get()->*edit)->text(), QString::fromLatin1(text)) << (form.get()->*edit)->objectName().toStdString();
    }
    // The calculation after opening takes the file's figures, not a shortened text.
    const TJobFileData job = ReadJobFile(c.Bytes);
    // The panel mass is optional in the parsed job, so it is compared only when the file yielded
    // one.
    if (job.PanelMass) {
      EXPECT_EQ(CalcState.FacingSet.PanelMass, *job.PanelMass);
    }
    // Takes the records left by the opened job but calculates them afresh, so results that belong
    // to other inputs would show up as a difference.
    const TCalculationState direct = Direct(CalcState, *form);
    EXPECT_EQ(CalcState.NRC, direct.NRC);
    EXPECT_EQ(form->LbNRC->text(), QStringLiteral("NRC %1").arg(direct.NRC, 0, 'f', 2));
  }
}

// ---- The header's edits, and what a save cannot keep -----------------------

TEST_F(JobFileInputs, HeaderEditsTakeNoMoreThanTheFileKeeps) {
  // 36 characters, more than the widest of the three fields takes, so each edit has to cut: at 7,
  // 20 and 24.
  const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
  const struct {
    QLineEdit* TForm1::*Edit;
    int Width;
  } fields[] = {{&TForm1::TxtJobNo, 7}, {&TForm1::TxtJobName, 20}, {&TForm1::TxtInitials, 24}};
  for (const auto& f : fields) {
    TypeInto(FForm.*f.Edit, typed);
    EXPECT_EQ((FForm.*f.Edit)->text(), typed.left(f.Width));
  }

  // Notes: ten lines at most, each of 120 characters at most.
  TNotesMemo& notes = *FForm.Notes;
  // Twelve lines are attempted. At the tenth, Return no longer breaks the line, so the texts of
  // the last three rounds run together as n10n11n12.
  for (int line = 1; line <= 12; ++line) {
    QTest::keyClicks(&notes, QStringLiteral("n%1").arg(line));
    QTest::keyClick(&notes, Qt::Key_Return);
  }
  EXPECT_EQ(notes.Lines().size(), 10);
  EXPECT_EQ(notes.Lines().back(), QStringLiteral("n10n11n12"));
  notes.setPlainText(QString());
  // The last ten of the 130 keys must be ignored; the first 120 stay.
  QTest::keyClicks(&notes, QString(130, QLatin1Char('a')));
  EXPECT_EQ(notes.toPlainText(), QString(120, QLatin1Char('a')));

  // Two lines that would make one too long stay apart, by Delete or by Backspace.
  notes.setPlainText(QString(100, QLatin1Char('a')) + QStringLiteral("\n") + QString(100, QLatin1Char('b')));
  const QString twoLines = notes.toPlainText();
  // The cursor is put behind the first line, where Delete would take the break away and make one
  // line of 200 characters, over the limit of 120.
  notes.moveCursor(QTextCursor::Start);
  notes.moveCursor(QTextCursor::EndOfLine);
  QTest::keyClick(&notes, Qt::Key_Delete);
  EXPECT_EQ(notes.toPlainText(), twoLines);
  // Now the start of the second line, where Backspace would remove the same break from the other
  // side.
  notes.moveCursor(QTextCursor::Down);
  notes.moveCursor(QTextCursor::StartOfLine);
  QTest::keyClick(&notes, Qt::Key_Backspace);
  EXPECT_EQ(notes.toPlainText(), twoLines);
  // Shorter lines may join.
  notes.setPlainText(QStringLiteral("short\nlines"));
  notes.moveCursor(QTextCursor::Start);
  notes.moveCursor(QTextCursor::EndOfLine);
  QTest::keyClick(&notes, Qt::Key_Delete);
  EXPECT_EQ(notes.toPlainText(), QStringLiteral("shortlines"));

  // A paste that does not fit is refused with a word; one that fits goes in whole.
  notes.setPlainText(QStringLiteral("first"));
  notes.moveCursor(QTextCursor::End);
  Paste(&notes, QStringLiteral("\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11"));
  EXPECT_EQ(notes.toPlainText(), QStringLiteral("first"));
  ASSERT_EQ(FErrors.Messages().size(), 1);
  EXPECT_EQ(FErrors.Messages()[0], QStringLiteral("The notes hold at most 10 lines of 120 characters, 470 characters in "
                                                  "all: the text does not fit beside them, so it was not pasted."));
  // CR LF and a lone CR each count as one break, so three lines result.
  Paste(&notes, QStringLiteral(" line\r\nsecond\rthird"));
  EXPECT_EQ(notes.toPlainText(), QStringLiteral("first line\nsecond\nthird"));
  EXPECT_EQ(FErrors.Messages().size(), 1);

  // What the edits hold, the file keeps, without a question.
  FErrors.Clear();
  SaveAs(QStringLiteral("header.abs"));
  EXPECT_TRUE(Told().isEmpty()) << Told().toStdString();
  const std::unique_ptr<TForm1> reopened = Reopen(Path(QStringLiteral("header.abs")));
  for (const auto& f : fields) EXPECT_EQ((reopened.get()->*f.Edit)->text(), typed.left(f.Width));
  // Only the first three lines are compared, since the list may go on with the empty lines of the
  // file.
  EXPECT_EQ(reopened->Notes->Lines().mid(0, 3), (QStringList{"first line", "second", "third"}));
}

TEST_F(JobFileInputs, ASaveSaysWhatTheFileCannotKeepAndSavesOnlyWhenTold) {
  const struct {
    const char* Name;
    std::function<void(TForm1&)> Change;
    // The line expected in the box. A diameter of 6.25 has the radius 3.125, which the file keeps
    // as 3.13, so 6.26 would come back. Of the letters in the Polish name only the ó exists in
    // Windows-1252; the other two turn into question marks.
    const char* Said;
  } cases[] = {
      {"a character Windows-1252 lacks", [](TForm1& f) { Paste(f.TxtJobName, QStringLiteral("Hall in \u0141\u00f3d\u017a")); },
       "Job Name: \"Hall in \u0141\u00f3d\u017a\" is kept as \"Hall in ?\u00f3d?\""},
      {"blanks before a right-aligned field", [](TForm1& f) { TypeInto(f.TxtJobNo, QStringLiteral("  12")); },
       "Job No: \"  12\" is kept as \"12\""},
      {"notes beyond the tenth line, set by no key",
       [](TForm1& f) { f.Notes->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\neleven")); },
       "Notes, line 11: \"eleven\" is left out"},
      {"a hole diameter finer than the file's hundredth of a millimetre of radius",
       [](TForm1& f) { TypeInto(f.EdPerfDiam, QStringLiteral("6.25")); },
       "Hole diameter (Perforated facing): 6.25 is kept as 6.26"},
      {"a reference value of three decimals", [](TForm1& f) { f.ThirdOctTable->item(5, 3)->setText(QStringLiteral("0.357")); },
       "Ref 125 Hz: 0.357 is kept as 0.36"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new window for each case, so the box can speak of this one loss only.
    TForm1 form;
    form.SetFileChooser(Chooser());
    c.Change(form);
    // Set by hand, so the flag checked after No and Yes does not depend on how the change was
    // made.
    form.SetJobModified(true);
    const QString name = QStringLiteral("kept%1.abs").arg(n++);
    FSaveAs = Path(name);

    FErrors.Clear();
    FErrors.Ui().SetReply(platform::MessageAnswer::No);
    // The result tells whether the job was saved; No to the warning makes it false, just as a
    // failed save must not let a caller go on.
    EXPECT_FALSE(form.SBSaveClick());
    ASSERT_EQ(FErrors.Boxes().size(), 1u);
    const platform::MessageRequest box = FErrors.Boxes()[0];
    EXPECT_EQ(box.Kind, platform::MessageKind::Question);
    EXPECT_EQ(box.Buttons, platform::MessageButtons::YesNo);
    const QString text = QString::fromStdString(box.Text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The job file cannot keep everything as the window shows it:")));
    // The breaks on both sides make this match a whole line of the message, so a longer text that
    // merely contains the words does not pass.
    EXPECT_TRUE(text.contains(QStringLiteral("\n") + QString::fromUtf8(c.Said) + QStringLiteral("\n"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Save all the same?")));
    // Not told to: nothing written, nothing saved.
    EXPECT_FALSE(QFile::exists(Path(name)));
    EXPECT_FALSE(JobSaved);
    EXPECT_TRUE(form.JobModified());

    FErrors.Ui().SetReply(platform::MessageAnswer::Yes);
    // The second attempt has to get past the question again, this time with Yes, and leaves the
    // file and an unmodified job.
    EXPECT_TRUE(form.SBSaveClick());
    EXPECT_TRUE(QFile::exists(Path(name)));
    EXPECT_FALSE(form.JobModified());
    // Global, so it is cleared before the next window, which has not been saved yet.
    JobSaved = false;
  }
  FErrors.Ui().SetReply(std::nullopt);
}

// ---- Line breaks -----------------------------------------------------------

TEST_F(JobFileInputs, ALineBreakNeverEntersALineOfTheFile) {
  const struct {
    const char* Name;
    QString Text;
    // CR LF counts as one break and becomes one blank, as each of the single characters does.
    QString Shown;
  } breaks[] = {
      {"CR LF", QStringLiteral("A\r\nB"), QStringLiteral("A B")},
      {"LF", QStringLiteral("A\nB"), QStringLiteral("A B")},
      {"CR", QStringLiteral("A\rB"), QStringLiteral("A B")},
      {"line separator", QStringLiteral("A\u2028B"), QStringLiteral("A B")},
      {"a control character", QStringLiteral("A\x1a" "B"), QStringLiteral("A B")},
  };
  for (const auto& b : breaks) {
    SCOPED_TRACE(b.Name);
    // Ten full note lines, the last one recognisable: a break that got into the header would push
    // it out of its place.
    FForm.Notes->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\nthe last note"));
    // Pasted into each field, and set by a program.
    for (QLineEdit* edit : {FForm.TxtJobNo, FForm.TxtJobName, FForm.TxtInitials}) {
      // Emptied first, because Paste replaces only what is selected and the field still holds the
      // text of the round before.
      edit->clear();
      Paste(edit, b.Text);
      EXPECT_EQ(edit->text(), b.Shown) << edit->objectName().toStdString();
    }
    // Text set by the program takes another way into the edit than a paste; the added C makes sure
    // that the new text is what is read back.
    FForm.TxtInitials->setText(b.Text + QStringLiteral("C"));
    EXPECT_EQ(FForm.TxtInitials->text(), b.Shown + QStringLiteral("C"));

    SaveAs(QStringLiteral("breaks.abs"));
    ASSERT_TRUE(Told().isEmpty()) << Told().toStdString();
    const std::string bytes = Bytes(Path(QStringLiteral("breaks.abs")));
    // The file has 28 lines whatever was entered; a break let through in any of the three fields
    // would raise the count.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 28);
    const std::unique_ptr<TForm1> reopened = Reopen(Path(QStringLiteral("breaks.abs")));
    EXPECT_EQ(reopened->TxtInitials->text(), b.Shown + QStringLiteral("C"));
    EXPECT_EQ(reopened->TxtJobName->text(), b.Shown);
    // value() gives an empty text when there are fewer than ten lines, so a shortened list fails
    // here without an invalid access.
    EXPECT_EQ(reopened->Notes->Lines().value(9), QStringLiteral("the last note"));
  }

  // The writer keeps its lines whatever a header holds.
  TJobFileData job = ReadJobFile(WriteJobFile(ReadJobFile(Bytes(Path(QStringLiteral("breaks.abs"))))));
  // Set directly in the job data, past the edits and their filter. The writer replaces character
  // by character, so CR LF leaves two blanks here, where the edit leaves one.
  job.Header.JobName = "A\r\nB";
  job.Header.Initials = "C\nD";
  job.Header.Notes[0] = "E\rF";
  job.Header.Notes[9] = "last";
  const TJobFileData back = ReadJobFile(WriteJobFile(job));
  EXPECT_EQ(back.Header.JobName.Str(), "A  B");
  EXPECT_EQ(back.Header.Initials.Str(), "C D");
  EXPECT_EQ(back.Header.Notes[0].Str(), "E F");
  // The tenth note comes back in its own place, so the breaks in the fields before it have shifted
  // no line.
  EXPECT_EQ(back.Header.Notes[9].Str(), "last");
}

// ---- Open over unsaved work ------------------------------------------------

TEST_F(JobFileInputs, OpenAsksBeforeItReplacesUnsavedChanges) {
  // A job of another inner thickness, in the oldest layout.
  Write(Path(QStringLiteral("other.abs")),
        Lines({"Dezozoro", "2.4", "", "", "", "", "", "", "", "", "", "", "", "30 10000", "77 7000", " 0 0", "90 6 6",
               "  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00",
               "  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00  0.00"}));
  FOpen = Path(QStringLiteral("other.abs"));
  const struct {
    const char* Name;
    bool Changed;
    std::optional<platform::MessageAnswer> Answer;
    const char* SaveAs;  // the save dialog's answer
    // Whether the other job replaced this one; the thickness shown is then 77 and not the typed
    // 60.
    bool Opened;
  } cases[] = {
      {"nothing changed: no question", false, std::nullopt, "", true},
      {"Cancel keeps the job", true, platform::MessageAnswer::Cancel, "", false},
      {"No gives it up", true, platform::MessageAnswer::No, "", true},
      {"Yes with a cancelled save dialog keeps it", true, platform::MessageAnswer::Yes, "", false},
      {"Yes saves, then opens", true, platform::MessageAnswer::Yes, "mine.abs", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm1 form;
    form.SetFileChooser(Chooser());
    FDialogs.clear();
    // An empty path stands for a cancelled dialog, the way the chooser reports it.
    FSaveAs = *c.SaveAs != '\0' ? Path(QString::fromLatin1(c.SaveAs)) : QString();
    if (c.Changed) TypeInto(form.EdInnerThickness, QStringLiteral("60"));
    EXPECT_EQ(form.JobModified(), c.Changed);
    FErrors.Clear();
    // Without a value for the unchanged job, where no question is due; the list of messages below
    // would reveal one.
    FErrors.Ui().SetReply(c.Answer);
    form.Open1->trigger();
    FErrors.Ui().SetReply(std::nullopt);

    const QStringList asked = c.Changed ? QStringList{QStringLiteral("Do you want to save the changes")} : QStringList();
    EXPECT_EQ(FErrors.Messages(), asked);
    EXPECT_EQ(form.EdInnerThickness->text(), c.Opened ? QStringLiteral("77") : QStringLiteral("60")) << Told().toStdString();
    // The open dialog must appear only after the question has been settled; Cancel, or Yes with a
    // cancelled save, ends the command before it.
    EXPECT_EQ(FDialogs.contains(QStringLiteral("OpenFileDialog")), c.Opened);
    if (*c.SaveAs != '\0') {
      EXPECT_EQ(FDialogs.first(), QStringLiteral("SaveFileDialog"));
      // The old job was saved before being replaced: the file holds the typed 60 mm as 0.06 m, not
      // the 77 of the opened job.
      EXPECT_DOUBLE_EQ(ReadJobFile(Bytes(FSaveAs)).InnerLayer.Thickness, 0.06);
    }
    // The saving case sets this global, which would otherwise reach the next window or test.
    JobSaved = false;
  }
}

}  // namespace
}  // namespace dz
