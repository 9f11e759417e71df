// Bands of cells on pages of real PDF documents made by the concrete
// component: cells holding texts and an image read in order, reversed
// right to left, a band taller than the page runs on over the next pages,
// and its replay gives the same pages; then the widths, heights, editing
// of cells and their records. Each file is checked with qpdf, drawn by
// pdftoppm and mutool draw, and read back with pdftotext.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "docengine/content/annotations/Attachment.h"
#include "docengine/content/annotations/MediaClip.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/text/Text.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/images/Bitmap.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRecordData.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/docengine/support/RecorderTestSupport.h"
#include "tests/docengine/support/TestFolder.h"
#include "tests/docengine/support/TovrelTestSupport.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

using TStatus = TQuibVisualObjectStatus;

// Options text handed to CreateBand, CreateCell and CreateText alike. Bands made without it, as in
// the tests of widths and splitting, check geometry and records where no font matters.
constexpr std::u16string_view Arial12 = u"FontName=Arial;FontSize=12";

// The number of the message a call raised, 0 for none.
// The text of the message a call raised.
std::string MessageOf(const std::function<void()>& aCall) {
  try {
    aCall();
  } catch (const EQuibError& error) {
    return error.what();
  }
  return {};
}

// Fixture for tests that build bands on the page and then judge them in two ways: by the geometry
// and records the objects report, and by the text and pixels of the finished file. Files can be
// read back only after EndDoc.
class BandTest : public TovrelTest {
 protected:
  // Runs before the test body, so the content classes are registered before a band is created or a
  // recording is replayed.
  BandTest() { RegisterContentClasses(); }
  TQuibCanvas& Canvas() { return tovrel.Canvas(); }
  // A band of cells of these widths, each holding a text.
  TQuibBand& TextBand(const std::vector<std::u16string>& aTexts, std::int32_t aCellWidth) {
    // The band comes back filled but not yet put, so the caller can still set direction, height or
    // neighbours. Its width is the number of texts times aCellWidth: three texts at 150 make 450.
    TQuibBand& band = Canvas().CreateBand(Arial12);
    for (const std::u16string& text : aTexts) band.CreateCell(aCellWidth, Arial12).Assign(TQuibVariant::UString(text));
    return band;
  }
  // Page 0 stands for the whole document; another number limits pdftotext to that one page. Layout
  // keeps cells that stand side by side on one line of text, which the tests of cell order rely
  // on; without it the lines come out in pdftotext's own reading order.
  std::string PageText(const std::string& aName, int aPage = 0, bool Layout = false) {
    const std::string pages = aPage == 0 ? "" : " -f " + std::to_string(aPage) + " -l " + std::to_string(aPage);
    return RunTool(std::string("pdftotext") + (Layout ? " -layout" : "") + pages + " " + Quoted(File(aName)) + " -")
        .Output;
  }
  void ExpectDrawn(const std::string& aName, int aPage = 1) {
    CheckPdf(File(aName));
    // Both renderers must find something to draw. The measured square starts at the page's top
    // left corner and has the longer side as its edge, so it takes in the whole page.
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      const TRenderedPage page = RenderPage(renderer, File(aName), 50, false, aPage);
      // A failed ASSERT leaves this helper but not the test that called it, so the checks after
      // the call still run.
      ASSERT_GT(page.Width, 0) << RendererName(renderer) << page.Messages;
      EXPECT_GT(CellInk(page, 0, 0, std::max(page.Width, page.Height)), 0) << RendererName(renderer);
    }
  }
  // Takes the end of the recording, so it has to be called right after the call under test, before
  // another one records something. The recording must hold at least aBytes bytes, or the
  // subtraction wraps round.
  std::string RecordedTail(std::size_t aBytes) const {
    const auto code = tovrel.Recorder()->Code();
    return Hex(code.subspan(code.size() - aBytes));
  }
};

TEST_F(BandTest, ThreeCellsReadInOrderAndReversedRightToLeft) {
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    const std::string name = rightToLeft ? "rtl.pdf" : "ltr.pdf";
    // A file name for each direction, set before BeginDoc, keeps the second pass from writing over
    // the first one's file.
    tovrel.SetFileName(File(name).string());
    tovrel.BeginDoc();
    TQuibBand& band = TextBand({u"Alpha", u"Bravo", u"Charlie"}, 150);
    // The direction is set after the cells are created and before Put: the cells keep their
    // indexes, and just their places on the page are reversed.
    if (rightToLeft) band.SetTextDirection(TTextDirection::diRightToLeft);
    EXPECT_EQ(band.Width(), 450);
    EXPECT_EQ(band.Put(true), TStatus::stOk);
    // The text goes on below the row.
    EXPECT_GT(Canvas().NewParaY(), band.ClientRect().Top);
    tovrel.EndDoc();
    ExpectDrawn(name);
    // One line of text on the page, the cells in reading order.
    std::vector<std::string> lines = Lines(PageText(name, 1, true));
    // Blank lines and the form feed pdftotext writes at the end of a page would count as lines, so
    // they are dropped before the count.
    std::erase_if(lines, [](const std::string& aLine) { return aLine.find_first_not_of(" \f") == std::string::npos; });
    ASSERT_EQ(lines.size(), 1U) << PageText(name, 1, true);
    // The gaps between the words depend on the layout pdftotext works out, so the pattern asks for
    // one or more spaces and checks nothing but the order.
    const std::regex order(rightToLeft ? "Charlie +Bravo +Alpha" : "Alpha +Bravo +Charlie");
    EXPECT_TRUE(std::regex_search(lines.front(), order)) << lines.front();
  }
}

