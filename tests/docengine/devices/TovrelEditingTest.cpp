// Editing a finished document by replay on the concrete component: deleting
// pages, merging pages of a saved document, reopening a page to draw more
// on it, erasing text and other content from the page an edit reopens, and
// edits that fail leaving the document as it was; each judged by the PDF
// the edit writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

class TovrelEditingTest : public TovrelTest {
 protected:
  TovrelEditingTest() { RegisterContentClasses(); }

  // The texts of the file's pages in order, as pdftotext reads them, the
  // lines of a page joined by blanks; the file must pass qpdf --check.
  std::vector<std::string> PageTexts(const std::string& name) {
    const fs::path file = File(name);
    CheckPdf(file);
    std::vector<std::string> pages;
    std::string page;
    std::string line;
    for (const char c : RunTool("pdftotext " + Quoted(file) + " -").Output) {
      if (c == '\n' || c == '\f') {
        if (!line.empty()) page += (page.empty() ? "" : " ") + line;
        line.clear();
        if (c == '\f') {
          pages.push_back(page);
          page.clear();
        }
      } else {
        line.push_back(c);
      }
    }
    return pages;
  }
  // The next edit writes this file.
  void WriteTo(const std::string& name) { tovrel.SetFileName(File(name).string()); }
  // The recorded document as a saved file's bytes.
  std::string Saved(const std::string& name) {
    tovrel.SaveDoc(File(name).string());
    return TestFolder::ReadBytes(File(name));
  }
  std::vector<std::byte> Code() const {
    return {tovrel.Recorder()->Code().begin(), tovrel.Recorder()->Code().end()};
  }
  // A text object of aText put into the rectangle.
  TQuibText& PutText(std::u16string_view aText, const TRect& aRect) {
    TQuibText& text = tovrel.Canvas().CreateText();
    text.Assign(TQuibVariant::UString(std::u16string(aText)));
    text.Put(aRect);
    return text;
  }
  // The link targets of the file, as poppler lists them.
  std::string Links(const std::string& name) { return RunTool("pdfinfo -url " + Quoted(File(name))).Output; }
};

using Pages = std::vector<std::string>;

TEST_F(TovrelEditingTest, DeletedPagesAreLeftOutAndTheOthersFollowOn) {
  Produce(5);
  WriteTo("deleted.pdf");
  tovrel.DeletePages(2, 3);
  EXPECT_EQ(PageTexts("deleted.pdf"), (Pages{"Page 1", "Page 4", "Page 5"}));
  EXPECT_EQ(tovrel.PageCount(), 3);
  EXPECT_FALSE(tovrel.Active());
  EXPECT_FALSE(tovrel.IsPlaying());

  // The edited recording is the document now: from page 2 to the end.
  WriteTo("first.pdf");
  tovrel.DeletePages(2, 0);
  EXPECT_EQ(PageTexts("first.pdf"), (Pages{"Page 1"}));

  Produce(3);
  WriteTo("front.pdf");
  tovrel.DeletePages(1, 2);
  EXPECT_EQ(PageTexts("front.pdf"), (Pages{"Page 3"}));
}

TEST_F(TovrelEditingTest, ARangeThatDeletesNothingOrEverythingIsRefusedAndTheDocumentStays) {
  Produce(5);
  const std::vector<std::byte> recorded(tovrel.Recorder()->Code().begin(), tovrel.Recorder()->Code().end());
  const struct {
    std::int32_t start, end;
    int error;
    const char* param;
  } cases[] = {
      {3, 2, 41, "aEndPage"},  {0, 2, 41, "aStartPage"}, {-1, 0, 41, "aStartPage"},
      {6, 0, 41, "aStartPage"}, {2, -3, 41, "aEndPage"}, {1, 0, 107, "DeletePages"},
      {1, 5, 107, "DeletePages"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
    const std::optional<EQuibError> error = RaisedError([&] { tovrel.DeletePages(c.start, c.end); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), c.error);
    EXPECT_EQ(error->Param1(), c.param);
    const std::vector<std::byte> now(tovrel.Recorder()->Code().begin(), tovrel.Recorder()->Code().end());
    EXPECT_EQ(now, recorded);
  }
  // Nothing recorded at all.
  const std::unique_ptr<TTovrel> empty = TTovrel::CreateInstance();
  const std::optional<EQuibError> none = RaisedError([&] { empty->DeletePages(1, 1); });
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->ErrorNo(), 16);
}

