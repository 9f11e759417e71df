// Grids drawn by name on pages of real PDF documents made by the concrete
// component: where a grid lies by its alignment, its rules, column
// backgrounds and cell texts as both renderers draw them and pdftotext reads
// them, the same pages from a replay, the corners of cells of fixed,
// automatic and to-the-bottom rows, wrapping by column, the canvas state a
// cell text leaves alone, the records and the refusals.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "docengine/content/tables/Cell.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Grid.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/RecorderTestSupport.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

constexpr std::u16string_view Arial12 = u"FontName=Arial;FontSize=12";
constexpr TColor Yellow = 0x00FFFF;

// The number and text of the message a call raised; 0 and empty for none.
struct TRaised {
  int Number = 0;
  std::string Text;
};
TRaised RaisedBy(const std::function<void()>& aCall) {
  try {
    aCall();
  } catch (const EQuibError& error) {
    return {error.ErrorNo(), error.what()};
  }
  return {};
}

// The darkest pixel (sum of the three channels) within aRadius of (aX, aY)
// of a colour page.
int Darkest(const TRenderedPage& aPage, int aX, int aY, int aRadius) {
  int darkest = 3 * 255;
  for (int y = aY - aRadius; y <= aY + aRadius; ++y) {
    for (int x = aX - aRadius; x <= aX + aRadius; ++x) {
      darkest = std::min(darkest, aPage.At(x, y, 0) + aPage.At(x, y, 1) + aPage.At(x, y, 2));
    }
  }
  return darkest;
}

class GridTest : public TovrelTest {
 protected:
  GridTest() { RegisterContentClasses(); }
  TQuibCanvas& Canvas() { return tovrel.Canvas(); }
  TQuibGrid& Grid(std::u16string_view aName) { return *Canvas().FindGrid(aName, true); }
  std::string PageText(const std::string& aName, bool Layout = true) {
    return RunTool(std::string("pdftotext") + (Layout ? " -layout " : " ") + Quoted(File(aName)) + " -").Output;
  }
  // A left-aligned grid of columns of these widths, their texts at the
  // top left.
  TQuibGrid& SimpleGrid(std::u16string_view aName, std::int32_t aInnerMargin,
                        std::initializer_list<std::int32_t> aWidths, bool MultiLine = false) {
    Canvas().DefineGrid(aName, TAlignment::taLeftJustify, aInnerMargin);
    for (const std::int32_t width : aWidths) {
      Canvas().DefineCol(aName, width, TAlignment::taLeftJustify, TVertAlignment::vaTop, MultiLine);
    }
    return Grid(aName);
  }
  std::string RecordedTail(std::size_t aBytes) const {
    const auto code = tovrel.Recorder()->Code();
    return Hex(code.subspan(code.size() - aBytes));
  }
  // A grid of three columns (150 yellow, 200 right-aligned and multi-line,
  // 150 centred), drawn at (50, 100) with two rows of 30 and a closing
  // rule, and a text in each of its six cells.
  void DrawPriceGrid() {
    TQuibCanvas& canvas = Canvas();
    canvas.SetStyle(Arial12);
    canvas.DefineGrid(u"prices", TAlignment::taLeftJustify, 4);
    canvas.SetBrushStyle(platform::TBrushStyle::bsSolid);
    canvas.SetBrushColor(Yellow);
    canvas.DefineCol(u"prices", 150, TAlignment::taLeftJustify, TVertAlignment::vaTop, false);
    canvas.SetBrushStyle(platform::TBrushStyle::bsClear);
    canvas.DefineCol(u"prices", 200, TAlignment::taRightJustify, TVertAlignment::vaCenter, true);
    canvas.DefineCol(u"prices", 150, TAlignment::taCenter, TVertAlignment::vaBottom, false);
    canvas.DrawGrid(u"prices", 50, 100);
    canvas.DrawRow(u"prices", 30);
    canvas.DrawRow(u"prices", 30);
    canvas.DrawRow(u"prices", 0);
    const char16_t* texts[2][3] = {{u"Item", u"Price", u"Stock"}, {u"Apples", u"1.20", u"40"}};
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 3; ++col) canvas.TextToCell(u"prices", col, row, texts[row][col]);
    }
  }
};

