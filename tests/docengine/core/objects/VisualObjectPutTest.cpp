// The put engine: placing content objects on the page from the text
// position, a point or a rectangle, breaking them across pages with and
// without automatic page feed, and what a put records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/docengine/core/objects/VisualObjectTestSupport.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

using Names = std::vector<std::string>;

class VisualObjectPutTest : public VisualObjectTest {};

// A4 in tenths of a millimetre holds 74 lines of 40.
constexpr std::int32_t LinesPerPage = 74;

TEST_F(VisualObjectPutTest, ABreakableObjectRunsOverThreePagesInOnePutWithAutomaticPageFeed) {
  Begin();
  LinesObject& lines = MakeLines(200);
  Records();
  EXPECT_EQ(lines.Put(), TStatus::stOk);
  EXPECT_EQ(quib.PageNumber(), 3);
  EXPECT_EQ(quib.Lines().LinesOnPage(1), LinesPerPage);
  EXPECT_EQ(quib.Lines().LinesOnPage(2), LinesPerPage);
  EXPECT_EQ(quib.Lines().LinesOnPage(3), 200 - 2 * LinesPerPage);
  EXPECT_EQ(quib.Lines().drawn.back().text, "line 200");
  // Each page after the first begins with the line that follows the last one.
  EXPECT_EQ(quib.Lines().drawn[LinesPerPage].text, "line 75");
  EXPECT_EQ(quib.Lines().drawn[LinesPerPage].y, 0);
  // The put, then each page (and the text state it starts with) with the
  // continuation put on it; what the
  // object drew is not recorded, a replay draws it by repeating the puts.
  EXPECT_EQ(RecordNames(), (Names{"Put", "NewPage", "TextState", "CurrentObject", "Put", "NewPage", "TextState",
                                   "CurrentObject", "Put"}));
  // A finished object that stays is ready for another put.
  EXPECT_EQ(lines.Status(), TStatus::stAssigned);
  EXPECT_EQ(Canvas().BrokenObject(), nullptr);
  EXPECT_EQ(lines.bottomOfPageCalls, 2);
  EXPECT_EQ(lines.topOfPageCalls, 2);
  quib.EndDoc();
}

TEST_F(VisualObjectPutTest, WithoutAutomaticPageFeedTheProgramContinuesABrokenObjectOnEachNewPage) {
  quib.SetAutoPageFeed(false);
  Begin();
  std::vector<TQuibVisualObject*> brokenAtBottom;
  const ScopedHandler bottomOfPageHeard(
      quib.OnBottomOfPage, [&](TQuib&, TQuibVisualObject* broken, bool) { brokenAtBottom.push_back(broken); });
  LinesObject& lines = MakeLines(200);
  EXPECT_EQ(lines.Put(), TStatus::stBroken);
  EXPECT_EQ(quib.PageNumber(), 1);
  EXPECT_EQ(Canvas().BrokenObject(), &lines);
  int pages = 1;
  while (lines.Status() == TStatus::stBroken) {
    quib.NewPage();
    ++pages;
    EXPECT_EQ(Canvas().BrokenObject(), nullptr);  // forgotten once the page changed
    lines.Continue();
  }
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(lines.drawnLines, 200);
  EXPECT_EQ(quib.Lines().LinesOnPage(3), 200 - 2 * LinesPerPage);
  // The page events saw the broken object; the last page had none.
  quib.EndDoc();
  EXPECT_EQ(brokenAtBottom, (std::vector<TQuibVisualObject*>{&lines, &lines, nullptr}));
}

TEST_F(VisualObjectPutTest, ContinuingAnObjectThatIsNotBrokenIsRefused) {
  Begin();
  LinesObject& lines = MakeLines(3);
  EXPECT_EQ(lines.Put(), TStatus::stOk);
  try {
    lines.Continue();
    FAIL() << "Continue of a finished object";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 43);
    EXPECT_EQ(error.Param1(), "Continue");
  }
}

TEST_F(VisualObjectPutTest, APutAtTheTextPositionNeedsTopAlignmentAndAFailedPutIsNotRecorded) {
  Begin();
  LinesObject& lines = MakeLines(3, true, u"VertAlignment=2");
  Records();
  try {
    lines.Put();
    FAIL() << "a vertically centred object at the text position";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 72);
    EXPECT_EQ(error.Param1(), "\r\nLines (\"3\")");
  }
  // Nothing a replay would stop on, and the object is free again.
  EXPECT_TRUE(RecordNames().empty());
  EXPECT_FALSE(lines.Locked());
  lines.SetLink(u"PAGE1");
  // In a rectangle the alignment places it.
  EXPECT_EQ(lines.Put(100, 100, 1000, 1000), TStatus::stOk);
}

