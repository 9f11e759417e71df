// Rich text on pages of PDF documents the concrete component makes: the
// choice of the rich-text driver, its runs and their faces, selections of
// one paragraph, the paragraph count, re-layouts, named locations, replays,
// and the canvas's rich-text calls. Files are checked with qpdf, drawn by
// pdftoppm and mutool draw, and read back with pdftotext and pdffonts.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "docengine/content/images/Image.h"
#include "docengine/content/text/RichTextDriver.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/text/Text.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/richtext/RtfReader.h"
#include "tests/docengine/content/text/TextTestSupport.h"
#include "tests/platform/richtext/WordListRtf.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

// The size \fs24 is in half-points, so the text is 12 points high. The braces confine \b to "two",
// and the blanks on both sides lie outside them. That gives three runs: "one ", "two" and "
// three".
constexpr std::u16string_view OneTwoThree =
    u"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 one {\\b two} three}";
// Two \par marks split three paragraphs. Selections count from 0, so 0 to 2 name a paragraph and 3
// is the first index beyond the last.
constexpr std::u16string_view ThreeParagraphs =
    u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 first\\par second\\par third}";

// Helpers that read a finished PDF by name, reach the rich driver of a text and turn raised errors
// into numbers. PageText and Fonts run tools on the file itself, so call them only after EndDoc or
// Replay has written it.
class RichTextDriverTest : public TextTest {
 protected:
  std::string PageText(const std::string& aName) { return RunTool("pdftotext " + Quoted(File(aName)) + " -").Output; }
  std::string Fonts(const std::string& aName) { return RunTool("pdffonts " + Quoted(File(aName))).Output; }
  // The text must be loaded first, by CheckAndLoad or a call that lays it out. A missing or plain
  // driver throws here and fails the test instead of dereferencing null. The driver belongs to the
  // text, so don't keep the reference past a new Assign.
  static TQuibTextDriver_Rich& RichDriver(TQuibText& aText) {
    auto* driver = dynamic_cast<TQuibTextDriver_Rich*>(aText.Driver());
    if (driver == nullptr) throw std::runtime_error("not rich");
    return *driver;
  }
  // A call that raises no EQuibError gives nullopt, which equals no number, so a missing error
  // fails the comparison as a wrong one does.
  std::optional<int> ErrorOf(const std::function<void()>& aCall) {
    const std::optional<EQuibError> error = RaisedError(aCall);
    return error ? std::optional<int>(error->ErrorNo()) : std::nullopt;
  }
  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // before its path is returned. Binary mode keeps the bytes as given.
  std::string WriteFile(const std::string& aName, std::string_view aBytes) {
    std::ofstream(File(aName), std::ios::binary) << aBytes;
    return File(aName).string();
  }
};

