// Tables of records from ".xls" workbooks, on pages of real PDF documents
// made by the concrete component: the worksheet and range a selection
// names, the look of the worksheet's cells (a bold, bordered, grey heading
// seen in the fonts and on the rendered page), row heights, page breaks and
// hyperlinks, the plain layout when the look is ignored, and the replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TableSpreadsheetDriver.h"
#include "docengine/core/services/OfficeApplications.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/ColorEx.h"
#include "docengine/core/values/VariantConversions.h"
#include "tests/docengine/content/tables/FormattedWorkbook.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

std::u16string U(const std::string& aText) { return Utf8ToUnicode(aText); }

// Two worksheets. "Bands": a heading row in bold 12-point Arial, every side
// bordered thin, on a 25 % grey fill; six bands below it, the last row
// shorter than the others; a hyperlink on the first band; a page break
// before the fifth band. "Notes": two rows of texts.
TFormattedWorkbook BandsWorkbook() {
  TFormattedWorkbook book;
  book.Fonts.push_back(TWorkbookFont{.Name = "Arial", .Height = 240, .Bold = true});
  TWorkbookCellFormat heading;
  heading.Font = 0;
  heading.HorizontalAlignment = 2;
  heading.Borders = {1, 1, 1, 1};
  heading.Pattern = 4;
  TWorkbookCellFormat number;
  number.NumberFormat = 2;
  book.CellFormats = {heading, number};
  TWorkbookSheet bands;
  bands.Name = "Bands";
  bands.Cells = {{0, 1, std::string("Hz"), 0}, {0, 2, std::string("alpha"), 0}, {0, 3, std::string("Note"), 0}};
  const std::vector<double> frequencies{125, 250, 500, 1000, 2000, 4000};
  const std::vector<double> alphas{0.25, 0.675, 0.9, 0.95, 0.875, 0.8};
  for (std::uint16_t i = 0; i < frequencies.size(); ++i) {
    bands.Cells.push_back({static_cast<std::uint16_t>(i + 1), 1, frequencies[i], -1});
    bands.Cells.push_back({static_cast<std::uint16_t>(i + 1), 2, alphas[i], 1});
    // The last band has no note: its row ends left of the others.
    if (i + 1u < frequencies.size()) {
      bands.Cells.push_back({static_cast<std::uint16_t>(i + 1), 3, std::string("band ") + std::to_string(i), -1});
    }
  }
  bands.Rows[0] = {600, -1};
  bands.Columns = {{1, 3, 4096}};
  bands.Links = {{1, 1, 1, 1, u"https://example.org/bands"}};
  bands.PageBreakRows = {5};
  TWorkbookSheet notes;
  notes.Name = "Notes";
  notes.Cells = {{0, 0, std::string("Mineral wool"), -1}, {1, 0, std::string("Glass wool"), -1}};
  book.Sheets = {bands, notes};
  return book;
}

class TableSpreadsheetTest : public TovrelTest {
 protected:
  TableSpreadsheetTest() {
    RegisterContentClasses();
    tovrel.SetLengthUnit(TLengthUnit::luTenth);
    tovrel.SetPageWidth(2100);
    tovrel.SetPageHeight(2970);
    BandsWorkbook().Write(File("bands.xls"));
  }
  TQuibTable& SheetTable(const TQuibVariant& aSelection) {
    TQuibTable& table = tovrel.Canvas().CreateTable(u"FontName=Arial;FontSize=10");
    table.Assign(TQuibVariant::UString(U(File("bands.xls").string())), aSelection);
    return table;
  }
  TQuibTableDriver_XLS& Driver(TQuibTable& aTable) { return dynamic_cast<TQuibTableDriver_XLS&>(*aTable.Driver()); }
  std::string PageText(const std::string& aName, int aPage = 0) {
    const std::string pages = aPage == 0 ? "" : " -f " + std::to_string(aPage) + " -l " + std::to_string(aPage);
    return RunTool("pdftotext -layout" + pages + " " + Quoted(File(aName)) + " -").Output;
  }
};

