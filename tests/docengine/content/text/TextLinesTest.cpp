// Lines and segments of text objects put on pages of real PDF documents:
// where the breaker ends a line (blanks, hyphens, punctuation, cut words,
// words moved whole), full justification, numbered bullets, tabs in both
// directions and right-to-left reordering with mirrored brackets. Each file
// is checked with qpdf, drawn by pdftoppm and mutool draw, and read back
// with pdftotext.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "docengine/content/text/Text.h"
#include "docengine/content/text/TextLines.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/content/text/TextTestSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

// A word of pdftotext -bbox: its text and horizontal extent in points.
struct TBoxWord {
  std::string Text;
  double XMin = 0;
  double XMax = 0;
  double YMin = 0;
};

class TextLinesTest : public TextTest {
 protected:
  // Width of aText in 12 point Arial, in points.
  std::int32_t Arial12Width(std::u16string_view aText) {
    Canvas().SetFontName(u"Arial");
    Canvas().SetFontSize(12);
    return Canvas().TextWidth(aText);
  }
  // The characters of each laid-out line.
  static std::vector<std::string> LineTexts(const TQuibText& aText) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < aText.LineCount(); ++i) {
      std::u16string line;
      const TQuibTextLine& laid = aText.GetLine(i);
      for (std::size_t s = 0; s < laid.SegmentCount(); ++s) line += laid.GetSegment(s).Text();
      lines.push_back(UnicodeToUtf8(line));
    }
    return lines;
  }
  // The text in the order it is drawn (no columns, no joined hyphens).
  std::string PageText(const std::string& aName) { return RunTool("pdftotext -raw " + Quoted(File(aName)) + " -").Output; }
  // The words pdftotext finds on the first page, with their boxes.
  std::vector<TBoxWord> BoxWords(const std::string& aName) {
    const std::string html = RunTool("pdftotext -bbox -f 1 -l 1 " + Quoted(File(aName)) + " -").Output;
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<TBoxWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
      words.push_back({(*it)[4].str(), std::stod((*it)[1].str()), std::stod((*it)[3].str()), std::stod((*it)[2].str())});
    }
    return words;
  }
};

TEST_F(TextLinesTest, TheBreakerEndsLinesAfterBlanksHyphensAndPunctuationAndCutsOnlyAWordAlone) {
  struct TCase {
    std::u16string Text;
    std::u16string Fits;  // the text the box is just wide enough for
    std::vector<std::string> Lines;
  };
  const std::vector<TCase> cases = {
      // The blank stays at the end of the first line and is trimmed there.
      {u"Hello world", u"Hello worl", {"Hello", "world"}},
      {u"well-known", u"well-kno", {"well-", "known"}},
      {u"1,000", u"1,00", {"1,", "000"}},
      // A word longer than an empty line is cut at the last character that fits ...
      {u"abcdefghij", u"abcdef", {"abcdef", "ghij"}},
      // ... but after other words it moves whole to the next line first.
      {u"ab abcdefghij", u"abcdef", {"ab", "abcdef", "ghij"}},
  };
  tovrel.BeginDoc();
  std::int32_t top = 60;
  for (const TCase& c : cases) {
    TQuibText& text = NewText(c.Text);
    text.SetMustTrimLines(true);
    const std::int32_t width = Arial12Width(c.Fits) + 1;
    ASSERT_EQ(text.Put(TRect{72, top, 72 + width, top + 100}), TStatus::stOk) << UnicodeToUtf8(c.Text);
    std::vector<std::string> lines = LineTexts(text);
    // Lines that took nothing (a word moved on) are no lines of text.
    std::erase(lines, "");
    EXPECT_EQ(lines, c.Lines) << UnicodeToUtf8(c.Text);
    top += 110;
  }
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const std::string shown = PageText("out.pdf");
  for (const char* expected : {"Hello\nworld", "well-\nknown", "1,\n000", "abcdef\nghij", "ab\nabcdef\nghij"}) {
    EXPECT_NE(shown.find(expected), std::string::npos) << expected << "\n" << shown;
  }
}

TEST_F(TextLinesTest, JustifiedLinesEndFlushRightButTheLastOfTheParagraph) {
  tovrel.BeginDoc();
  const TRect box{72, 100, 272, 400};
  TQuibText& text = NewText(u"The quick brown fox jumps over the lazy dog and runs far away into the deep dark wood",
                            u"FontName=Arial;FontSize=12;Alignment=FullJustify");
  text.SetMustTrimLines(true);
  ASSERT_EQ(text.Put(box), TStatus::stOk);
  ASSERT_GE(text.LineCount(), 3u);
  for (std::size_t i = 0; i < text.LineCount(); ++i) {
    TQuibTextLine& line = text.GetLine(i);
    if (i + 1 < text.LineCount()) {
      EXPECT_EQ(line.GetTextRect().Right, box.Right) << "line " << i;
    } else {
      EXPECT_LT(line.GetTextRect().Right, box.Right - 20) << "the last line";
    }
  }
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  // On the page: the last word of every line but the last ends at the box's right.
  std::map<int, double> lineRight;
  for (const TBoxWord& word : BoxWords("out.pdf")) {
    double& right = lineRight[static_cast<int>(word.YMin)];
    right = std::max(right, word.XMax);
  }
  ASSERT_EQ(lineRight.size(), text.LineCount());
  std::size_t index = 0;
  for (const auto& [y, right] : lineRight) {
    if (++index < lineRight.size()) {
      EXPECT_NEAR(right, box.Right, 1.0) << "line at " << y;
    } else {
      EXPECT_LT(right, box.Right - 20) << "the last line";
    }
  }
}