TEST_F(RichTextDriverTest, TheDriverIsChosenByExtensionHeaderAndObject) {
  const TQuibVisualObjectDriverClass* const rich = &TQuibTextDriver_Rich::ClassInfo;
  const TQuibVisualObjectDriverClass* const plain = &TQuibTextDriver_Plain::ClassInfo;
  const TQuibVisualObjectDriverClass* const none = nullptr;
  // Folds a finder's result and its out parameter into one pointer: null whenever the finder
  // returns false, whatever it left in found.
  const auto chosen = [](auto aFind) {
    const TQuibVisualObjectDriverClass* found = nullptr;
    return aFind(found) ? found : nullptr;
  };
  struct FileCase {
    std::u16string Name;
    bool Probing;
    const TQuibVisualObjectDriverClass* Expected;
  };
  // Probing makes the finder stricter: data.csv and photo.png fall back to the plain driver
  // without it and find none with it. The extension matches in either case, and only that of the
  // last path part counts, so dir.rtf/readme is not rich.
  for (const FileCase& c : std::vector<FileCase>{{u"Letter.RTF", true, rich},
                                                 {u"notes.txt", true, plain},
                                                 {u"setup.ini", true, plain},
                                                 {u"data.csv", false, plain},
                                                 {u"photo.png", false, plain},
                                                 {u"data.csv", true, none},
                                                 {u"photo.png", true, none},
                                                 {u"dir.rtf/readme", true, none}}) {
    EXPECT_EQ(chosen([&](auto& f) { return FindTextFileDriver(c.Name, {}, f, c.Probing); }), c.Expected)
        << UnicodeToUtf8(c.Name) << " probing " << c.Probing;
  }
  struct ValueCase {
    TQuibVariant Value;
    const TQuibVisualObjectDriverClass* Expected;
  };
  // The header must match exactly: upper-case {\RTF1 or a {\rtf1 not followed by \ansi is taken as
  // plain text. An integer is plain text too, while an empty variant finds no driver.
  for (const ValueCase& c : std::vector<ValueCase>{{TQuibVariant::Integer(42), plain},
                                                   {TQuibVariant::UString(u"{\\rtf1\\ansi x}"), rich},
                                                   {TQuibVariant::UString(u"{\\RTF1\\ansi x}"), plain},
                                                   {TQuibVariant::UString(u"{\\rtf1 x}"), plain},
                                                   {TQuibVariant(), none}}) {
    EXPECT_EQ(chosen([&](auto& f) { return FindTextValueDriver(c.Value, {}, f, false); }), c.Expected)
        << UnicodeToUtf8(VariantToStr(c.Value));
  }
  platform::HeadlessClipboard clipboard;
  const TQuibClipboardSource clipboardSource(clipboard);
  // The same clipboard source is asked three times below while the clipboard changes, so the
  // choice has to follow what the clipboard holds at the time of the call.
  const auto object = [&](const TQuibSourceObject& aObject) {
    return chosen([&](auto& f) { return FindTextObjectDriver(aObject, {}, f, false); });
  };
  EXPECT_EQ(object(clipboardSource), none);
  clipboard.SetText(u"{\\rtf1\\ansi x}");
  EXPECT_EQ(object(clipboardSource), rich);
  clipboard.SetText(u"x");
  EXPECT_EQ(object(clipboardSource), plain);
  // An empty list of strings still gets the plain driver, unlike the empty clipboard above, which
  // gets none.
  EXPECT_EQ(object(TQuibStringsSource({})), plain);
  EXPECT_EQ(object(TQuibStringsSource({u"{\\rtf1\\ansi", u"x}"})), rich);
  // The model is left empty on purpose: a rich-text source is rich by its class, without a header
  // to look for.
  const platform::RichText model;
  EXPECT_EQ(object(TQuibRichTextSource(model)), rich);
}

TEST_F(RichTextDriverTest, ABoldWordIsItsOwnRunInTheBoldFace) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(OneTwoThree);
  text.CheckAndLoad();
  ASSERT_EQ(text.Status(), TStatus::stLoaded);
  TQuibTextDriver_Rich& driver = RichDriver(text);
  EXPECT_EQ(text.PlainText(), u"one two three");
  // The runs and the faces they are styled in.
  driver.LoadBlock(true);
  // NextRun writes each run's font into this manager, so the style has to be read after the call
  // and before the next one overwrites it.
  TRenderingManager style(tovrel.StyleContext());
  std::vector<std::u16string> runs;
  std::vector<bool> bold;
  // The loop has no step of its own: NextRun takes p by reference and moves it past the run it
  // returns. A run that did not advance p would never end the loop.
  for (std::int32_t p = 0; p < driver.RichText().Length();) {
    runs.push_back(driver.NextRun(style, p));
    bold.push_back(style.FontStyle().Contains(platform::TFontStyle::fsBold));
    EXPECT_EQ(style.FontName(), u"Arial");
    EXPECT_EQ(style.FontSize(), 12);
  }
  EXPECT_EQ(runs, (std::vector<std::u16string>{u"one ", u"two", u" three"}));
  EXPECT_EQ(bold, (std::vector<bool>{false, true, false}));

  EXPECT_EQ(text.Put(72, 100, 500, 200), TStatus::stOk);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  EXPECT_NE(PageText("out.pdf").find("one two three"), std::string::npos) << PageText("out.pdf");
  const std::string fonts = Fonts("out.pdf");
  // The newline ties the match to the start of a pdffonts row and the trailing blank ends the
  // name, so "Arial " below cannot be satisfied by "Arial,Bold". A name with a subset prefix would
  // match neither.
  EXPECT_NE(fonts.find("\nArial,Bold "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("\nArial "), std::string::npos) << fonts;
}