// The rows and columns of a rendered page where a grey of the given level
// (0 black to 255 white) fills most of a run of at least aRun pixels: the
// rows of a filled rectangle, and the columns it spans.
struct TFilledBox {
  int Top = -1;
  int Bottom = -1;
  int Left = -1;
  int Right = -1;
};

bool IsGrey(const TRenderedPage& aPage, int aX, int aY, int aLevel) {
  const std::size_t at = (static_cast<std::size_t>(aY) * aPage.Width + aX) * aPage.Channels;
  for (int c = 0; c < aPage.Channels; ++c) {
    if (std::abs(static_cast<unsigned char>(aPage.Pixels[at + c]) - aLevel) > 12) return false;
  }
  return true;
}

int Brightness(const TRenderedPage& aPage, int aX, int aY) {
  const std::size_t at = (static_cast<std::size_t>(aY) * aPage.Width + aX) * aPage.Channels;
  int sum = 0;
  for (int c = 0; c < aPage.Channels; ++c) sum += static_cast<unsigned char>(aPage.Pixels[at + c]);
  return sum / aPage.Channels;
}

TFilledBox FilledBox(const TRenderedPage& aPage, int aLevel, int aRun) {
  TFilledBox box;
  for (int y = 0; y < aPage.Height; ++y) {
    int first = -1;
    int last = -1;
    int count = 0;
    for (int x = 0; x < aPage.Width; ++x) {
      if (!IsGrey(aPage, x, y, aLevel)) continue;
      ++count;
      if (first < 0) first = x;
      last = x;
    }
    if (count < aRun) continue;
    if (box.Top < 0) box = {y, y, first, last};
    box.Bottom = y;
    box.Left = std::min(box.Left, first);
    box.Right = std::max(box.Right, last);
  }
  return box;
}

// Some line of pixels just outside the box's top (or left) edge is dark
// along the whole edge.
bool DarkLineAbove(const TRenderedPage& aPage, const TFilledBox& aBox) {
  for (int y = std::max(0, aBox.Top - 3); y <= aBox.Top; ++y) {
    int dark = 0;
    for (int x = aBox.Left + 2; x <= aBox.Right - 2; ++x) dark += Brightness(aPage, x, y) < 110 ? 1 : 0;
    if (dark >= (aBox.Right - aBox.Left - 3) * 9 / 10) return true;
  }
  return false;
}

bool DarkLineLeft(const TRenderedPage& aPage, const TFilledBox& aBox) {
  for (int x = std::max(0, aBox.Left - 3); x <= aBox.Left; ++x) {
    int dark = 0;
    for (int y = aBox.Top + 2; y <= aBox.Bottom - 2; ++y) dark += Brightness(aPage, x, y) < 110 ? 1 : 0;
    if (dark >= (aBox.Bottom - aBox.Top - 3) * 9 / 10) return true;
  }
  return false;
}

