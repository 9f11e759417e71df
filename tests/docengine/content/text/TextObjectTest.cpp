// Text objects on pages of real PDF documents made by the concrete
// component: parameters, composite texts, breaking over pages and
// continuing, always-shown and too-high texts, heights, angled text,
// bookmarks, right-to-left text of TextOut, and the replay of all of it.
// Each file is checked with qpdf, drawn by pdftoppm and mutool draw, and
// read back with pdftotext.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "docengine/content/text/Text.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/content/text/TextTestSupport.h"
#include "tests/docengine/support/PdfFontReadBack.h"
#include "tests/docengine/support/RaisedError.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

class TextObjectTest : public TextTest {
 protected:
  // The text of one page (all pages for 0), in reading order.
  std::string PageText(const std::string& aName, int aPage = 0) {
    const std::string pages = aPage == 0 ? "" : " -f " + std::to_string(aPage) + " -l " + std::to_string(aPage);
    return RunTool("pdftotext" + pages + " " + Quoted(File(aName)) + " -").Output;
  }
  static std::u16string NumberedLines(int aCount, std::u16string_view aSuffix = {}) {
    std::u16string text;
    for (int i = 1; i <= aCount; ++i) {
      if (i > 1) text += u"\r\n";
      text += u"Line " + Utf8ToUnicode(std::to_string(i)) + std::u16string(aSuffix);
    }
    return text;
  }
  // aPages pages reading "Page n of " and the page count, into the file
  // the component names (out.pdf unless the test names another).
  void ProducePageCounted(int aPages = 3, bool aWantPageCount = true) {
    tovrel.SetWantPageCount(aWantPageCount);
    tovrel.BeginDoc();
    TQuibText& text = NewText(u"Page {%PageNumber} of {%PageCount}");
    for (int page = 1; page <= aPages; ++page) {
      if (page > 1) tovrel.NewPage();
      EXPECT_EQ(text.Put(72, 100, 500, 200), TStatus::stOk);
    }
    tovrel.EndDoc();
  }
  // aName holds the three pages of ProducePageCounted() into out.pdf with
  // their counts.
  void ExpectPageCounted(const std::string& aName) {
    ExpectDrawn(aName, 3);
    for (int page = 1; page <= 3; ++page) {
      const std::string expected = "Page " + std::to_string(page) + " of 3";
      EXPECT_NE(PageText(aName, page).find(expected), std::string::npos) << PageText(aName, page);
    }
    EXPECT_EQ(PageText(aName), PageText("out.pdf"));
  }
  // Each "Line n" of 1 to aCount is in aText exactly once.
  static void ExpectEveryLineOnce(const std::string& aText, int aCount) {
    for (int i = 1; i <= aCount; ++i) {
      const std::regex line("(^|[\\n\\f])Line " + std::to_string(i) + "\\b");
      const auto found = std::distance(std::sregex_iterator(aText.begin(), aText.end(), line), std::sregex_iterator());
      EXPECT_EQ(found, 1) << "Line " << i;
    }
  }
};

TEST_F(TextObjectTest, PageCountsAreKnownInTheSecondPassOnly) {
  for (const bool twoPasses : {false, true}) {
    SCOPED_TRACE(twoPasses);
    const std::string name = twoPasses ? "two.pdf" : "one.pdf";
    tovrel.SetFileName(File(name).string());
    ProducePageCounted(5, twoPasses);
    ExpectDrawn(name, 3);
    EXPECT_NE(PageText(name, 3).find(twoPasses ? "Page 3 of 5" : "Page 3 of ???"), std::string::npos)
        << PageText(name, 3);
  }
}

TEST_F(TextObjectTest, ParametersAreFormattedAndUnknownNamesStay) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(u"{Name} pays {Price:#,##0.00} {{not}} {Other} {%ParaNumber}");
  text.SetParams(u"Name=Smith;Unused=1");
  text.SetParam(u"PRICE", TQuibVariant::Double(1234.5));
  EXPECT_EQ(text.ParamCount(), 3);
  text.Put(72, 100, 560, 200);
  tovrel.EndDoc();
  EXPECT_NE(PageText("out.pdf").find("Smith pays 1,234.50 {{not}} {Other} 1"), std::string::npos)
      << PageText("out.pdf");
}

