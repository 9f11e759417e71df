// The display canvas's pages and the page it shows: pages become visible
// as they complete, the history of shown pages, closing the display, and
// the links a document follows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "tests/platform/support/ScopedHandler.h"
#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

TEST_F(DisplayTest, PagesShowAsTheyCompleteAndFarPagesShowTheLast) {
  // The callback runs while a page is being drawn, before it counts as complete. On page n the
  // completed count is therefore n - 1, and no page is shown yet during page 1.
  std::vector<std::int32_t> completedWhileDrawn;
  std::vector<std::int32_t> shownWhileDrawn;
  Produce(5, [&](int) {
    completedWhileDrawn.push_back(Display().CompletedPageCount());
    shownWhileDrawn.push_back(Display().DisplayPageNumber());
  });
  // Page 1 shows once it is complete, while the document goes on.
  EXPECT_EQ(completedWhileDrawn, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(shownWhileDrawn, (std::vector<std::int32_t>{0, 1, 1, 1, 1}));
  EXPECT_EQ(Display().CompletedPageCount(), 5);
  ASSERT_NE(Display().Displayer(), nullptr);

  // A number past the end is brought down to the last page: 9 of 5 shows page 5.
  Display().SetDisplayPageNumber(9);
  EXPECT_EQ(Display().DisplayPageNumber(), 5);
  // Moves away from page 5 first, so that the 5 checked below must come from asking for page 0,
  // which also means the last page.
  Display().SetDisplayPageNumber(2);
  Display().SetDisplayPageNumber(0);
  EXPECT_EQ(Display().DisplayPageNumber(), 5);
  ASSERT_NE(Display().CurrentPage(), nullptr);
  EXPECT_EQ(Display().CurrentPage()->PageNumber(), 5);
}

TEST_F(DisplayTest, BackAndForwardWalkTheHistoryAndANewPageDropsWhatWasAhead) {
  Produce(5);
  TDisplayCanvas& display = Display();
  display.SetDisplayPageNumber(3);
  display.SetDisplayPageNumber(4);
  // Page 1 is in the history although the test never asked for it: it was entered when the
  // document first appeared.
  EXPECT_EQ(display.History(), (std::vector<std::int32_t>{1, 3, 4}));

  // HistoryBack and HistoryForward are special values passed in place of a page number. They move
  // the position within the history and leave its entries as they are.
  display.SetDisplayPageNumber(TDisplayCanvas::HistoryBack);
  EXPECT_EQ(display.DisplayPageNumber(), 3);
  display.SetDisplayPageNumber(TDisplayCanvas::HistoryBack);
  EXPECT_EQ(display.DisplayPageNumber(), 1);
  // Nothing before the first entry.
  display.SetDisplayPageNumber(TDisplayCanvas::HistoryBack);
  EXPECT_EQ(display.DisplayPageNumber(), 1);
  display.SetDisplayPageNumber(TDisplayCanvas::HistoryForward);
  EXPECT_EQ(display.DisplayPageNumber(), 3);

  // The position is on the second entry, page 3, with page 4 still ahead. A newly chosen page cuts
  // off what is ahead and is added at the end, so {1, 3, 4} becomes {1, 3, 2}, with the position,
  // counted from 0, at 2.
  display.SetDisplayPageNumber(2);
  EXPECT_EQ(display.History(), (std::vector<std::int32_t>{1, 3, 2}));
  EXPECT_EQ(display.HistoryIndex(), 2);
  // With nothing ahead, going forward leaves the page as it is.
  display.SetDisplayPageNumber(TDisplayCanvas::HistoryForward);
  EXPECT_EQ(display.DisplayPageNumber(), 2);
}

TEST_F(DisplayTest, EventsTellTheProgramWhatTheViewerShows) {
  // The counters are declared before the handlers that refer to them, so the handlers are taken
  // off first when the test ends.
  int displays = 0;
  int pageDisplays = 0;
  int closes = 0;
  const ScopedHandler displayHeard(tovrel.OnDisplay, [&](TTovrel&) { ++displays; });
  const ScopedHandler pageHeard(tovrel.OnPageDisplay, [&](TTovrel&) { ++pageDisplays; });
  const ScopedHandler closeHeard(tovrel.OnCloseDisplay, [&](TTovrel&) { ++closes; });
  Produce(3);
  EXPECT_EQ(displays, 1);
  // Completing pages 2 and 3 raises no page event, since page 1 stays on show; the event follows
  // the shown page, not the drawn ones.
  EXPECT_EQ(pageDisplays, 1);
  Display().SetDisplayPageNumber(3);
  EXPECT_EQ(pageDisplays, 2);
  // The page shown already is no change.
  Display().SetDisplayPageNumber(3);
  EXPECT_EQ(pageDisplays, 2);

  // Closing also goes through the page number, and the same value is read back afterwards. The
  // viewer, the pages and the history are all gone by then, so a pointer to the viewer must not be
  // kept across this call.
  Display().SetDisplayPageNumber(TDisplayCanvas::DisplayClosed);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Display().DisplayPageNumber(), TDisplayCanvas::DisplayClosed);
  EXPECT_EQ(Display().Displayer(), nullptr);
  EXPECT_EQ(Display().PageCount(), 0);
  EXPECT_TRUE(Display().History().empty());
}