TEST_F(VisualObjectPutTest, ANonBreakableObjectTooHighForTheRestOfThePageMovesToTheNextOnce) {
  Begin();
  LinesObject& first = MakeLines(60);
  first.SetBreakable(false);
  EXPECT_EQ(first.Put(), TStatus::stOk);
  LinesObject& second = MakeLines(30);
  second.SetBreakable(false);
  Records();
  EXPECT_EQ(second.Put(), TStatus::stOk);
  EXPECT_EQ(quib.PageNumber(), 2);
  EXPECT_EQ(quib.Lines().LinesOnPage(2), 30);
  // The new page (with the text state it starts with) is recorded before
  // the put, which a replay repeats there.
  EXPECT_EQ(RecordNames(), (Names{"NewPage", "TextState", "CurrentObject", "Put"}));

  // Taller than a whole page: tried on a new page, then left undrawn.
  LinesObject& huge = MakeLines(100);
  huge.SetBreakable(false);
  EXPECT_EQ(huge.Put(), TStatus::stTooHigh);
  EXPECT_EQ(quib.PageNumber(), 3);
  EXPECT_EQ(quib.Lines().LinesOnPage(3), 0);
}

TEST_F(VisualObjectPutTest, ABrokenObjectPutFromAPageEventEndsWithAnErrorInsteadOfFeedingPagesForEver) {
  Begin();
  LinesObject& header = MakeLines(100);
  int error = -1;
  const ScopedHandler newPageHeard(quib.OnNewPage, [&](TQuib&) { error = ErrorOf([&] { header.Put(); }); });
  quib.NewPage();
  // The page change in progress cannot feed another page.
  EXPECT_EQ(error, 72);
  EXPECT_EQ(quib.PageNumber(), 2);
  EXPECT_FALSE(header.Locked());
}

TEST_F(VisualObjectPutTest, TheTextPositionDecidesBetweenTheCurrentLineAndANewOne) {
  struct Case {
    const char* name;
    std::u16string style;
    TPoint position;
    bool paraStarted;
    TPoint expectedStart;  // bounding left + offset, bounding top + offset
  };
  const std::vector<Case> cases = {
      {"left after text on the line", u"", CurrentPosition, true, {700, 500}},
      {"left on a line without text", u"", CurrentPosition, false, {0, 500}},
      {"centred", u"Alignment=2", CurrentPosition, true, {0, 540}},
      {"right", u"Alignment=1", CurrentPosition, true, {0, 540}},
      {"a new paragraph", u"", NewParagraphPosition, true, {0, 540}},
  };
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinesObject& lines = MakeLines(1, true, c.style);
    Canvas().AssignTextState(700, 500, c.paraStarted, 540);
    bool newLine = c.position == NewParagraphPosition;
    lines.ComputeBoundingRect(newLine ? CurrentPosition : c.position, NoRectangle, newLine, false, 0);
    const TRect available = lines.GetAvailableRect();
    EXPECT_EQ((TPoint{available.Left, available.Top}), c.expectedStart);
    EXPECT_EQ(newLine, c.expectedStart.X == 0);
  }
}

TEST_F(VisualObjectPutTest, APointWidensTheBoundingRectangleOnTheSideLinesStart) {
  Begin();
  LinesObject& ltr = MakeLines(1, true, u"LeftMargin=300;TopMargin=300");
  bool newLine = false;
  ltr.ComputeBoundingRect({100, 200}, NoRectangle, newLine, false, 0);
  EXPECT_EQ(ltr.BoundingRect(), (TRect{100, 200, 2100, 2970}));
  EXPECT_EQ(ltr.BoundingOffset(), (TPoint{0, 0}));
  ltr.ComputeBoundingRect({500, 400}, NoRectangle, newLine, false, 0);
  EXPECT_EQ(ltr.BoundingOffset(), (TPoint{200, 100}));

  LinesObject& rtl = MakeLines(1, true, u"TextDirection=1;RightMargin=300");
  rtl.ComputeBoundingRect({2000, 100}, NoRectangle, newLine, false, 0);
  EXPECT_EQ(rtl.BoundingRect(), (TRect{0, 0, 2000, 2970}));
  rtl.ComputeBoundingRect({1500, 100}, NoRectangle, newLine, false, 0);
  EXPECT_EQ(rtl.BoundingOffset(), (TPoint{300, 100}));
  EXPECT_EQ(rtl.GetAvailableRect(), (TRect{0, 100, 1500, 2970}));
  // A rectangle's origin is its corner where lines start.
  rtl.ComputeBoundingRect(RectangleOrigin, TRect{900, 900, 100, 100}, newLine, false, 0);
  EXPECT_EQ(rtl.BoundingRect(), (TRect{100, 100, 900, 900}));
  EXPECT_EQ(rtl.BoundingOffset(), (TPoint{0, 0}));
  EXPECT_TRUE(newLine);
}