TEST_F(GridTest, DrawGridPlacesTheGridByItsAlignmentAndStartsTheTextThere) {
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  struct Case {
    TAlignment alignment;
    std::vector<std::int32_t> widths;
    std::int32_t x;
    std::int32_t left;
  };
  const Case cases[] = {
      {TAlignment::taRightJustify, {250, 350}, 1000, 400},  // x is the right edge
      {TAlignment::taRightJustify, {250, 350}, 300, 0},     // never left of the page
      {TAlignment::taCenter, {250, 350}, 1000, 700},        // x is the centre
      {TAlignment::taCenter, {250, 350}, 200, 0},
      {TAlignment::taCenter, {2, 3}, 100, 98},  // half of 5 goes to the even 2
      {TAlignment::taCenter, {4, 3}, 100, 96},  // half of 7 goes to the even 4
      {TAlignment::taLeftJustify, {250, 350}, 37, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + ", left " + std::to_string(c.left));
    // Each definition frees the grid of the same name before it.
    canvas.DefineGrid(u"g", c.alignment, 0);
    for (const std::int32_t width : c.widths) {
      canvas.DefineCol(u"g", width, TAlignment::taLeftJustify, TVertAlignment::vaTop, false);
    }
    canvas.DrawGrid(u"g", c.x, 120);
    const TQuibGrid& grid = Grid(u"g");
    EXPECT_EQ(grid.LeftMargin(), c.left);
    EXPECT_EQ(grid.Alignment(), THorzAlignment::haLeft);
    EXPECT_EQ(canvas.TextPos(), (TPoint{c.left, 120}));
    EXPECT_FALSE(canvas.ParaStarted());
    EXPECT_EQ(canvas.NewParaY(), 120);
    // The flat band has the grid's width in one cell.
    ASSERT_NE(grid.FlatBand(), nullptr);
    EXPECT_EQ(grid.FlatBand()->CellCount(), 1);
    EXPECT_EQ(grid.FlatBand()->Width(), grid.Width());
  }
  tovrel.Abort();
}

TEST_F(GridTest, AGridDrawsItsRulesBackgroundsAndTextsAndAReplayDrawsTheSame) {
  tovrel.BeginDoc();
  DrawPriceGrid();
  TQuibCanvas& canvas = Canvas();
  // Corners of the cells: columns from the grid's left, rows as drawn.
  EXPECT_EQ(canvas.CellX(u"prices", 0, 0, 0), 50);
  EXPECT_EQ(canvas.CellX(u"prices", 1, 1, 3), 200);
  EXPECT_EQ(canvas.CellX(u"prices", 1, 0, 1), 400);
  EXPECT_EQ(canvas.CellX(u"prices", 2, 1, 2), 550);
  EXPECT_EQ(canvas.CellY(u"prices", 0, 0, 0), 100);
  EXPECT_EQ(canvas.CellY(u"prices", 2, 0, 2), 130);
  EXPECT_EQ(canvas.CellY(u"prices", 1, 1, 1), 130);
  EXPECT_EQ(canvas.CellY(u"prices", 1, 1, 3), 160);
  // The closing rule is a row of its own, without height.
  EXPECT_EQ(Grid(u"prices").RowHeights(), (std::vector<std::int32_t>{30, 30, 0}));
  EXPECT_EQ(canvas.CellY(u"prices", 0, 2, 0), 160);
  EXPECT_EQ(canvas.CellY(u"prices", 0, 2, 2), 160);
  tovrel.EndDoc();

  CheckPdf(File("out.pdf"));
  const std::string text = PageText("out.pdf");
  EXPECT_TRUE(std::regex_search(text, std::regex("Item +Price +Stock"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("Apples +1\\.20 +40"))) << text;
  const int white = 3 * 255;
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, File("out.pdf"), 72, true);
    ASSERT_GT(page.Width, 0) << page.Messages;
    // The first column is yellow, the second as white as the paper.
    EXPECT_GT(page.At(140, 125, 0), 200);
    EXPECT_GT(page.At(140, 125, 1), 200);
    EXPECT_LT(page.At(140, 125, 2), 80);
    EXPECT_EQ(Darkest(page, 300, 115, 2), white);
    // A rule along the top of each row and under the last one; none
    // between them.
    for (const int y : {100, 130, 160}) EXPECT_LT(Darkest(page, 300, y, 1), 600) << "y " << y;
    EXPECT_EQ(Darkest(page, 300, 145, 3), white);
    // A rule along the left of each column, within the rows only.
    for (const int x : {50, 200, 400}) EXPECT_LT(Darkest(page, x, 145, 1), 600) << "x " << x;
    EXPECT_EQ(Darkest(page, 200, 175, 3), white);
  }

  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  CheckPdf(File("again.pdf"));
  EXPECT_EQ(PageText("again.pdf"), text);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage first = RenderPage(renderer, File("out.pdf"), 72, true);
    const TRenderedPage again = RenderPage(renderer, File("again.pdf"), 72, true);
    ASSERT_GT(again.Width, 0) << RendererName(renderer) << again.Messages;
    EXPECT_EQ(first.Pixels, again.Pixels) << RendererName(renderer);
  }
}