TEST_F(TextLinesTest, AJustifiedLineWithoutBlanksIsLeftAsItIs) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
                            u"FontName=Arial;FontSize=12;Alignment=FullJustify");
  ASSERT_EQ(text.Put(TRect{72, 100, 200, 400}), TStatus::stOk);
  ASSERT_GE(text.LineCount(), 2u);
  EXPECT_EQ(text.GetLine(0).GetTextRect().Left, 72);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
}

TEST_F(TextLinesTest, ANumberedBulletCountsParagraphsAcrossTexts) {
  tovrel.BeginDoc();
  constexpr std::u16string_view style = u"FontName=Arial;FontSize=12;Bullet=1.;FirstIndent=-24;LeftIndent=24";
  ASSERT_EQ(NewText(u"apples\r\npears", style).Put(TRect{72, 100, 400, 200}), TStatus::stOk);
  ASSERT_EQ(NewText(u"plums", style).Put(TRect{72, 200, 400, 300}), TStatus::stOk);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const std::string shown = PageText("out.pdf");
  EXPECT_TRUE(std::regex_search(shown, std::regex(R"(1\.\s+apples\s+2\.\s+pears\s+3\.\s+plums)"))) << shown;
  // The text hangs a bullet's width right of the number.
  const std::vector<TBoxWord> words = BoxWords("out.pdf");
  for (const TBoxWord& word : words) {
    if (word.Text == "1.") {
      EXPECT_NEAR(word.XMin, 72, 1.0);
    } else if (word.Text == "apples") {
      EXPECT_NEAR(word.XMin, 96, 1.0);
    }
  }
}

TEST_F(TextLinesTest, TabsRunToTheNextStopInTheTextsDirection) {
  tovrel.SetTextEncoding(TTextEncoding::tcUnicode);
  tovrel.BeginDoc();
  const TRect left{72, 100, 500, 200};
  TQuibText& ltr = NewText(u"a\tb\tc", u"FontName=DejaVu Sans;FontSize=12");
  ASSERT_EQ(ltr.Put(left), TStatus::stOk);
  ASSERT_EQ(ltr.LineCount(), 1u);
  const TRect right{72, 300, 500, 400};
  TQuibText& rtl = NewText(u"\u05D0\t\u05D1", u"FontName=DejaVu Sans;FontSize=12;TextDirection=RightToLeft");
  ASSERT_EQ(rtl.Put(right), TStatus::stOk);
  ASSERT_EQ(rtl.LineCount(), 1u);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  std::map<std::string, TBoxWord> words;
  for (const TBoxWord& word : BoxWords("out.pdf")) words[word.Text] = word;
  ASSERT_TRUE(words.contains("a") && words.contains("b") && words.contains("c")) << PageText("out.pdf");
  // Left to right: each tab moves the next text right to a stop.
  EXPECT_NEAR(words["a"].XMin, 72, 1.0);
  EXPECT_GT(words["b"].XMin, words["a"].XMax + 10);
  EXPECT_GT(words["c"].XMin, words["b"].XMax + 10);
  EXPECT_NEAR(words["c"].XMin - words["b"].XMin, words["b"].XMin - words["a"].XMin, 1.0);
  // Right to left: the first letter at the right edge, the second left of
  // it by a tab stop.
  const std::string alef = "\u05D0";
  const std::string bet = "\u05D1";
  ASSERT_TRUE(words.contains(alef) && words.contains(bet)) << PageText("out.pdf");
  EXPECT_NEAR(words[alef].XMax, 500, 1.0);
  EXPECT_LT(words[bet].XMax, words[alef].XMin - 10);
}

TEST_F(TextLinesTest, AWordAfterATabThatLeavesNoRoomMovesWholeToTheNextLine) {
  tovrel.BeginDoc();
  const std::int32_t width = Arial12Width(u"abcdefghijkl") + 2;
  TQuibText& text = NewText(u"\tabcdefghijkl");
  ASSERT_EQ(text.Put(TRect{72, 100, 72 + width, 300}), TStatus::stOk);
  // The first line holds the tab alone; the word is not cut.
  ASSERT_EQ(text.LineCount(), 2u);
  EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"", "abcdefghijkl"}));
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
}

