// The page canvas's document and page life cycle: page starts, page
// counting, random slide transitions, the end of a document.

#include <set>
#include <stdexcept>
#include <vector>

#include "docengine/core/settings/SlideTransitions.h"
#include "tests/docengine/core/document/CanvasTestSupport.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

// Follows a document from its opening through its pages to its close, and checks the counters,
// slide parameters, events and recording state at each stage. A page is set up when it begins,
// with its text position, blank mark and empty slide parameters, but it is counted and given its
// random transition only when it ends. Tests therefore either call for new pages, which ends the
// previous one, or begin and end pages directly to look between the two steps. This helper copies
// the page counters of the chapters into a vector so that they can be compared in one expectation.
std::vector<std::uint32_t> Counters(const TQuib& quib) {
  return {quib.ChapterPageCounters().begin(), quib.ChapterPageCounters().end()};
}

TEST_F(CanvasTest, APageStartsBlankWithTheTextAtTheLeadingMargins) {
  StartRecordedDocument();
  TQuibCanvas& canvas = Canvas();
  // Marks the page by hand so that the new page has something to reset; the unequal margins 100
  // and 80 likewise make it visible which side was used.
  canvas.SetIsBlank(false);
  canvas.SetMargins(100, 150, 80, 0);
  canvas.SetTextDirection(TTextDirection::diRightToLeft);
  Appended();

  quib.NewPage();
  EXPECT_EQ(quib.PageNumber(), 2);
  EXPECT_EQ(quib.PageNumberInChapter(), 2);
  EXPECT_TRUE(canvas.IsBlank());
  // Right to left: the text starts at the right margin.
  EXPECT_EQ(canvas.TextPos(), (TPoint{80, 150}));
  EXPECT_FALSE(canvas.ParaStarted());
  EXPECT_EQ(canvas.NewParaY(), 150);
  // One record carries the whole text state: x 80 (50 hex), y 150 (96 hex), the next paragraph's
  // y, again 150, and a zero byte for no paragraph started.
  EXPECT_EQ(Appended(), Hex("63 50000000 96000000 96000000 00"));

  // The same state again is not recorded again.
  quib.NewPage();
  EXPECT_EQ(Appended(), "");

  canvas.SetTextDirection(TTextDirection::diLeftToRight);
  Appended();
  // The argument starts a chapter. The document's numbering runs on to 4, counting the page open
  // at the start and three new ones, while the number in the chapter returns to 1.
  quib.NewPage(true);
  EXPECT_EQ(canvas.TextPos(), (TPoint{100, 150}));
  EXPECT_EQ(quib.PageNumber(), 4);
  EXPECT_EQ(quib.PageNumberInChapter(), 1);
}

TEST_F(CanvasTest, APageStartMakesTheCanvasCurrentWithoutRecordingIt) {
  StartRecordedDocument();
  TestContentObject text(quib, 0);
  text.SetFontBold(true);
  Appended();
  quib.NewPage();
  EXPECT_EQ(Canvas().CurrentObject(), &Canvas());
  Canvas().SetPenWidth(2);
  // Only the pen width appears. A record that switches back to the canvas would stand before it if
  // the page start had recorded the change of object.
  EXPECT_EQ(Appended(), Hex("2D 02000000"));
}

TEST_F(CanvasTest, PagesAreCountedPerChapterUntilTheCountersAreFinal) {
  quib.BeginDocument();
  quib.NewPage();
  quib.NewPage();
  quib.NewPage(true);
  quib.EndDocument();
  EXPECT_EQ(quib.PageCount(), 3);
  EXPECT_EQ(Counters(quib), (std::vector<std::uint32_t>{2, 1}));
  EXPECT_FALSE(quib.Active());

  // The second pass of a document produced twice keeps the final numbers.
  ASSERT_TRUE(quib.PageCountersValid());
  // This pass has a single page, yet the count stays 3: once the counters are valid, a further
  // pass does not count again.
  quib.BeginDocument();
  quib.NewPage();
  quib.EndDocument();
  EXPECT_EQ(quib.PageCount(), 3);
}