TEST_F(TableSpreadsheetTest, ABoldBorderedGreyHeadingShowsItsFaceItsBorderAndItsFill) {
  tovrel.BeginDoc();
  TQuibTable& table = SheetTable(TQuibVariant::UString(u"Bands!B1:D20"));
  ASSERT_EQ(table.Driver()->Class().Name, "TQuibTableDriver_XLS");
  EXPECT_EQ(table.Driver()->ClassIndex(), 17);
  EXPECT_TRUE(table.UsesRichInfo());
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  // The worksheet heads its own columns: no header or footer of field names.
  EXPECT_EQ(table.FindBand(TBandRole::rlBodyHeader), nullptr);
  EXPECT_EQ(table.FindBand(TBandRole::rlBodyFooter), nullptr);
  const int pages = tovrel.PageNumber();
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
  EXPECT_EQ(pages, 2);

  // The heading's bold face is a font of the file.
  const std::string fonts = RunTool("pdffonts " + Quoted(File("out.pdf"))).Output;
  EXPECT_TRUE(std::regex_search(fonts, std::regex("Arial[^\\n]*Bold|Bold[^\\n]*Arial"))) << fonts;
  // The values as the worksheet shows them, the alphas in their format of
  // two decimals; the page break before the fifth band.
  const std::string first = PageText("out.pdf", 1);
  EXPECT_TRUE(std::regex_search(first, std::regex("Hz +alpha +Note"))) << first;
  EXPECT_TRUE(std::regex_search(first, std::regex("125 +0\\.25 +band 0"))) << first;
  EXPECT_TRUE(std::regex_search(first, std::regex("1000 +0\\.95 +band 3"))) << first;
  EXPECT_EQ(first.find("2000"), std::string::npos) << first;
  const std::string second = PageText("out.pdf", 2);
  EXPECT_TRUE(std::regex_search(second, std::regex("2000 +0\\.88 +band 4"))) << second;
  EXPECT_TRUE(std::regex_search(second, std::regex("4000 +0\\.80"))) << second;
  // The hyperlink of the first band.
  const std::string objects = RunTool("qpdf --qdf --object-streams=disable " + Quoted(File("out.pdf")) + " -").Output;
  const std::regex link("https://example\\.org/bands");
  EXPECT_EQ(std::distance(std::sregex_iterator(objects.begin(), objects.end(), link), std::sregex_iterator()), 1)
      << "the link of the first band only";

  // On the page: a 25 % grey fill (a quarter of the way from black) with a
  // dark line along its top and its left.
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage page = RenderPage(renderer, File("out.pdf"), 100, true, 1);
    ASSERT_GT(page.Width, 0) << RendererName(renderer) << page.Messages;
    const TFilledBox fill = FilledBox(page, 64, 60);
    ASSERT_GE(fill.Top, 0) << RendererName(renderer);
    EXPECT_GT(fill.Right - fill.Left, 200) << RendererName(renderer);
    EXPECT_GT(fill.Bottom - fill.Top, 15) << RendererName(renderer);
    EXPECT_TRUE(DarkLineAbove(page, fill)) << RendererName(renderer);
    EXPECT_TRUE(DarkLineLeft(page, fill)) << RendererName(renderer);
  }

  // The replay finds the driver by its number and draws the same.
  const std::string shown = PageText("out.pdf");
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  CheckPdf(File("again.pdf"));
  EXPECT_EQ(PageText("again.pdf"), shown);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage before = RenderPage(renderer, File("out.pdf"), 40, true, 1);
    const TRenderedPage after = RenderPage(renderer, File("again.pdf"), 40, true, 1);
    ASSERT_GT(before.Width, 0) << RendererName(renderer);
    EXPECT_EQ(before.Pixels, after.Pixels) << RendererName(renderer);
  }
}

TEST_F(TableSpreadsheetTest, WithTheLookIgnoredTheTableHasItsOwnLayoutAndNoFill) {
  tovrel.BeginDoc();
  TQuibTable& table = SheetTable(TQuibVariant::UString(u"Bands!B1:D20"));
  table.IgnoreRichInfo();
  EXPECT_FALSE(table.UsesRichInfo());
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  EXPECT_NE(table.FindBand(TBandRole::rlBodyHeader), nullptr);
  const int pages = tovrel.PageNumber();
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
  // No page break, the body header of the field numbers, the values as
  // read, the heading an ordinary row.
  EXPECT_EQ(pages, 1);
  const std::string text = PageText("out.pdf");
  EXPECT_TRUE(std::regex_search(text, std::regex("0 +1 +2\\s+Hz +alpha +Note"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("2000 +0\\.875 +band 4"))) << text;
  const std::string fonts = RunTool("pdffonts " + Quoted(File("out.pdf"))).Output;
  EXPECT_EQ(fonts.find("Bold"), std::string::npos) << fonts;
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage page = RenderPage(renderer, File("out.pdf"), 100, true, 1);
    ASSERT_GT(page.Width, 0) << RendererName(renderer);
    EXPECT_LT(FilledBox(page, 64, 60).Top, 0) << RendererName(renderer);
  }
}