// The bullet asks for "Symbol", which many machines stand in for by a face
// of PostScript outlines; the document still takes the paragraph.
TEST_F(RichTextDriverTest, ABulletedParagraphIsDrawn) {
  tovrel.BeginDoc();
  // The bullet is given twice, as ready text in \pntext and as a definition in \pn. Indents are in
  // twips, 20 to the point: \li720 puts the text at 36 points and \fi-360 starts the first line at
  // 720 - 360 = 360 twips, or 18 points. Only the words are checked below, not the bullet.
  TQuibText& text = NewText(
      u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f0\\fs24"
      u"{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 porous layer\\par}");
  EXPECT_EQ(text.Put(72, 100, 500, 200), TStatus::stOk);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  EXPECT_NE(PageText("out.pdf").find("porous layer"), std::string::npos) << PageText("out.pdf");
}

// A word processor's lists, read from its file: every item shows its bullet
// or number in front of it, in the PDF and in its replay, which reads the
// text as the recording saved it.
TEST_F(RichTextDriverTest, AWordProcessorsListsShowTheirBulletsAndNumbers) {
  const std::string file = WriteFile("lists.rtf", platform::testing::WordListRtf);
  tovrel.BeginDoc();
  // Paragraphs numbered by their style come first: the canvas's paragraph
  // number goes on to 3, which the list's own "1." does not take.
  TQuibText& numbered = Canvas().CreateText(std::u16string(Arial12) + u";Bullet=1)");
  // The line break makes two paragraphs, which take the numbers "1)" and "2)" and leave the
  // canvas's count at 3 for the next one.
  numbered.Assign(TQuibVariant::UString(u"first\r\nsecond"));
  EXPECT_EQ(numbered.Put(72, 50, 560, 100), TStatus::stOk);
  TQuibText& text = Canvas().CreateText(Arial12);
  // The value is the path of the file, not its content; the .rtf extension leads to the rich
  // driver.
  text.Assign(TQuibVariant::UString(Utf8ToUnicode(file)));
  EXPECT_EQ(text.Put(72, 100, 560, 700), TStatus::stOk);
  tovrel.EndDoc();
  // The name is changed before the replay so that it writes a second file and out.pdf stays for
  // the comparison.
  tovrel.SetFileName(File("replayed.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  for (const char* name : {"out.pdf", "replayed.pdf"}) {
    SCOPED_TRACE(name);
    ExpectDrawn(name);
    std::vector<std::string> shown;
    for (const std::string& line : Lines(RunTool("pdftotext -layout " + Quoted(File(name)) + " -").Output)) {
      // The -layout option pads lines with blanks to imitate the page. Trimming the ends and
      // folding inner blanks to one leaves only the bullet, the words and their order to compare.
      const std::string trimmed = std::regex_replace(line, std::regex("^\\s+|\\s+$"), "");
      if (!trimmed.empty()) shown.push_back(std::regex_replace(trimmed, std::regex("\\s+"), " "));
    }
    // The Symbol bullet reads as the character the engine gives it, as the
    // older bullets do.
    EXPECT_EQ(shown, (std::vector<std::string>{"1) first", "2) second", "Layers:", "\u00B7 Mineral wool", "\u00B7 Glass wool",
                                               "o Fibres of 40 mm", "Steps:", "1. Measure", "2. Compute",
                                               "a. Absorption", "b. Impedance", "3. Report", "a. Check",
                                               "i. Final", "End."}))
        << ::testing::PrintToString(shown);
  }
  // The bullets are drawn in the fonts the list names.
  const std::string fonts = Fonts("out.pdf");
  EXPECT_NE(fonts.find("Courier"), std::string::npos) << fonts;
}

// A text put again after a new source left it empty keeps no line of the
// text before: those lines stood in the styles of the driver it had then,
// which went with it.
TEST_F(RichTextDriverTest, ATextLeftEmptyByANewSourceKeepsNoLineOfTheOneBefore) {
  tovrel.BeginDoc();
  TQuibText& text = Canvas().CreateText(Arial12);
  text.Assign(TQuibVariant::UString(std::u16string(ThreeParagraphs)));
  EXPECT_EQ(text.Put(72, 100, 500, 200), TStatus::stOk);
  EXPECT_EQ(text.LineCount(), 3u);
  // A paragraph beyond the last is an empty text.
  text.Assign(TQuibVariant::UString(std::u16string(ThreeParagraphs)), TQuibVariant::Integer(5));
  // Lays the text out again with the new source. Paragraph 5 is past the last index, 2, so the
  // status becomes stEmpty and the three lines from the first Put must be gone.
  text.Put(72, 300, 500, 400);
  EXPECT_EQ(text.Status(), TStatus::stEmpty);
  EXPECT_EQ(text.LineCount(), 0u);
  tovrel.EndDoc();
}

// A \par becomes a "\r" in the text. The two after "a" are not runs of their own but open the run
// that follows, in that run's style, and the last \par adds no run.
TEST_F(RichTextDriverTest, ParagraphEndsStartTheFollowingRun) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(u"{\\rtf1\\ansi a\\par\\par {\\i b}\\par}");
  text.CheckAndLoad();
  TQuibTextDriver_Rich& driver = RichDriver(text);
  driver.LoadBlock(true);
  TRenderingManager style(tovrel.StyleContext());
  std::vector<std::u16string> runs;
  for (std::int32_t p = 0; p < driver.RichText().Length();) runs.push_back(driver.NextRun(style, p));
  EXPECT_EQ(runs, (std::vector<std::u16string>{u"a", u"\r\rb"}));
  // The manager still holds the style of the last run, the italic "\r\rb".
  EXPECT_TRUE(style.FontStyle().Contains(platform::TFontStyle::fsItalic));
  // Nothing was put on a page, so the document is dropped instead of finished.
  tovrel.Abort();
}