TEST_F(DisplayTest, TheComponentShowsPagesThroughItsViewer) {
  EXPECT_FALSE(tovrel.Displaying());
  // The component reports -1 whenever nothing is displayed, both before the first document and
  // after a close.
  EXPECT_EQ(tovrel.DisplayPageNumber(), -1);
  Produce(4);
  EXPECT_TRUE(tovrel.Displaying());
  EXPECT_EQ(tovrel.DisplayPageNumber(), 1);
  // The component and its display canvas share one page number: what is set through the first is
  // read through the second.
  tovrel.SetDisplayPageNumber(3);
  EXPECT_EQ(Display().DisplayPageNumber(), 3);
  tovrel.CloseDisplay();
  EXPECT_FALSE(tovrel.Displaying());
  EXPECT_EQ(tovrel.DisplayPageNumber(), -1);
}

TEST_F(DisplayTest, AnEmptyViewerStaysOnScreenWhenAskedTo) {
  // With this setting, closing drops the pages but keeps the viewer itself, where the default
  // removes both.
  tovrel.SetShowEmptyViewer(true);
  Produce(2);
  TDisplayer* viewer = Display().Displayer();
  ASSERT_NE(viewer, nullptr);
  Display().SetDisplayPageNumber(TDisplayCanvas::DisplayClosed);
  // The very same viewer object is still there, not a new one put in its place.
  EXPECT_EQ(Display().Displayer(), viewer);
  EXPECT_FALSE(viewer->isHidden());
  EXPECT_EQ(Display().CurrentPage(), nullptr);
  EXPECT_EQ(Display().PageCount(), 0);
}

TEST_F(DisplayTest, ANewDocumentGoesIntoTheOpenViewerWithItsOwnPagesOnly) {
  int closes = 0;
  const ScopedHandler closeHeard(tovrel.OnCloseDisplay, [&](TTovrel&) { ++closes; });
  Produce(3);
  TDisplayer* viewer = Display().Displayer();
  ASSERT_NE(viewer, nullptr);
  // Leaves page 3 behind, so that page 1 and a history of {1} after the second document prove a
  // real restart. Page 3 would not even exist among the new two pages.
  Display().SetDisplayPageNumber(3);
  Produce(2);
  // The same viewer, on screen, with the new document's two pages and a
  // history that starts again.
  EXPECT_EQ(Display().Displayer(), viewer);
  EXPECT_FALSE(viewer->isHidden());
  // Replacing a document is not a close: a program listening to OnCloseDisplay must not hear one.
  // The Restarting flag has to be down again once the new document is finished.
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(tovrel.Restarting());
  EXPECT_EQ(Display().PageCount(), 2);
  EXPECT_EQ(Display().DisplayPageNumber(), 1);
  EXPECT_EQ(Display().History(), (std::vector<std::int32_t>{1}));
  EXPECT_FALSE(viewer->PageArea()->isHidden());
}