// A database's NULL is ordinary input: shown as nothing, recorded, and
// shown the same by a replay and by the saved file.
TEST_F(TextObjectTest, ANullOrEmptyParameterShowsNothingAndReplaysTheSame) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(u"Name [{Name}] price [{Price:0.00}] note [{Note}]");
  text.SetParam(u"Name", TQuibVariant::Null());
  text.SetParam(u"Price", TQuibVariant());
  text.SetParam(u"Note", TQuibVariant::UString(u"kept"));
  text.SetParam(u"Note", TQuibVariant::Null());
  EXPECT_EQ(text.ParamCount(), 3);
  EXPECT_EQ(text.Put(72, 100, 560, 200), TStatus::stOk);
  tovrel.EndDoc();
  const std::string shown = "Name [] price [] note []";
  EXPECT_NE(PageText("out.pdf").find(shown), std::string::npos) << PageText("out.pdf");

  tovrel.SetFileName(File("replayed.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  tovrel.SaveDoc(File("null.quib").string());
  TTovrel loaded;
  loaded.SetChannel(TOutputChannel::chPDF);
  loaded.SetTempDir(Dir().string());
  loaded.LoadDoc(File("null.quib").string());
  for (const char* name : {"replayed.pdf", "null.pdf"}) {
    SCOPED_TRACE(name);
    CheckPdf(File(name));
    EXPECT_EQ(PageText(name), PageText("out.pdf"));
  }
}

// A recording of a document that wants its page count, played into a
// component of its own, makes the whole document with its counts, whether
// or not the play resets the counters; the component's own recording
// holds the document once.
TEST_F(TextObjectTest, APageCountedRecordingPlayedIntoAnotherComponentWritesItsCounts) {
  ProducePageCounted();
  for (const bool resetCounters : {true, false}) {
    SCOPED_TRACE(resetCounters);
    const std::string name = resetCounters ? "reset" : "kept";
    TTovrel other;
    other.SetChannel(TOutputChannel::chPDF);
    other.SetTempDir(Dir().string());
    other.SetFileName(File(name + ".pdf").string());
    tovrel.Recorder()->Play(other, 1, std::numeric_limits<std::int32_t>::max(), /*ResetPlayer=*/true,
                            /*ResetRecorder=*/false, resetCounters, /*DoEndDoc=*/true);
    // The replay's hold ends with the replay's owner.
    other.FreePlayer();
    EXPECT_FALSE(other.Active());
    EXPECT_FALSE(other.Aborted());
    EXPECT_EQ(other.PageCount(), 3);
    ExpectPageCounted(name + ".pdf");
    // What the other component recorded makes the same document again.
    other.SaveDoc(File(name + "-saved.quib").string());
    TTovrel loaded;
    loaded.SetChannel(TOutputChannel::chPDF);
    loaded.SetTempDir(Dir().string());
    loaded.LoadDoc(File(name + "-saved.quib").string());
    EXPECT_EQ(PageText(name + "-saved.pdf"), PageText("out.pdf"));
  }
}

// Played in parts into a component that holds no count, such a recording
// has no counting pass: its end is refused with 043, the document is
// abandoned with no file, and the component then plays it whole with its
// counts.
TEST_F(TextObjectTest, APageCountedRecordingPlayedInPartsIsRefusedAtItsEnd) {
  ProducePageCounted();
  TTovrel other;
  other.SetChannel(TOutputChannel::chPDF);
  other.SetTempDir(Dir().string());
  other.SetFileName(File("parts.pdf").string());
  constexpr std::int32_t last = std::numeric_limits<std::int32_t>::max();
  tovrel.Recorder()->Play(other, 1, 2, /*ResetPlayer=*/true, /*ResetRecorder=*/false, /*ResetPageCounters=*/true,
                          /*DoEndDoc=*/false);
  std::string method;
  EXPECT_EQ(ErrorOf(
                [&] {
                  tovrel.Recorder()->Play(other, 1, last, /*ResetPlayer=*/false, /*ResetRecorder=*/false,
                                          /*ResetPageCounters=*/false, /*DoEndDoc=*/true);
                },
                &method),
            43);
  EXPECT_EQ(method, "TQuibDocument.Play");
  EXPECT_FALSE(other.Active());
  EXPECT_FALSE(fs::exists(File("parts.pdf")));
  other.FreePlayer();

  tovrel.Recorder()->Play(other, 1, last, /*ResetPlayer=*/true, /*ResetRecorder=*/false, /*ResetPageCounters=*/true,
                          /*DoEndDoc=*/true);
  other.FreePlayer();
  EXPECT_FALSE(other.Active());
  ExpectPageCounted("parts.pdf");
}

TEST_F(TextObjectTest, AFormatBuildsABoldPartAfterATabAndANewParagraph) {
  tovrel.BeginDoc();
  TQuibText& text = Canvas().CreateText(Arial12);
  text.SetFormat(u"Name:&[FontBold=1]Smith\\Street");
  EXPECT_EQ(text.Put(72, 100, 500, 300), TStatus::stOk);
  // Built for the put and given up after it, so that the next put builds
  // its parts with fresh parameter values.
  EXPECT_EQ(text.ChildrenCount(), 0);
  EXPECT_EQ(text.Put(72, 400, 500, 600), TStatus::stOk);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const std::string fonts = RunTool("pdffonts " + Quoted(File("out.pdf"))).Output;
  EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
  const std::vector<std::string> lines = Lines(RunTool("pdftotext -layout " + Quoted(File("out.pdf")) + " -").Output);
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    const std::string trimmed = std::regex_replace(line, std::regex("^\\s+|\\s+$"), "");
    if (!trimmed.empty()) shown.push_back(std::regex_replace(trimmed, std::regex("\\s+"), ""));
  }
  // The tab's width may be too small for the reader to see a blank.
  EXPECT_EQ(shown, (std::vector<std::string>{"Name:Smith", "Street", "Name:Smith", "Street"}));
}