TEST_F(BandTest, ABandTallerThanThePageContinuesOnTheNextAndReplaysTheSame) {
  platform::TBitmap pixels(40, 20, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) pixels.SetPixel(x, y, 0x0000FF /* red */, 255);
  }
  const std::vector<std::uint8_t> bmp = pixels.ToBmp();
  TestFolder::WriteBytes(File("red.bmp"), std::string(bmp.begin(), bmp.end()));

  tovrel.BeginDoc();
  std::u16string numbered;
  // The break goes in front of each line but the first, so the text has exactly 80 lines and no
  // empty one at its end.
  for (int i = 1; i <= 80; ++i) numbered += (i > 1 ? u"\r\n" : u"") + Utf8ToUnicode("Line " + std::to_string(i));
  TQuibBand& band = Canvas().CreateBand(Arial12);
  band.CreateCell(200, Arial12).CreateText(Arial12).Assign(TQuibVariant::UString(numbered));
  band.CreateCell(100).CreateImage().Assign(TQuibVariant::UString(Utf8ToUnicode(File("red.bmp").string())));
  // An automatic height lets the row grow with its content and break over pages. The fixed height
  // and the one-line height used in other tests leave Breakable false.
  band.SetHeight(BandHeightAutomatic);
  EXPECT_TRUE(band.Breakable());
  EXPECT_TRUE(band.GetCell(0).FirstChild()->Breakable());
  EXPECT_EQ(band.Put(true), TStatus::stOk);
  // The page number is read while the document is still open; after the put it stands at the last
  // page the row reached.
  const int pages = tovrel.PageNumber();
  tovrel.EndDoc();
  EXPECT_EQ(pages, 2);
  ExpectDrawn("out.pdf", 1);
  ExpectDrawn("out.pdf", 2);
  EXPECT_EQ(Lines(PageText("out.pdf", 1)).front(), "Line 1");
  const std::string all = PageText("out.pdf");
  for (int i = 1; i <= 80; ++i) {
    const std::regex line("(^|[\\n\\f])Line " + std::to_string(i) + "\\b");
    EXPECT_EQ(std::distance(std::sregex_iterator(all.begin(), all.end(), line), std::sregex_iterator()), 1)
        << "Line " << i;
  }
  EXPECT_NE(PageText("out.pdf", 2).find("Line 80"), std::string::npos);
  // The image is drawn once, on the first page, blue in both renderers.
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage first = RenderPage(renderer, File("out.pdf"), 72, true, 1);
    ASSERT_GT(first.Width, 0) << RendererName(renderer);
    // At 72 pixels per inch a pixel is a point, so the cell's rectangle serves directly as pixel
    // coordinates. The sample lies 5 pixels inside the corner, clear of the smoothed edge.
    const TRect image = band.GetCell(1).ClientRect();
    EXPECT_GT(first.At(image.Left + 5, image.Top + 5, 0), 200) << RendererName(renderer);
    EXPECT_LT(first.At(image.Left + 5, image.Top + 5, 1), 60) << RendererName(renderer);
  }

  // The new name is set before the replay, so that out.pdf stays as it was for the comparison.
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(PageText("again.pdf"), all);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    for (int page = 1; page <= 2; ++page) {
      const TRenderedPage first = RenderPage(renderer, File("out.pdf"), 40, false, page);
      const TRenderedPage again = RenderPage(renderer, File("again.pdf"), 40, false, page);
      ASSERT_GT(first.Width, 0) << RendererName(renderer);
      // The pixels are compared without a tolerance: the same renderer at the same resolution has
      // to give identical pages if the replay repeats the same drawing.
      EXPECT_EQ(first.Pixels, again.Pixels) << RendererName(renderer) << " page " << page;
    }
  }
}

