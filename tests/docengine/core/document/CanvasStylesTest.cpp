// The page canvas's style: its history of saved and switched styles, named
// styles defined and loaded through it, style parameters read by name, and
// the text position that follows the style's line height.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/styles/StyleContext.h"
#include "tests/docengine/core/document/CanvasTestSupport.h"

namespace quib::testing {
namespace {

// "00 len bytes": a string operand of an Ansi recording.
std::string AnsiOperand(std::string_view text) {
  std::vector<std::byte> bytes = {std::byte{0}};
  const auto length = static_cast<std::uint32_t>(text.size());
  // The length goes out as four bytes, low byte first, whatever the byte order of the host. "Head"
  // becomes 00, then 04 00 00 00, then 48 65 61 64.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::byte>((length >> shift) & 0xFF));
  for (const char c : text) bytes.push_back(static_cast<std::byte>(c));
  return Hex(bytes);
}

// Gives an empty text when the action raises nothing, so a missing error shows up as a failed
// comparison instead of a read through an empty optional.
std::string ErrorMessage(const std::function<void()>& action) {
  const auto error = RaisedError(action);
  return error ? error->Message() : std::string();
}

class CanvasStyleTest : public CanvasTest {
 protected:
  TNamedStyles& Named() { return quib.StyleContext().NamedStyles(); }
  // Looks a style up without making it: the tests count on null for a name that has no definition.
  TRenderingManager* FindNamed(std::u16string_view name) { return Named().FindStyle(name, TFindStyleMode::fsFind); }
};

// ---- History -------------------------------------------------------------------------

TEST_F(CanvasStyleTest, ASavedStyleComesBackAndASwitchedOneGivesWay) {
  TQuibCanvas& canvas = Canvas();
  // Kept by reference so that its address can be compared later: a switch changes which object
  // RenderingManager() returns, while a save keeps the object and stores its values.
  TRenderingManager& own = canvas.RenderingManager();
  canvas.SetFontSize(12);
  canvas.SaveStyle();
  canvas.SetFontSize(18);
  // The tab and size 18 both come after the save at size 12, so the last restore has to undo both.
  canvas.RenderingManager().DefineTab(100);

  TRenderingManager borrowed(quib.StyleContext());
  borrowed.SetFontSize(30);
  canvas.SwitchStyle(borrowed);
  EXPECT_EQ(&canvas.RenderingManager(), &borrowed);
  EXPECT_EQ(canvas.FontSize(), 30);
  // Saving and restoring while switched works on the borrowed style.
  canvas.SaveStyle();
  canvas.SetFontSize(31);
  canvas.RestoreStyle();
  EXPECT_EQ(borrowed.FontSize(), 30);
  // The two entries left are the save at size 12 and the switch. The save made on the borrowed
  // style was popped by its own restore.
  EXPECT_EQ(canvas.StyleHistoryDepth(), 2u);

  // This pops the switch only. The canvas's own style returns as it was when switched out, at size
  // 18; size 12 lies one entry deeper and needs the next restore.
  canvas.RestoreStyle();
  EXPECT_EQ(&canvas.RenderingManager(), &own);
  EXPECT_EQ(canvas.FontSize(), 18);
  canvas.RestoreStyle();
  EXPECT_EQ(canvas.FontSize(), 12);
  EXPECT_TRUE(canvas.RenderingManager().Tabs().empty());
  EXPECT_EQ(canvas.StyleHistoryDepth(), 0u);
}

TEST_F(CanvasStyleTest, SwitchingTwiceReturnsThroughEachStyle) {
  TQuibCanvas& canvas = Canvas();
  TRenderingManager first(quib.StyleContext());
  TRenderingManager second(quib.StyleContext());
  canvas.SwitchStyle(first);
  canvas.SwitchStyle(second);
  canvas.RestoreStyle();
  EXPECT_EQ(&canvas.RenderingManager(), &first);
  canvas.RestoreStyle();
  // After two restores the canvas writes to its own style again. Had the first borrowed style
  // still been current, its size would now be 14 instead of the default 10.
  canvas.SetFontSize(14);
  EXPECT_EQ(first.FontSize(), 10);
}

TEST_F(CanvasStyleTest, RestoringAnEmptyHistoryIsAnInternalError) {
  EXPECT_EQ(ErrorMessage([&] { Canvas().RestoreStyle(); }), "[Error#000]\r\nInternal error: TQuibCanvas.RestoreStyle");
}

TEST_F(CanvasStyleTest, ASwitchedStyleIsRestoredOnEveryPath) {
  TQuibCanvas& canvas = Canvas();
  TRenderingManager& own = canvas.RenderingManager();
  TRenderingManager borrowed(quib.StyleContext());
  EXPECT_THROW(
      {
        const TSwitchedCanvasStyle switched(canvas, borrowed);
        canvas.SaveStyle();  // left behind by the failing work
        throw std::runtime_error("drawing failed");
      },
      std::runtime_error);
  // The failing work left its own save on top of the switch. Popping a single entry would remove
  // that save and leave the borrowed style current, so the scope has to unwind to the depth it
  // started from.
  EXPECT_EQ(&canvas.RenderingManager(), &own);
  EXPECT_EQ(canvas.StyleHistoryDepth(), 0u);

  // Measuring a line outside a document fails after the style was switched
  // in for it: the canvas draws with its own style again and the text
  // position is left as it was.
  canvas.SetFontSize(20);
  const auto error = RaisedError([&] { canvas.SetTextPos({50, 70}); });
  ASSERT_TRUE(error);
  // No document was opened in this test, which is what makes the measurement fail.
  EXPECT_EQ(error->ErrorNo(), 16);
  EXPECT_EQ(&canvas.RenderingManager(), &own);
  EXPECT_EQ(canvas.StyleHistoryDepth(), 0u);
  EXPECT_EQ(canvas.TextPos(), (TPoint{0, 0}));
  EXPECT_FALSE(canvas.ParaStarted());
}

TEST_F(CanvasStyleTest, TheCanvasNeverFreesAStyleItBorrows) {
  auto borrowed = std::make_unique<TRenderingManager>(quib.StyleContext());
  Canvas().SwitchStyle(*borrowed);
  // The canvas goes while the style is still switched in.
  quib.SetCanvas(nullptr);
  // The unique_ptr is still the owner here. If the canvas had deleted the style on its way out,
  // this call would touch freed memory and the pointer would delete it a second time.
  borrowed->SetFontSize(21);
  EXPECT_EQ(borrowed->FontSize(), 21);
}

// ---- Named styles -------------------------------------------------------------------------

TEST_F(CanvasStyleTest, StyleNamesAreChecked) {
  // Three kinds of bad name give three errors: an empty one 66, "0" 41, and one containing a
  // semicolon 40. For the first two, the single-parameter form and the whole-text form must agree.
  EXPECT_EQ(RaisedError([&] { Canvas().DefineStyle(u"", u"FontSize", TQuibVariant::Integer(12)); })->ErrorNo(), 66);
  EXPECT_EQ(RaisedError([&] { Canvas().DefineStyle(u"", u"FontSize=12"); })->ErrorNo(), 66);
  const std::string text = "[Error#041]\r\nInvalid \"StyleName\" argument for method \"DefineStyle\"";
  EXPECT_EQ(ErrorMessage([&] { Canvas().DefineStyle(u"0", u"FontSize", TQuibVariant::Integer(12)); }), text);
  EXPECT_EQ(ErrorMessage([&] { Canvas().DefineStyle(u"0", u"FontSize=12"); }), text);
  EXPECT_EQ(RaisedError([&] { Canvas().DefineStyle(u"a;b", u"FontSize=12"); })->ErrorNo(), 40);
  EXPECT_EQ(Named().Count(), 0u);
}

TEST_F(CanvasStyleTest, DefiningAParameterMakesTheStyleAndKeepsItsLine) {
  TQuibCanvas& canvas = Canvas();
  // An empty value defines nothing, and the style itself is not made either.
  canvas.DefineStyle(u"Head", u"FontSize", TQuibVariant::UString(u""));
  EXPECT_EQ(FindNamed(u"Head"), nullptr);

  canvas.DefineStyle(u"Head", u"FontSize", TQuibVariant::Integer(14));
  // Style names ignore letter case, so this adds to the style made on the line before instead of
  // making a second one.
  canvas.DefineStyle(u"head", u"FontBold", TQuibVariant::Boolean(true));
  TRenderingManager* head = FindNamed(u"Head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->FontSize(), 14);
  EXPECT_TRUE(head->FontBold());
  EXPECT_EQ(head->Params().Value(u"FontSize"), u"14");
  // Setting single parameters leaves the style marked as not loaded; the whole-text form used for
  // Body below marks it as loaded.
  EXPECT_FALSE(head->Loaded());

  // A refused value leaves no line behind.
  EXPECT_EQ(RaisedError([&] { canvas.DefineStyle(u"Head", u"NoSuchKey", TQuibVariant::Integer(1)); })->ErrorNo(), 44);
  EXPECT_FALSE(head->Params().HasKey(u"NoSuchKey"));

  canvas.DefineStyle(u"Body", u"FontName=Courier New;FontSize=9");
  TRenderingManager* body = FindNamed(u"Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->FontName(), u"Courier New");
  EXPECT_TRUE(body->Loaded());
}

TEST_F(CanvasStyleTest, AStyleWhoseDefinitionFailsIsNotMade) {
  // Neither form leaves a style it made behind, so that no later definition
  // builds on a style whose own definition was never recorded.
  TQuibCanvas& canvas = Canvas();
  // FontSize=16 is valid and comes before the bad colour, yet the new style must still disappear
  // as a whole.
  EXPECT_EQ(RaisedError([&] { canvas.DefineStyle(u"Head", u"FontSize=16;FontColor=nocolour"); })->ErrorNo(), 44);
  EXPECT_EQ(RaisedError([&] { canvas.DefineStyle(u"Head", u"NoSuchKey", TQuibVariant::Integer(1)); })->ErrorNo(), 44);
  EXPECT_EQ(RaisedError([&] { canvas.DefineStyle(u"Body", u"Head"); })->ErrorNo(), 66);
  EXPECT_EQ(Named().Count(), 0u);

  // A style that was there stays, with what the definition set before it failed.
  canvas.DefineStyle(u"Head", u"FontSize=16");
  EXPECT_EQ(RaisedError([&] { canvas.DefineStyle(u"Head", u"FontBold=1;FontColor=nocolour"); })->ErrorNo(), 44);
  ASSERT_NE(FindNamed(u"Head"), nullptr);
  EXPECT_EQ(FindNamed(u"Head")->FontSize(), 16);
  // Parameters are applied in order without rollback: the bold set before the bad colour stays,
  // and so does size 16 from the earlier definition.
  EXPECT_TRUE(FindNamed(u"Head")->FontBold());
}

TEST_F(CanvasStyleTest, StyleDefinitionsAreRecordedOnlyDuringADocument) {
  quib.CreateRecorder();
  Canvas().OpenDocument();  // recording, but no document open
  Canvas().DefineStyle(u"Head", u"FontSize", TQuibVariant::Integer(12));
  EXPECT_EQ(quib.Recorder()->CodeSize(), 0u);

  StartRecordedDocument();
  TestContentObject text(quib, 0);
  // Makes the content object current, so the first definition has to name the canvas again. The
  // bytes this writes are dropped by the next line.
  text.SetFontBold(true);
  Appended();
  Canvas().DefineStyle(u"Head", u"FontSize", TQuibVariant::Integer(12));
  Canvas().DefineStyle(u"Body", u"Margins=0");
  // 67 FFFFFFFF names the canvas once, for both records. Each 32 record carries style name, key
  // and value; the whole-text form leaves the key empty and puts its text in the value.
  EXPECT_EQ(Appended(), Hex("67 FFFFFFFF 32" + AnsiOperand("Head") + AnsiOperand("FontSize") + AnsiOperand("12") +
                            "32" + AnsiOperand("Body") + AnsiOperand("") + AnsiOperand("Margins=0")));
}

// Writes a style sheet to the temporary directory and removes it when the object goes. The
// object's address is part of the file name, so two sheets alive at once in a test do not share a
// file.
class StyleSheetFile {
 public:
  explicit StyleSheetFile(std::string_view text)
      : path_(std::filesystem::temp_directory_path() /
              ("canvas-sheet-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".ini")) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before anything opens the file by name.
    std::ofstream(path_) << text;
  }
  ~StyleSheetFile() { std::filesystem::remove(path_); }
  std::string Name() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST_F(CanvasStyleTest, ALoadedStyleSheetIsRecordedAsNamedStyles) {
  const StyleSheetFile sheet("[Base]\r\nFontSize=14\r\n[Head]\r\nParent=Base\r\nFontBold=1\r\n");
  StartRecordedDocument();
  Canvas().LoadStyleSheet(sheet.Name());
  ASSERT_EQ(Named().Count(), 2u);
  EXPECT_TRUE(FindNamed(u"Head")->FontBold());
  // Head sets no size of its own; 14 comes from Base through its Parent line.
  EXPECT_EQ(FindNamed(u"Head")->FontSize(), 14);
  // One 33 record per style in sheet order, then a single 34. Base gains a Model=0 line that the
  // sheet does not have, while Head, which has a parent, is recorded as written.
  EXPECT_EQ(Appended(),
            Hex("33" + AnsiOperand("Base") + AnsiOperand("FontSize=14\r\nModel=0\r\n") + AnsiOperand("") +  //
                "33" + AnsiOperand("Head") + AnsiOperand("Parent=Base\r\nFontBold=1\r\n") + AnsiOperand("") +
                "34"));
}

TEST_F(CanvasStyleTest, AMissingStyleSheetAbortsTheDocument) {
  quib.BeginDocument();
  const auto error = RaisedError([&] { Canvas().LoadStyleSheet("/nonexistent/sheet.ini"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 23);
  EXPECT_EQ(error->Param1(), "/nonexistent/sheet.ini");
  EXPECT_TRUE(quib.Aborted());
}

// ---- Style parameters by name ------------------------------------------------------------------

TEST_F(CanvasStyleTest, StyleParametersReadByKeyOrTabStop) {
  TQuibCanvas& canvas = Canvas();
  canvas.SetFontSize(11);
  canvas.RenderingManager().DefineTab(100);
  canvas.RenderingManager().DefineTab(250);
  const struct {
    const char16_t* name;
    const char16_t* value;
  } cases[] = {
      {u"fontsize", u"11"}, {u"FONTNAME", u"Arial"}, {u"tab0", u"100"}, {u"TAB1", u"250"},
      {u"Tab2", u"0"},      {u"TAB-1", u"0"},
  };
  for (const auto& c : cases) EXPECT_EQ(canvas.StyleParameter(c.name), c.value) << UnicodeToUtf8(c.name);

  const auto errorOf = [&](std::u16string_view name) { return RaisedError([&] { canvas.StyleParameter(name); }); };
  // A name starting with Tab but lacking a number is a bad argument, 43, and reports the method.
  // Any other unknown name is 44 and reports the key itself.
  EXPECT_EQ(errorOf(u"TABx")->ErrorNo(), 43);
  EXPECT_EQ(errorOf(u"TABx")->Param1(), "StyleParameter");
  EXPECT_EQ(errorOf(u"Tab")->ErrorNo(), 43);
  EXPECT_EQ(errorOf(u"Width")->ErrorNo(), 44);
  EXPECT_EQ(errorOf(u"Width")->Param1(), "Width");
}

TEST_F(CanvasStyleTest, AStyleWithoutTabStopsReadsItsParents) {
  Canvas().DefineStyle(u"Tabbed", u"Tab1=300;Tab2=600");
  Canvas().SetStyle(u"Parent=Tabbed");
  // Definitions number tab stops from one and StyleParameter from zero, so TAB1 reads what Tab2
  // defined.
  EXPECT_EQ(Canvas().StyleParameter(u"TAB1"), u"600");
}

// ---- Text position ----------------------------------------------------------------------------

TEST_F(CanvasStyleTest, MovingSidewaysStartsTheParagraphAndTheNextOneALineBelow) {
  StartRecordedDocument();
  TQuibCanvas& canvas = Canvas();
  canvas.SetLineSpacing(5);
  canvas.SetSpaceAfter(7);
  Appended();

  // Straight down: still no paragraph started.
  canvas.SetTextY(200);
  EXPECT_FALSE(canvas.ParaStarted());
  EXPECT_EQ(canvas.NewParaY(), 200);
  // The 63 record holds x 0, y 200 (C8), next paragraph at 200, and a zero byte for no paragraph
  // started.
  EXPECT_EQ(Appended(), Hex("63 00000000 C8000000 C8000000 00"));

  canvas.SetTextX(120);
  const int lineHeight = canvas.TextHeight(u"A");
  // A 10-point line of Arial is 1.117 em high: 3.9 mm.
  EXPECT_NEAR(lineHeight, 39, 1);
  EXPECT_TRUE(canvas.ParaStarted());
  // With a line height of 39 this is 200 + 39 + 5 + 7 = 251.
  EXPECT_EQ(canvas.NewParaY(), 200 + lineHeight + 5 + 7);
  // Measuring the line switches a style in; depth 0 shows that it was taken out again.
  EXPECT_EQ(canvas.StyleHistoryDepth(), 0u);
  Appended();

  // This state equals the current one, so nothing is recorded; only a change writes a record.
  canvas.AssignTextState(120, 200, true, canvas.NewParaY());
  EXPECT_EQ(Appended(), "");
  canvas.AssignTextState(10, 20, false, 30);
  EXPECT_EQ(Appended(), Hex("63 0A000000 14000000 1E000000 00"));
}

TEST_F(CanvasStyleTest, AStyleKeepsTheNextParagraphBelowItsTopMargin) {
  quib.BeginDocument();
  quib.NewPage();
  Canvas().SetStyle(u"TopMargin=300");
  EXPECT_EQ(Canvas().NewParaY(), 300);
  Canvas().SetStyle(u"TopMargin=100");
  // A smaller margin does not pull the next paragraph back up: the position only moves down to
  // meet a margin, so 300 stays.
  EXPECT_EQ(Canvas().NewParaY(), 300);
}

TEST_F(CanvasStyleTest, TextHeightAnswersOneAfterAnAbort) {
  quib.BeginDocument();
  quib.Abort();
  // After an abort the measurement gives a fixed 1 and raises nothing, unlike the one attempted
  // outside a document, which fails with error 16.
  EXPECT_EQ(Canvas().TextHeight(u"A"), 1);
}

}  // namespace
}  // namespace quib::testing