TEST_F(TextObjectTest, CompositeTextsAddUpParagraphSpaceAndRefuseCallsOnChildren) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(u"first");
  text.NewPara(10);
  text.NewPara(5);
  TQuibText& child = text.CreateText();
  EXPECT_EQ(child.NewParaSpaceBefore(), 15);
  child.Assign(TQuibVariant::UString(u"second"));
  text.NewTab();
  text.CreateText(u"FontItalic=1").Assign(TQuibVariant::UString(u"third"));
  // The text's own source became its first child.
  ASSERT_EQ(text.ChildrenCount(), 3);
  for (const auto& [call, method] : std::vector<std::pair<std::function<void()>, std::string>>{
           {[&] { child.NewPara(); }, "NewPara"},
           {[&] { child.NewTab(); }, "NewTab"},
           {[&] { child.SetParam(u"x", TQuibVariant::Integer(1)); }, "SetParam"}}) {
    const std::optional<EQuibError> error = RaisedError(call);
    ASSERT_TRUE(error.has_value()) << method;
    EXPECT_EQ(error->ErrorNo(), 43);
    EXPECT_EQ(error->Param1(), method);
  }
  EXPECT_EQ(text.Put(72, 100, 500, 300), TStatus::stOk);
  EXPECT_EQ(text.PlainText(), u"first\r\nsecond\tthird");
  tovrel.EndDoc();
  const std::string shown = PageText("out.pdf");
  EXPECT_NE(shown.find("first\nsecond"), std::string::npos) << shown;
  EXPECT_NE(shown.find("third"), std::string::npos) << shown;
}