// A record here is one code byte followed by a 32-bit number, lowest byte first. Height 150 is
// 0x96 and gives 92 96000000; width 120 is 0x78 and gives 94 78000000.
TEST_F(BandTest, HeightsAndWidthsAreRecordedAsTheirBytes) {
  tovrel.BeginDoc();
  TQuibBand& band = Canvas().CreateBand();
  EXPECT_EQ(band.Width(), 0);
  band.SetHeight(150);
  EXPECT_EQ(RecordedTail(5), Hex("92 96000000"));
  EXPECT_FALSE(band.Breakable());
  band.SetBreakable(true);  // a fixed height never breaks; asking is no fault
  EXPECT_FALSE(band.Breakable());
  // The band has no cells yet, so setting its width makes one cell that takes all 120, with a
  // clear brush and no border.
  band.SetWidth(120);
  EXPECT_EQ(RecordedTail(5), Hex("94 78000000"));
  ASSERT_EQ(band.CellCount(), 1);
  EXPECT_EQ(band.GetCell(0).Width(), 120);
  EXPECT_EQ(band.GetCell(0).BrushStyle(), platform::TBrushStyle::bsClear);
  EXPECT_EQ(band.GetCell(0).BorderStyle(), TQuibBorderStyle::brNone);

  // Narrowing past the last cell takes from the cells before it, and ends.
  band.CreateCell(50);
  // The cells are 120 and 50 wide, 170 together, and 140 has to go. The last cell gives its whole
  // 50 and stays with width 0; the other 90 come from the first, which keeps 30.
  band.SetWidth(30);
  EXPECT_EQ(band.Width(), 30);
  EXPECT_EQ(band.GetCell(0).Width(), 30);
  EXPECT_EQ(band.GetCell(1).Width(), 0);
  // Widening gives everything to the last cell, even one of width 0: 100 - 30 = 70. The earlier
  // cell is not restored to its old width.
  band.SetWidth(100);
  EXPECT_EQ(band.GetCell(1).Width(), 70);
  EXPECT_EQ(band.GetCell(1).XOffset(), 30);

  // Both parameters of the message are filled in.
  EXPECT_EQ(ErrorOf([&] { band.RowCount(1); }), 41);
  // The call is made a second time because ErrorOf returns the number alone; the refusal changes
  // nothing, so both calls fail alike.
  const std::string rowCount = MessageOf([&] { band.RowCount(1); });
  EXPECT_NE(rowCount.find("\"aGroupLevel\" argument for method \"RowCount\""), std::string::npos) << rowCount;
  EXPECT_EQ(band.RowCount(0), 0);
  // Two cells have the indexes 0 and 1, so 2 is the first index out of range.
  EXPECT_EQ(ErrorOf([&] { band.GetCell(2); }), 34);
  EXPECT_EQ(ErrorOf([&] { band.SetRole(TBandRole::rlDetail); }), 76);
  EXPECT_EQ(ErrorOf([&] { band.SetLink(u"x"); }), 54);
  // A band cannot be its own next band; the chain would have no end.
  EXPECT_EQ(ErrorOf([&] { band.SetNextBand(&band); }), 42);
  tovrel.EndDoc();
}

// Cells are told apart by their addresses, not their indexes, since splitting and moving change
// the indexes. The references taken at the start must therefore stay valid through every step of
// this test.
TEST_F(BandTest, ASplitsCellsStandRightBehindItsCellAndAMovedCellLeavesTheOthersInOrder) {
  tovrel.BeginDoc();
  TQuibBand& band = Canvas().CreateBand();
  TQuibCell& a = band.CreateCell(90);
  TQuibCell& b = band.CreateCell(50);
  TQuibCell& c = band.CreateCell(60);
  a.Split(3);
  ASSERT_EQ(band.CellCount(), 5);
  TQuibCell* const n1 = &band.GetCell(1);
  TQuibCell* const n2 = &band.GetCell(2);
  // Reads the cells afresh at every call, so each check sees the order after the latest split or
  // move.
  const auto order = [&band] {
    std::vector<const TQuibCell*> cells;
    for (std::int32_t i = 0; i < band.CellCount(); ++i) cells.push_back(&band.GetCell(i));
    return cells;
  };
  using TOrder = std::vector<const TQuibCell*>;
  EXPECT_EQ(order(), (TOrder{&a, n1, n2, &b, &c}));
  for (std::int32_t i = 0; i < 5; ++i) {
    // The 90 of the first cell is shared out as 30, 30 and 30. Each offset is the sum of the
    // widths before it: the fourth cell starts at 90 and the fifth at 140.
    EXPECT_EQ(band.GetCell(i).Width(), (std::array{30, 30, 30, 50, 60}[i]));
    EXPECT_EQ(band.GetCell(i).XOffset(), (std::array{0, 30, 60, 90, 140}[i]));
  }
  // The argument is the index the cell has afterwards. The cell is taken out first and the others
  // close up, so a.MoveTo(2) puts two cells in front of a, and b.MoveTo(1) puts one in front of b.
  b.MoveTo(4);
  EXPECT_EQ(order(), (TOrder{&a, n1, n2, &c, &b}));
  a.MoveTo(2);
  EXPECT_EQ(order(), (TOrder{n1, n2, &a, &c, &b}));
  b.MoveTo(1);
  EXPECT_EQ(order(), (TOrder{n1, &b, n2, &a, &c}));
  // The offsets follow the move: 30 + 50 + 30 + 30 = 140 for the cells now in front of c.
  EXPECT_EQ(c.XOffset(), 140);
  // A cell in the middle splits in place too.
  n2->Split(2);
  // The split halves n2's width of 30. The new cell takes index 3, right behind n2, and pushes a
  // from 3 to 4.
  EXPECT_EQ(order()[3]->Width(), 15);
  EXPECT_EQ(order()[4], &a);
  tovrel.EndDoc();
}