TEST_F(TableSpreadsheetTest, TheSelectionNamesTheWorksheetAndTheRangeRead) {
  tovrel.BeginDoc();
  struct TCase {
    TQuibVariant Selection;
    std::int32_t Rows;
    std::int32_t Columns;
    std::vector<std::u16string> FirstRecord;
  };
  const std::vector<TCase> cases{
      // From the range's first row down to the last used row inside it; the
      // last row's empty note keeps its column.
      {TQuibVariant::UString(u"Bands!B2:D20"), 6, 3, {u"125", u"0.25", u"band 0"}},
      {TQuibVariant::UString(u" bands ! $C$3:$D$4 "), 2, 2, {u"0.675", u"band 1"}},
      {TQuibVariant::UString(u"Bands!C:C"), 7, 1, {u"alpha"}},
      {TQuibVariant::UString(u"Bands!6:7"), 2, 4, {u"", u"2000", u"0.875", u"band 4"}},
      // The worksheet alone is all its cells; a number counts from 1.
      {TQuibVariant::UString(u"'Notes'"), 2, 1, {u"Mineral wool"}},
      {TQuibVariant::Integer(2), 2, 1, {u"Mineral wool"}},
      // A range without a value in it has no rows.
      {TQuibVariant::UString(u"Bands!F1:H9"), 0, 0, {}},
  };
  for (const TCase& c : cases) {
    const std::string name = UnicodeToUtf8(VariantToStr(c.Selection));
    TQuibTable& table = SheetTable(c.Selection);
    TQuibTableDriver_XLS& driver = Driver(table);
    EXPECT_EQ(driver.SelectedRowCount(), c.Rows) << name;
    EXPECT_EQ(driver.SelectedColCount(), c.Columns) << name;
    EXPECT_EQ(table.FieldCount(), c.Columns) << name;
    EXPECT_EQ(table.ReadFirstRecord(), c.Rows > 0) << name;
    for (std::size_t i = 0; i < c.FirstRecord.size(); ++i) {
      EXPECT_EQ(VariantToStr(table.FieldValue(TQuibVariant::Integer(static_cast<std::int32_t>(i)))), c.FirstRecord[i])
          << name << " field " << i;
    }
  }

  // An unassigned selection, another kind, a worksheet that is not there,
  // an address that is none: 075; a file that is no workbook: 012.
  for (const TQuibVariant& selection :
       {TQuibVariant(), TQuibVariant::Double(1.5), TQuibVariant::UString(u"Missing"),
        TQuibVariant::UString(u"Bands!B2:ZZZ9"), TQuibVariant::UString(u"Bands!B"), TQuibVariant::Integer(3),
        TQuibVariant::Integer(0)}) {
    EXPECT_EQ(ErrorOf([&] { SheetTable(selection); }), 75) << UnicodeToUtf8(VariantToStr(selection));
  }
  TestFolder::WriteBytes(File("plain.xls"), "Hz\talpha\r\n125\t0.25\r\n");
  TQuibTable& plain = tovrel.Canvas().CreateTable();
  EXPECT_EQ(ErrorOf([&] { plain.Assign(TQuibVariant::UString(U(File("plain.xls").string())), TQuibVariant::Integer(1)); }),
            12);
  tovrel.EndDoc();
}

// A workbook whose first worksheet is named by a lone surrogate: the look's
// reader takes the name as it stands, the spreadsheet library cannot
// convert it and answers that the open went well without a workbook.
TEST_F(TableSpreadsheetTest, AWorkbookTheLibraryOpensWithoutAWorkbookIsAFileThatCannotBeOpened) {
  TFormattedWorkbook book = BandsWorkbook();
  book.Sheets[0].Name = "QZ";
  std::string stream = book.Stream();
  // "QZ" as written (two characters of one byte) becomes one character of
  // two bytes, U+D800, in as many bytes.
  const std::size_t name = stream.find(std::string("\x02\x00QZ", 4));
  ASSERT_NE(name, std::string::npos);
  stream.replace(name, 4, std::string("\x01\x01\x00\xD8", 4));
  TestFolder::WriteBytes(File("surrogate.xls"), TFormattedWorkbook::CompoundFile(stream));

  tovrel.BeginDoc();
  TQuibTable& table = tovrel.Canvas().CreateTable();
  std::string param;
  EXPECT_EQ(ErrorOf([&] { table.Assign(TQuibVariant::UString(U(File("surrogate.xls").string())), TQuibVariant::Integer(2)); },
                    &param),
            12);
  EXPECT_EQ(param, File("surrogate.xls").string());
  EXPECT_EQ(tovrel.StartExcel().WorkbookCount(), 0u);
  // The same workbook with its name intact opens.
  table.Assign(TQuibVariant::UString(U(File("bands.xls").string())), TQuibVariant::Integer(2));
  EXPECT_EQ(tovrel.StartExcel().WorkbookCount(), 1u);
  tovrel.EndDoc();
}

