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

// A workbook stream of one worksheet, "Texts", with the caller's records in
// its globals (after the BOF) and in the worksheet, and aAfter behind it.
std::string StreamWith(const std::string& aGlobals, const std::string& aSheet, const std::string& aAfter) {
  using namespace quib::testing::workbook_bytes;
  std::string globals;
  Record(globals, 0x0809, Bof(0x0005));
  globals += aGlobals;
  const std::string name = ShortString("Texts");
  const auto sheetAt = static_cast<std::uint32_t>(globals.size() + 4 + 6 + name.size() + 4);
  std::string entry;
  Put32(entry, sheetAt);
  Put16(entry, 0);
  Record(globals, 0x0085, entry + name);
  Record(globals, 0x000A, {});
  std::string sheet;
  Record(sheet, 0x0809, Bof(0x0010));
  sheet += aSheet;
  Record(sheet, 0x000A, {});
  return globals + sheet + aAfter;
}

// A LABEL record at row 0, column 0: its count, its flags, then the bytes
// that follow them as they are given.
std::string Label(std::uint16_t aCount, std::uint8_t aFlags, const std::string& aRest) {
  using namespace quib::testing::workbook_bytes;
  std::string body;
  Put16(body, 0);
  Put16(body, 0);
  Put16(body, 15);
  Put16(body, aCount);
  body += static_cast<char>(aFlags);
  std::string record;
  Record(record, 0x0204, body + aRest);
  return record;
}

// An SST record counting aCount strings, then the bytes of its strings,
// and a CONTINUE record for each further piece.
std::string SharedStrings(std::uint32_t aCount, const std::vector<std::string>& aPieces) {
  using namespace quib::testing::workbook_bytes;
  std::string body;
  Put32(body, aCount);
  Put32(body, aCount);
  std::string records;
  Record(records, 0x00FC, body + aPieces.front());
  for (std::size_t i = 1; i < aPieces.size(); ++i) Record(records, 0x003C, aPieces[i]);
  return records;
}

// A shared string's head: its count and flags, with the run count and the
// phonetic size when the flags announce them.
std::string TextHead(std::uint16_t aCount, std::uint8_t aFlags, std::uint16_t aRuns = 0, std::uint32_t aPhonetic = 0) {
  using namespace quib::testing::workbook_bytes;
  std::string head;
  Put16(head, aCount);
  head += static_cast<char>(aFlags);
  if ((aFlags & 0x08) != 0) Put16(head, aRuns);
  if ((aFlags & 0x04) != 0) Put32(head, aPhonetic);
  return head;
}

// A workbook whose records hold texts, and the start of the reason it is
// refused with; nullptr when it is read.
struct TTextCase {
  const char* Name;
  std::string Globals;
  std::string Sheet;
  std::string After;
  const char* Reason;
};

TEST(XlsWorkbookTest, EveryCountedTextLiesWithinTheRecordsThatHoldIt) {
  using namespace quib::testing::workbook_bytes;
  const std::string wide3("A\0B\0C\0", 6);
  // A substream of the given kind holding one text that runs past its record.
  const auto substream = [&](std::uint16_t aKind) {
    std::string out;
    Record(out, 0x0809, Bof(aKind));
    out += Label(0xFFFF, 0x01, wide3);
    Record(out, 0x000A, {});
    return out;
  };
  std::string format;
  Record(format, 0x041E, std::string("\xA4\0\x20\0\0General", 12));
  const std::vector<TTextCase> cases{
      {"a label that fills its record", {}, Label(3, 0x01, wide3), {}, nullptr},
      {"a label counting more wide characters than its record holds", {}, Label(4, 0x01, wide3), {},
       "LABEL text longer than its record"},
      {"a label counting more narrow characters than its record holds", {}, Label(7, 0x00, "ABCDEF"), {},
       "LABEL text longer than its record"},
      {"a label counting all the characters a count can, in a record of a few", {},
       Label(0xFFFF, 0xFF, std::string("\0\0\xC0\x71\x40", 5)), {}, "LABEL"},
      {"a label whose flags announce runs its record lacks", {}, Label(3, 0x09, std::string("\1\0", 2) + wide3), {},
       "LABEL text longer than its record"},
      {"a label in a chart embedded in the worksheet", {}, substream(0x0020), {}, "LABEL text longer than its record"},
      {"a label in a substream no sheet entry names", {}, {}, substream(0x0010), "LABEL text longer than its record"},
      {"a number format in the worksheet, not the globals", {}, format, {}, "FORMAT text longer than its record"},
      {"shared strings, one split over a CONTINUE record with a width of its own", {},
       SharedStrings(2, {TextHead(2, 0x00) + "AB" + TextHead(3, 0x00) + "CD", std::string("\1E\0", 3)}), {}, nullptr},
      {"shared strings whose runs and phonetic data go on in a CONTINUE record", {},
       SharedStrings(1, {TextHead(1, 0x0C, 1, 3) + "A" + "RU", "NSPHO"}), {}, nullptr},
      {"a table that counts more strings than it holds", {}, SharedStrings(5, {TextHead(1, 0x00) + "A"}), {}, nullptr},
      {"a shared string whose head the record's end cuts", {},
       SharedStrings(2, {TextHead(1, 0x00) + "A\x01", std::string("\0\0B", 3)}), {}, "SST record cut short"},
      {"a shared string longer than its table", {},
       SharedStrings(1, {TextHead(9, 0x00) + "AB", std::string("\0CD", 3)}), {},
       "a shared string longer than its table"},
      {"a shared string whose runs run past its table", {}, SharedStrings(1, {TextHead(1, 0x08, 0x4000) + "A"}), {},
       "a shared string longer than its table"},
      {"a second shared-string table", SharedStrings(1, {TextHead(1, 0x00) + "A"}),
       SharedStrings(1, {TextHead(1, 0x00) + "B"}), {}, "a second shared-string table"},
  };
  for (const TTextCase& text : cases) {
    const std::string file = TFormattedWorkbook::CompoundFile(StreamWith(text.Globals, text.Sheet, text.After));
    try {
      const TXlsWorkbook book = TXlsWorkbook::FromFile(Bytes(file));
      EXPECT_EQ(text.Reason, nullptr) << text.Name << ": read";
      EXPECT_NE(book.FindSheet(u"Texts"), nullptr) << text.Name;
    } catch (const EXlsWorkbookError& error) {
      EXPECT_TRUE(text.Reason != nullptr && std::string(error.what()).starts_with(text.Reason))
          << text.Name << ": " << error.what();
    }
  }
}

}  // namespace