TEST_F(TextLinesTest, ALineOfTabsAloneIsAsHighAsABlankLine) {
  // A line whose segments hold no text but the room of its tabs takes a
  // line's height as an empty line does: the text below it moves down, and
  // a text of tabs alone can be placed.
  tovrel.BeginDoc();
  const TRect box{72, 100, 500, 400};
  TQuibText& blank = NewText(u"a\r\n\r\nb");
  ASSERT_EQ(blank.Put(box), TStatus::stOk);
  const std::int32_t height = blank.GetRequiredHeight();
  for (const std::u16string_view value : {u"a\r\n\t\r\nb", u"a\r\n\t\t\r\nb"}) {
    TQuibText& tabs = NewText(value);
    ASSERT_EQ(tabs.Put(box), TStatus::stOk) << UnicodeToUtf8(value);
    EXPECT_EQ(tabs.GetRequiredHeight(), height) << UnicodeToUtf8(value);
  }
  for (const std::u16string_view value : {u"\t", u"\t\t"}) {
    TQuibText& tabs = NewText(value);
    EXPECT_EQ(tabs.Put(box), TStatus::stOk) << UnicodeToUtf8(value);
    EXPECT_GT(tabs.GetRequiredHeight(), 0) << UnicodeToUtf8(value);
  }
  EXPECT_EQ(tovrel.PageNumber(), 1);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
}

TEST_F(TextLinesTest, RightToLeftTextIsReorderedWithBracketsMirroredOnlyInRightToLeftRuns) {
  tovrel.SetTextEncoding(TTextEncoding::tcUnicode);
  tovrel.BeginDoc();
  // "shalom f(x) olam (1)": the formula runs left to right inside the
  // Hebrew; the brackets of "(1)" belong to the right-to-left run.
  TQuibText& text = NewText(u"\u05E9\u05DC\u05D5\u05DD f(x) \u05E2\u05D5\u05DC\u05DD (\u05D0)",
                            u"FontName=DejaVu Sans;FontSize=16;TextDirection=RightToLeft");
  ASSERT_EQ(text.Put(TRect{72, 100, 500, 200}), TStatus::stOk);
  ASSERT_EQ(text.LineCount(), 1u);
  // "shalom (abc)": brackets round left-to-right text take the Hebrew's
  // direction, the closing one last in the text and leftmost on the page.
  ASSERT_EQ(NewText(u"\u05E9\u05DC\u05D5\u05DD (abc)", u"FontName=DejaVu Sans;FontSize=16;TextDirection=RightToLeft")
                .Put(TRect{72, 300, 500, 400}),
            TStatus::stOk);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  std::map<int, std::vector<TBoxWord>> lines;
  for (const TBoxWord& word : BoxWords("out.pdf")) lines[static_cast<int>(word.YMin)].push_back(word);
  std::vector<std::string> visual;
  for (auto& [y, words] : lines) {
    std::ranges::sort(words, {}, &TBoxWord::XMin);
    std::string line;
    for (const TBoxWord& word : words) line += (line.empty() ? "" : " ") + word.Text;
    visual.push_back(line);
  }
  // Left to right on the page: "(alef)", "olam", "f(x)", "shalom" - each
  // Hebrew word with its letters in visual order.
  EXPECT_EQ(visual, (std::vector<std::string>{"(\u05D0) \u05DD\u05DC\u05D5\u05E2 f(x) \u05DD\u05D5\u05DC\u05E9",
                                              "(abc) \u05DD\u05D5\u05DC\u05E9"}));
}

TEST_F(TextLinesTest, EverySegmentCarriesTheLinkAndTheTextDefinesItsNamedLocation) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(u"Read more about absorbers");
  text.SetLink(u"http://example.com/absorbers");
  text.SetLocationName(u"Absorbers");
  const std::int32_t width = Arial12Width(u"Read more about") + 2;
  ASSERT_EQ(text.Put(TRect{72, 100, 72 + width, 300}), TStatus::stOk);
  ASSERT_EQ(text.LineCount(), 2u);
  // The name is defined: a second definition is a duplicate.
  const std::optional<EQuibError> duplicate = RaisedError([&] { Canvas().DefineName(0, 0, u"Absorbers"); });
  ASSERT_TRUE(duplicate.has_value());
  EXPECT_EQ(duplicate->ErrorNo(), 19);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const fs::path plain = File("plain.pdf");
  RunTool("qpdf --qdf --object-streams=disable " + Quoted(File("out.pdf")) + " " + Quoted(plain));
  std::ifstream file(plain, std::ios::binary);
  const std::string objects{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const auto count = [&](const std::string& aPattern) {
    const std::regex pattern(aPattern);
    return std::distance(std::sregex_iterator(objects.begin(), objects.end(), pattern), std::sregex_iterator());
  };
  // One link area per line, both to the text's address.
  EXPECT_EQ(count(R"(/URI \(http://example\.com/absorbers\))"), 2);
}

}  // namespace
}  // namespace quib::testing