TEST_F(BandTest, CellsAreSplitMergedMovedAndDeleted) {
  tovrel.BeginDoc();
  TQuibBand& band = Canvas().CreateBand();
  TQuibCell& first = band.CreateCell(100);
  first.Split(3);
  EXPECT_EQ(RecordedTail(5), Hex("98 03000000"));
  ASSERT_EQ(band.CellCount(), 3);
  // 100 does not divide by three, and the unit left over goes to the first cell: 34, 33 and 33.
  // The widths still add up to 100, and the third cell starts at 34 + 33 = 67.
  EXPECT_EQ(band.GetCell(0).Width(), 34);
  EXPECT_EQ(band.GetCell(1).Width(), 33);
  EXPECT_EQ(band.GetCell(2).Width(), 33);
  EXPECT_EQ(band.GetCell(2).XOffset(), 67);

  TQuibCell& last = band.GetCell(2);
  // A position below 0 is taken as 0, and the record holds that corrected position, not the -5
  // passed in.
  last.MoveTo(-5);
  EXPECT_EQ(RecordedTail(5), Hex("97 00000000"));
  EXPECT_EQ(&band.GetCell(0), &last);
  EXPECT_EQ(band.GetCell(1).XOffset(), 33);

  // Merging takes in the cells that follow, as many as there are. Asked for 99 with two left, it
  // ends with one cell of 33 + 34 + 33 = 100. Unlike the move, the record keeps the number as
  // given, 0x63 being 99. References to the merged cells must not be used from here on.
  last.Merge(99);
  EXPECT_EQ(RecordedTail(5), Hex("96 63000000"));
  ASSERT_EQ(band.CellCount(), 1);
  EXPECT_EQ(last.Width(), 100);

  // A continuing cell holds one object.
  last.SetContinuationCol(2);
  last.CreateText();
  EXPECT_EQ(ErrorOf([&] { last.CreateText(); }), 77);
  // Removing the last remaining cell leaves a band without cells whose width is 0 again, as in a
  // new band.
  last.Delete();
  EXPECT_EQ(band.CellCount(), 0);
  EXPECT_EQ(band.Width(), 0);
  tovrel.EndDoc();
}

TEST_F(BandTest, ATextThatDoesNotFitItsCellContinuesInTheCellItNames) {
  tovrel.BeginDoc();
  std::u16string numbered;
  for (int i = 1; i <= 90; ++i) numbered += (i > 1 ? u"\r\n" : u"") + Utf8ToUnicode("Line " + std::to_string(i));
  TQuibBand& band = Canvas().CreateBand(Arial12);
  TQuibCell& first = band.CreateCell(200, Arial12);
  first.CreateText(Arial12).Assign(TQuibVariant::UString(numbered));
  // The number is the index of the cell that takes the rest of the text. That cell is created just
  // below and gets no object of its own.
  first.SetContinuationCol(1);
  band.CreateCell(200, Arial12);
  band.SetHeight(BandHeightAutomatic);
  EXPECT_EQ(band.Put(true), TStatus::stOk);
  // With an automatic height this row could have gone on to a second page; continuing in the next
  // cell takes in all 90 lines before that is needed.
  EXPECT_EQ(tovrel.PageNumber(), 1);
  // The continuing cell is the same height as the row and starts with the
  // first line that did not fit the first cell.
  const TRect continued = band.GetCell(1).BorderRect();
  EXPECT_EQ(continued.Top, band.GetCell(0).BorderRect().Top);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const std::vector<std::string> lines = Lines(PageText("out.pdf", 1, true));
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(std::regex_search(lines.front(), std::regex("^Line 1 +Line [6-9][0-9]$"))) << lines.front();
  const std::string all = PageText("out.pdf");
  for (int i = 1; i <= 90; ++i) {
    const std::regex line("(^|[\\n\\f])Line " + std::to_string(i) + "\\b");
    EXPECT_EQ(std::distance(std::sregex_iterator(all.begin(), all.end(), line), std::sregex_iterator()), 1)
        << "Line " << i;
  }
}

