/*
 * Checks when leaving the main window asks about unsaved changes, and what each answer leads to. A
 * table first drives MayLeaveJobAfterSaveQuestion with counting callbacks; the fixture then
 * repeats the matter on a real TForm1, whose message boxes go to a recorder. A test changes an
 * input, sets the reply with Answer, closes the window and reads the boxes through Asked().
 * JobSaved is a global that outlives the window, so a test that sets it must put it back.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/AppGlobals.h"
#include "app/MainWindow.h"
#include "app/NotesMemo.h"
#include "app/RadioGroup.h"

namespace dz {
namespace {

TEST(SaveQuestion, DecidesWhetherTheWindowCloses) {
  struct Case {
    bool Changed;
    TSaveAnswer Answer;
    bool Saved;
    bool MayClose;
    // Exact counts, so a question asked twice, or a save run after No, fails even when the verdict
    // is right.
    int Asked;
    int SaveCalls;
  };
  const Case cases[] = {
      {false, TSaveAnswer::Cancel, false, true, 0, 0},  // nothing to lose: no question
      {true, TSaveAnswer::No, false, true, 1, 0},
      {true, TSaveAnswer::Cancel, true, false, 1, 0},
      {true, TSaveAnswer::Yes, true, true, 1, 1},
      {true, TSaveAnswer::Yes, false, false, 1, 1},  // the save dialog was cancelled
  };
  for (const Case& c : cases) {
    int asked = 0;
    int saveCalls = 0;
    const bool mayClose = MayLeaveJobAfterSaveQuestion(
        c.Changed,
        [&] {
          ++asked;
          return c.Answer;
        },
        [&] {
          ++saveCalls;
          return c.Saved;
        });
    EXPECT_EQ(mayClose, c.MayClose);
    EXPECT_EQ(asked, c.Asked);
    EXPECT_EQ(saveCalls, c.SaveCalls);
  }
}

// The close question goes to the recording ui layer, which answers it.
class CloseQuestion : public testing::Test {
 protected:
  void SetUp() override {
    // Cancel as the standing reply: a question that a test did not expect leaves the window open.
    Answer(platform::MessageAnswer::Cancel);
    // The save dialog is cancelled unless a test picks a file.
    FForm.SetFileChooser([this](QFileDialog&) { return FSaveAs; });
    FForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
  }

  void Answer(platform::MessageAnswer answer) { FErrors.Ui().SetReply(answer); }
  // The boxes shown so far, each of them the question.
  int Asked() const {
    const platform::MessageRequest question{platform::MessageKind::Question, kApplicationTitle,
                                            "Do you want to save the changes", platform::MessageButtons::YesNoCancel};
    const auto boxes = FErrors.Boxes();
    // A wrong box is reported without ending the helper, so the count still comes back to the
    // caller.
    for (const platform::MessageRequest& box : boxes) EXPECT_EQ(box, question);
    return static_cast<int>(boxes.size());
  }

  // Members are built in this order and destroyed in reverse: the window is created in the data
  // folder with the recorder in place, and goes first.
  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  QString FSaveAs;  // before the window, whose file chooser reads it
  TForm1 FForm;
};

TEST_F(CloseQuestion, UnchangedWindowClosesWithoutAsking) {
  EXPECT_FALSE(JobSaved);
  EXPECT_TRUE(FForm.close());
  EXPECT_EQ(Asked(), 0);
}

TEST_F(CloseQuestion, EveryChangeTheJobKeepsCounts) {
  const std::function<void()> changes[] = {
      [&] { QTest::keyClicks(FForm.EdInnerThickness, QStringLiteral("5")); },
      [&] { FForm.CBPorousCloth->click(); },
      [&] { FForm.AbsorberType->setCurrentIndex(3); },
      [&] { QTest::mouseClick(FForm.findChild<QWidget*>(QStringLiteral("RGPerfPattern_Item1")), Qt::LeftButton); },
      [&] { QTest::keyClicks(FForm.TxtJobName, QStringLiteral("Hall")); },
      [&] { QTest::keyClicks(FForm.Notes, QStringLiteral("x")); },
      [&] { FForm.ThirdOctTable->item(5, 3)->setText(QStringLiteral("0.4")); },
      [&] { FForm.SBSetRef->click(); },
      [&] { QTest::keyClicks(FForm.EdSlotDy2, QStringLiteral("1")); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    // Cleared before each change; otherwise the flag left by one entry would hide a later one that
    // fails to set it.
    FForm.SetJobModified(false);
    changes[i]();
    EXPECT_TRUE(FForm.JobModified());
  }
}

TEST_F(CloseQuestion, ProgramUpdatesAndDisplayChoicesDoNotCount) {
  FForm.PageControl1->setCurrentIndex(2);
  FForm.SBNRC_Aw->click();
  {
    // The guard lasts until the closing brace. The writes under it touch widgets that do count as
    // changes in the test above.
    const TForm1::TProgramUpdate update(FForm);
    FForm.DisplayModelData(true, true, true);
    FForm.AbsorberType->setCurrentIndex(2);
    FForm.Notes->setPlainText(QStringLiteral("read from a file"));
    FForm.ThirdOctTable->item(2, 3)->setText(QStringLiteral("0.5"));
  }
  // Outside the guard, but setText emits textChanged and not textEdited, which is what tells it
  // from typed keys.
  FForm.EdInnerThickness->setText(QStringLiteral("40"));  // a change handler's own write
  EXPECT_FALSE(FForm.JobModified());
}

TEST_F(CloseQuestion, AnswersDecideAndTheWindowKeepsItsWork) {
  // One typed 0 makes 70000 of the 7000 in the edit.
  QTest::keyClicks(FForm.EdInnerR1, QStringLiteral("0"));

  Answer(platform::MessageAnswer::Cancel);
  EXPECT_FALSE(FForm.close());
  EXPECT_TRUE(FForm.isVisible());
  EXPECT_EQ(FForm.EdInnerR1->text(), QStringLiteral("70000"));

  // Nothing was written, so Yes keeps the window open too.
  Answer(platform::MessageAnswer::Yes);
  EXPECT_FALSE(FForm.close());
  EXPECT_TRUE(FForm.isVisible());

  Answer(platform::MessageAnswer::No);
  EXPECT_TRUE(FForm.close());
  // Three closings, one box each: Cancel, Yes and No.
  EXPECT_EQ(Asked(), 3);
}

TEST_F(CloseQuestion, AsksAgainAfterChangesFollowingASave) {
  QTest::keyClicks(FForm.TxtJobNo, QStringLiteral("12"));
  JobSaved = true;  // as after saving once in this run
  // With JobSaved left true, only the 3 typed next can bring the question back, so an earlier save
  // does not silence later changes.
  FForm.SetJobModified(false);
  QTest::keyClicks(FForm.TxtJobNo, QStringLiteral("3"));
  Answer(platform::MessageAnswer::Cancel);
  EXPECT_FALSE(FForm.close());
  EXPECT_EQ(Asked(), 1);
  JobSaved = false;
}

TEST_F(CloseQuestion, ExitClosesThroughTheSameQuestion) {
  FForm.CBWallType->click();
  Answer(platform::MessageAnswer::Cancel);
  FForm.Exit1->trigger();
  // An action returns no verdict as close() does, so the window's visibility shows the outcome.
  EXPECT_TRUE(FForm.isVisible());
  Answer(platform::MessageAnswer::No);
  FForm.Exit1->trigger();
  EXPECT_FALSE(FForm.isVisible());
}

}  // namespace
}  // namespace dz