TEST_F(DisplayTest, AViewerNeedsAHost) {
  tovrel.SetDisplayHost(nullptr);
  try {
    // The missing host is reported as soon as the document begins, before any page is drawn. The
    // error number is looked for in the message text.
    tovrel.BeginDoc();
    FAIL() << "no host";
  } catch (const EQuibError& error) {
    EXPECT_NE(std::string(error.what()).find("109"), std::string::npos) << error.what();
  }
}

TEST_F(DisplayTest, LinksShowPagesAndSwitchTheFit) {
  Produce(12);
  TDisplayCanvas& display = Display();
  display.ActivateLink(u"PAGE 12");
  EXPECT_EQ(display.DisplayPageNumber(), 12);
  // The part after "|" names the fit; spaces around the bar and the case of the words do not
  // matter.
  display.ActivateLink(u"page 3 | FitWidth");
  EXPECT_EQ(display.DisplayPageNumber(), 3);
  EXPECT_EQ(tovrel.DisplayFitMode(), TDisplayFitMode::ftWidth);
  display.ActivateLink(u"NextPage");
  EXPECT_EQ(display.DisplayPageNumber(), 4);
  display.ActivateLink(u"prevpage");
  EXPECT_EQ(display.DisplayPageNumber(), 3);
  display.ActivateLink(u"LastPage");
  EXPECT_EQ(display.DisplayPageNumber(), 12);
  display.ActivateLink(u"FirstPage");
  EXPECT_EQ(display.DisplayPageNumber(), 1);
  // An unknown fit word does not spoil the link: the page is still shown, and the fit goes to
  // ftDefault instead of staying at the ftWidth set earlier.
  display.ActivateLink(u"page 5|nonsense");
  EXPECT_EQ(display.DisplayPageNumber(), 5);
  EXPECT_EQ(tovrel.DisplayFitMode(), TDisplayFitMode::ftDefault);
  // A link never closes the display nor walks the history.
  display.ActivateLink(u"PAGE -3");
  display.ActivateLink(u"PAGE -1");
  EXPECT_EQ(display.DisplayPageNumber(), 5);
  // Links the display deals with itself, the refused ones included, are not handed on to the
  // desktop as file names.
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(DisplayTest, ANamedLocationShowsItsPage) {
  Produce(4, [&](int page) {
    // Defined as "Results" and followed as "results": names are matched without regard to case,
    // and the fit word is taken off before the lookup.
    if (page == 3) Canvas().DefineName(100, 400, u"Results");
  });
  Display().ActivateLink(u"results|FitHeight");
  EXPECT_EQ(Display().DisplayPageNumber(), 3);
  EXPECT_EQ(tovrel.DisplayFitMode(), TDisplayFitMode::ftHeight);
}

TEST_F(DisplayTest, FilesAndAddressesOpenWithTheDesktopButNeverAProgram) {
  const fs::path document = File("notes.txt");
  std::ofstream(document) << "notes";
  const fs::path program = File("setup.sh");
  std::ofstream(program) << "#!/bin/sh\n";
  // Adds the owner's execute bit and keeps the others. With it the script counts as a program and
  // is refused.
  fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
  const fs::path launcher = File("tool.desktop");
  // The launcher gets no execute bit, so it has to be recognised and refused by other means than
  // its permissions.
  std::ofstream(launcher) << "[Desktop Entry]\n";
  Produce(1);

  // The fit word after "|" is no part of the name that is opened.
  Display().ActivateLink(document.u16string() + u"|FitPage");
  // A bare name is resolved to the document's full path, which is why the expected list holds that
  // path twice.
  Display().ActivateLink(u"notes.txt");
  Display().ActivateLink(u"https://example.org/page|FitWidth");
  Display().ActivateLink(program.u16string());
  Display().ActivateLink(launcher.u16string());
  // A file that does not exist is passed over without an error and without a call to the desktop.
  Display().ActivateLink(u"missing.txt");
  EXPECT_EQ(shell.opened,
            (std::vector<std::string>{document.string(), document.string(), "https://example.org/page"}));
}

}  // namespace
}  // namespace quib::testing