TEST_F(BandTest, HeightsOfOneLineAndDownToTheBottomMargin) {
  tovrel.BeginDoc();
  // This text is never put; it serves to measure the height of one line, so the test needs no
  // fixed number for the font.
  TQuibText& probe = Canvas().CreateText(Arial12);
  probe.Assign(TQuibVariant::UString(u"x"));
  const std::int32_t lineHeight = probe.TextHeight(300);

  // A row of one line keeps that height: a text of two lines shows its
  // first.
  TQuibBand& oneLine = TextBand({u"First\r\nSecond"}, 200);
  oneLine.SetHeight(BandHeightOneLine);
  EXPECT_FALSE(oneLine.Breakable());
  EXPECT_EQ(oneLine.Put(100, 100), TStatus::stOk);
  EXPECT_EQ(oneLine.MaxHeight(), lineHeight);
  EXPECT_EQ(oneLine.RealHeight(), lineHeight);
  TQuibBand& fitting = TextBand({u"Only"}, 200);
  fitting.SetHeight(BandHeightOneLine);
  // The band lies over the previous one. That does no harm here, because the checks look at
  // heights and at the words in the file, not at pixels.
  EXPECT_EQ(fitting.Put(100, 100), TStatus::stOk);
  EXPECT_EQ(fitting.RealHeight(), lineHeight);

  // Cells without objects have no line height.
  TQuibBand& empty = Canvas().CreateBand();
  empty.CreateCell(100);
  empty.SetHeight(BandHeightOneLine);
  empty.Put(100, 200);
  EXPECT_EQ(empty.MaxHeight(), 0);

  TQuibBand& toBottom = TextBand({u"Down"}, 200);
  toBottom.SetHeight(BandHeightToBottomMargin);
  // The height is worked out from where the row is put: from 300 down to the bottom margin,
  // however short the text is.
  EXPECT_EQ(toBottom.Put(100, 300), TStatus::stOk);
  EXPECT_EQ(toBottom.ClientRect().Top, 300);
  EXPECT_EQ(toBottom.ClientRect().Bottom, toBottom.MarginsRect().Bottom);
  tovrel.EndDoc();
  const std::string text = PageText("out.pdf");
  EXPECT_NE(text.find("First"), std::string::npos) << text;
  EXPECT_EQ(text.find("Second"), std::string::npos) << text;
}

TEST_F(BandTest, ACentredBandIsCentredInBothDirections) {
  tovrel.BeginDoc();
  for (const TTextDirection direction : {TTextDirection::diLeftToRight, TTextDirection::diRightToLeft}) {
    TQuibBand& band = TextBand({u"a", u"b"}, 100);
    band.SetTextDirection(direction);
    band.SetAlignment(THorzAlignment::haCenter);
    // The rectangle is 401 wide and the band 200, which leaves an odd 201. Half of it rounds down
    // to 100 on the left in both directions, giving 200 to 400. Measuring from the right edge
    // instead would move the right-to-left band to 201.
    EXPECT_EQ(band.Put(TRect{100, 100, 501, 300}), TStatus::stOk);
    EXPECT_EQ(band.ClientRect().Left, 200);
    EXPECT_EQ(band.ClientRect().Right, 400);
  }
  // Right to left, the first cell is on the right.
  TQuibBand& band = TextBand({u"a", u"b"}, 100);
  band.SetTextDirection(TTextDirection::diRightToLeft);
  // Without centring, a right-to-left band stands against the right edge: its first cell ends at
  // 500 and the second one 100 further left.
  band.Put(TRect{100, 100, 500, 300});
  EXPECT_EQ(band.GetCell(0).BorderRect().Right, 500);
  EXPECT_EQ(band.GetCell(1).BorderRect().Right, 400);
  tovrel.EndDoc();
}

TEST_F(BandTest, EventsChainedBandsAndANewPageComeWithThePut) {
  // Declared before the two handlers, which hold a reference to it, so that it is destroyed after
  // them.
  std::vector<std::string> events;
  // The number of cells serves as each band's name in the list: 2 is the band before, 1 the main
  // one, 4 the one after and 3 the one whose put is refused through CanPut.
  const ScopedHandler beforeHeard(tovrel.BeforePutBand, [&](TQuib&, TQuibBand& aBand, bool& CanPut) {
    events.push_back("before " + std::to_string(aBand.CellCount()));
    if (aBand.CellCount() == 3) CanPut = false;
  });
  const ScopedHandler afterHeard(tovrel.AfterPutBand, [&](TQuib&, TQuibBand& aBand, bool Broken) {
    events.push_back("after " + std::to_string(aBand.CellCount()) + (Broken ? " broken" : ""));
  });
  tovrel.BeginDoc();
  TQuibBand& main = TextBand({u"Main"}, 200);
  TQuibBand& before = TextBand({u"Before", u"x"}, 100);
  TQuibBand& after = TextBand({u"After", u"y", u"z", u"w"}, 100);
  main.SetPreviousBand(&before);
  main.SetNextBand(&after);
  // The new page belongs to the main band, not to the whole chain. The band before is put first
  // and stays on page one; then the page changes for the main band and the one after it.
  main.SetWantNewPage(true);
  EXPECT_EQ(main.Put(true), TStatus::stOk);
  // The bands chained before and after do not count as rows of the main band.
  EXPECT_EQ(main.RowCount(0), 1);
  EXPECT_EQ(tovrel.PageNumber(), 2);
  TQuibBand& refused = TextBand({u"Refused", u"r", u"s"}, 100);
  refused.Put(true);
  tovrel.EndDoc();
  // A band's own pair of events closes before the next band's begins, so the chain is put one
  // after another, not nested. The refused band leaves just its first event.
  EXPECT_EQ(events, (std::vector<std::string>{"before 2", "after 2", "before 1", "after 1", "before 4", "after 4",
                                              "before 3"}));
  // The band before is on the first page, the others on the second, in
  // order; the refused band is not drawn (and not put: no event after it).
  EXPECT_NE(PageText("out.pdf", 1).find("Before"), std::string::npos);
  const std::string second = PageText("out.pdf", 2);
  EXPECT_LT(second.find("Main"), second.find("After"));
  EXPECT_EQ(PageText("out.pdf").find("Refused"), std::string::npos);
  ExpectDrawn("out.pdf", 2);
}