TEST_F(TextObjectTest, ParagraphSpacesThatAddUpBeyondTheCoordinatesStopAtTheirEdge) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(u"first");
  text.NewPara(2'000'000'000);
  text.NewPara(2'000'000'000);
  EXPECT_EQ(text.CreateText().NewParaSpaceBefore(), INT32_MAX);
  tovrel.Abort();
}

TEST_F(TextObjectTest, TwoHundredLinesRunOverPagesAndAReplayGivesTheSamePages) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(NumberedLines(200));
  EXPECT_EQ(text.Put(true), TStatus::stOk);
  const int pages = tovrel.PageNumber();
  tovrel.EndDoc();
  EXPECT_GT(pages, 2);
  ExpectDrawn("out.pdf", 2);
  const std::string shown = PageText("out.pdf");
  ExpectEveryLineOnce(shown, 200);

  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(PageText("again.pdf"), shown);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage first = RenderPage(renderer, File("out.pdf"), 40, false, 2);
    const TRenderedPage again = RenderPage(renderer, File("again.pdf"), 40, false, 2);
    ASSERT_GT(first.Width, 0) << RendererName(renderer);
    EXPECT_EQ(first.Pixels, again.Pixels) << RendererName(renderer);
  }
}

TEST_F(TextObjectTest, ABrokenTextContinuesWithItsFirstUndrawnLine) {
  tovrel.BeginDoc();
  TQuibText& probe = NewText(u"x");
  const std::int32_t lineHeight = probe.TextHeight(300);
  ASSERT_GT(lineHeight, 0);
  EXPECT_EQ(NewText(u"a\r\nb\r\nc").TextHeight(300), 3 * lineHeight);
  EXPECT_EQ(NewText(u"").TextHeight(0), 0);

  TQuibText& text = NewText(NumberedLines(10));
  const TRect room{72, 100, 400, 100 + 4 * lineHeight + lineHeight / 2};
  EXPECT_EQ(text.Put(room), TStatus::stBroken);
  // "Line 5" to "Line 10" are still to come.
  EXPECT_EQ(text.RemainingTextLength(), 5 * 6 + 7);
  tovrel.NewPage();
  EXPECT_EQ(text.Continue(room), TStatus::stBroken);
  tovrel.NewPage();
  EXPECT_EQ(text.Continue(room), TStatus::stOk);
  EXPECT_EQ(text.RemainingTextLength(), 0);
  tovrel.EndDoc();
  EXPECT_EQ(Lines(PageText("out.pdf", 1)).front(), "Line 1");
  EXPECT_EQ(Lines(PageText("out.pdf", 2)).front(), "Line 5");
  EXPECT_EQ(Lines(PageText("out.pdf", 3)).front(), "Line 9");
  ExpectEveryLineOnce(PageText("out.pdf"), 10);
}

TEST_F(TextObjectTest, AContinuedTextResumesRightWhenAParameterChangesItsWidth) {
  // Page numbers go from one digit to two while the text runs on; lines
  // with a lone LF end continue as well as lines with CR LF.
  for (const std::u16string_view lineEnd : {u"\r\n", u"\n"}) {
    SCOPED_TRACE(lineEnd.size());
    const std::string name = lineEnd.size() == 2 ? "crlf.pdf" : "lf.pdf";
    tovrel.SetFileName(File(name).string());
    tovrel.BeginDoc();
    for (int page = 1; page < 9; ++page) tovrel.NewPage();
    std::u16string lines;
    for (int i = 1; i <= 120; ++i) {
      if (i > 1) lines += lineEnd;
      lines += u"Line " + Utf8ToUnicode(std::to_string(i)) + u" on {%PageNumber}";
    }
    EXPECT_EQ(NewText(lines).Put(true), TStatus::stOk);
    EXPECT_GE(tovrel.PageNumber(), 10);
    tovrel.EndDoc();
    ExpectEveryLineOnce(PageText(name), 120);
  }
}

TEST_F(TextObjectTest, ATextTooHighIsRefusedUnlessAlwaysShown) {
  tovrel.BeginDoc();
  const std::int32_t lineHeight = NewText(u"x").TextHeight(300);
  const TRect room{72, 100, 400, 100 + lineHeight + 1};
  TQuibText& text = NewText(u"one\r\ntwo\r\nthree");
  text.SetBreakable(false);
  EXPECT_EQ(text.Put(room), TStatus::stTooHigh);
  text.SetAlwaysShow(true);
  EXPECT_EQ(text.Put(room), TStatus::stOk);
  tovrel.EndDoc();
  EXPECT_NE(PageText("out.pdf").find("one\ntwo\nthree"), std::string::npos) << PageText("out.pdf");
}