TEST_F(GridTest, AReplayFromTheSecondPageDrawsThatPagesGridAsTheFirstRunDid) {
  // The grid of the first page makes objects of its own while it draws,
  // which a replay that leaves that page out does not make.
  tovrel.BeginDoc();
  DrawPriceGrid();
  tovrel.NewPage();
  Canvas().DrawGrid(u"prices", 50, 300);
  Canvas().DrawRow(u"prices", 40);
  Canvas().TextToCell(u"prices", 0, 0, u"Pears");
  Canvas().DrawRow(u"prices", 0);
  tovrel.EndDoc();

  tovrel.SetStartPage(2);
  tovrel.SetFileName(File("second.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  CheckPdf(File("second.pdf"));
  const std::string second = PageText("second.pdf");
  EXPECT_NE(second.find("Pears"), std::string::npos) << second;
  EXPECT_EQ(second.find("Apples"), std::string::npos) << second;
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage first = RenderPage(renderer, File("out.pdf"), 72, true, 2);
    const TRenderedPage again = RenderPage(renderer, File("second.pdf"), 72, true, 1);
    ASSERT_GT(again.Width, 0) << RendererName(renderer) << again.Messages;
    EXPECT_EQ(first.Pixels, again.Pixels) << RendererName(renderer);
  }
}

TEST_F(GridTest, ACellsBottomIsTheBottomOfTheRowAsDrawn) {
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  const TQuibGrid& grid = SimpleGrid(u"g", 0, {100, 100});
  canvas.DrawGrid(u"g", 60, 200);
  canvas.DrawRow(u"g", 0);   // automatic: a flat row needs no height
  canvas.DrawRow(u"g", 45);  // fixed
  canvas.DrawRow(u"g", -2);  // down to the bottom margin
  EXPECT_EQ(grid.RowHeights(), (std::vector<std::int32_t>{0, 45, -2}));
  struct Case {
    std::int32_t row;
    std::int32_t top;
    std::int32_t bottom;
  };
  const std::int32_t pageBottom = grid.MarginsRect().Bottom;
  const Case cases[] = {{0, 200, 200}, {1, 200, 245}, {2, 245, pageBottom}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    for (const std::int32_t col : {0, 1}) {
      EXPECT_EQ(canvas.CellY(u"g", col, c.row, 0), c.top);
      EXPECT_EQ(canvas.CellY(u"g", col, c.row, 1), c.top);
      EXPECT_EQ(canvas.CellY(u"g", col, c.row, 2), c.bottom);
      EXPECT_EQ(canvas.CellY(u"g", col, c.row, 3), c.bottom);
    }
    // The flat rows span the columns of the grid all the same.
    EXPECT_EQ(canvas.CellX(u"g", 1, c.row, 0), 160);
    EXPECT_EQ(canvas.CellX(u"g", 1, c.row, 2), 260);
  }
  EXPECT_GT(pageBottom, 245);
  // A new drawing numbers its rows from 0 again.
  canvas.DrawGrid(u"g", 60, 500);
  EXPECT_TRUE(grid.RowHeights().empty());
  EXPECT_EQ(RaisedBy([&] { canvas.CellY(u"g", 0, 0, 0); }).Number, 34);
  canvas.DrawRow(u"g", 20);
  EXPECT_EQ(canvas.CellY(u"g", 0, 0, 0), 500);
  tovrel.Abort();
}

TEST_F(GridTest, ACellTextLeavesTheTextPositionAndNeverFeedsAPage) {
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  canvas.SetStyle(Arial12);
  canvas.DefineGrid(u"g", TAlignment::taLeftJustify, 3);
  canvas.DefineCol(u"g", 120, TAlignment::taLeftJustify, TVertAlignment::vaTop, false);
  canvas.DefineCol(u"g", 120, TAlignment::taLeftJustify, TVertAlignment::vaTop, true);
  canvas.DrawGrid(u"g", 50, 700);
  canvas.DrawRow(u"g", -2);
  const TPoint textPos = canvas.TextPos();
  const std::int32_t newParaY = canvas.NewParaY();
  const bool paraStarted = canvas.ParaStarted();
  ASSERT_TRUE(tovrel.AutoPageFeed());
  std::u16string tall;
  for (int i = 1; i <= 40; ++i) tall += u"Line " + Utf8ToUnicode(std::to_string(i)) + u"\r\n";
  canvas.TextToCell(u"g", 1, 0, tall);
  canvas.TextToCell(u"g", 0, 0, u"Short");
  EXPECT_EQ(canvas.TextPos(), textPos);
  EXPECT_EQ(canvas.NewParaY(), newParaY);
  EXPECT_EQ(canvas.ParaStarted(), paraStarted);
  EXPECT_TRUE(tovrel.AutoPageFeed());
  EXPECT_EQ(tovrel.PageNumber(), 1);

  // A failure on its way through leaves them as they were too.
  canvas.BeginPath();
  EXPECT_NE(RaisedBy([&] { canvas.TextToCell(u"g", 0, 0, u"x"); }).Number, 0);
  EXPECT_NE(RaisedBy([&] { canvas.DrawRow(u"g", 10); }).Number, 0);
  canvas.EndPath(TPathEndMode::peNone);
  EXPECT_TRUE(tovrel.AutoPageFeed());
  EXPECT_EQ(canvas.TextPos(), textPos);
  // The refused row is no row.
  EXPECT_EQ(Grid(u"g").RowHeights().size(), 1U);
  tovrel.EndDoc();
  EXPECT_EQ(tovrel.PageNumber(), 1);
  CheckPdf(File("out.pdf"));
  const std::string text = PageText("out.pdf", false);
  EXPECT_NE(text.find("Short"), std::string::npos) << text;
  EXPECT_NE(text.find("Line 1"), std::string::npos) << text;
}

TEST_F(GridTest, AMultiLineColumnWrapsItsTextsAndASingleLineColumnDoesNot) {
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  canvas.SetStyle(Arial12);
  canvas.DefineGrid(u"g", TAlignment::taLeftJustify, 2);
  canvas.DefineCol(u"g", 90, TAlignment::taLeftJustify, TVertAlignment::vaTop, false);
  canvas.DefineCol(u"g", 250, TAlignment::taLeftJustify, TVertAlignment::vaTop, false);
  canvas.DefineCol(u"g", 90, TAlignment::taLeftJustify, TVertAlignment::vaTop, true);
  canvas.DrawGrid(u"g", 40, 100);
  canvas.DrawRow(u"g", 90);
  canvas.TextToCell(u"g", 0, 0, u"alpha bravo charlie delta");
  canvas.TextToCell(u"g", 2, 0, u"foxtrot golf hotel india");
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
  const std::vector<std::string> lines = Lines(PageText("out.pdf"));
  const auto lineOf = [&lines](const std::string& aWord) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(aWord) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  };
  // The single-line text keeps to one line, cut at its cell's edge; the
  // other breaks within its cell.
  ASSERT_GE(lineOf("alpha"), 0) << PageText("out.pdf");
  EXPECT_EQ(lineOf("bravo"), lineOf("alpha"));
  EXPECT_EQ(lineOf("delta"), -1) << PageText("out.pdf");
  ASSERT_GE(lineOf("foxtrot"), 0) << PageText("out.pdf");
  EXPECT_GT(lineOf("india"), lineOf("foxtrot"));
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage page = RenderPage(renderer, File("out.pdf"), 72, true);
    ASSERT_GT(page.Width, 0) << RendererName(renderer) << page.Messages;
    // Neither text reaches over the right edge of its cell (130 and 470).
    EXPECT_EQ(Darkest(page, 160, 108, 6), 3 * 255) << RendererName(renderer);
    EXPECT_EQ(Darkest(page, 500, 108, 6), 3 * 255) << RendererName(renderer);
    EXPECT_LT(Darkest(page, 400, 108, 6), 600) << RendererName(renderer);
  }
}