// One worksheet cell's look and what the detail cell takes from it.
struct TLookCase {
  const char* Name;
  TWorkbookCellFormat Format;
  TQuibBorderStyle Border;
  std::int32_t BorderWidth;
  platform::TBrushStyle Brush;
  int GreyLevel;  // -1: no grey shade
  THorzAlignment Alignment;
  TVertAlignment VertAlignment;
};

TWorkbookCellFormat Look(std::array<std::uint8_t, 4> aBorders, std::uint8_t aPattern = 0,
                         std::uint8_t aAlignment = 0, std::uint8_t aVertAlignment = 2, std::uint8_t aReadingOrder = 0) {
  TWorkbookCellFormat format;
  format.Borders = aBorders;
  format.Pattern = aPattern;
  format.HorizontalAlignment = aAlignment;
  format.VerticalAlignment = aVertAlignment;
  format.ReadingOrder = aReadingOrder;
  format.ForeColor = 10;
  return format;
}

TEST_F(TableSpreadsheetTest, EachCellTakesTheBordersFillAndAlignmentOfItsWorksheetCell) {
  using enum TQuibBorderStyle;
  using platform::TBrushStyle;
  const std::vector<TLookCase> cases{
      {"thin all round", Look({1, 1, 1, 1}), brRect, 3, TBrushStyle::bsClear, -1, THorzAlignment::haLeft,
       TVertAlignment::vaBottom},
      {"medium dashed all round", Look({8, 8, 8, 8}), brDashed, 5, TBrushStyle::bsClear, -1, THorzAlignment::haLeft,
       TVertAlignment::vaBottom},
      {"thick top and bottom", Look({0, 5, 0, 5}), brTopBottom, 3, TBrushStyle::bsClear, -1, THorzAlignment::haLeft,
       TVertAlignment::vaBottom},
      {"hair left and right", Look({7, 0, 7, 0}), brLeftRight, 1, TBrushStyle::bsClear, -1, THorzAlignment::haLeft,
       TVertAlignment::vaBottom},
      {"thick left", Look({5, 0, 0, 0}), brLeft, 10, TBrushStyle::bsClear, -1, THorzAlignment::haLeft,
       TVertAlignment::vaBottom},
      {"double right", Look({0, 0, 6, 0}), brRight, 3, TBrushStyle::bsClear, -1, THorzAlignment::haLeft,
       TVertAlignment::vaBottom},
      {"12.5 % grey, centred", Look({0, 0, 0, 0}, 17, 2, 1), brNone, 0, TBrushStyle::bsSolid, 16,
       THorzAlignment::haCenter, TVertAlignment::vaCenter},
      {"50 % grey, right", Look({0, 0, 0, 0}, 2, 3, 0), brNone, 0, TBrushStyle::bsSolid, 50, THorzAlignment::haRight,
       TVertAlignment::vaTop},
      {"thin diagonal crosshatch, justified", Look({0, 0, 0, 0}, 16, 5, 3), brNone, 0, TBrushStyle::bsDiagCross, -1,
       THorzAlignment::haFullJustify, TVertAlignment::vaTop},
      {"solid, general right to left", Look({0, 0, 0, 0}, 1, 0, 2, 2), brNone, 0, TBrushStyle::bsSolid, -1,
       THorzAlignment::haRight, TVertAlignment::vaBottom},
      {"reverse diagonal stripes, centred across", Look({0, 0, 0, 0}, 7, 6, 4), brNone, 0, TBrushStyle::bsFDiagonal,
       -1, THorzAlignment::haLeft, TVertAlignment::vaTop},
  };
  TFormattedWorkbook book;
  book.Fonts.push_back(TWorkbookFont{.Name = "Times New Roman", .Height = 180, .Italic = true, .Underline = true,
                                     .StrikeOut = true, .Color = 12});
  TWorkbookSheet sheet;
  sheet.Name = "Look";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    book.CellFormats.push_back(cases[i].Format);
    sheet.Cells.push_back({static_cast<std::uint16_t>(i), 0, std::string("x"), static_cast<int>(i)});
  }
  // A row whose own format draws its top: its cell's top is the row's.
  TWorkbookCellFormat rowLook = Look({0, 1, 0, 0});
  book.CellFormats.push_back(rowLook);
  TWorkbookCellFormat fontLook = Look({1, 1, 1, 1});
  fontLook.Font = 0;
  book.CellFormats.push_back(fontLook);
  const auto rowRow = static_cast<std::uint16_t>(cases.size());
  sheet.Cells.push_back({rowRow, 0, std::string("x"), static_cast<int>(cases.size()) + 1});
  sheet.Rows[rowRow] = {500, static_cast<int>(cases.size())};
  book.Sheets = {sheet};
  book.Write(File("look.xls"));

  tovrel.BeginDoc();
  const auto put = [&](std::size_t aRow) -> TQuibTable& {
    const std::u16string address = U("Look!A" + std::to_string(aRow + 1) + ":A" + std::to_string(aRow + 1));
    TQuibTable& table = tovrel.Canvas().CreateTable(u"FontName=Arial;FontSize=10");
    table.Assign(TQuibVariant::UString(U(File("look.xls").string())), TQuibVariant::UString(address));
    EXPECT_EQ(table.Put(true), TStatus::stOk) << aRow;
    return table;
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TLookCase& c = cases[i];
    TQuibCell& cell = put(i).FindBand(TBandRole::rlDetail)->GetCell(0);
    EXPECT_EQ(cell.BorderStyle(), c.Border) << c.Name;
    if (c.Border != brNone) {
      EXPECT_EQ(cell.BorderWidth(), c.BorderWidth) << c.Name;
    }
    EXPECT_EQ(cell.BrushStyle(), c.Brush) << c.Name;
    if (c.GreyLevel >= 0) {
      EXPECT_EQ(cell.BrushColorEx(), EncodeColorEx(TColorSpace::csGrayScale, c.GreyLevel)) << c.Name;
    }
    if (c.Brush == TBrushStyle::bsSolid && c.GreyLevel < 0) {
      EXPECT_EQ(cell.BrushColor(), 0x0000FFu) << c.Name;
    }
    EXPECT_EQ(cell.Alignment(), c.Alignment) << c.Name;
    ASSERT_NE(cell.FirstChild(), nullptr) << c.Name;
    EXPECT_EQ(cell.FirstChild()->Alignment(), c.Alignment) << c.Name;
    EXPECT_EQ(cell.VertAlignment(), c.VertAlignment) << c.Name;
  }
  TQuibTable& table = put(cases.size());
  const TQuibBand& band = *table.FindBand(TBandRole::rlDetail);
  const TQuibCell& cell = band.GetCell(0);
  EXPECT_EQ(band.BorderStyle(), brTop);
  EXPECT_EQ(cell.BorderStyle(), brBottom);
  // 25 points and the cell's top and bottom border margins, in tenths.
  EXPECT_EQ(band.Height(), tovrel.PointToUnit(25) + cell.BorderTopMargin() + cell.BorderBottomMargin());
  EXPECT_EQ(cell.FontName(), u"Times New Roman");
  EXPECT_EQ(cell.FontSize(), 9);
  EXPECT_TRUE(cell.FontItalic());
  EXPECT_TRUE(cell.FontUnderline());
  EXPECT_TRUE(cell.FontStrikeOut());
  EXPECT_FALSE(cell.FontBold());
  EXPECT_EQ(cell.FontColor(), 0xFF0000u);  // index 12: blue
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
}

