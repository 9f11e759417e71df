// The workbook look reader: a workbook written by the tests read back
// through its compound file (its stream in the mini stream, or in ordinary
// sectors), the formats of cells, rows and columns, fonts, colours,
// hyperlinks and page breaks; and damaged files refused with a reason.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/office/CompoundFile.h"
#include "platform/office/XlsWorkbook.h"
#include "tests/docengine/content/tables/FormattedWorkbook.h"
#include "tests/docengine/content/tables/TinyWorkbook.h"

namespace {

using namespace platform;
using quib::testing::TFormattedWorkbook;
using quib::testing::TWorkbookCell;
using quib::testing::TWorkbookCellFormat;
using quib::testing::TWorkbookFont;
using quib::testing::TWorkbookSheet;

std::vector<std::uint8_t> Bytes(const std::string& aText) { return {aText.begin(), aText.end()}; }

// A sheet of two rows: a bold, bordered, 25 % grey heading, a hyperlink, a
// row of its own height and format, a wide column, a page break.
TFormattedWorkbook LookedWorkbook() {
  TFormattedWorkbook book;
  book.Fonts.push_back(TWorkbookFont{.Name = "Times New Roman", .Height = 280, .Bold = true, .Color = 10});
  book.NumberFormats[164] = "0.000";
  TWorkbookCellFormat heading;
  heading.Font = 0;
  heading.HorizontalAlignment = 2;
  heading.VerticalAlignment = 1;
  heading.Borders = {1, 2, 5, 7};
  heading.BorderColors = {12, 64, 64, 64};
  heading.Pattern = 4;
  TWorkbookCellFormat number;
  number.NumberFormat = 164;
  number.ReadingOrder = 2;
  book.CellFormats = {heading, number};
  book.Palette = std::vector<std::uint32_t>(56, 0x112233);
  book.Palette[2] = 0xAABBCC;  // index 10
  TWorkbookSheet sheet;
  sheet.Name = "Absorbers";
  sheet.Cells = {TWorkbookCell{0, 0, std::string("Hz"), 0}, TWorkbookCell{0, 1, std::string("alpha"), 0},
                 TWorkbookCell{1, 0, 125.0, -1}, TWorkbookCell{1, 1, 0.25, 1}};
  sheet.Rows[0] = {400, -1};
  sheet.Rows[1] = {300, 0};
  sheet.Columns = {{1, 2, 5120}};
  sheet.Links = {{1, 1, 0, 1, u"https://example.org/absorbers"}};
  sheet.PageBreakRows = {1};
  book.Sheets = {sheet, TWorkbookSheet{"Empty", {}, {}, {}, {}, {}}};
  return book;
}

TEST(XlsWorkbookTest, AWorkbookInTheMiniStreamGivesTheLookOfItsCellsRowsAndColumns) {
  const std::string file = LookedWorkbook().File();
  ASSERT_LT(LookedWorkbook().Stream().size(), 4096u);
  const TXlsWorkbook book = TXlsWorkbook::FromFile(Bytes(file));
  ASSERT_EQ(book.Sheets().size(), 2u);
  const TXlsSheet* sheet = book.FindSheet(u"ABSORBERS");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(book.FindSheet(u"Missing"), nullptr);

  const TXlsCellFormat& heading = book.CellFormatAt(*sheet, 0, 1);
  const TXlsFont& font = book.FontOf(heading);
  EXPECT_EQ(font.Name, u"Times New Roman");
  EXPECT_EQ(font.Height, 280);
  EXPECT_EQ(font.Weight, 700);
  EXPECT_EQ(book.Color(font.ColorIndex), 0xCCBBAAu);
  EXPECT_EQ(heading.HorizontalAlignment, 2);
  EXPECT_EQ(heading.VerticalAlignment, 1);
  EXPECT_EQ(heading.Border(TXlsEdge::Left).LineStyle, 1);
  EXPECT_EQ(heading.Border(TXlsEdge::Top).LineStyle, 2);
  EXPECT_EQ(heading.Border(TXlsEdge::Right).LineStyle, 5);
  EXPECT_EQ(heading.Border(TXlsEdge::Bottom).LineStyle, 7);
  EXPECT_EQ(heading.Border(TXlsEdge::Left).ColorIndex, 12);
  EXPECT_EQ(book.Color(12), 0x332211u);
  EXPECT_EQ(heading.FillPattern, 4);

  const TXlsCellFormat& number = book.CellFormatAt(*sheet, 1, 1);
  EXPECT_EQ(number.ReadingOrder, 2);
  EXPECT_EQ(book.NumberFormatCode(number.NumberFormat), u"0.000");
  EXPECT_EQ(book.NumberFormatCode(4), u"#,##0.00");
  EXPECT_EQ(book.NumberFormatCode(200), u"");
  // A cell without a format of its own takes its row's; beyond the cells,
  // the default one.
  EXPECT_EQ(&book.CellFormatAt(*sheet, 1, 7), &heading);
  EXPECT_EQ(&book.CellFormatAt(*sheet, 1, 0), &book.CellFormat(TXlsWorkbook::DefaultCellFormat));
  EXPECT_EQ(&book.CellFormatAt(*sheet, 9, 9), &book.CellFormat(TXlsWorkbook::DefaultCellFormat));

  EXPECT_EQ(book.RowHeight(*sheet, 0), 400);
  EXPECT_EQ(book.RowHeight(*sheet, 1), 300);
  EXPECT_EQ(book.RowHeight(*sheet, 5), 255);
  // 20 digits of 7 pixels, three quarters of a point each; the default
  // column is 8 digits and padding, 64 pixels.
  EXPECT_DOUBLE_EQ(book.ColumnWidthPoints(*sheet, 2), 105.0);
  EXPECT_DOUBLE_EQ(book.ColumnWidthPoints(*sheet, 0), 48.0);
  const TXlsHyperlink* link = TXlsWorkbook::HyperlinkAt(*sheet, 1, 1);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Address, u"https://example.org/absorbers");
  EXPECT_EQ(TXlsWorkbook::HyperlinkAt(*sheet, 0, 1), nullptr);
  EXPECT_TRUE(TXlsWorkbook::PageBreakBefore(*sheet, 1));
  EXPECT_FALSE(TXlsWorkbook::PageBreakBefore(*sheet, 0));
}