TEST_F(GridTest, ACellTextsHeightIsItsLinesAndTheInnerMarginAboveAndBelow) {
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  canvas.SetStyle(Arial12);
  SimpleGrid(u"tight", 0, {200});
  SimpleGrid(u"loose", 7, {200});
  const std::int32_t one = canvas.CellTextHeight(u"tight", 0, u"Alpha");
  const std::int32_t two = canvas.CellTextHeight(u"tight", 0, u"Alpha\r\nBravo");
  EXPECT_GT(one, 0);
  EXPECT_EQ(two, 2 * one);
  EXPECT_EQ(canvas.CellTextHeight(u"loose", 0, u"Alpha"), one + 14);
  // Asking records nothing.
  const std::size_t recorded = tovrel.Recorder()->Code().size();
  canvas.CellTextHeight(u"loose", 0, u"Alpha");
  EXPECT_EQ(tovrel.Recorder()->Code().size(), recorded);
  tovrel.Abort();
}

TEST_F(GridTest, TheGridsCallsAreRecordedAsTheirBytes) {
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  TQuibGrid& grid = SimpleGrid(u"g", 0, {100}, true);
  // The column's multi-line flag, as the cell's last setting.
  EXPECT_EQ(RecordedTail(5), Hex("95 01000000"));
  grid.SetInnerMargin(7);
  EXPECT_EQ(RecordedTail(5), Hex("9D 07000000"));
  // Recorded even when it does not change.
  grid.SetInnerMargin(7);
  EXPECT_EQ(RecordedTail(10), Hex("9D 07000000 9D 07000000"));
  canvas.DrawGrid(u"g", 50, 100);
  EXPECT_EQ(RecordedTail(9), Hex("9A 32000000 64000000"));
  canvas.DrawRow(u"g", 30);
  EXPECT_EQ(RecordedTail(5), Hex("9B 1E000000"));
  const std::size_t before = tovrel.Recorder()->Code().size();
  canvas.TextToCell(u"g", 0, 0, u"x");
  const auto code = tovrel.Recorder()->Code();
  ASSERT_GT(code.size(), before + 9);
  EXPECT_EQ(Hex(code.subspan(before, 9)), Hex("9C 00000000 00000000"));
  // Nothing but the call's record: the text the call made is not.
  EXPECT_LT(code.size() - before, 20U);
  tovrel.Abort();
}