TEST_F(TableSpreadsheetTest, RowsLowerThanTheirTextsPrintEveryRecord) {
  // Forty rows of the default height under a narrow first column whose
  // texts wrap there; the twentieth row's text is in a font taller than
  // its row. Every record is drawn at its row's height: each text shows its
  // first line, the tall one nothing, and the numbers beside them all.
  TFormattedWorkbook book;
  book.Fonts.push_back(TWorkbookFont{.Name = "Arial", .Height = 720});
  TWorkbookCellFormat tall;
  tall.Font = 0;
  book.CellFormats = {tall};
  TWorkbookSheet sheet;
  sheet.Name = "Low";
  constexpr std::uint16_t Records = 40;
  constexpr std::uint16_t TallRow = 19;
  for (std::uint16_t row = 0; row < Records; ++row) {
    const std::string text = "R" + std::to_string(row + 1) + " alpha bravo charlie delta echo omega";
    sheet.Cells.push_back({row, 0, text, row == TallRow ? 0 : -1});
    sheet.Cells.push_back({row, 1, 1001.0 + row, -1});
    sheet.Rows[row] = {255, -1};
  }
  sheet.Columns = {{0, 0, 3072}, {1, 1, 2560}};
  book.Sheets = {sheet};
  book.Write(File("low.xls"));

  tovrel.BeginDoc();
  TQuibTable& table = tovrel.Canvas().CreateTable(u"FontName=Arial;FontSize=10");
  table.Assign(TQuibVariant::UString(U(File("low.xls").string())), TQuibVariant::UString(u"Low"));
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  const TQuibBand& detail = *table.FindBand(TBandRole::rlDetail);
  EXPECT_GT(detail.Height(), 0);
  const int pages = tovrel.PageNumber();
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
  // Forty rows of 12.75 points fit one page: no page was fed for a row.
  EXPECT_EQ(pages, 1);
  const std::string text = PageText("out.pdf");
  for (std::uint16_t row = 0; row < Records; ++row) {
    const std::string number = std::to_string(1001 + row);
    const std::string first = "R" + std::to_string(row + 1) + " alpha";
    EXPECT_NE(text.find(number), std::string::npos) << number << "\n" << text;
    const auto shown = std::regex_search(text, std::regex("(^|\\s)" + first + "\\b"));
    EXPECT_EQ(shown, row != TallRow) << first << "\n" << text;
  }
  EXPECT_EQ(text.find("omega"), std::string::npos) << text;
}