TEST_F(BandTest, CellsMadeBySplittingTakeTheirContentAgainInAReplay) {
  tovrel.BeginDoc();
  TQuibBand& band = Canvas().CreateBand(Arial12);
  band.CreateCell(300, Arial12).Assign(TQuibVariant::UString(u"Kilo"));
  // The text given before the split stays with the first cell; the two cells behind it are new and
  // empty.
  band.GetCell(0).Split(3);
  band.GetCell(1).Assign(TQuibVariant::UString(u"Lima"));
  band.GetCell(2).Assign(TQuibVariant::UString(u"Mike"));
  // Mike moves from the end to the front, which gives Mike, Kilo, Lima. The replay has to make the
  // split cells again, fill them by their indexes and then move them, in the recorded order, to
  // reach the same line.
  band.GetCell(2).MoveTo(0);
  EXPECT_EQ(band.Put(true), TStatus::stOk);
  tovrel.EndDoc();
  const std::string shown = PageText("out.pdf", 1, true);
  EXPECT_TRUE(std::regex_search(shown, std::regex("Mike +Kilo +Lima"))) << shown;

  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(PageText("again.pdf", 1, true), shown);
  CheckPdf(File("again.pdf"));
}

TEST_F(BandTest, ACellHoldsABandAndAssignCellsFillsTheCellsInOrder) {
  tovrel.BeginDoc();
  TQuibBand& outer = Canvas().CreateBand(Arial12);
  // Three cells for four entries: the second entry is empty and the fourth has no cell to go to.
  for (int i = 0; i < 3; ++i) outer.CreateCell(150, Arial12);
  // An empty entry leaves its cell alone; entries beyond the cells are left.
  outer.AssignCells({TQuibVariant::UString(u"Oscar"), TQuibVariant(), TQuibVariant::UString(u"Romeo"),
                     TQuibVariant::UString(u"Sierra")});
  EXPECT_EQ(outer.GetCell(1).ChildrenCount(), 0);
  // The inner band is the cell's own child, so putting the outer band draws it too; it gets no Put
  // of its own. Its two cells of 70 take 140 of the 150 the cell offers.
  TQuibBand& inner = outer.GetCell(1).CreateBand(Arial12);
  inner.CreateCell(70, Arial12).Assign(TQuibVariant::UString(u"Papa"));
  inner.CreateCell(70, Arial12).Assign(TQuibVariant::UString(u"Quebec"));
  EXPECT_EQ(outer.Put(true), TStatus::stOk);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const std::string shown = PageText("out.pdf", 1, true);
  EXPECT_TRUE(std::regex_search(shown, std::regex("Oscar +Papa +Quebec +Romeo"))) << shown;
  EXPECT_EQ(shown.find("Sierra"), std::string::npos);
}

// "Alpha 1" to "Alpha <aCount>", a line each.
TQuibVariant NumberedLines(std::string_view aWord, int aCount) {
  // Breaks stand between the lines and not behind the last, so the text has exactly aCount lines;
  // a count of 0 gives an empty text.
  std::u16string text;
  for (int i = 1; i <= aCount; ++i) {
    if (i > 1) text += u"\r\n";
    text += Utf8ToUnicode(std::string(aWord) + " " + std::to_string(i));
  }
  return TQuibVariant::UString(text);
}