TEST_F(CanvasTest, PagesWithoutOutputCountOnlyWhenThePageCountIsWanted) {
  struct Case {
    const char* name;
    bool dummyOutput;
    bool enableOutput;
    bool wantPageCount;
    int pageCount;
  };
  // A page counts if the canvas can output or the page count is wanted. In the plain counting pass
  // neither holds, so two pages give 0; asking for the count turns the same pass into 2.
  const Case cases[] = {
      {"output", false, true, false, 2},
      {"counting pass", true, true, false, 0},
      {"counting pass with page count", true, true, true, 2},
      {"output off", false, false, false, 0},
      {"output off with page count", false, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasQuib component;
    component.SetWantPageCount(c.wantPageCount);
    // Set before the document begins, since the output switch is refused while one is open.
    component.Canvas().SetEnableOutput(c.enableOutput);
    component.Canvas().SetDummyOutput(c.dummyOutput);
    EXPECT_EQ(component.Canvas().CanOutput(), c.enableOutput && !c.dummyOutput);
    component.BeginDocument();
    component.NewPage();
    component.NewPage();
    component.EndDocument();
    EXPECT_EQ(component.PageCount(), c.pageCount);
  }
}

TEST_F(CanvasTest, OutputCannotBeSwitchedDuringADocument) {
  quib.BeginDocument();
  const auto error = RaisedError([&] { Canvas().SetEnableOutput(false); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 64);
  EXPECT_EQ(error->Param1(), "EnableOutput");
  EXPECT_TRUE(quib.Aborted());
  // The refused value is not taken over, although the attempt costs the document.
  EXPECT_TRUE(Canvas().EnableOutput());
}

TEST_F(CanvasTest, EndPageWithoutAChapterIsAnInternalError) {
  // Opens the document without beginning a page, so there is no chapter whose counter EndPage
  // could raise.
  Canvas().OpenDocument();
  EXPECT_EQ(RaisedError([&] { Canvas().EndPage(); })->Param1(), "TQuibCanvas.EndPage");
  EXPECT_EQ(quib.PageCount(), 0);
}

// ---- Slide transitions ------------------------------------------------------------------

TEST_F(CanvasTest, RandomSlideTransitionsAreDrawnPerPageWithinEachStylesDirections) {
  quib.SetViewerShowMode(TViewerShowMode::shSlideShow);
  ASSERT_EQ(quib.DefaultSlideParams()->TransitionStyle(), TSlideTransitionStyle::tnRandom);
  quib.BeginDocument();
  std::set<TSlideTransitionStyle> seen;
  for (int page = 0; page < 300; ++page) {
    Canvas().BeginPage(false);
    // The parameters are still empty after the page begins, because the draw is made in EndPage.
    // That leaves the page's own code time to choose a transition.
    EXPECT_EQ(quib.CurrentSlideParams(), nullptr);
    Canvas().EndPage();
    const TSlideParams* params = quib.CurrentSlideParams();
    ASSERT_NE(params, nullptr);
    const TSlideTransitionStyle style = params->TransitionStyle();
    ASSERT_GE(style, TSlideTransitionStyle::tnNone);
    ASSERT_LE(style, TSlideTransitionStyle::tnFlyOut);
    // The number of directions differs between styles, so the limit is looked up for the style
    // just drawn; valid directions run from 0 to one below it.
    ASSERT_LT(params->Direction(), SlideTransitionDirectionCount(style));
    EXPECT_EQ(params->SlideDuration(), 5);
    EXPECT_EQ(params->TransitionSpeed(), TSlideTransitionSpeed::spVerySlow);
    seen.insert(style);
  }
  // Fifteen styles over 300 pages: every one of them turns up.
  EXPECT_EQ(seen.size(), 15u);
}

TEST_F(CanvasTest, ARandomTransitionIsRecordedAndSparesPagesWithTheirOwn) {
  quib.SetViewerShowMode(TViewerShowMode::shSlideShow);
  // Called before the document, this sets the default for all pages; the same call inside the page
  // below applies to that page only.
  quib.SlideShow(7, TSlideTransitionStyle::tnRandom, TSlideTransitionSpeed::spFast, 0);
  StartRecordedDocument();

  quib.SlideShow(3, TSlideTransitionStyle::tnWipe, TSlideTransitionSpeed::spSlow, 2);
  // The record holds the duration 3 as a 32-bit integer, then one byte each for style, speed and
  // direction.
  EXPECT_EQ(Appended(), Hex("68 03000000 03 01 02"));
  Canvas().EndPage();
  EXPECT_EQ(quib.CurrentSlideParams()->TransitionStyle(), TSlideTransitionStyle::tnWipe);
  EXPECT_EQ(Appended(), "");

  // The next page starts without parameters and draws its own.
  Canvas().BeginPage(false);
  Appended();
  Canvas().EndPage();
  const TSlideParams& drawn = *quib.CurrentSlideParams();
  // Style and direction are random, so the expected bytes are taken from the stored parameters.
  // The duration 7 and the speed byte 3 are fixed, as they come from the default set above.
  const std::vector<std::byte> record = {std::byte{0x68}, std::byte{7}, std::byte{0}, std::byte{0}, std::byte{0},
                                         std::byte{static_cast<std::uint8_t>(drawn.TransitionStyle())}, std::byte{3},
                                         std::byte{drawn.Direction()}};
  EXPECT_EQ(Appended(), Hex(record));
}

TEST_F(CanvasTest, NoRandomTransitionWhileReplayingOrOutsideSlideShows) {
  quib.SetViewerShowMode(TViewerShowMode::shSlideShow);
  quib.BeginDocument();
  // From here the component counts as replaying, and a fresh draw is suppressed. The second
  // component below draws nothing for the other reason: it was never put in slide show mode.
  quib.StartPlaying();
  ASSERT_TRUE(quib.IsPlaying());
  Canvas().BeginPage(false);
  Canvas().EndPage();
  EXPECT_EQ(quib.CurrentSlideParams(), nullptr);

  CanvasQuib plain;
  plain.BeginDocument();
  plain.Canvas().BeginPage(false);
  plain.Canvas().EndPage();
  EXPECT_EQ(plain.CurrentSlideParams(), nullptr);
}

TEST_F(CanvasTest, SlideShowChecksItsValuesAndChoosesThePagesItApplies) {
  using S = TSlideTransitionStyle;
  struct Case {
    S style;
    std::uint8_t direction;
    std::int32_t duration;
    const char* refused;  // the argument named by "041", or nullptr
  };
  // The pairs sit on either side of each limit: glitter accepts direction 4 but not 5, fade only
  // 0. The last case has a valid direction, so its refusal is due to the duration 0 alone.
  const Case cases[] = {
      {S::tnGlitter, 4, 5, nullptr}, {S::tnGlitter, 5, 5, "Direction"}, {S::tnFade, 0, 5, nullptr},
      {S::tnFade, 1, 5, "Direction"}, {S::tnFlyIn, 3, 1, nullptr},     {S::tnBlinds, 0, 0, "SlideDuration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    const auto error =
        RaisedError([&] { quib.SlideShow(c.duration, c.style, TSlideTransitionSpeed::spNormal, c.direction); });
    if (c.refused == nullptr) {
      EXPECT_FALSE(error);
      EXPECT_EQ(quib.DefaultSlideParams()->TransitionStyle(), c.style);
    } else {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->ErrorNo(), 41);
      EXPECT_EQ(error->Param1(), c.refused);
      EXPECT_EQ(error->Param2(), "SlideShow");
    }
  }
  EXPECT_EQ(quib.CurrentSlideParams(), nullptr);

  quib.BeginDocument();
  quib.NewPage();
  quib.SlideShow(2, S::tnPush, TSlideTransitionSpeed::spFast, 3);
  EXPECT_EQ(quib.CurrentSlideParams()->TransitionStyle(), S::tnPush);
  // The default is still the last accepted entry of the table, tnFlyIn: the refused tnBlinds did
  // not replace it, and neither did the call for the current page.
  EXPECT_EQ(quib.DefaultSlideParams()->TransitionStyle(), S::tnFlyIn);
  quib.NewPage();
  EXPECT_EQ(quib.CurrentSlideParams(), nullptr);

  CanvasQuib older;
  older.SetPDFVersion(TPDFVersion::vsPDF14);
  // With PDF 1.4 selected the call raises 51 even for the style tnNone with otherwise valid
  // values.
  EXPECT_EQ(RaisedError([&] { older.SlideShow(5, S::tnNone, TSlideTransitionSpeed::spNormal, 0); })->ErrorNo(), 51);
}

// ---- The end of a document -----------------------------------------------------------------

TEST_F(CanvasTest, ClosingACompletedDocumentWarnsEndsTheLastPageAndDeactivates) {
  StartRecordedDocument();
  TQuibCanvas& canvas = Canvas();
  char layer = 0;
  canvas.SetActiveLayer(reinterpret_cast<TQuibLayer*>(&layer));
  TFontManagerRefs signatureFonts;
  canvas.SetPaintingSignature(&signatureFonts);
  // Adds a state to the recording stack, so that the close has to record its handler's calls in
  // spite of it and then put it back.
  canvas.DisableRecording();

  std::vector<bool> lastPages;
  bool recordingInHandler = false;
  const ScopedHandler bottomOfPageHeard(quib.OnBottomOfPage,
                                        [&](TQuib& sender, TQuibVisualObject* broken, bool lastPage) {
                                          EXPECT_EQ(&sender, &quib);
                                          EXPECT_EQ(broken, nullptr);
                                          lastPages.push_back(lastPage);
                                          recordingInHandler = canvas.IsRecording(nullptr);
                                          EXPECT_TRUE(canvas.Closing());
                                        });
  quib.EndDocument();
  EXPECT_EQ(lastPages, std::vector<bool>{true});
  // The handler's calls are recorded whatever the state around the close.
  EXPECT_TRUE(recordingInHandler);
  // The base state and the one added by DisableRecording above: the close removed just what it had
  // pushed for the handler.
  EXPECT_EQ(canvas.RecordingStates().Depth(), 2u);
  EXPECT_EQ(quib.PageCount(), 1);
  EXPECT_FALSE(quib.Active());
  EXPECT_FALSE(canvas.Closing());
  EXPECT_EQ(canvas.ActiveLayer(), nullptr);
  EXPECT_FALSE(canvas.PaintingSignature());
  // The layer left open is the only cause for a message; the signature still being painted is
  // reset silently.
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].Kind, platform::MessageKind::Warning);
  EXPECT_EQ(ui.Messages()[0].Text, WarningText(TQuibMessage::LayerNotCompleted));
}

