// The player over page ranges: pages before the start page read and not
// drawn, the stop before the page after the end page and the replay that
// continues there, bytes that are no opcode, the forbidden areas of the page
// a document is continued on, and streams cut short anywhere.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "tests/docengine/core/document/DrawingTestSupport.h"

namespace quib::testing {
namespace {

using Lines = std::vector<std::string>;

// What was drawn, one list per output page (each starting with "page").
std::vector<Lines> ByPage(const Lines& drawn) {
  std::vector<Lines> pages;
  for (const std::string& line : drawn) {
    if (line == "page" || pages.empty()) pages.emplace_back();
    pages.back().push_back(line);
  }
  return pages;
}

Lines Joined(const std::vector<Lines>& pages, std::size_t first, std::size_t last) {
  Lines drawn;
  for (std::size_t page = first; page <= last; ++page) drawn.insert(drawn.end(), pages[page].begin(), pages[page].end());
  return drawn;
}

class PlayerPagesTest : public DrawingTest {
 protected:
  // Five pages in two chapters (the second from page 4), each with its
  // text, a figure drawn as a path, a filled rectangle and tab stops.
  std::vector<std::byte> FivePages() {
    StartRecordedDocument();
    for (int page = 1; page <= 5; ++page) {
      if (page > 1) quib.NewPage(/*NewChapter=*/page == 4);
      Canvas().SetPenWidth(page);
      Canvas().TextOut(100, 200, u"Text of page " + std::u16string(1, static_cast<char16_t>(u'0' + page)));
      Canvas().BeginPath();
      Canvas().MoveTo(10, 10);
      Canvas().LineTo(60, 10 * page);
      Canvas().CloseFigure();
      Canvas().EndPath(TPathEndMode::pePaint);
      Canvas().FillRect({20, 300, 80 + page, 400});
      Canvas().ClearTabs();
      Canvas().DefineTab(50 * page);
      // The pen position carries over to the next page; a replay that
      // skips this page finds the pen where the document began it.
      Canvas().MoveTo(0, 0);
    }
    quib.EndDoc();
    original = Canvas().drawn;
    const auto code = quib.Recorder()->Code();
    return {code.begin(), code.end()};
  }

  // A component that replays into a drawing canvas, recording afresh.
  struct Replaying {
    explicit Replaying(const std::vector<std::byte>& code) {
      target.CreateRecorder();
      player.AssignCode(code);
    }
    ~Replaying() {
      try {
        target.Abort();
      } catch (...) {
      }
      target.FreePlayer();
    }
    Replaying(const Replaying&) = delete;
    Replaying& operator=(const Replaying&) = delete;

    void Play(std::int32_t start, std::int32_t end, bool resetPlayer = true, bool doEndDoc = true) {
      player.Play(target, start, end, resetPlayer, /*ResetRecorder=*/false, /*ResetPageCounters=*/resetPlayer,
                  doEndDoc);
    }
    const Lines& drawn() { return target.Drawing().drawn; }

    DrawingQuib target;
    TQuibDocument player{&target};
  };

