// The canvas's flowing paragraphs on pages of PDF documents the concrete
// component makes: paragraphs that run over page breaks, parts appended on
// the same line, links in appended text, tabs, right-to-left paragraphs,
// the measured height of a paragraph and the replay of it all. Each file is
// checked with qpdf, drawn by pdftoppm and mutool draw, and read back with
// pdftotext (its word boxes give the positions, in points like the
// component's unit).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/resources/QuibLocation.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/docengine/content/text/TextTestSupport.h"

namespace quib::testing {
namespace {

// A word of a page as pdftotext places it, in points from the page's top
// left corner.
struct TWordBox {
  std::string Word;
  double XMin = 0;
  double YMin = 0;
  double XMax = 0;
  double YMax = 0;
};

class CanvasParagraphCallsTest : public TextTest {
 protected:
  // The component synchronises its channels by default, which paragraphs
  // put part by part cannot.
  CanvasParagraphCallsTest() {
    RegisterContentClasses();
    tovrel.SetSynchronizeChannels(false);
  }

  // A document in aName whose canvas writes Arial 12 within these margins,
  // the text position at their top left corner.
  TQuibCanvas& Begin(const std::string& aName, std::int32_t aLeft, std::int32_t aTop, std::int32_t aRight,
                     std::int32_t aBottom) {
    tovrel.SetFileName(File(aName).string());
    tovrel.BeginDoc();
    TQuibCanvas& canvas = Canvas();
    canvas.SetMargins(aLeft, aTop, aRight, aBottom);
    // A style keeps the next paragraph below its top margin.
    canvas.SetStyle(Arial12);
    canvas.NewPara(0);
    return canvas;
  }
  std::string PageText(const std::string& aName, int aPage = 0) {
    const std::string pages = aPage == 0 ? "" : " -f " + std::to_string(aPage) + " -l " + std::to_string(aPage);
    return RunTool("pdftotext" + pages + " " + Quoted(File(aName)) + " -").Output;
  }
  std::vector<TWordBox> Words(const std::string& aName, int aPage = 1) {
    const std::string page = std::to_string(aPage);
    const std::string html =
        RunTool("pdftotext -bbox -f " + page + " -l " + page + " " + Quoted(File(aName)) + " -").Output;
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<TWordBox> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      words.push_back({m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return words;
  }
  TWordBox WordBox(const std::string& aName, const std::string& aWord, int aPage = 1) {
    for (const TWordBox& box : Words(aName, aPage)) {
      if (box.Word == aWord) return box;
    }
    ADD_FAILURE() << aWord << " not on page " << aPage << " of " << aName;
    return {};
  }
  std::string Json(const std::string& aName) { return RunTool("qpdf --json " + Quoted(File(aName))).Output; }
  // Both renderers draw the two files' pages alike.
  void ExpectSamePixels(const std::string& aFirst, const std::string& aSecond, int aPages) {
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      for (int page = 1; page <= aPages; ++page) {
        const TRenderedPage first = RenderPage(renderer, File(aFirst), 40, false, page);
        const TRenderedPage second = RenderPage(renderer, File(aSecond), 40, false, page);
        ASSERT_GT(first.Width, 0) << RendererName(renderer) << first.Messages;
        EXPECT_EQ(first.Pixels, second.Pixels) << RendererName(renderer) << " page " << page;
      }
    }
  }
};

// "w0007" for 7.
std::string WordName(int aNumber) {
  std::string digits = std::to_string(aNumber);
  return "w" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// "w0001 w0002 ... wN" from aFirst on, aCount words.
std::u16string NumberedWords(int aFirst, int aCount) {
  std::string text;
  for (int i = aFirst; i < aFirst + aCount; ++i) {
    text += (text.empty() ? "" : " ") + WordName(i);
  }
  return Utf8ToUnicode(text);
}

// The numbers of the words "wNNNN" in the order the text holds them.
std::vector<int> WordNumbers(const std::string& aText) {
  static const std::regex word(R"(\bw([0-9]{4})\b)");
  std::vector<int> numbers;
  for (auto it = std::sregex_iterator(aText.begin(), aText.end(), word); it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stoi((*it)[1]));
  }
  return numbers;
}

TEST_F(CanvasParagraphCallsTest, ParagraphsRunOverPageBreaksEveryWordOnceInOrderAndReplayTheSame) {
  TQuibCanvas& canvas = Begin("flow.pdf", 50, 50, 50, 50);
  // One paragraph of three parts longer than a page, then short paragraphs
  // that continue below it.
  canvas.BeginPara(NumberedWords(1, 600));
  canvas.AppendPara(u" " + NumberedWords(601, 600));
  canvas.EndPara(u" " + NumberedWords(1201, 200));
  for (int i = 0; i < 10; ++i) canvas.WritePara(NumberedWords(1401 + 10 * i, 10));
  const int pages = tovrel.PageNumber();
  tovrel.EndDoc();
  ASSERT_GE(pages, 2);
  for (int page = 1; page <= pages; ++page) ExpectDrawn("flow.pdf", page);

  std::vector<int> expected(1500);
  for (int i = 0; i < 1500; ++i) expected[i] = i + 1;
  const std::string all = PageText("flow.pdf");
  EXPECT_EQ(WordNumbers(all), expected);
  // The second page goes on where the first stopped, at its top margin.
  const std::vector<int> first = WordNumbers(PageText("flow.pdf", 1));
  const std::vector<int> second = WordNumbers(PageText("flow.pdf", 2));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.front(), first.back() + 1);
  // The page broke inside the long paragraph.
  EXPECT_LT(second.front(), 1401);
  const TWordBox top = WordBox("flow.pdf", WordName(second.front()), 2);
  EXPECT_GE(top.YMin, 50 - 1);
  EXPECT_LT(top.YMin, 50 + 12);
  EXPECT_NEAR(top.XMin, 50, 1);

  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(PageText("again.pdf"), all);
  ExpectSamePixels("flow.pdf", "again.pdf", pages);
}

TEST_F(CanvasParagraphCallsTest, AppendedPartsContinueTheLineAndEndParaStartsTheNextAtTheMargin) {
  TQuibCanvas& canvas = Begin("line.pdf", 60, 80, 40, 40);
  const std::int32_t top = 80;
  canvas.BeginPara(u"Alpha");
  EXPECT_TRUE(canvas.ParaStarted());
  const std::int32_t afterAlpha = canvas.TextX();
  EXPECT_GT(afterAlpha, 60);
  // A style given to a part stays for the following ones.
  canvas.AppendPara(u" Bravo", u"FontBold=1");
  EXPECT_TRUE(canvas.FontBold());
  EXPECT_GT(canvas.TextX(), afterAlpha);
  canvas.EndPara(u" Charlie");
  EXPECT_EQ(canvas.TextX(), 60);
  EXPECT_EQ(canvas.TextY(), canvas.NewParaY());
  EXPECT_FALSE(canvas.ParaStarted());
  const std::int32_t secondLine = canvas.NewParaY();
  // An empty paragraph still takes a line.
  canvas.WritePara(u"");
  EXPECT_GT(canvas.NewParaY(), secondLine);
  canvas.WritePara(u"Delta", u"FontBold=0");
  // A paragraph that names a file is that text, never the file's.
  TestFolder::WriteBytes(File("notes.txt"), "Contents of the file");
  canvas.WritePara(Utf8ToUnicode(File("notes.txt").string()));
  tovrel.EndDoc();
  ExpectDrawn("line.pdf");
  EXPECT_NE(PageText("line.pdf").find("notes.txt"), std::string::npos);
  EXPECT_EQ(PageText("line.pdf").find("Contents"), std::string::npos);

  const TWordBox alpha = WordBox("line.pdf", "Alpha");
  const TWordBox bravo = WordBox("line.pdf", "Bravo");
  const TWordBox charlie = WordBox("line.pdf", "Charlie");
  const TWordBox delta = WordBox("line.pdf", "Delta");
  EXPECT_NEAR(alpha.XMin, 60, 1);
  EXPECT_NEAR(alpha.YMax, bravo.YMax, 0.5);
  EXPECT_NEAR(bravo.YMax, charlie.YMax, 0.5);
  EXPECT_GT(bravo.XMin, alpha.XMax);
  EXPECT_GT(charlie.XMin, bravo.XMax);
  // Delta begins at the margin two lines below: one for the blank paragraph.
  EXPECT_NEAR(delta.XMin, 60, 1);
  EXPECT_NEAR(delta.YMin - alpha.YMin, 2 * (secondLine - top), 1);
}

TEST_F(CanvasParagraphCallsTest, AppendedLinkTextIsALinkAreaAndANamedParagraphItsDestination) {
  TQuibCanvas& canvas = Begin("link.pdf", 60, 60, 60, 60);
  canvas.BeginPara(u"See ");
  canvas.AppendLinkPara(u"details", {}, u"Details");
  canvas.AppendLinkPara(u" online", {}, u"https://example.org/absorbers");
  canvas.EndPara(u" later.");
  tovrel.NewPage();
  canvas.NameNextPara(u"Details");
  canvas.WritePara(u"Details of the absorber");
  EXPECT_TRUE(canvas.NextParaName().empty());
  const std::int32_t destinationY = canvas.NewParaY();
  canvas.WritePara(u"Not named");
  tovrel.EndDoc();
  ExpectDrawn("link.pdf");
  ExpectDrawn("link.pdf", 2);

  const TQuibLocation* location = canvas.FindNamedResource<TQuibLocation>(u"Details");
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->PageNumber(), 2);
  EXPECT_LT(location->Y(), destinationY);