TEST_F(BandTest, TextsInARowOfFixedHeightShowWhatFitsAndTheRowIsAlwaysDrawn) {
  tovrel.BeginDoc();
  TQuibText& probe = Canvas().CreateText(Arial12);
  probe.Assign(TQuibVariant::UString(u"x"));
  const std::int32_t lineHeight = probe.TextHeight(300);
  // Two and a half lines: two fit with room to spare for rounding, and a third does not.
  const std::int32_t twoLines = 2 * lineHeight + lineHeight / 2;

  // Five lines show their first two; a font taller than the row, and a
  // text that may not break, leave their cells empty; the row is drawn
  // with the rest of its cells, at its own height.
  TQuibBand& row = Canvas().CreateBand(Arial12);
  row.CreateCell(120, Arial12).CreateText(Arial12).Assign(NumberedLines("Alpha", 5));
  row.CreateCell(120, Arial12).CreateText(u"FontName=Arial;FontSize=72").Assign(TQuibVariant::UString(u"Huge"));
  TQuibText& whole = row.CreateCell(120, Arial12).CreateText(Arial12);
  whole.Assign(NumberedLines("Whole", 3));
  // Three lines need more than the row's two and a half. A text that may not break is left out
  // whole, where Alpha shows its first two lines.
  whole.SetBreakable(false);
  row.CreateCell(120, Arial12).CreateText(Arial12).Assign(TQuibVariant::UString(u"Kept"));
  row.SetHeight(twoLines);
  EXPECT_EQ(row.Put(true), TStatus::stOk);
  EXPECT_EQ(row.RealHeight(), twoLines);
  EXPECT_EQ(row.ClientRect().Bottom - row.ClientRect().Top, twoLines);

  // What does not fit the first cell goes on in the cell it names.
  TQuibBand& continued = Canvas().CreateBand(Arial12);
  TQuibCell& first = continued.CreateCell(120, Arial12);
  first.CreateText(Arial12).Assign(NumberedLines("Beta", 4));
  // Of the four lines, the first cell holds 1 and 2 and the second 3 and 4, so the page reads Beta
  // 1 beside Beta 3 and Beta 2 beside Beta 4.
  first.SetContinuationCol(1);
  continued.CreateCell(120, Arial12);
  continued.SetHeight(twoLines);
  EXPECT_EQ(continued.Put(true), TStatus::stOk);
  // What does not fit a row of fixed height is not carried to a new page.
  EXPECT_EQ(tovrel.PageNumber(), 1);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  const std::string shown = PageText("out.pdf", 1, true);
  EXPECT_TRUE(std::regex_search(shown, std::regex("Alpha 1 +Kept"))) << shown;
  EXPECT_NE(shown.find("Alpha 2"), std::string::npos) << shown;
  for (const char* hidden : {"Alpha 3", "Huge", "Whole"}) EXPECT_EQ(shown.find(hidden), std::string::npos) << hidden;
  EXPECT_TRUE(std::regex_search(shown, std::regex("Beta 1 +Beta 3"))) << shown;
  EXPECT_TRUE(std::regex_search(shown, std::regex("Beta 2 +Beta 4"))) << shown;

  // The replay draws the same rows.
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(PageText("again.pdf", 1, true), shown);
}

TEST_F(BandTest, AnAlwaysShownTextInARowThatCannotBreakShowsTheLinesThatFitItsRoom) {
  // The row may not break and the text is too long for the page: the text
  // is shown, but only as far as the row's room goes, never over the
  // bottom margin.
  tovrel.BeginDoc();
  // The large bottom margin leaves paper below the row's room, so a line drawn too low would still
  // be on the page and be found by the check.
  TQuibBand& band = Canvas().CreateBand(u"FontName=Arial;FontSize=12;BottomMargin=200");
  TQuibText& text = band.CreateCell(300, Arial12).CreateText(Arial12);
  text.Assign(NumberedLines("Gamma", 100));
  text.SetAlwaysShow(true);
  band.SetBreakable(false);
  EXPECT_EQ(band.Put(true), TStatus::stOk);
  EXPECT_EQ(tovrel.PageNumber(), 1);
  const std::int32_t bottom = band.MarginsRect().Bottom;
  ASSERT_EQ(bottom, 600);
  tovrel.EndDoc();
  const std::string words = RunTool("pdftotext -bbox " + Quoted(File("out.pdf")) + " -").Output;
  // The -bbox output gives each word a box measured from the top of the page, so yMax is the
  // word's lower edge. Each line holds one \"Gamma\", and counting those words counts the lines
  // shown.
  const std::regex gamma(R"re(yMax="([0-9.]+)">Gamma<)re");
  int count = 0;
  for (auto it = std::sregex_iterator(words.begin(), words.end(), gamma); it != std::sregex_iterator(); ++it) {
    ++count;
    // Half a point allows for rounding in the reported boxes.
    EXPECT_LE(std::stod((*it)[1]), bottom + 0.5);
  }
  // The lower bound keeps the loop from passing with few or no words found; the upper one shows
  // that the text really was cut short.
  EXPECT_GT(count, 20);
  EXPECT_LT(count, 100);
}