TEST_F(TableSpreadsheetTest, CellsShowTheirValuesWholeInTheirNumberFormatsInEitherDateSystem) {
  // A date, a time, an amount with its currency, a third in General (as
  // many of its digits as the column holds), an elapsed time, a fraction
  // and a negative amount in parentheses, one a row beside its name: the
  // worksheet's own text shows, not the value as read, cut by the row.
  const struct {
    const char* Name;
    std::uint16_t Format;
    double Value;
    const char* Shown;
  } cells[] = {
      {"date", 14, 46369, "12/13/26"},     {"time", 20, 0.5, "12:00"},
      {"amount", 164, 1234.5, "EUR 1,234\\.50"}, {"third", 0, 1.0 / 3, "0\\.3{5,10}"},
      {"elapsed", 165, 1.5, "36:00"},      {"fraction", 166, 1.5, "1 1/2"},
      {"debit", 167, -2, "\\(2\\.00\\)"},
  };
  for (const bool date1904 : {false, true}) {
    SCOPED_TRACE(date1904 ? "1904" : "1900");
    TFormattedWorkbook book;
    book.Date1904 = date1904;
    book.NumberFormats = {{164, "\"EUR \"#,##0.00"}, {165, "[h]:mm"}, {166, "# ?/?"}, {167, "0.00;[Red](0.00)"}};
    TWorkbookSheet sheet;
    sheet.Name = "Shown";
    for (std::uint16_t i = 0; i < std::size(cells); ++i) {
      TWorkbookCellFormat format;
      format.NumberFormat = cells[i].Format;
      book.CellFormats.push_back(format);
      // The same day in either date system.
      const double value = date1904 && cells[i].Format == 14 ? cells[i].Value - 1462 : cells[i].Value;
      sheet.Cells.push_back({i, 0, std::string(cells[i].Name), -1});
      sheet.Cells.push_back({i, 1, value, static_cast<int>(i)});
    }
    sheet.Columns = {{0, 1, 4096}};
    book.Sheets = {sheet};
    book.Write(File("shown.xls"));

    tovrel.BeginDoc();
    TQuibTable& table = tovrel.Canvas().CreateTable(u"FontName=Arial;FontSize=10");
    table.Assign(TQuibVariant::UString(U(File("shown.xls").string())), TQuibVariant::UString(u"Shown"));
    EXPECT_EQ(table.Put(true), TStatus::stOk);
    tovrel.EndDoc();
    CheckPdf(File("out.pdf"));
    const std::string text = PageText("out.pdf");
    for (const auto& cell : cells) {
      EXPECT_TRUE(std::regex_search(text, std::regex(std::string(cell.Name) + " +" + cell.Shown + " *\\n")))
          << cell.Name << "\n" << text;
    }
  }
}