  const std::string json = Json("link.pdf");
  const std::regex link(R"("/Subtype": "/Link")");
  EXPECT_EQ(std::distance(std::sregex_iterator(json.begin(), json.end(), link), std::sregex_iterator()), 2) << json;
  EXPECT_NE(json.find("https://example.org/absorbers"), std::string::npos);
  EXPECT_NE(json.find("DETAILS"), std::string::npos);
  // Each link's rectangle covers its word, and only that word: PDF's y
  // grows upwards from the page's bottom (800 points high).
  const std::regex rect(R"re("/Rect": \[\s*([0-9.]+),\s*([0-9.]+),\s*([0-9.]+),\s*([0-9.]+)\s*\])re");
  std::vector<std::vector<double>> rects;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), rect); it != std::sregex_iterator(); ++it) {
    rects.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  }
  ASSERT_EQ(rects.size(), 2U) << json;
  std::ranges::sort(rects);
  const TWordBox details = WordBox("link.pdf", "details");
  const TWordBox online = WordBox("link.pdf", "online");
  const TWordBox see = WordBox("link.pdf", "See");
  EXPECT_NEAR(rects[0][0], details.XMin, 1);
  EXPECT_NEAR(rects[0][2], details.XMax, 4);
  EXPECT_GT(rects[0][0], see.XMax);
  EXPECT_LE(rects[1][0], online.XMin);
  EXPECT_NEAR(rects[1][2], online.XMax, 1);
  for (const auto& r : rects) {
    EXPECT_LE(std::min(r[1], r[3]), 800 - details.YMax + 1);
    EXPECT_GE(std::max(r[1], r[3]), 800 - details.YMin - 1);
    EXPECT_LT(std::max(r[1], r[3]) - std::min(r[1], r[3]), 20);
  }
}