TEST(XlsWorkbookTest, AStreamInOrdinarySectorsIsReadAsWell) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "xls-ordinary-sectors.xls";
  quib::testing::TinyWorkbookWriter::Write(path, {{"Bands", {{std::string("Hz"), 125.0}}}, {"Notes", {{1.0}}}});
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  const TXlsWorkbook book = TXlsWorkbook::FromFile(bytes);
  ASSERT_EQ(book.Sheets().size(), 2u);
  EXPECT_EQ(book.Sheets()[1].Name, u"Notes");
  EXPECT_EQ(book.Sheets()[0].CellFormats.size(), 2u);
  // A workbook without fonts reads its cells in the default one.
  EXPECT_EQ(book.FontOf(book.CellFormatAt(book.Sheets()[0], 0, 0)).Name, u"Arial");
}

// A damaged copy of the workbook and the start of the reason it is refused
// with.
struct TDamage {
  const char* Name;
  std::function<void(std::string&)> Apply;
  const char* Reason;
};

void Put32At(std::string& aFile, std::size_t aAt, std::uint32_t aValue) {
  for (int b = 0; b < 4; ++b) aFile[aAt + b] = static_cast<char>((aValue >> (8 * b)) & 0xFF);
}

TEST(XlsWorkbookTest, DamagedFilesAreRefusedWithTheirReason) {
  const std::string good = LookedWorkbook().File();
  // Sector n starts at 512 * (n + 1); sector 0 is the allocation table,
  // 1 the directory, 2 the mini allocation table, 3 on the mini stream.
  const std::vector<TDamage> damages{
      {"too short for a header", [](std::string& f) { f.resize(100); }, "compound file: no compound file signature"},
      {"another signature", [](std::string& f) { f[0] = 'P'; }, "compound file: no compound file signature"},
      {"a sector size of 1 KB", [](std::string& f) { f[0x1E] = 10; }, "compound file: sector size"},
      {"more table sectors than the file",
       [](std::string& f) { Put32At(f, 0x2C, 5000); }, "compound file: more allocation-table sectors"},
      {"a directory chain in a loop", [](std::string& f) { Put32At(f, 512 + 4, 1); },
       "compound file: directory: a chain runs in a loop"},
      {"a mini stream chain beyond the file", [](std::string& f) { Put32At(f, 512 + 12, 900); },
       "compound file: mini stream: a chain leaves its sectors"},
      {"a stream longer than its chain", [](std::string& f) { Put32At(f, 1024 + 128 + 120, 4000); },
       "compound file: small stream: shorter than its size"},
      {"the file cut in the mini stream", [](std::string& f) { f.resize(f.size() - 600); },
       "compound file: mini stream: a chain leaves its sectors"},
      {"no workbook stream", [](std::string& f) { f[1024 + 128] = 'X'; }, "compound file: no such stream"},
      {"a record longer than the stream", [](std::string& f) { f[2048 + 2] = '\xFF'; f[2048 + 3] = '\x7F'; },
       "a record longer than the stream"},
      {"another BIFF version", [](std::string& f) { f[2048 + 5] = 0x05; }, "not a BIFF8 workbook"},
      {"a sheet beyond the stream",
       [](std::string& f) {
         const std::size_t at = f.find("Absorbers");
         Put32At(f, at - 8, 0x7FFFFFFF);
       },
       "a sheet beyond the workbook stream"},
  };
  for (const TDamage& damage : damages) {
    std::string file = good;
    damage.Apply(file);
    try {
      TXlsWorkbook::FromFile(Bytes(file));
      ADD_FAILURE() << damage.Name << ": read";
    } catch (const EXlsWorkbookError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with(damage.Reason)) << damage.Name << ": " << error.what();
    }
  }
}

TEST(XlsWorkbookTest, AnEncryptedWorkbookAndACutRecordAreRefused) {
  using namespace quib::testing::workbook_bytes;
  std::string stream;
  Record(stream, 0x0809, Bof(0x0005));
  Record(stream, 0x002F, std::string(6, '\0'));
  EXPECT_THROW(TXlsWorkbook::FromStream(Bytes(stream)), EXlsWorkbookError);
  std::string cut;
  Record(cut, 0x0809, Bof(0x0005));
  Record(cut, 0x0031, std::string(5, '\0'));
  EXPECT_THROW(TXlsWorkbook::FromStream(Bytes(cut)), EXlsWorkbookError);
  // A hyperlink that cannot be read is left out, the workbook is not lost.
  TFormattedWorkbook book = LookedWorkbook();
  std::string file = book.File();
  const std::size_t url = file.find(std::string("h\0t\0t\0p", 7));
  ASSERT_NE(url, std::string::npos);
  Put32At(file, url - 4, 0x7FFFFFF0);
  const TXlsWorkbook read = TXlsWorkbook::FromFile(Bytes(file));
  EXPECT_TRUE(read.Sheets()[0].Hyperlinks.empty());
  EXPECT_EQ(read.Sheets()[0].Rows.size(), 2u);
}

}  // namespace