TEST_F(GridTest, CellsOutsideTheGridAndUnknownNamesAreRefused) {
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  SimpleGrid(u"g", 0, {100, 100});
  EXPECT_TRUE(RaisedBy([&] { canvas.TextToCell(u"g", 0, 0, u"x"); }).Text.ends_with("Invalid cell: [0, 0]"));
  canvas.DrawGrid(u"g", 50, 100);
  canvas.DrawRow(u"g", 20);
  canvas.DrawRow(u"g", 20);
  struct Case {
    const char* what;
    std::function<void()> call;
    int number;
    std::string text;
  };
  const Case cases[] = {
      {"row after the last", [&] { canvas.TextToCell(u"g", 0, 2, u"x"); }, 34, "Invalid cell: [0, 2]"},
      {"column after the last", [&] { canvas.CellX(u"g", 2, 0, 0); }, 34, "Invalid cell: [2, 0]"},
      {"negative row", [&] { canvas.CellY(u"g", 0, -1, 0); }, 34, "Invalid cell: [0, -1]"},
      {"corner of CellX", [&] { canvas.CellX(u"g", 0, 0, 4); }, 41,
       "Invalid \"Corner\" argument for method \"CellX\""},
      {"corner of CellY", [&] { canvas.CellY(u"g", 0, 0, -1); }, 41,
       "Invalid \"Corner\" argument for method \"CellY\""},
      {"unknown grid", [&] { canvas.DrawRow(u"h", 10); }, 57, "Object not found: h"},
      {"name that cannot be one", [&] { canvas.DefineGrid(u"a;b", TAlignment::taCenter, 0); }, 40, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TRaised raised = RaisedBy(c.call);
    EXPECT_EQ(raised.Number, c.number);
    // The message's text follows its number and kind.
    EXPECT_TRUE(raised.Text.ends_with(c.text)) << raised.Text;
  }
  // Names are found whatever their letter case.
  EXPECT_EQ(canvas.FindGrid(u"G", false), &Grid(u"g"));
  EXPECT_EQ(canvas.FindGrid(u"h", false), nullptr);
  tovrel.Abort();
}

}  // namespace
}  // namespace quib::testing