TEST_F(CanvasParagraphCallsTest, TabbedPartsLineUpOnTheStylesTabStops) {
  TQuibCanvas& canvas = Begin("tabs.pdf", 40, 60, 40, 40);
  canvas.DefineTab(150);
  canvas.DefineTab(300);
  const struct {
    std::u16string first, second, third;
  } rows[] = {
      {u"a1", u"b1", u"c1"},
      {u"aaaaaaaaaaa2", u"b2", u"cccccccccccccc2"},
      {u"aaaaa3", u"bbbbbbbbbbbbbbb3", u"c3"},
  };
  for (const auto& row : rows) {
    canvas.BeginPara(row.first);
    canvas.AppendTabPara(row.second);
    canvas.AppendTabPara(row.third);
    canvas.EndPara();
  }
  // A part wider than the first stop goes to the stop after it.
  canvas.BeginPara(u"a-much-wider-first-column-text-4");
  canvas.AppendTabPara(u"d4");
  canvas.EndPara();
  // No stop is left inside the margins: the next part starts a new line.
  canvas.BeginPara(u"e5");
  canvas.SetTextX(560 - 10);
  canvas.NewTab();
  EXPECT_EQ(canvas.TextX(), 40);
  EXPECT_FALSE(canvas.ParaStarted());
  canvas.AppendPara(u"f5");
  canvas.EndPara();
  // Cleared stops fall back to every half inch from the margin.
  canvas.ClearTabs();
  canvas.BeginPara(u"g6");
  canvas.AppendTabPara(u"h6");
  canvas.EndPara();
  tovrel.EndDoc();
  ExpectDrawn("tabs.pdf");

  for (const char* word : {"a1", "aaaaaaaaaaa2", "aaaaa3", "e5", "f5", "g6"}) {
    EXPECT_NEAR(WordBox("tabs.pdf", word).XMin, 40, 0.5) << word;
  }
  for (const char* word : {"b1", "b2", "bbbbbbbbbbbbbbb3"}) {
    EXPECT_NEAR(WordBox("tabs.pdf", word).XMin, 190, 0.5) << word;
  }
  for (const char* word : {"c1", "cccccccccccccc2", "c3", "d4"}) {
    EXPECT_NEAR(WordBox("tabs.pdf", word).XMin, 340, 0.5) << word;
  }
  EXPECT_NEAR(WordBox("tabs.pdf", "h6").XMin, 40 + 36, 0.5);
  EXPECT_GT(WordBox("tabs.pdf", "f5").YMin, WordBox("tabs.pdf", "e5").YMax);
}