TEST_F(TableSpreadsheetTest, AWorkbookIsLetGoWhenTheTableIsDoneWithIt) {
  tovrel.BeginDoc();
  TSpreadsheetApplication& excel = tovrel.StartExcel();
  TQuibTable& table = SheetTable(TQuibVariant::UString(u"Bands!B1:D20"));
  EXPECT_EQ(excel.WorkbookCount(), 1u);
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  EXPECT_EQ(excel.WorkbookCount(), 0u);
  // Put again, the table reads the workbook again and draws its rows.
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  EXPECT_EQ(excel.WorkbookCount(), 0u);
  // Tables freed without a put, one whose selection is refused, and the
  // canvas's put of the file (which names no worksheet) keep no workbook
  // either.
  for (int i = 0; i < 3; ++i) SheetTable(TQuibVariant::UString(u"Notes")).Free();
  EXPECT_EQ(ErrorOf([&] { SheetTable(TQuibVariant::UString(u"Missing")); }), 75);
  EXPECT_EQ(ErrorOf([&] { tovrel.Canvas().Put(TQuibVariant::UString(U(File("bands.xls").string()))); }), 75);
  EXPECT_EQ(excel.WorkbookCount(), 0u);
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
  const std::string text = PageText("out.pdf");
  const std::regex firstBand("125 +0\\.25 +band 0");
  EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), firstBand), std::sregex_iterator()), 2)
      << text;
}

TEST(RangeAddressTest, AddressesReadAsTheSpreadsheetWritesThem) {
  struct TCase {
    std::u16string_view Address;
    std::optional<TSheetRange> Range;
  };
  const std::vector<TCase> cases{
      {u"A1", TSheetRange{0, 0, 0, 0}},
      {u"b2:d10", TSheetRange{1, 1, 9, 3}},
      {u"$D$10:$B$2", TSheetRange{1, 1, 9, 3}},
      {u"IV65536", TSheetRange{65535, 255, 65535, 255}},
      {u"C:E", TSheetRange{0, 2, 65535, 4}},
      {u"3:7", TSheetRange{2, 0, 6, 255}},
      {u"IW1", std::nullopt},
      {u"A0", std::nullopt},
      {u"A65537", std::nullopt},
      {u"C", std::nullopt},
      {u"C:3", std::nullopt},
      {u"A1:", std::nullopt},
      {u"", std::nullopt},
      {u"A1B2", std::nullopt},
  };
  for (const TCase& c : cases) {
    const auto range = ParseRangeAddress(c.Address);
    ASSERT_EQ(range.has_value(), c.Range.has_value()) << UnicodeToUtf8(c.Address);
    if (!range) continue;
    EXPECT_EQ(range->FirstRow, c.Range->FirstRow) << UnicodeToUtf8(c.Address);
    EXPECT_EQ(range->FirstColumn, c.Range->FirstColumn) << UnicodeToUtf8(c.Address);
    EXPECT_EQ(range->LastRow, c.Range->LastRow) << UnicodeToUtf8(c.Address);
    EXPECT_EQ(range->LastColumn, c.Range->LastColumn) << UnicodeToUtf8(c.Address);
  }
}

}  // namespace
}  // namespace quib::testing