TEST_F(VisualObjectPutTest, ScalingFitsContentOfANaturalSizeAndAlignsIt) {
  struct Case {
    const char* name;
    std::u16string style;
    std::int32_t width, height;
    int mode;
    TRect expected;
  };
  const std::vector<Case> cases = {
      {"wider than high, left and top", u"", 200, 100, 0, {0, 0, 100, 50}},
      {"higher than wide, centred", u"Alignment=2;VertAlignment=2", 100, 200, 0, {25, 0, 75, 100}},
      {"stretched under full justification", u"Alignment=3", 200, 100, 0, {0, 0, 100, 100}},
      {"no size: nothing to draw", u"", 0, 100, 0, {0, 0, 0, 0}},
      {"document units, right and bottom", u"Alignment=1;VertAlignment=1", 30, 20, 2, {70, 80, 100, 100}},
      {"full justification centres units", u"Alignment=3", 30, 20, 2, {35, 0, 65, 20}},
  };
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinesObject& object = MakeLines(1, true, c.style);
    object.SetClientRect({0, 0, 100, 100});
    object.ScaleAndAlignClientRect(c.width, c.height, c.mode);
    EXPECT_EQ(object.ClientRect(), c.expected);
  }
  LinesObject& object = MakeLines(1);
  try {
    object.ScaleAndAlignClientRect(10, 10, 3);
    FAIL() << "mode 3";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.Param1(), "TQuibVisualObject.ScaleAndAlignClientRect");
  }
}

TEST_F(VisualObjectPutTest, AnObjectOverAForbiddenAreaIsLeftOutAndOnlyTheTextStateRecorded) {
  Begin();
  quib.ForbiddenAreas().Add({0, 0, 500, 500}, false);
  quib.ForbiddenAreas().SetActive(true);
  LinesObject& lines = MakeLines(3);
  Records();
  EXPECT_EQ(lines.Put(100, 100, 400, 400), TStatus::stOk);
  EXPECT_TRUE(quib.Lines().drawn.empty());
  EXPECT_EQ(RecordNames(), (Names{"TextState"}));
  // Text-only areas let it through.
  quib.ForbiddenAreas()[0].SetTextOnly(true);
  EXPECT_EQ(lines.Put(100, 100, 400, 400), TStatus::stOk);
  EXPECT_EQ(quib.Lines().drawn.size(), 3u);
}

TEST_F(VisualObjectPutTest, APutNeedsAnOpenDocumentNoOpenPathAndNoPutOfItselfInProgress) {
  LinesObject* lines = nullptr;
  Begin();
  lines = &MakeLines(3);
  Canvas().BeginPath();
  EXPECT_EQ(ErrorOf([&] { lines->Put(); }), 27);
  Canvas().EndPath(TPathEndMode::peNone);
  lines->onDraw = [](LinesObject& self) { self.Put(); };
  EXPECT_EQ(ErrorOf([&] { lines->Put(); }), 48);
  lines->onDraw = [](LinesObject& self) { self.SetLink(u"PAGE1"); };
  EXPECT_EQ(ErrorOf([&] { lines->Put(); }), 56);
  lines->onDraw = nullptr;
  quib.EndDoc();
  EXPECT_EQ(ErrorOf([&] { lines->Put(); }), 16);
}

TEST_F(VisualObjectPutTest, TheDrawnObjectGetsItsLinkAndNamedLocation) {
  Begin();
  LinesObject& lines = MakeLines(2);
  lines.SetLink(u"http://example.com");
  lines.SetLocationName(u"Here");
  EXPECT_EQ(lines.Put(100, 200, 600, 900), TStatus::stOk);
  ASSERT_EQ(quib.Lines().links.size(), 1u);
  EXPECT_EQ(quib.Lines().links[0].first, (TRect{100, 200, 600, 280}));
  EXPECT_TRUE(lines.LocationName().empty());
  EXPECT_EQ(ErrorOf([&] { Canvas().DefineName(0, 0, u"here"); }), 19);
}

}  // namespace
}  // namespace quib::testing