TEST_F(CanvasParagraphCallsTest, RightToLeftParagraphsStartAtTheRightMargin) {
  TQuibCanvas& canvas = Begin("rtl.pdf", 40, 60, 100, 40);
  canvas.SetTextDirection(TTextDirection::diRightToLeft);
  canvas.WritePara(u"first");
  // The next paragraph starts where NewPara puts it: the leading margin of
  // right-to-left text, not the left one.
  const TPoint afterEnd = canvas.TextPos();
  EXPECT_FALSE(canvas.ParaStarted());
  canvas.NewPara(0);
  EXPECT_EQ(afterEnd, canvas.TextPos());
  EXPECT_EQ(afterEnd.X, canvas.GetLeadingMargin());
  EXPECT_NE(afterEnd.X, canvas.LeftMargin());
  canvas.BeginPara(u"second");
  // A tab counts from the right side of the margins.
  canvas.DefineTab(200);
  canvas.NewTab();
  EXPECT_EQ(canvas.TextX(), 600 - 100 - 200);
  canvas.EndPara(u"third");
  // A paragraph that begins with a tab begins at the stop.
  canvas.AppendTabPara(u"fourth");
  canvas.EndPara();
  // Automatic direction has no tabs.
  canvas.SetTextDirection(TTextDirection::diAuto);
  const TPoint before = canvas.TextPos();
  canvas.NewTab();
  EXPECT_EQ(canvas.TextPos(), before);
  tovrel.EndDoc();
  ExpectDrawn("rtl.pdf");

  const TWordBox first = WordBox("rtl.pdf", "first");
  const TWordBox second = WordBox("rtl.pdf", "second");
  EXPECT_NEAR(first.XMax, 500, 1);
  EXPECT_NEAR(second.XMax, 500, 1);
  EXPECT_GT(second.YMin, first.YMax);
  // The tabbed part ends at the stop, on the line of the part before it.
  const TWordBox third = WordBox("rtl.pdf", "third");
  EXPECT_NEAR(third.XMax, 300, 1);
  EXPECT_NEAR(third.YMax, second.YMax, 0.5);
  const TWordBox fourth = WordBox("rtl.pdf", "fourth");
  EXPECT_NEAR(fourth.XMax, 300, 1);
  EXPECT_GT(fourth.YMin, third.YMax);
}

TEST_F(CanvasParagraphCallsTest, ParaHeightIsTheHeightTheParagraphTakesAndRecordsNothing) {
  TQuibCanvas& canvas = Begin("height.pdf", 50, 50, 50, 50);
  canvas.NewPara(0);
  const std::vector<std::u16string> texts{u"One line", NumberedWords(1, 60), u"Three\r\nshort\r\nlines",
                                          NumberedWords(1, 150)};
  for (const std::u16string& text : texts) {
    const std::size_t recorded = tovrel.Recorder()->Code().size();
    const std::int32_t height = canvas.ParaHeight(text);
    EXPECT_EQ(tovrel.Recorder()->Code().size(), recorded);
    const std::int32_t top = canvas.NewParaY();
    canvas.WritePara(text);
    EXPECT_EQ(canvas.NewParaY() - top, height);
  }
  // A wider margin makes more lines.
  const std::int32_t narrow = [&] {
    canvas.SetMargins(200, 50, 200, 50);
    return canvas.ParaHeight(NumberedWords(1, 60));
  }();
  EXPECT_GT(narrow, canvas.ParaHeight(u"One line") * 3);
  tovrel.EndDoc();
  ExpectDrawn("height.pdf");
  // What was drawn: the last word of the long paragraph lies above the
  // bottom margin of its page.
  EXPECT_EQ(WordNumbers(PageText("height.pdf")).back(), 150);
}

TEST_F(CanvasParagraphCallsTest, ParagraphsNeedUnsynchronizedChannels) {
  tovrel.SetSynchronizeChannels(true);
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  EXPECT_EQ(ErrorOf([&] { canvas.BeginPara(u"x"); }), 86);
  EXPECT_EQ(ErrorOf([&] { canvas.WritePara(u"x"); }), 86);
  // Nothing was left behind: the document goes on.
  EXPECT_EQ(canvas.OwnedObjectCount(), 0U);
  EXPECT_TRUE(tovrel.Active());
  tovrel.Abort();
}

}  // namespace
}  // namespace quib::testing
