// The canvas's texts in a rectangle and its page counter, on pages of PDF
// documents the concrete component makes, read back with pdftotext and
// drawn by both renderers.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "tests/docengine/content/text/TextTestSupport.h"

namespace quib::testing {
namespace {

class CanvasTextCallsTest : public TextTest {
 protected:
  std::string PageText(const std::string& aName, int aPage) {
    return RunTool("pdftotext -f " + std::to_string(aPage) + " -l " + std::to_string(aPage) + " " +
                   Quoted(File(aName)) + " -")
        .Output;
  }
};

TEST_F(CanvasTextCallsTest, APageCounterShowsTheCountOfAFiveAPageDocumentInTheSecondPass) {
  tovrel.SetFileName(File("counter.pdf").string());
  tovrel.SetWantPageCount(true);
  tovrel.BeginDoc();
  for (int page = 1; page <= 5; ++page) {
    if (page > 1) tovrel.NewPage();
    tovrel.Canvas().DrawPageCounter(100, 100, 0, THorzAlignment::haCenter, u"Page ", TPageCounter::pgPageNumber,
                                    u" of ", TPageCounter::pgPageCount, u"");
  }
  tovrel.EndDoc();
  ExpectDrawn("counter.pdf", 3);
  EXPECT_NE(PageText("counter.pdf", 3).find("Page 3 of 5"), std::string::npos) << PageText("counter.pdf", 3);
  EXPECT_NE(PageText("counter.pdf", 5).find("Page 5 of 5"), std::string::npos);
}

TEST_F(CanvasTextCallsTest, APageCountersTextHoldsItsFieldsInTheComponentsFormats) {
  tovrel.BeginDoc();
  TQuibCanvas& canvas = tovrel.Canvas();
  tovrel.SetPageNumberFormat(TPageNumberFormat::pf001, TPageNumberFormat::pfUpcaseRoman);
  struct Case {
    TPageCounter left;
    TPageCounter right;
    std::u16string text;
  };
  const Case cases[] = {
      {TPageCounter::pgPageNumber, TPageCounter::pgPageCount, u"L{%PageNumber:#000}M{%PageCount}R"},
      {TPageCounter::pgPageNumber, TPageCounter::pgNone, u"L{%PageNumber:#000}R"},
      {TPageCounter::pgNone, TPageCounter::pgNone, u"LR"},
      {TPageCounter::pgChapterNumber, TPageCounter::pgFrontCountInChapter,
       u"L{%ChapterNumber:I}M{%FrontCountInChapter}R"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canvas.PageCounterText(u"L", c.left, u"M", c.right, u"R"), c.text);
  }
  tovrel.Abort();
}

TEST_F(CanvasTextCallsTest, DrawTextAnswersWhatDidNotFitAndLeavesThePageFeedAsItWas) {
  tovrel.SetFileName(File("text.pdf").string());
  tovrel.BeginDoc();
  TQuibCanvas& canvas = tovrel.Canvas();
  ASSERT_TRUE(tovrel.AutoPageFeed());
  EXPECT_EQ(canvas.DrawText(100, 100, 1500, 0, THorzAlignment::haLeft, TVertAlignment::vaTop, u"Fits well"), 0);
  // Five lines into a rectangle that holds three: the characters of the
  // last two lines ("Fourth" and "Fifth") did not fit.
  const std::int32_t left = canvas.DrawText(100, 400, 1500, 440, THorzAlignment::haLeft, TVertAlignment::vaTop,
                                            u"First line\r\nSecond\r\nThird\r\nFourth\r\nFifth");
  EXPECT_EQ(left, 11);
  EXPECT_TRUE(tovrel.AutoPageFeed());
  EXPECT_EQ(canvas.TextX(), 0);
  // A put refused inside a path leaves the page feed as it was too.
  canvas.BeginPath();
  EXPECT_ANY_THROW(canvas.DrawText(100, 500, 1500, 600, THorzAlignment::haLeft, TVertAlignment::vaTop, u"x"));
  EXPECT_TRUE(tovrel.AutoPageFeed());
  canvas.EndPath(TPathEndMode::peNone);
  tovrel.EndDoc();
  ExpectDrawn("text.pdf");
  EXPECT_NE(PageText("text.pdf", 1).find("Fits well"), std::string::npos);
  EXPECT_NE(PageText("text.pdf", 1).find("First line"), std::string::npos);
  EXPECT_NE(PageText("text.pdf", 1).find("Third"), std::string::npos);
  EXPECT_EQ(PageText("text.pdf", 1).find("Fourth"), std::string::npos);
}

// Older streams recorded a page counter as a call of its own; its replay
// draws the counter through the text of today.
TEST_F(CanvasTextCallsTest, AnOlderStreamsPageCounterRecordReplaysAsAPageCounter) {
  RegisterContentClasses();
  const auto writeCounter = [this](std::int32_t aRightCounter) {
    TQuibDocument& recorder = *tovrel.Recorder();
    recorder.WriteOpCode(TQuibOpCode::PageCounter);
    const std::array<std::int32_t, 7> numbers{100,
                                              120,
                                              500,
                                              static_cast<std::int32_t>(THorzAlignment::haRight),
                                              static_cast<std::int32_t>(TPageCounter::pgPageNumber),
                                              aRightCounter,
                                              0};
    recorder.WriteIntegers(numbers);
    for (const char16_t* text : {u"Page ", u" of ", u"."}) recorder.WriteString(text);
  };
  tovrel.SetFileName(File("recorded.pdf").string());
  tovrel.SetWantPageCount(true);
  tovrel.BeginDoc();
  for (int page = 1; page <= 5; ++page) {
    if (page > 1) tovrel.NewPage();
    tovrel.Canvas().TextOut(100, 300, u"Body");
    writeCounter(static_cast<std::int32_t>(TPageCounter::pgPageCount));
  }
  // The document's second pass, which knows the page count, replays the
  // records: the counters are drawn there.
  tovrel.EndDoc();
  ExpectDrawn("recorded.pdf", 3);
  for (int page = 1; page <= 5; ++page) {
    const std::string expected = "Page " + std::to_string(page) + " of 5.";
    EXPECT_NE(PageText("recorded.pdf", page).find(expected), std::string::npos) << PageText("recorded.pdf", page);
  }

  // A counter beyond those there are is a damaged stream.
  tovrel.SetFileName(File("damaged.pdf").string());
  tovrel.SetWantPageCount(false);
  tovrel.BeginDoc();
  writeCounter(static_cast<std::int32_t>(TPageCounter::pgFrontCountInChapter) + 1);
  tovrel.EndDoc();
  tovrel.SetFileName(File("damaged-replay.pdf").string());
  try {
    tovrel.Replay(TOutputChannel::chPDF);
    ADD_FAILURE() << "a damaged counter replayed";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 108);
  }
}

}  // namespace
}  // namespace quib::testing