TEST_F(TovrelEditingTest, MergedPagesGoWhereTheyAreAsked) {
  Produce(3);
  // The other document's pages read "Page 1" to "Page 3" as well: its
  // texts are told apart by a mark.
  tovrel.BeginDoc();
  for (const char16_t* text : {u"Other 1", u"Other 2", u"Other 3"}) {
    if (text[6] != u'1') tovrel.NewPage();
    tovrel.Canvas().TextOut(72, 100, text);
  }
  tovrel.EndDoc();
  tovrel.SaveDoc(File("other.quib").string());
  Produce(3);

  WriteTo("appended.pdf");
  tovrel.MergeDoc(0, File("other.quib").string(), 0, 0);
  EXPECT_EQ(PageTexts("appended.pdf"), (Pages{"Page 1", "Page 2", "Page 3", "Other 1", "Other 2", "Other 3"}));

  Produce(3);
  WriteTo("inserted.pdf");
  tovrel.MergeDoc(2, File("other.quib").string(), 3, 3);
  EXPECT_EQ(PageTexts("inserted.pdf"), (Pages{"Page 1", "Other 3", "Page 2", "Page 3"}));

  Produce(2);
  WriteTo("front.pdf");
  tovrel.MergeDoc(1, File("other.quib").string(), 1, 2);
  EXPECT_EQ(PageTexts("front.pdf"), (Pages{"Other 1", "Other 2", "Page 1", "Page 2"}));

  // A file that cannot be loaded changes nothing.
  const std::vector<std::byte> recorded(tovrel.Recorder()->Code().begin(), tovrel.Recorder()->Code().end());
  const std::optional<EQuibError> missing =
      RaisedError([&] { tovrel.MergeDoc(1, File("none.quib").string(), 0, 0); });
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->ErrorNo(), 23);
  EXPECT_EQ(std::vector<std::byte>(tovrel.Recorder()->Code().begin(), tovrel.Recorder()->Code().end()), recorded);
}

TEST_F(TovrelEditingTest, AReopenedPageTakesMoreDrawingAndTheRestFollows) {
  Produce(3);
  const std::optional<EQuibError> notBegun = RaisedError([&] { tovrel.EndEdit(); });
  ASSERT_TRUE(notBegun.has_value());
  EXPECT_EQ(notBegun->ErrorNo(), 110);

  WriteTo("edited.pdf");
  tovrel.BeginEdit(2);
  EXPECT_TRUE(tovrel.Active());
  EXPECT_FALSE(tovrel.IsPlaying());
  EXPECT_EQ(tovrel.PageNumber(), 2);
  tovrel.Canvas().TextOut(72, 400, u"Checked");
  tovrel.EndEdit();
  EXPECT_EQ(PageTexts("edited.pdf"), (Pages{"Page 1", "Page 2 Checked", "Page 3"}));
  EXPECT_FALSE(tovrel.Active());
  EXPECT_FALSE(tovrel.IsPlaying());

  // The drawing belongs to the document now.
  WriteTo("again.pdf");
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(PageTexts("again.pdf"), (Pages{"Page 1", "Page 2 Checked", "Page 3"}));

  // Once ended, there is nothing to end.
  const std::optional<EQuibError> ended = RaisedError([&] { tovrel.EndEdit(); });
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->ErrorNo(), 110);
}

TEST_F(TovrelEditingTest, ErasedTextIsLeftOutOfTheReopenedPageOnly) {
  tovrel.BeginDoc();
  tovrel.Canvas().TextOut(72, 50, u"Title");
  tovrel.Canvas().TextOut(72, 150, u"Draft");
  tovrel.Canvas().Rectangle(300, 120, 400, 180);
  tovrel.NewPage();
  tovrel.Canvas().TextOut(72, 150, u"Second");
  tovrel.EndDoc();

  tovrel.EraseText(100, 200);
  WriteTo("erased.pdf");
  tovrel.BeginEdit(1);
  tovrel.EndEdit();
  EXPECT_EQ(PageTexts("erased.pdf"), (Pages{"Title", "Second"}));
  // Only text was erased: the rectangle in the band stays.
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, File("erased.pdf"), 72);
    ASSERT_FALSE(page.Pixels.empty()) << page.Messages;
    int darkest = 255;
    for (int x = 298; x <= 302; ++x) darkest = std::min(darkest, page.At(x, 150));
    EXPECT_LT(darkest, 128);
  }

  // The areas are gone once an edit has used them.
  WriteTo("unerased.pdf");
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(PageTexts("unerased.pdf"), (Pages{"Title", "Second"}));
}