TEST_F(BandTest, ACellMakesEveryKindOfContentAndRefusesASecondOneWhenItContinues) {
  // A picture of a filled rectangle, a note, an attached file and a media
  // clip, each in a cell of its own, each made by the cell's factory.
  const platform::TEmfMetafile emf = [] {
    platform::TEmfHeader header;
    // The sizes agree with each other: 1000 pixels over 100 millimetres is 10 pixels a millimetre,
    // so the bounds of 100 pixels are 10 millimetres, which the frame gives as 1000 hundredths.
    header.Device = {1000, 1000};
    header.Millimeters = {100, 100};
    header.Bounds = {0, 0, 100, 100};
    header.Frame = {0, 0, 1000, 1000};
    std::vector<platform::TEmfRecord> records{
        platform::MakeEmfValue(platform::TEmfRecordType::SelectObject, 0x80000004),  // black brush
        platform::MakeEmfRect(platform::TEmfRecordType::Rectangle, platform::TEmfRectL{0, 0, 100, 100})};
    return platform::TEmfMetafile(std::move(header), std::move(records));
  }();
  const std::vector<std::uint8_t> emfBytes = emf.Write();
  TestFolder::WriteBytes(File("box.emf"), std::string(emfBytes.begin(), emfBytes.end()));
  TestFolder::WriteBytes(File("data.txt"), "measured values\n");
  TestFolder::WriteBytes(File("tone.au"), "sound bytes");
  // Set before BeginDoc, because the clip's screen annotation belongs to PDF 1.5.
  tovrel.SetPDFVersion(TPDFVersion::vsPDF15);
  tovrel.BeginDoc();
  TQuibBand& band = Canvas().CreateBand(Arial12);
  for (int i = 0; i < 4; ++i) band.CreateCell(100, Arial12);
  TQuibVisualObject& picture = band.GetCell(0).CreateVectorImage();
  picture.Assign(TQuibVariant::UString(Utf8ToUnicode(File("box.emf").string())));
  TQuibVisualObject& note = band.GetCell(1).CreateNote();
  note.Assign(TQuibVariant::UString(u"Checked in the lab"));
  TQuibVisualObject& attachment = band.GetCell(2).CreateAttachment();
  attachment.Assign(TQuibVariant::UString(Utf8ToUnicode(File("data.txt").string())));
  TQuibVisualObject& clip = band.GetCell(3).CreateMediaClip();
  clip.Assign(TQuibVariant::UString(Utf8ToUnicode(File("tone.au").string())));
  // Pairs each object with the class its factory should give. The position in the list is also the
  // index of the cell that should be its parent.
  const std::vector<std::pair<TQuibVisualObject*, TQuibVisualObjectClassID>> made{
      {&picture, TQuibVisualObjectClassID::voQuibVectorImage},
      {&note, TQuibVisualObjectClassID::voQuibNote},
      {&attachment, TQuibVisualObjectClassID::voQuibAttachment},
      {&clip, TQuibVisualObjectClassID::voQuibMediaClip}};
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].first->ClassID(), made[i].second) << i;
    EXPECT_EQ(made[i].first->Parent(), &band.GetCell(static_cast<std::int32_t>(i))) << i;
  }

  // A cell that continues in another takes one object only.
  TQuibCell& continuing = Canvas().CreateBand(Arial12).CreateCell(100, Arial12);
  continuing.SetContinuationCol(1);
  continuing.CreateNote();
  // The first note is accepted and then every one of these factories is refused, the note's own
  // included. The count of one child afterwards shows that a refused call leaves nothing behind.
  for (const auto& create : std::vector<std::function<void()>>{
           [&] { continuing.CreateVectorImage(); }, [&] { continuing.CreateNote(); },
           [&] { continuing.CreateAttachment(); }, [&] { continuing.CreateMediaClip(); }}) {
    EXPECT_EQ(ErrorOf(create), 77);
  }
  EXPECT_EQ(continuing.ChildrenCount(), 1);

  EXPECT_EQ(band.Put(true), TStatus::stOk);
  tovrel.EndDoc();
  ExpectDrawn("out.pdf");
  // The page's annotations: the note, the attachment and the clip's screen.
  const std::string objects = RunTool("qpdf --qdf --object-streams=disable " + Quoted(File("out.pdf")) + " -").Output;
  for (const char* subtype : {"/Subtype /Text", "/Subtype /FileAttachment", "/Subtype /Screen"}) {
    EXPECT_NE(objects.find(subtype), std::string::npos) << subtype;
  }
  // The picture's black square fills most of its cell at the row's top left.
  const TRect cell = band.GetCell(0).BorderRect();
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage page = RenderPage(renderer, File("out.pdf"), 72, false, 1);
    ASSERT_GT(page.Width, 0) << RendererName(renderer);
    // The square measured has half the cell's shorter side and starts a quarter of that side in
    // from the corner. For a side of 100 that is 25 to 75. The bound asks for an average above 200
    // a pixel, which a thin outline would not reach.
    const int size = std::min(cell.Right - cell.Left, cell.Bottom - cell.Top) / 2;
    EXPECT_GT(CellInk(page, cell.Left + size / 2, cell.Top + size / 2, size), std::int64_t{size} * size * 200)
        << RendererName(renderer);
  }
}

}  // namespace
}  // namespace quib::testing