TEST_F(TextObjectTest, AnAngledTextIsOneUnbrokenLineWithoutBorder) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(u"an angled text that would need several lines", u"FontName=Arial;FontSize=12;"
                                                                             u"FontDegreeAngle=45;BorderStyle=Rect");
  EXPECT_EQ(text.Put(72, 300, 600, 700), TStatus::stOk);
  EXPECT_FALSE(text.Wrapable());
  EXPECT_EQ(text.BorderStyle(), TQuibBorderStyle::brNone);
  EXPECT_EQ(text.LineCount(), 1u);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
}

TEST_F(TextObjectTest, ABookmarkLevelMakesAnOutlineEntryOfTheText) {
  tovrel.BeginDoc();
  NewText(u"Chapter One", u"FontName=Arial;FontSize=12;BookmarkLevel=1").Put(72, 100, 500, 200);
  tovrel.EndDoc();
  const std::string outline = RunTool("mutool show " + Quoted(File("out.pdf")) + " outline").Output;
  EXPECT_NE(outline.find("Chapter One"), std::string::npos) << outline;
}

TEST_F(TextObjectTest, RightToLeftTextOfTextOutIsLaidOutByATextObjectAndReplayed) {
  tovrel.SetTextEncoding(TTextEncoding::tcUnicode);
  tovrel.BeginDoc();
  Canvas().SetFontName(u"DejaVu Sans");
  Canvas().SetFontSize(14);
  Canvas().SetTextDirection(TTextDirection::diRightToLeft);
  const std::size_t objects = Canvas().OwnedObjectCount();
  Canvas().TextOut(300, 100, u"\u05E9\u05DC\u05D5\u05DD (1) abc");
  // The temporary text is gone again.
  EXPECT_EQ(Canvas().OwnedObjectCount(), objects);
  // Text in a non-Western charset keeps its characters under Unicode.
  Canvas().SetTextDirection(TTextDirection::diLeftToRight);
  NewText(u"\u03B1\u03B2\u03B3 Greek", u"FontName=DejaVu Sans;FontSize=14;FontCharset=161").Put(72, 200, 500, 300);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const std::string shown = PageText("out.pdf");
  // The brackets inside the right-to-left run show their partners' shapes,
  // so that the reader sees "(1)" where the run is reversed.
  for (const char* expected : {"\u05E9", "\u05DC", "\u05D5", "\u05DD", "abc (1)", "\u03B1\u03B2\u03B3 Greek"}) {
    EXPECT_NE(shown.find(expected), std::string::npos) << expected << "\n" << shown;
  }
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(PageText("again.pdf"), shown);
}

TEST_F(TextObjectTest, UnderUnicodeAFontOfItsOwnCharsetReadsTheTextInItsCodePage) {
  // The bytes the Western code page gives "ÁÂÃ" are Greek capitals in the
  // Greek code page, and "Ìèð" is a Russian word in the Cyrillic one; the
  // Western charset, and Unicode text the Western code page cannot hold,
  // stay as they are.
  struct TCase {
    std::u16string Text;
    int Charset;
    const char* Shown;
  };
  const std::vector<TCase> cases{
      {u"\u00C1\u00C2\u00C3 abc", 161, "\u0391\u0392\u0393 abc"},
      {u"\u00CC\u00E8\u00F0 abc", 204, "\u041C\u0438\u0440 abc"},
      {u"\u00C1\u00C2\u00C3 abc", 0, "\u00C1\u00C2\u00C3 abc"},
      {u"\u00C1\u00C2\u00C3 abc", 1, "\u00C1\u00C2\u00C3 abc"},
      {u"\u03B1\u03B2\u03B3 \u00C1 abc", 161, "\u03B1\u03B2\u03B3 \u00C1 abc"},
  };
  tovrel.SetTextEncoding(TTextEncoding::tcUnicode);
  tovrel.BeginDoc();
  std::int32_t y = 100;
  for (const TCase& c : cases) {
    const std::u16string style = u"FontName=DejaVu Sans;FontSize=14;FontCharset=" + Utf8ToUnicode(std::to_string(c.Charset));
    EXPECT_EQ(NewText(c.Text, style).Put(72, y, 500, y + 40), TStatus::stOk);
    y += 50;
  }
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  std::vector<std::string> lines = Lines(PageText("out.pdf"));
  std::erase_if(lines, [](const std::string& line) { return line.empty() || line == "\f"; });
  ASSERT_GE(lines.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].Shown) << i;
}