  Lines original;
};

TEST_F(PlayerPagesTest, AReplayFromPageThreeDrawsOnlyPagesThreeToFive) {
  const std::vector<std::byte> code = FivePages();
  const std::vector<Lines> pages = ByPage(original);
  ASSERT_EQ(pages.size(), 5u);
  ASSERT_EQ(pages[2][1], "TextOut 100 200 Text of page 3");

  Replaying replay(code);
  replay.Play(3, ToTheLastPage);
  EXPECT_EQ(replay.drawn(), Joined(pages, 2, 4));
  EXPECT_FALSE(replay.target.Active());
  // The skipped pages were read: their values and styles hold.
  EXPECT_EQ(replay.player.PlayingPageNumber(), 5);
  EXPECT_EQ(replay.target.Canvas().PenWidth(), 5);
  EXPECT_EQ(replay.target.Canvas().RenderingManager().GetTabStop(0), 250);
}

TEST_F(PlayerPagesTest, AReplayStoppedAfterPageTwoContinuesWithPageThree) {
  const std::vector<std::byte> code = FivePages();
  const std::vector<Lines> pages = ByPage(original);
  Replaying replay(code);

  replay.Play(1, 2, /*resetPlayer=*/true, /*doEndDoc=*/false);
  EXPECT_EQ(replay.drawn(), Joined(pages, 0, 1));
  EXPECT_TRUE(replay.target.Active());
  EXPECT_EQ(replay.player.PlayingPageNumber(), 2);
  EXPECT_EQ(replay.player.PlayingChapterNumber(), 1);
  EXPECT_EQ(replay.player.PlayingPageNumberInChapter(), 2);
  EXPECT_EQ(std::to_integer<int>(replay.player.Code()[replay.player.Position()]),
            static_cast<int>(TQuibOpCode::NewPage));

  replay.Play(1, 4, /*resetPlayer=*/false, /*doEndDoc=*/false);
  EXPECT_EQ(replay.drawn(), Joined(pages, 0, 3));
  EXPECT_EQ(replay.player.PlayingPageNumber(), 4);
  EXPECT_EQ(replay.player.PlayingChapterNumber(), 2);
  EXPECT_EQ(replay.player.PlayingPageNumberInChapter(), 1);

  // The rest, to the end record, which ends the document.
  replay.Play(1, ToTheLastPage, /*resetPlayer=*/false);
  EXPECT_EQ(replay.drawn(), original);
  EXPECT_FALSE(replay.target.Active());
}

TEST_F(PlayerPagesTest, AnEndPageBeforeTheFirstPageMeansToTheEnd) {
  const std::vector<std::byte> code = FivePages();
  for (const std::int32_t end : {0, -1}) {
    Replaying replay(code);
    replay.Play(1, end);
    EXPECT_EQ(replay.drawn(), original) << end;
    EXPECT_FALSE(replay.target.Active()) << end;
  }
}

TEST_F(PlayerPagesTest, BytesAboveTheOpcodesBetweenRecordsChangeNothing) {
  const std::vector<std::byte> code = FivePages();
  // 0xC8 before every record and after the last.
  std::vector<std::byte> padded;
  TRecordDecoder decoder(code, CurrentFormatVersion);
  while (!decoder.AtEnd()) {
    const std::size_t from = decoder.Position();
    decoder.Next();
    padded.push_back(std::byte{0xC8});
    padded.insert(padded.end(), code.begin() + static_cast<std::ptrdiff_t>(from),
                  code.begin() + static_cast<std::ptrdiff_t>(decoder.Position()));
  }
  padded.push_back(std::byte{0xC8});

  Replaying replay(padded);
  replay.Play(1, ToTheLastPage);
  EXPECT_EQ(replay.drawn(), original);
  // Re-recorded without them.
  EXPECT_EQ(Hex(replay.target.Recorder()->Code()), Hex(code));
}

TEST_F(PlayerPagesTest, AStreamCutShortEndsInAnErrorOfTheEngine) {
  const std::vector<std::byte> code = FivePages();
  // Where records start: a cut there leaves whole records only.
  std::vector<bool> recordStart(code.size() + 1, false);
  TRecordDecoder decoder(code, CurrentFormatVersion);
  while (!decoder.AtEnd()) {
    recordStart[decoder.Position()] = true;
    decoder.Next();
  }
  for (std::size_t size = 1; size < code.size(); ++size) {
    const std::vector<std::byte> cut(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(size));
    Replaying replay(cut);
    try {
      replay.Play(1, ToTheLastPage);
      ADD_FAILURE() << size << " bytes replayed to the end of a document they do not hold";
    } catch (const EQuibError& error) {
      EXPECT_EQ(error.ErrorNo(), 108) << size;
      // Whole records replay as far as they go and then say that the
      // document does not end; a record cut short is refused where it is.
      const bool endless = std::string(error.what()).find("ends before the document does") != std::string::npos;
      EXPECT_EQ(endless, recordStart[size]) << size << ": " << error.what();
    }
  }
  // Without the end of the document to make, whole records are no damage.
  for (std::size_t size = 1; size < code.size(); ++size) {
    if (!recordStart[size]) continue;
    const std::vector<std::byte> cut(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(size));
    Replaying replay(cut);
    replay.Play(1, ToTheLastPage, true, /*doEndDoc=*/false);
    EXPECT_TRUE(replay.target.Active()) << size;
  }
}

TEST_F(PlayerPagesTest, TextInAForbiddenAreaIsLeftOutOnlyOnThePageTheReplayEndsOn) {
  StartRecordedDocument();
  Canvas().TextOut(100, 200, u"kept");
  quib.NewPage();
  Canvas().TextOut(100, 200, u"erased");
  Canvas().TextOut(100, 5000, u"below");
  Canvas().Rectangle(100, 200, 300, 400);
  quib.EndDoc();
  const auto recorded = quib.Recorder()->Code();
  const std::vector<std::byte> code(recorded.begin(), recorded.end());

  for (const std::int32_t end : {2, ToTheLastPage}) {
    Replaying replay(code);
    replay.target.ForbiddenAreas().Add({150, 210, 400, 260}, /*aTextOnly=*/true);
    replay.Play(1, end);
    const std::vector<Lines> pages = ByPage(replay.drawn());
    ASSERT_EQ(pages.size(), 2u) << end;
    EXPECT_EQ(pages[0], (Lines{"page", "TextOut 100 200 kept"})) << end;
    if (end == 2) {
      EXPECT_EQ(pages[1], (Lines{"page", "TextOut 100 5000 below", "Rectangle 100 200 300 400"}));
    } else {
      EXPECT_EQ(pages[1], ByPage(Canvas().drawn)[1]);
    }
  }
}

TEST_F(PlayerPagesTest, TabStopsOfTheCanvasReplayAndRecordAgain) {
  StartRecordedDocument();
  Canvas().DefineTab(300);
  Canvas().DefineTab(100);
  EXPECT_EQ(Appended(), Hex("64 2C010000 64 64000000"));
  Canvas().ClearTabs();
  EXPECT_EQ(Appended(), Hex("65"));
  Canvas().DefineTab(700);
  DrawingQuib& other = ReplayIntoAnotherComponent();
  EXPECT_EQ(other.Canvas().RenderingManager().GetTabStop(0), 700);
  EXPECT_EQ(other.Canvas().RenderingManager().GetTabStop(1), 0);
}

}  // namespace
}  // namespace quib::testing