TEST_F(TovrelEditingTest, ErasedTextObjectsStayOffThePageButKeepTheirLinksAndNames) {
  tovrel.BeginDoc();
  tovrel.Canvas().TextOut(72, 50, u"Title");
  tovrel.Canvas().DrawText(72, 110, 400, 140, THorzAlignment::haLeft, TVertAlignment::vaTop, u"Drawn draft");
  TQuibText& linked = tovrel.Canvas().CreateText();
  linked.Assign(TQuibVariant::UString(u"Linked draft"));
  linked.SetLink(u"http://example.org/draft");
  linked.SetLocationName(u"Draft");
  linked.Put(TRect{72, 150, 400, 190});
  // A text only partly in the band is erased whole; one outside stays.
  PutText(u"Across", TRect{72, 190, 400, 230});
  tovrel.Canvas().DrawText(72, 300, 400, 340, THorzAlignment::haLeft, TVertAlignment::vaTop, u"Kept");
  tovrel.Canvas().Rectangle(450, 120, 550, 180);
  tovrel.EndDoc();
  ASSERT_EQ(PageTexts("out.pdf"), (Pages{"Title Drawn draft Linked draft Across Kept"}));

  tovrel.EraseText(100, 200);
  WriteTo("erased.pdf");
  tovrel.BeginEdit(1);
  // What is not text of the erased texts is still made: the named
  // destination (a second definition is a duplicate) and the link area.
  const std::optional<EQuibError> duplicate =
      RaisedError([&] { tovrel.Canvas().DefineName(0, 0, u"Draft"); });
  ASSERT_TRUE(duplicate.has_value());
  EXPECT_EQ(duplicate->ErrorNo(), 19);
  tovrel.EndEdit();
  EXPECT_EQ(PageTexts("erased.pdf"), (Pages{"Title Kept"}));
  EXPECT_NE(Links("erased.pdf").find("http://example.org/draft"), std::string::npos) << Links("erased.pdf");
  // Only text was erased: the rectangle in the band stays.
  const TRenderedPage page = RenderPage(TRenderer::Poppler, File("erased.pdf"), 72);
  ASSERT_FALSE(page.Pixels.empty()) << page.Messages;
  EXPECT_LT(page.At(450, 150), 128);

  // The erased texts are gone from the document, not only from that file.
  WriteTo("again.pdf");
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(PageTexts("again.pdf"), (Pages{"Title Kept"}));
}

TEST_F(TovrelEditingTest, TextsInTheCellsOfATableAreErasedAndItsLinesStay) {
  TestFolder::WriteBytes(File("parts.csv"), "Part,Weight\r\nSlat,2.5\r\nPanel,10\r\n");
  tovrel.BeginDoc();
  tovrel.Canvas().TextOut(72, 50, u"Title");
  TQuibTable& table = tovrel.Canvas().CreateTable();
  table.Assign(TQuibVariant::UString(Utf8ToUnicode(File("parts.csv").string())));
  ASSERT_EQ(table.Put(TRect{72, 100, 500, 400}), TQuibVisualObjectStatus::stOk);
  const TRect drawn = table.BorderRect();
  tovrel.Canvas().DrawText(72, 500, 400, 540, THorzAlignment::haLeft, TVertAlignment::vaTop, u"Kept");
  tovrel.EndDoc();
  const Pages produced = PageTexts("out.pdf");
  ASSERT_EQ(produced.size(), 1U);
  for (const char* text : {"Part", "Slat", "2.5", "Panel", "10"}) {
    EXPECT_NE(produced[0].find(text), std::string::npos) << text << ": " << produced[0];
  }

  tovrel.EraseText(90, 450);
  WriteTo("erased.pdf");
  tovrel.BeginEdit(1);
  tovrel.EndEdit();
  EXPECT_EQ(PageTexts("erased.pdf"), (Pages{"Title Kept"}));
  // Only the texts went: the table's ruling is still on the page.
  const TRenderedPage page = RenderPage(TRenderer::Poppler, File("erased.pdf"), 72);
  ASSERT_FALSE(page.Pixels.empty()) << page.Messages;
  bool ruled = false;
  for (std::int32_t y = drawn.Top; y <= drawn.Bottom && !ruled; ++y) ruled = page.At(drawn.Left + 20, y) < 128;
  EXPECT_TRUE(ruled);
}