// Under Ansi text a Hebrew or Arabic font reads its text right to left when
// the direction is automatic: its letters are in the font's code page and
// are written as they are when the style says right to left; a character
// that code page lacks is refused.
TEST_F(TextObjectTest, UnderAnsiAHebrewOrArabicFontWritesItsLettersRightToLeftWhenAutomatic) {
  const std::vector<std::pair<int, std::u16string>> cases{
      {177, u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"},
      {178, u"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645"},
  };
  // The lines of a tool's text, without its warnings.
  const auto textLines = [](const std::string& aText) {
    std::vector<std::string> lines = Lines(aText);
    std::erase_if(lines, [](const std::string& line) {
      return line.empty() || line == "\f" || line.starts_with("warning:");
    });
    return lines;
  };
  tovrel.SetTextEncoding(TTextEncoding::tcAnsi);
  for (const auto& [charset, text] : cases) {
    SCOPED_TRACE(charset);
    const std::string logical = UnicodeToUtf8(text);
    const std::string visual = UnicodeToUtf8(std::u16string(text.rbegin(), text.rend()));
    std::vector<std::vector<TPopplerWord>> placed;
    for (const TTextDirection direction : {TTextDirection::diAuto, TTextDirection::diRightToLeft}) {
      const bool automatic = direction == TTextDirection::diAuto;
      const std::string name = std::to_string(charset) + (automatic ? "auto" : "rtl") + ".pdf";
      tovrel.SetFileName(File(name).string());
      tovrel.BeginDoc();
      Canvas().SetFontName(u"DejaVu Sans");
      Canvas().SetFontSize(14);
      Canvas().SetFontCharset(static_cast<TFontCharset>(charset));
      Canvas().SetTextDirection(direction);
      Canvas().TextOut(400, 100, text);
      const std::u16string style = u"FontName=DejaVu Sans;FontSize=14;FontCharset=" +
                                   Utf8ToUnicode(std::to_string(charset)) + u";TextDirection=" +
                                   (automatic ? u"Auto" : u"RightToLeft");
      EXPECT_EQ(NewText(text, style).Put(72, 200, 500, 300), TStatus::stOk);
      tovrel.EndDoc();
      ExpectDrawn(name);
      // poppler gives the text back in reading order, mupdf in the order
      // of the glyphs on the line, from the left.
      const std::vector<std::string> poppler = textLines(PageText(name));
      ASSERT_EQ(poppler.size(), 2u);
      for (const std::string& line : poppler) EXPECT_NE(line.find(logical), std::string::npos) << line;
      EXPECT_EQ(textLines(RunTool("mutool draw -q -F txt -o - " + Quoted(File(name)) + " 1").Output),
                (std::vector<std::string>{visual, visual}));
      placed.push_back(PopplerWords(File(name)));
    }
    ASSERT_EQ(placed[0].size(), 4u);
    ASSERT_EQ(placed[1].size(), 4u);
    for (std::size_t i = 0; i < placed[0].size(); ++i) {
      EXPECT_EQ(placed[0][i].Text, placed[1][i].Text);
      EXPECT_EQ(placed[0][i].Left, placed[1][i].Left);
      EXPECT_EQ(placed[0][i].Right, placed[1][i].Right);
    }
  }
  // An Arabic or a Cyrillic letter is not in the Hebrew code page.
  tovrel.SetFileName(File("refused.pdf").string());
  tovrel.BeginDoc();
  Canvas().SetFontName(u"DejaVu Sans");
  Canvas().SetFontCharset(177);
  Canvas().SetTextDirection(TTextDirection::diAuto);
  for (const std::u16string text : {u"\u05E9\u05DC\u05D5\u05DD \u0633", u"\u05E9\u05DC\u05D5\u05DD \u0416"}) {
    try {
      Canvas().TextOut(400, 100, text);
      ADD_FAILURE() << "no error for " << UnicodeToUtf8(text);
    } catch (const EQuibError& error) {
      EXPECT_EQ(error.ErrorNo(), 83);
    }
  }
  tovrel.EndDoc();
}

TEST_F(TextObjectTest, APageRangeReplayLeavesOutTheTextsOfSkippedPages) {
  // The texts the engine makes for itself (the parts of a Format, the
  // layout of right-to-left TextOut) take no object numbers, so that a
  // replay that leaves their page out still finds the later objects.
  tovrel.SetTextEncoding(TTextEncoding::tcUnicode);
  tovrel.BeginDoc();
  TQuibText& format = Canvas().CreateText(Arial12);
  format.SetFormat(u"Name:&[FontBold=1]Smith\\Street");
  format.Put(72, 100, 500, 300);
  Canvas().SetFontName(u"DejaVu Sans");
  Canvas().SetTextDirection(TTextDirection::diRightToLeft);
  Canvas().TextOut(300, 400, u"\u05E9\u05DC\u05D5\u05DD");
  Canvas().SetTextDirection(TTextDirection::diLeftToRight);
  tovrel.NewPage();
  NewText(u"Made on page two").Put(72, 100, 500, 300);
  tovrel.EndDoc();

  tovrel.SetStartPage(2);
  tovrel.SetEndPage(2);
  tovrel.SetFileName(File("range.pdf").string());
  tovrel.Output(TOutputChannel::chPDF);
  const std::string shown = PageText("range.pdf");
  EXPECT_NE(shown.find("Made on page two"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Smith"), std::string::npos) << shown;
}

TEST_F(TextObjectTest, ATextWhoseCharacterDoesNotFitIsTooWideUnlessAlwaysShown) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(u"Wide", u"FontName=Arial;FontSize=72");
  const TRect narrow{72, 100, 80, 400};
  EXPECT_EQ(text.Put(narrow), TStatus::stTooWide);
  TQuibText& measured = NewText(u"Wide", u"FontName=Arial;FontSize=72");
  const std::optional<EQuibError> error = RaisedError([&] { measured.TextHeight(8); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 39);
  // Shown anyway: one character, the rest of the block left out.
  text.SetAlwaysShow(true);
  EXPECT_EQ(text.Put(narrow), TStatus::stOk);
  tovrel.EndDoc();
  const std::string shown = PageText("out.pdf");
  EXPECT_NE(shown.find("W"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Wide"), std::string::npos) << shown;
}

TEST_F(TextObjectTest, SynchronizedChannelsRefuseATextAppendedOnTheSameLine) {
  tovrel.SetSynchronizeChannels(true);
  tovrel.BeginDoc();
  EXPECT_EQ(NewText(u"first").Put(true), TStatus::stOk);
  const std::optional<EQuibError> error = RaisedError([&] { NewText(u"second").Put(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 67);
  EXPECT_EQ(NewText(u"third").Put(true), TStatus::stOk);
  tovrel.EndDoc();
  EXPECT_NE(PageText("out.pdf").find("first\nthird"), std::string::npos) << PageText("out.pdf");
}

TEST_F(TextObjectTest, SettersAreRecordedOnlyForChanges) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(u"abc");
  const std::int64_t before = tovrel.Recorder()->CodeSize();
  text.SetWrapable(true);
  text.SetAlwaysShow(false);
  text.SetMustTrimLines(true);
  EXPECT_EQ(tovrel.Recorder()->CodeSize(), before);
  text.SetWrapable(false);
  EXPECT_GT(tovrel.Recorder()->CodeSize(), before);
  tovrel.EndDoc();
}

}  // namespace
}  // namespace quib::testing
