/*
 * Drives the headless user interface, which records what it is asked to show and answers at once,
 * so code that raises boxes can run unattended. Requests go in through the Ui calls, and the
 * recorded lists, the echo stream and the exit action show what arrived. The last test covers
 * which Ui is current while scopes nest.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/HeadlessUi.h"

namespace platform {
namespace {

TEST(HeadlessUi, RecordsMessagesAndAnswersWithoutBlocking) {
  std::ostringstream echo;
  HeadlessUi ui("Dezozoro", &echo);
  const MessageRequest warning{MessageKind::Warning, "Dezozoro", "[Warning#058]\r\nLayer", MessageButtons::Ok};
  const MessageRequest question{MessageKind::Question, "Save", "Save changes?", MessageButtons::YesNoCancel};

  EXPECT_EQ(ui.ShowMessage(warning), MessageAnswer::Ok);
  EXPECT_EQ(ui.ShowMessage(question), MessageAnswer::Yes);  // the first button
  // A set reply takes the place of the first button until std::nullopt brings the default back, as
  // the OkCancel box shows by answering Ok.
  ui.SetReply(MessageAnswer::Cancel);
  EXPECT_EQ(ui.ShowMessage(question), MessageAnswer::Cancel);
  ui.SetReply(std::nullopt);
  EXPECT_EQ(ui.ShowMessage({MessageKind::Plain, "", "", MessageButtons::OkCancel}), MessageAnswer::Ok);

  ASSERT_EQ(ui.Messages().size(), 4u);
  EXPECT_EQ(ui.Messages()[0], warning);
  EXPECT_EQ(ui.Messages()[2], question);
  // Each box is echoed as caption, colon, blank, text and line end, with \r\n turned into \n; the
  // empty box therefore leaves just ": ".
  EXPECT_EQ(echo.str(),
            "Dezozoro: [Warning#058]\nLayer\nSave: Save changes?\nSave: Save changes?\n: \n");
}

TEST(HeadlessUi, RecordsCursorTitlePendingMessagesAndExit) {
  HeadlessUi ui;
  EXPECT_FALSE(ui.WaitCursorShown());
  ui.SetWaitCursor(true);
  EXPECT_TRUE(ui.WaitCursorShown());
  ui.SetWaitCursor(false);
  EXPECT_EQ(ui.CursorCalls(), (std::vector<bool>{true, false}));
  EXPECT_FALSE(ui.WaitCursorShown());

  EXPECT_EQ(ui.ApplicationTitle(), "");
  ui.SetApplicationTitle("Dezozoro 2.9");
  EXPECT_EQ(ui.ApplicationTitle(), "Dezozoro 2.9");

  ui.ProcessPendingMessages();
  ui.ProcessPendingMessages();
  EXPECT_EQ(ui.PendingMessageCalls(), 2);

  int seen = 0;
  // With an action set, ExitProcess calls it and returns, so the test goes on; the status is
  // recorded as well.
  ui.SetExitAction([&seen](int status) { seen = status; });
  ui.ExitProcess(3);
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(ui.ExitStatuses(), std::vector<int>{3});
}

TEST(HeadlessUiDeathTest, ExitWithoutActionEndsTheProcess) {
  // The statement runs in a child process, so ending it leaves the test program running.
  EXPECT_EXIT(HeadlessUi().ExitProcess(4), ::testing::ExitedWithCode(4), "");
}

TEST(CurrentUi, InstalledForAScopeThenRestored) {
  Ui& standard = CurrentUi();
  // Without an installed one, boxes are captioned with the program's name.
  EXPECT_EQ(standard.ApplicationTitle(), "platform_tests");
  HeadlessUi outer("outer");
  HeadlessUi inner("inner");
  {
    // Each scope must put back the Ui it found, not the standard one: leaving b returns to outer,
    // leaving a to standard.
    ScopedUi a(outer);
    EXPECT_EQ(&CurrentUi(), &outer);
    {
      ScopedUi b(inner);
      EXPECT_EQ(&CurrentUi(), &inner);
    }
    EXPECT_EQ(&CurrentUi(), &outer);
  }
  EXPECT_EQ(&CurrentUi(), &standard);
}

}  // namespace
}  // namespace platform