TEST_F(TovrelEditingTest, AnErasedTextThatRunsOnToTheNextPageLeavesItsRestThere) {
  std::u16string lines;
  for (int i = 1; i <= 120; ++i) lines += u"Line " + Utf8ToUnicode(std::to_string(i)) + u"\r\n";
  tovrel.BeginDoc();
  TQuibText& text = tovrel.Canvas().CreateText();
  text.Assign(TQuibVariant::UString(lines));
  EXPECT_EQ(text.Put(true), TQuibVisualObjectStatus::stOk);
  tovrel.EndDoc();
  const Pages produced = PageTexts("out.pdf");
  ASSERT_GE(produced.size(), 2U);
  ASSERT_TRUE(produced[1].starts_with("Line ")) << produced[1];

  tovrel.EraseRect(0, 0, 600, 800);
  WriteTo("erased.pdf");
  tovrel.BeginEdit(1);
  tovrel.EndEdit();
  Pages erased = PageTexts("erased.pdf");
  ASSERT_EQ(erased.size(), produced.size());
  EXPECT_EQ(erased[0], "");
  for (std::size_t i = 1; i < produced.size(); ++i) EXPECT_EQ(erased[i], produced[i]) << "page " << i + 1;

  // The edited document replays: the rest still follows on its pages.
  WriteTo("again.pdf");
  tovrel.Replay(TOutputChannel::chPDF);
  const Pages again = PageTexts("again.pdf");
  ASSERT_EQ(again.size(), produced.size());
  for (std::size_t i = 1; i < produced.size(); ++i) EXPECT_EQ(again[i], produced[i]) << "page " << i + 1;
}

TEST_F(TovrelEditingTest, AnEditThatFailsLeavesTheDocumentAsItWas) {
  tovrel.BeginDoc();
  tovrel.Canvas().TextOut(72, 100, u"Other");
  tovrel.EndDoc();
  tovrel.SaveDoc(File("other.quib").string());
  Produce(3);
  const std::vector<std::byte> recorded = Code();
  const std::string saved = Saved("before.quib");
  // The program's own handler fails while the edit replays the recorded
  // page 3.
  const auto failOnPage3 = [this] {
    if (tovrel.IsPlaying() && tovrel.Player()->PlayingPageNumber() == 3) {
      RaiseQuibError(TQuibMessage::AbnormalTermination);
    }
  };

  const struct {
    const char* name;
    std::function<void()> edit;
  } cases[] = {
      {"reopening page 3", [&] { tovrel.BeginEdit(3); }},
      {"ending an edit of page 2", [&] {
         ui.onMessages = nullptr;
         tovrel.BeginEdit(2);
         tovrel.Canvas().TextOut(72, 400, u"Added");
         ui.onMessages = failOnPage3;
         tovrel.EndEdit();
       }},
      {"deleting page 2", [&] { tovrel.DeletePages(2, 2); }},
      {"merging before page 2", [&] { tovrel.MergeDoc(2, File("other.quib").string(), 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTo("failed.pdf");
    ui.onMessages = failOnPage3;
    const std::optional<EQuibError> error = RaisedError(c.edit);
    ui.onMessages = nullptr;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 100);
    EXPECT_FALSE(tovrel.Active());
    EXPECT_FALSE(tovrel.IsPlaying());
    EXPECT_FALSE(fs::exists(File("failed.pdf")));
    EXPECT_EQ(Code(), recorded);
    EXPECT_EQ(tovrel.PageCount(), 3);
    EXPECT_EQ(Saved("after.quib"), saved);
    WriteTo("after.pdf");
    tovrel.Replay(TOutputChannel::chPDF);
    EXPECT_EQ(PageTexts("after.pdf"), (Pages{"Page 1", "Page 2", "Page 3"}));
    // And it can be edited again.
    WriteTo("edited.pdf");
    tovrel.BeginEdit(2);
    tovrel.EndEdit();
    EXPECT_EQ(PageTexts("edited.pdf"), (Pages{"Page 1", "Page 2", "Page 3"}));
  }
}

TEST_F(TovrelEditingTest, ARecordingCutBeforeItsEndReplaysNoFileAndSaysSo) {
  Produce(2);
  std::vector<std::byte> cut = Code();
  ASSERT_EQ(cut.back(), std::byte{static_cast<std::uint8_t>(TQuibOpCode::DocumentEnd)});
  cut.pop_back();
  tovrel.Recorder()->AssignCode(cut);
  WriteTo("cut.pdf");
  const std::optional<EQuibError> error = RaisedError([&] { tovrel.Replay(TOutputChannel::chPDF); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 108);
  EXPECT_FALSE(fs::exists(File("cut.pdf")));
  EXPECT_FALSE(tovrel.Active());
  // Nor can an edit end it.
  EXPECT_EQ(RaisedError([&] { tovrel.DeletePages(2, 2); })->ErrorNo(), 108);
  EXPECT_EQ(Code(), cut);
}

}  // namespace
}  // namespace quib::testing