TEST_F(CanvasTest, AnAbandonedDocumentEndsWithoutItsLastPage) {
  quib.BeginDocument();
  quib.NewPage();
  char layer = 0;
  Canvas().SetActiveLayer(reinterpret_cast<TQuibLayer*>(&layer));
  bool fired = false;
  const ScopedHandler bottomOfPageHeard(quib.OnBottomOfPage, [&](TQuib&, TQuibVisualObject*, bool) { fired = true; });
  // Passing false means that the document is not completed. The last page is not counted, the
  // event stays silent and the open layer causes no warning, but the layer is still dropped and
  // the component deactivated.
  Canvas().CloseDocument(false);
  EXPECT_FALSE(fired);
  EXPECT_EQ(quib.PageCount(), 0);
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_FALSE(quib.Active());
  EXPECT_EQ(Canvas().ActiveLayer(), nullptr);
}

TEST_F(CanvasTest, AReplayedDocumentFiresNoBottomOfPageEvent) {
  quib.BeginDocument();
  quib.NewPage();
  quib.StartPlaying();
  bool fired = false;
  const ScopedHandler bottomOfPageHeard(quib.OnBottomOfPage, [&](TQuib&, TQuibVisualObject*, bool) { fired = true; });
  quib.EndDocument();
  EXPECT_FALSE(fired);
  // Only the event is left out in a replay; the last page ends and is counted as usual.
  EXPECT_EQ(quib.PageCount(), 1);
}

TEST_F(CanvasTest, AFailingBottomOfPageHandlerLeavesTheRecordingStatesBalanced) {
  StartRecordedDocument();
  TQuibCanvas& canvas = Canvas();
  const ScopedHandler bottomOfPageHeard(
      quib.OnBottomOfPage, [&](TQuib&, TQuibVisualObject*, bool) { throw std::runtime_error("handler failed"); });
  EXPECT_THROW(quib.EndDocument(), std::runtime_error);
  // Back to the base state alone, and the closing mark is taken back too, so both are undone even
  // when an exception passes through the close.
  EXPECT_EQ(canvas.RecordingStates().Depth(), 1u);
  EXPECT_TRUE(canvas.RecordingStates().Recording());
  EXPECT_FALSE(canvas.Closing());
  // The document is still open: the last page has not ended.
  EXPECT_TRUE(quib.Active());
  EXPECT_EQ(quib.PageCount(), 0);
}

}  // namespace
}  // namespace quib::testing