TEST_F(RichTextDriverTest, ASelectionKeepsOneParagraph) {
  tovrel.BeginDoc();
  TQuibText& whole = NewText(ThreeParagraphs);
  EXPECT_EQ(whole.GetItemCount(), 3);

  TQuibText& second = Canvas().CreateText(Arial12);
  second.Assign(TQuibVariant::UString(std::u16string(ThreeParagraphs)), TQuibVariant::Integer(1));
  EXPECT_EQ(second.Put(72, 100, 500, 200), TStatus::stOk);
  EXPECT_EQ(second.PlainText(), u"second");

  // Index 3 is just past the last paragraph and 5 lies further out; both leave the text empty
  // without an error.
  for (const int beyond : {3, 5}) {
    TQuibText& empty = Canvas().CreateText(Arial12);
    empty.Assign(TQuibVariant::UString(std::u16string(ThreeParagraphs)), TQuibVariant::Integer(beyond));
    empty.CheckAndLoad();
    EXPECT_EQ(empty.Status(), TStatus::stEmpty) << beyond;
  }
  // A negative index or one that is no number is an error, unlike an index too high. Assign stands
  // outside ErrorOf because the selector is refused at loading.
  for (const TQuibVariant& bad : {TQuibVariant::Integer(-1), TQuibVariant::UString(u"x")}) {
    TQuibText& refused = Canvas().CreateText(Arial12);
    refused.Assign(TQuibVariant::UString(std::u16string(ThreeParagraphs)), bad);
    EXPECT_EQ(ErrorOf([&] { refused.CheckAndLoad(); }), 75);
  }
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const std::string shown = PageText("out.pdf");
  EXPECT_NE(shown.find("second"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("first"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("third"), std::string::npos) << shown;
}

TEST_F(RichTextDriverTest, ParagraphsAreCountedAsTheTextSplitsAtItsEnds) {
  struct Case {
    std::u16string_view Text;
    std::int32_t Count;
  };
  // The count is the number of "\r" plus one, so "a\r" has 1 + 1 = 2 paragraphs, the second empty,
  // and "\r\r" has 3. Text without characters is the exception and has none.
  for (const Case& c : {Case{u"", 0}, Case{u"a", 1}, Case{u"a\r", 2}, Case{u"a\rb", 2}, Case{u"\r\r", 3}}) {
    EXPECT_EQ(CountRichParagraphs(c.Text), c.Count) << c.Text.size();
  }
}

TEST_F(RichTextDriverTest, RelayoutsReuseTheirRunStylesAndTheNameIsDefinedOnce) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(OneTwoThree);
  text.SetLocationName(u"Rich");
  // Every relayout comes to the same height.
  const std::int32_t height = text.TextHeight(300);
  EXPECT_GT(height, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(text.TextHeight(300), height);
  // Five layouts have run by now, one before the loop and four in it. Adding styles at every
  // layout would give 5 * 3 = 15 here; reusing them keeps one for each of the three runs.
  EXPECT_EQ(RichDriver(text).RunStyleCount(), 3u);
  EXPECT_EQ(text.Put(72, 100, 500, 200), TStatus::stOk);
  EXPECT_EQ(RichDriver(text).RunStyleCount(), 3u);
  // Three runs, one name: defining it again is a duplicate.
  EXPECT_EQ(ErrorOf([&] { Canvas().DefineName(0, 0, u"Rich"); }), 19);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
}

TEST_F(RichTextDriverTest, ATextThatDoesNotWrapKeepsToItsFirstLine) {
  tovrel.BeginDoc();
  TQuibText& text = NewText(ThreeParagraphs);
  // The limit comes from this setting, not from lack of room: the same text gets all three lines
  // in a lower box elsewhere in these tests.
  text.SetWrapable(false);
  EXPECT_EQ(text.Put(72, 100, 500, 300), TStatus::stOk);
  EXPECT_EQ(text.LineCount(), 1u);
  tovrel.EndDoc();
  const std::string shown = PageText("out.pdf");
  EXPECT_NE(shown.find("first"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("second"), std::string::npos) << shown;
}

TEST_F(RichTextDriverTest, RichTextFromFileAndModelAndItsReplay) {
  // The code page gives \'e9 its meaning: byte E9 in 1252 is the "é" looked for on the page.
  const std::string file = WriteFile("letter.rtf", "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 "
                                                   "Caf\\'e9 {\\i au lait}\\par\\qc centred\\par}");
  platform::RichText model;
  // The reader takes a header without \ansi, though the same string assigned as a value would be
  // chosen as plain text.
  platform::ReadRichText("{\\rtf1 {\\b model} text}", model);
  tovrel.BeginDoc();
  TQuibText& fromFile = Canvas().CreateText(Arial12);
  fromFile.Assign(TQuibVariant::UString(Utf8ToUnicode(file)));
  EXPECT_EQ(fromFile.Put(72, 100, 500, 300), TStatus::stOk);
  TQuibRichTextSource source(model);
  TQuibText& fromModel = Canvas().CreateText(Arial12);
  fromModel.Assign(source);
  EXPECT_EQ(fromModel.Put(72, 300, 500, 400), TStatus::stOk);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const std::string shown = PageText("out.pdf");
  for (const char* expected : {"Caf\u00e9 au lait", "centred", "model text"}) {
    EXPECT_NE(shown.find(expected), std::string::npos) << expected << "\n" << shown;
  }
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  // The replay works from the recording, so equal text and equal font tables show that neither
  // runs nor faces were lost in it.
  EXPECT_EQ(PageText("again.pdf"), shown);
  EXPECT_EQ(Fonts("again.pdf"), Fonts("out.pdf"));
}

TEST_F(RichTextDriverTest, WriteRichTextFlowsOnAndAReplayLandsInTheSamePlace) {
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  canvas.SetFontName(u"Arial");
  canvas.SetFontSize(12);
  const std::int32_t start = canvas.TextY();
  canvas.WriteRichText(OneTwoThree);
  const std::int32_t afterFirst = canvas.TextY();
  EXPECT_GT(afterFirst, start);
  // WriteRichText ends its last paragraph, so the next call starts on a new line rather than
  // behind "three".
  EXPECT_FALSE(canvas.ParaStarted());
  // Text without an RTF header is accepted as well and written as plain words.
  canvas.WriteRichText(u"plain words after it");
  EXPECT_GT(canvas.TextY(), afterFirst);
  // An RTF file laid out into a rectangle: one that fits is drawn and the
  // text position goes below it; one that does not is not drawn.
  const std::string file = WriteFile("box.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 boxed\\par words}");
  EXPECT_TRUE(canvas.DrawRichTextFromFile(72, 300, 400, 500, Utf8ToUnicode(file)));
  const std::int32_t below = canvas.TextY();
  EXPECT_GT(below, 300);
  EXPECT_LT(below, 500);
  // The box is only 5 high, from 600 to 605, too low for a 12 point line. The call returns false
  // and leaves the text position where the box before put it.
  EXPECT_FALSE(canvas.DrawRichTextFromFile(72, 600, 400, 605, Utf8ToUnicode(file)));
  EXPECT_EQ(canvas.TextY(), below);
  canvas.TextOut(72, canvas.TextY(), u"after the box");
  // A missing file raises 23 but leaves the document open, so the test can go on to EndDoc and
  // read the page.
  EXPECT_EQ(ErrorOf([&] { canvas.DrawRichTextFromFile(72, 300, 400, 500, u"/no/such/file.rtf"); }), 23);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const std::string shown = PageText("out.pdf");
  for (const char* expected : {"one two three", "plain words after it", "boxed", "words", "after the box"}) {
    EXPECT_NE(shown.find(expected), std::string::npos) << expected << "\n" << shown;
  }
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(PageText("again.pdf"), shown);
  // Extracted text would not show a small shift, so the first pages are compared pixel by pixel in
  // two renderers.
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage first = RenderPage(renderer, File("out.pdf"), 40, false, 1);
    const TRenderedPage again = RenderPage(renderer, File("again.pdf"), 40, false, 1);
    // Two failed renderings would both be empty and compare equal; a width above zero rules that
    // out.
    ASSERT_GT(first.Width, 0) << RendererName(renderer);
    EXPECT_EQ(first.Pixels, again.Pixels) << RendererName(renderer);
  }
}

TEST_F(RichTextDriverTest, AFileTheReaderRefusesAbortsTheDocument) {
  // Opens 1001 groups and closes none, which the reader refuses.
  std::string deep = "{\\rtf1 ";
  deep.append(1000, '{');
  const std::string file = WriteFile("deep.rtf", deep);
  tovrel.BeginDoc();
  EXPECT_EQ(ErrorOf([&] { Canvas().DrawRichTextFromFile(72, 100, 400, 0, Utf8ToUnicode(file)); }), 12);
  // Unlike a missing file, a refused one ends the document, so neither EndDoc nor Abort follows
  // here.
  EXPECT_FALSE(tovrel.Active());
}

// A recording may choose a text driver for an object of another class: the
// object refuses to load through it.
// A recording may name any driver for any object: one of another class is
// an invalid source, never an object taken for a class it is not.
TEST_F(RichTextDriverTest, ADriverOfAnotherClassIsAnInvalidSource) {
  tovrel.BeginDoc();
  const struct {
    const char* object;
    // The lambdas spell out their return type because a deduced one would be a value, not a
    // reference to the object the canvas made.
    std::function<TQuibVisualObject&()> make;
    // Driver numbers as a recording stores them, listed per class because a number foreign to one
    // class may belong to another: 1 is refused by images, vector images and tables but not listed
    // for text.
    std::vector<std::uint8_t> foreignDrivers;
  } cases[] = {
      {"text", [&]() -> TQuibVisualObject& { return Canvas().CreateText(); }, {4, 10, 15, 19, 30}},
      {"image", [&]() -> TQuibVisualObject& { return Canvas().CreateImage(); }, {1, 3, 10, 15, 19, 30}},
      {"vector image", [&]() -> TQuibVisualObject& { return Canvas().CreateVectorImage(); }, {1, 15, 19, 30}},
      {"table", [&]() -> TQuibVisualObject& { return Canvas().CreateTable(); }, {1, 4, 10, 19, 30}},
  };
  for (const auto& c : cases) {
    for (const std::uint8_t driver : c.foreignDrivers) {
      // A fresh object for every number, so no driver choice or failed load carries over to the
      // next case.
      TQuibVisualObject& object = c.make();
      // Choosing the driver is expected to pass; the mismatch comes up as error 70 only at
      // CheckAndLoad.
      object.ReplayDriverChoice(driver);
      // The braces widen the byte to int, since a stream would print a std::uint8_t as a
      // character.
      EXPECT_EQ(ErrorOf([&] { object.CheckAndLoad(); }), 70) << c.object << " with driver " << int{driver};
    }
  }
  tovrel.Abort();
}

}  // namespace
}  // namespace quib::testing
