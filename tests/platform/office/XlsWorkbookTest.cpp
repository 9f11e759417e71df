// The workbook look reader: a workbook written by the tests read back
// through its compound file (its stream in the mini stream, or in ordinary
// sectors), the formats of cells, rows and columns, fonts, colours,
// hyperlinks and page breaks; and damaged files refused with a reason, as
// are files laid out by hand on which a reader taking shortcuts (in finding
// the stream, in walking its records and shared strings) would read other
// bytes or past a record, next to the like shapes it reads as written.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <optional>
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
  ASSERT_TRUE(sheet->DeclaredExtent.has_value());
  EXPECT_EQ(sheet->DeclaredExtent->Rows, 2u);
  EXPECT_EQ(sheet->DeclaredExtent->Columns, 2u);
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

// Reads a file that should be read (aReason nullptr) or refused with a
// reason that starts with aReason.
void ExpectReadOrRefused(const std::string& aName, const std::string& aFile, const char* aReason) {
  try {
    const TXlsWorkbook book = TXlsWorkbook::FromFile(Bytes(aFile));
    EXPECT_EQ(aReason, nullptr) << aName << ": read";
    EXPECT_NE(book.FindSheet(u"Texts"), nullptr) << aName;
  } catch (const EXlsWorkbookError& error) {
    EXPECT_TRUE(aReason != nullptr && std::string(error.what()).starts_with(aReason)) << aName << ": " << error.what();
  }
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
    ExpectReadOrRefused(text.Name, TFormattedWorkbook::CompoundFile(StreamWith(text.Globals, text.Sheet, text.After)),
                        text.Reason);
  }
}

// A compound file laid out by hand, in shapes writers do not make: sectors
// of 512 bytes, the case's own first, then the directory (the root and the
// case's entries), the allocation table and the list of its sectors past
// the 109 the header holds.
struct THandMadeFile {
  static constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
  static constexpr std::uint32_t Unused = 0xFFFFFFFF;

  std::vector<std::string> Sectors;
  std::vector<std::uint32_t> Next;
  std::vector<std::string> Entries;
  std::uint32_t RootStart = EndOfChain;
  std::uint32_t RootSize = 0;
  std::uint32_t MiniTableStart = EndOfChain;
  std::uint32_t MiniTableSectors = 0;
  // At least this many allocation-table sectors, and the header's count of
  // the sectors listing them past the first 109 when not their number.
  std::uint32_t TableSectors = 1;
  std::optional<std::uint32_t> TableListSectors;

  // Sectors holding aBytes, chained in order; the first of them.
  std::uint32_t Chain(const std::string& aBytes) {
    const auto first = static_cast<std::uint32_t>(Sectors.size());
    const std::size_t count = std::max<std::size_t>((aBytes.size() + 511) / 512, 1);
    for (std::size_t i = 0; i < count; ++i) {
      Sectors.push_back(aBytes.substr(std::min(aBytes.size(), 512 * i), 512));
      Next.push_back(i + 1 < count ? first + static_cast<std::uint32_t>(i) + 1 : EndOfChain);
    }
    return first;
  }
  // The mini stream of these 64-byte sectors and its table.
  void MiniStream(const std::vector<std::string>& aSectors, const std::vector<std::uint32_t>& aTable) {
    using namespace quib::testing::workbook_bytes;
    std::string data;
    for (std::string sector : aSectors) data += sector.append(64 - sector.size(), '\0');
    RootStart = Chain(data);
    RootSize = static_cast<std::uint32_t>(data.size());
    std::string table;
    for (const std::uint32_t next : aTable) Put32(table, next);
    table.resize(512, '\xFF');
    MiniTableStart = Chain(table);
    MiniTableSectors = 1;
  }
  // A directory entry whose name field gives aNameBytes, by default the
  // name's and its zero's.
  static std::string Entry(std::u16string_view aName, std::uint8_t aType, std::uint32_t aStart, std::uint32_t aSize,
                           std::optional<std::uint16_t> aNameBytes = {}) {
    using namespace quib::testing::workbook_bytes;
    std::string out;
    for (const char16_t c : aName) Put16(out, c);
    out.resize(64, '\0');
    Put16(out, aNameBytes.value_or(static_cast<std::uint16_t>((aName.size() + 1) * 2)));
    out += static_cast<char>(aType);
    out += '\1';
    for (int i = 0; i < 3; ++i) Put32(out, Unused);
    out += std::string(36, '\0');
    Put32(out, aStart);
    Put32(out, aSize);
    Put32(out, 0);
    return out;
  }

  std::string Bytes() const {
    using namespace quib::testing::workbook_bytes;
    THandMadeFile file = *this;
    std::string directory = Entry(u"Root Entry", 5, RootStart, RootSize);
    for (const std::string& entry : Entries) directory += entry;
    const std::uint32_t directoryStart = file.Chain(directory);
    std::uint32_t tableSectors = TableSectors;
    const auto listSectors = [](std::uint32_t aTable) { return aTable > 109 ? (aTable - 109 + 126) / 127 : 0; };
    while (file.Sectors.size() + tableSectors + listSectors(tableSectors) > 128u * tableSectors) ++tableSectors;
    const auto tableStart = static_cast<std::uint32_t>(file.Sectors.size());
    const std::uint32_t listStart = tableStart + tableSectors;
    file.Next.insert(file.Next.end(), tableSectors, 0xFFFFFFFD);
    file.Next.insert(file.Next.end(), listSectors(tableSectors), 0xFFFFFFFC);
    std::string table;
    for (const std::uint32_t next : file.Next) Put32(table, next);
    table.resize(512 * std::size_t{tableSectors}, '\xFF');
    std::string list;
    for (std::uint32_t i = 109; i < tableSectors; ++i) {
      Put32(list, tableStart + i);
      if (list.size() % 512 == 508 || i + 1 == tableSectors) {
        list.resize((list.size() + 511) / 512 * 512 - 4, '\xFF');
        Put32(list, i + 1 == tableSectors ? EndOfChain : listStart + static_cast<std::uint32_t>(list.size() / 512) + 1);
      }
    }

    std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header += std::string(16, '\0');
    for (const std::uint32_t field : {0x003Eu, 0x0003u, 0xFFFEu, 9u, 6u}) Put16(header, field);
    header += std::string(6, '\0');
    for (const std::uint32_t field : {0u, tableSectors, directoryStart, 0u, 4096u, MiniTableStart, MiniTableSectors,
                                      listSectors(tableSectors) > 0 ? listStart : EndOfChain,
                                      TableListSectors.value_or(listSectors(tableSectors))}) {
      Put32(header, field);
    }
    for (std::uint32_t i = 0; i < 109; ++i) Put32(header, i < tableSectors ? tableStart + i : Unused);
    std::string out = header;
    for (std::string sector : file.Sectors) out += sector.append(512 - sector.size(), '\0');
    return out + table + list;
  }

  // A file holding aStream as writers keep it: in the mini stream from its
  // start under 4,096 bytes, in ordinary sectors from there.
  static std::string Holding(const std::string& aStream) {
    THandMadeFile file;
    file.Entries.push_back(Entry(u"Workbook", 2, file.Place(aStream), static_cast<std::uint32_t>(aStream.size())));
    return file.Bytes();
  }
  // Places aStream as writers do; its first sector.
  std::uint32_t Place(const std::string& aStream) {
    if (aStream.size() >= 4096) return Chain(aStream);
    MiniStream(MiniSectors(aStream), LinkedMiniSectors(0, (aStream.size() + 63) / 64));
    return 0;
  }
  static std::vector<std::string> MiniSectors(const std::string& aStream) {
    std::vector<std::string> sectors;
    for (std::size_t at = 0; at < aStream.size(); at += 64) sectors.push_back(aStream.substr(at, 64));
    return sectors;
  }
  // Mini-table entries chaining aCount sectors from aFirst in order.
  static std::vector<std::uint32_t> LinkedMiniSectors(std::uint32_t aFirst, std::size_t aCount) {
    std::vector<std::uint32_t> table(aFirst, Unused);
    for (std::size_t i = 0; i < aCount; ++i) {
      table.push_back(i + 1 < aCount ? aFirst + static_cast<std::uint32_t>(i) + 1 : EndOfChain);
    }
    return table;
  }
};

// A file given by how it is made, and the start of the reason it is
// refused with; nullptr when it is read.
struct TFileCase {
  const char* Name;
  std::function<std::string()> Make;
  const char* Reason;
};

// A workbook stream of one worksheet with a text that fills its LABEL.
std::string SmallWorkbook() { return StreamWith({}, Label(3, 0x01, std::string("A\0B\0C\0", 6)), {}); }

TEST(XlsWorkbookTest, TheWorkbookStreamIsTheOneEntryOfItsNameInTheDirectorysFirstSector) {
  using namespace std::string_view_literals;
  const std::string stream = SmallWorkbook();
  const auto size = static_cast<std::uint32_t>(stream.size());
  // The workbook in the mini stream from its start, and these entries.
  const auto with = [&](std::vector<std::string> aEntries) {
    return [&stream, aEntries] {
      THandMadeFile file;
      file.Place(stream);
      file.Entries = aEntries;
      return file.Bytes();
    };
  };
  using F = THandMadeFile;
  const std::string workbook = F::Entry(u"Workbook", 2, 0, size);
  const std::vector<TFileCase> cases{
      {"a Workbook stream", with({workbook}), nullptr},
      {"a Book stream, the older name", with({F::Entry(u"Book", 2, 0, size)}), nullptr},
      {"a Workbook stream whose name field lacks its zero", with({F::Entry(u"Workbook", 2, 0, size, 16)}), nullptr},
      {"a Book stream before a Workbook stream", with({F::Entry(u"Book", 2, 0, size), workbook}),
       "compound file: more than one entry of the stream's names"},
      {"a name going on past its zero before a Workbook stream",
       with({F::Entry(u"Workbook\0x"sv, 2, 0, size), workbook}),
       "compound file: more than one entry of the stream's names"},
      {"a storage named Workbook before the stream", with({F::Entry(u"Workbook", 1, 0, size), workbook}),
       "compound file: more than one entry of the stream's names"},
      {"the same name in other letters' case", with({workbook, F::Entry(u"WORKBOOK", 2, 0, size)}),
       "compound file: more than one entry of the stream's names"},
      {"a Workbook stream in the directory's second sector",
       with({F::Entry(u"One", 2, 0, size), F::Entry(u"Two", 2, 0, size), F::Entry(u"Three", 2, 0, size), workbook}),
       "compound file: the stream past the directory's first sector"},
      {"a Workbook storage", with({F::Entry(u"Workbook", 1, 0, size)}),
       "compound file: an entry of the stream's name that is no stream"},
      {"a second entry named as the root", with({F::Entry(u"Root Entry", 1, 0, 64), workbook}),
       "compound file: a second entry named as the root"},
  };
  for (const TFileCase& file : cases) ExpectReadOrRefused(file.Name, file.Make(), file.Reason);
}

TEST(XlsWorkbookTest, TheWorkbookStreamLiesWhereAReaderTakingShortcutsFindsIt) {
  const std::string stream = SmallWorkbook();
  const auto size = static_cast<std::uint32_t>(stream.size());
  const std::vector<std::string> pieces = THandMadeFile::MiniSectors(stream);
  ASSERT_EQ(pieces.size(), 2u);
  constexpr std::uint32_t End = THandMadeFile::EndOfChain;
  // The workbook at aStart among these mini sectors, chained by aTable.
  const auto inMiniStream = [&](std::vector<std::string> aSectors, std::vector<std::uint32_t> aTable,
                                std::uint32_t aStart, std::uint32_t aMiniTableSectors = 1) {
    return [=] {
      THandMadeFile file;
      file.MiniStream(aSectors, aTable);
      file.MiniTableSectors = aMiniTableSectors;
      file.Entries.push_back(THandMadeFile::Entry(u"Workbook", 2, aStart, size));
      return file.Bytes();
    };
  };
  // The workbook padded to aSize bytes by a record no reader takes, placed
  // as writers do, with a small stream of another name in the mini stream
  // or none.
  const auto ofSize = [](std::size_t aSize, bool aMiniStream) {
    return [aSize, aMiniStream] {
      using namespace quib::testing::workbook_bytes;
      std::string filler;
      Record(filler, 0x0160, std::string(aSize - SmallWorkbook().size() - 4, '\0'));
      const std::string padded = StreamWith({}, Label(3, 0x01, std::string("A\0B\0C\0", 6)), filler);
      THandMadeFile file;
      if (aMiniStream) {
        file.MiniStream({"summary"}, {End});
        file.Entries.push_back(THandMadeFile::Entry(u"Summary", 2, 0, 64));
      }
      file.Entries.push_back(THandMadeFile::Entry(u"Workbook", 2, file.Place(padded), static_cast<std::uint32_t>(aSize)));
      return file.Bytes();
    };
  };
  // The workbook in ordinary sectors, the allocation table in aTableSectors
  // sectors, and the header's count of the sectors listing them.
  const auto withTableList = [&](std::uint32_t aTableSectors, std::optional<std::uint32_t> aListSectors) {
    return [=] {
      THandMadeFile file;
      file.TableSectors = aTableSectors;
      file.TableListSectors = aListSectors;
      file.Entries.push_back(THandMadeFile::Entry(u"Workbook", 2, file.Place(stream), size));
      return file.Bytes();
    };
  };
  const std::vector<TFileCase> cases{
      {"from the mini stream's start", inMiniStream(pieces, {1, End}, 0), nullptr},
      {"after another small stream", inMiniStream({"other", pieces[0], pieces[1]}, {End, 2, End}, 1),
       "compound file: a small stream that is not the start of the mini stream"},
      {"in the mini stream's first sectors, the other way round", inMiniStream({pieces[1], pieces[0]}, {End, 0}, 1),
       "compound file: a small stream that is not the start of the mini stream"},
      {"while the header counts no mini-table sector", inMiniStream(pieces, {1, End}, 0, 0),
       "compound file: a small stream while the header counts no mini-table sector"},
      {"a byte under the cutoff, in the mini stream", ofSize(4095, false), nullptr},
      {"of the cutoff's size, in ordinary sectors, in a file without a mini stream", ofSize(4096, false), nullptr},
      {"of the cutoff's size, in ordinary sectors, beside a mini stream", ofSize(4096, true),
       "compound file: a stream of the mini-stream cutoff's size while the header counts mini-table sectors"},
      {"a byte over the cutoff, in ordinary sectors, beside a mini stream", ofSize(4097, true), nullptr},
      {"an allocation table of 110 sectors, one listed past the header", withTableList(110, std::nullopt), nullptr},
      {"the header counting no list sector for the table's 110th", withTableList(110, 0),
       "compound file: the header counts other allocation-table list sectors than there are"},
      {"the header counting a list sector a table of one does not need", withTableList(1, 1),
       "compound file: the header counts other allocation-table list sectors than there are"},
  };
  for (const TFileCase& file : cases) ExpectReadOrRefused(file.Name, file.Make(), file.Reason);
}

// A table's strings and their records, and the start of the reason the
// workbook holding it is refused with; nullptr when it is read.
struct TTableCase {
  const char* Name;
  std::uint32_t Count;
  std::vector<std::string> Pieces;
  const char* Reason;
};

TEST(XlsWorkbookTest, SharedStringsLieWhereAReaderTakingOneContinueRecordAStringLooksForThem) {
  const std::string z = TextHead(1, 0x00) + "Z";
  const std::vector<TTableCase> cases{
      {"a wide string over two records", 1, {TextHead(3, 0x01) + std::string("A\0", 2), std::string("\1B\0C\0", 5)},
       nullptr},
      {"a wide string over three records", 1,
       {TextHead(5, 0x01) + std::string("A\0", 2), std::string("\1B\0C\0", 5), std::string("\1D\0E\0", 5)},
       "a shared string over more than two records"},
      {"a narrow string over three records", 1,
       {TextHead(5, 0x00) + "A", std::string("\0BC", 3), std::string("\0DE", 3)},
       "a shared string over more than two records"},
      {"a split string whose runs go on in a further record, a string after it", 2,
       {TextHead(2, 0x08, 1) + "A", std::string("\0BRU", 4), "NS" + z},
       "a split shared string whose runs or phonetic data go on in a further record"},
      {"a split string whose runs go on in a further record, the table's last", 1,
       {TextHead(2, 0x08, 1) + "A", std::string("\0BRU", 4), "NS"}, nullptr},
      {"a split string whose runs end with its record, a string after it", 2,
       {TextHead(2, 0x08, 1) + "A", std::string("\0BRUNS", 6), z}, nullptr},
      {"a string whose runs fill the next record, a string after it", 2, {TextHead(1, 0x08, 1) + "ARU", "NS", z},
       "a shared string whose runs or phonetic data fill the next record"},
      {"a string whose runs go on over two records, a string after it", 2,
       {TextHead(1, 0x0C, 1, 2) + "ARU", "NSP", "H" + z},
       "a shared string whose runs or phonetic data fill the next record"},
      {"a string whose runs end inside the next record, a string after it", 2, {TextHead(1, 0x08, 1) + "ARU", "NS" + z},
       nullptr},
      {"a string whose runs fill the next record, the table's last", 1, {TextHead(1, 0x08, 1) + "ARU", "NS"}, nullptr},
  };
  for (const TTableCase& table : cases) {
    ExpectReadOrRefused(table.Name, THandMadeFile::Holding(StreamWith({}, SharedStrings(table.Count, table.Pieces), {})),
                        table.Reason);
  }
}

TEST(XlsWorkbookTest, RecordsHoldTheFieldsAReaderTakesAtFixedPlacesAndNoMoreCellFormatsThanItKeeps) {
  using namespace quib::testing::workbook_bytes;
  const auto record = [](std::uint16_t aType, std::size_t aSize) {
    std::string out;
    Record(out, aType, std::string(aSize, '\0'));
    return out;
  };
  // A substream of its own after the worksheet, of aCount records.
  const auto substreamOf = [](std::size_t aCount, const std::string& aRecord) {
    std::string out;
    Record(out, 0x0809, Bof(0x0040));
    for (std::size_t i = 0; i < aCount; ++i) out += aRecord;
    Record(out, 0x000A, {});
    return out;
  };
  // A sheet entry for a chart, named with these flags and characters.
  const auto chartEntry = [](std::uint8_t aFlags, const std::string& aCharacters, std::uint8_t aCount) {
    std::string body;
    Put32(body, 0);
    body += std::string("\0\2", 2);
    body += static_cast<char>(aCount);
    body += static_cast<char>(aFlags);
    std::string out;
    Record(out, 0x0085, body + aCharacters);
    return out;
  };
  const std::vector<TTextCase> cases{
      {"a DIMENSION record of its 14 bytes", {}, record(0x0200, 14), {}, nullptr},
      {"a DIMENSION record of 10 bytes", {}, record(0x0200, 10), {}, "DIMENSION record cut short"},
      {"a NUMBER record of its 14 bytes", {}, record(0x0203, 14), {}, nullptr},
      {"a NUMBER record of 8 bytes", {}, record(0x0203, 8), {}, "NUMBER record cut short"},
      {"a LABELSST record of 8 bytes", {}, record(0x00FD, 8), {}, "LABELSST record cut short"},
      {"a BOOLERR record of 6 bytes", {}, record(0x0205, 6), {}, "BOOLERR record cut short"},
      {"a CODEPAGE record of one byte", record(0x0042, 1), {}, {}, "CODEPAGE record cut short"},
      {"a BOF record of 2 bytes", {}, {}, record(0x0809, 2), "BOF record cut short"},
      {"8,192 cell formats", {}, {}, substreamOf(8192, record(0x00E0, 4)), nullptr},
      {"8,193 cell formats", {}, {}, substreamOf(8193, record(0x00E0, 4)), "more cell formats than a reader keeps"},
      {"a sheet name of wide characters", chartEntry(0x01, std::string("C\0h\0", 4), 2), {}, {}, nullptr},
      {"a sheet name of flags other than its width", chartEntry(0x02, "Ch", 2), {}, {}, "BOUNDSHEET text of unknown flags"},
  };
  for (const TTextCase& text : cases) {
    ExpectReadOrRefused(text.Name, THandMadeFile::Holding(StreamWith(text.Globals, text.Sheet, text.After)), text.Reason);
  }
}

TEST(XlsWorkbookTest, ACellADateFormatNamesLiesWithinTheYear9999) {
  using namespace quib::testing::workbook_bytes;
  // Cell formats 0 to 3 of number formats 4 (#,##0.00), 14 (a date), 22 (a
  // date and time) and 164, the workbook's own of aCode.
  const auto globals = [](const std::string& aCode) {
    std::string out;
    std::string format;
    Put16(format, 164);
    Put16(format, static_cast<std::uint32_t>(aCode.size()));
    Record(out, 0x041E, format + '\0' + aCode);
    for (const std::uint16_t number : {4, 14, 22, 164}) {
      std::string cellFormat;
      Put16(cellFormat, 0);
      Put16(cellFormat, number);
      Record(out, 0x00E0, cellFormat + std::string(16, '\0'));
    }
    return out;
  };
  const auto number = [](std::uint16_t aFormat, double aValue) {
    std::string body;
    Put32(body, 0);
    Put16(body, aFormat);
    const auto bits = std::bit_cast<std::uint64_t>(aValue);
    Put32(body, static_cast<std::uint32_t>(bits));
    Put32(body, static_cast<std::uint32_t>(bits >> 32));
    std::string out;
    Record(out, 0x0203, body);
    return out;
  };
  // Whole numbers as RK values, in a MULRK record of these cells.
  const auto mulRk = [](std::vector<std::pair<std::uint16_t, std::int32_t>> aCells) {
    std::string body;
    Put32(body, 0);
    for (const auto& [format, value] : aCells) {
      Put16(body, format);
      Put32(body, static_cast<std::uint32_t>(value) << 2 | 0x02);
    }
    Put16(body, static_cast<std::uint32_t>(aCells.size() - 1));
    std::string out;
    Record(out, 0x00BD, body);
    return out;
  };
  const double lastDay = 2958465;  // 31 December 9999
  const std::string dates = globals("yyyy-mm-dd");
  const std::vector<TTextCase> cases{
      {"the last day, formatted as a date", dates, number(1, lastDay + 0.5), {}, nullptr},
      {"the day after, formatted as a date", dates, number(1, lastDay + 1), {}, "a date cell past the year 9999"},
      {"the day after, formatted as a date and time", dates, number(2, lastDay + 1), {},
       "a date cell past the year 9999"},
      {"the day after, formatted as the workbook's own date", dates, number(3, lastDay + 1), {},
       "a date cell past the year 9999"},
      {"the day after, formatted as a number", dates, number(0, lastDay + 1), {}, nullptr},
      {"the day after, formatted by the workbook's own format of no date", globals("#,##0 \"m\""),
       number(3, lastDay + 1), {}, nullptr},
      {"the day after, the second of a MULRK record's dates", dates, mulRk({{1, 100}, {1, 2958466}}), {},
       "a date cell past the year 9999"},
      {"a whole number in a MULRK record, formatted as a number", dates, mulRk({{1, 100}, {0, 2958466}}), {}, nullptr},
  };
  for (const TTextCase& cell : cases) {
    ExpectReadOrRefused(cell.Name, THandMadeFile::Holding(StreamWith(cell.Globals, cell.Sheet, cell.After)), cell.Reason);
  }
}

TEST(XlsWorkbookTest, ASheetIsSizedOnceAndSheetsWithoutADimensionRecordWithinTheCellsAReaderMakes) {
  using namespace quib::testing::workbook_bytes;
  const auto number = [](std::uint16_t aRow, std::uint16_t aColumn) {
    std::string body;
    Put16(body, aRow);
    Put16(body, aColumn);
    Put16(body, 15);
    body += std::string(8, '\0');
    std::string out;
    Record(out, 0x0203, body);
    return out;
  };
  const auto dimension = [](std::uint32_t aRows, std::uint16_t aColumns) {
    std::string body;
    Put32(body, 0);
    Put32(body, aRows);
    Put16(body, 0);
    Put16(body, aColumns);
    Put16(body, 0);
    std::string out;
    Record(out, 0x0200, body);
    return out;
  };
  // Entries of aCount chart sheets whose substreams the stream lacks.
  const auto missingSheets = [](int aCount) {
    std::string out;
    for (int i = 0; i < aCount; ++i) {
      std::string body;
      Put32(body, 0);
      Record(out, 0x0085, body + std::string("\0\2\1\0C", 5));
    }
    return out;
  };
  // A chart embedded in the worksheet, sized by its own DIMENSION record.
  std::string chart;
  Record(chart, 0x0809, Bof(0x0020));
  chart += dimension(3, 1);
  Record(chart, 0x000A, {});
  // Cells that reach row 65,535 and column 256 take 65,535 by 256 cells,
  // then 65,536 by 257, more than a reader makes for a sheet.
  const std::string farCells = number(65535, 0) + number(0, 256);
  // 16,000,000 cells, near the 16,777,216 a reader makes for a sheet at most.
  const std::string sixteenMillionCells = dimension(4000, 4000);
  const std::vector<TTextCase> cases{
      {"a worksheet of one DIMENSION record", {}, dimension(2, 2) + number(1, 1), {}, nullptr},
      {"a DIMENSION record in the globals and one in the worksheet", dimension(1, 1), dimension(2, 2), {}, nullptr},
      {"a worksheet of two DIMENSION records", {}, dimension(2, 2) + number(1, 1) + dimension(1000, 200), {},
       "a second DIMENSION record for one sheet"},
      {"a worksheet of a DIMENSION record and an embedded chart of one", {}, dimension(2, 2) + chart, {},
       "a second DIMENSION record for one sheet"},
      {"a worksheet without a DIMENSION record, its cells within those made", {}, number(65534, 0) + number(0, 255),
       {}, nullptr},
      {"a worksheet without a DIMENSION record, its cells a row and a column further", {}, farCells, {},
       "cells of a sheet without a DIMENSION record past those a reader makes"},
      {"the same cells after a DIMENSION record", {}, dimension(65536, 257) + farCells, {}, nullptr},
      {"a sheet of 16 million cells and an entry without its substream, made again for it", missingSheets(1),
       sixteenMillionCells, {}, nullptr},
      {"a sheet of 16 million cells and two entries without their substreams", missingSheets(2), sixteenMillionCells,
       {}, "sheet entries without a DIMENSION record, times the largest sheet, past one sheet's cells"},
  };
  for (const TTextCase& sheet : cases) {
    ExpectReadOrRefused(sheet.Name, THandMadeFile::Holding(StreamWith(sheet.Globals, sheet.Sheet, sheet.After)),
                        sheet.Reason);
  }
  // aCount worksheets named "Texts", each of 16,000,000 cells.
  const auto worksheets = [&](std::uint32_t aCount) {
    std::string sheet;
    Record(sheet, 0x0809, Bof(0x0010));
    sheet += sixteenMillionCells;
    Record(sheet, 0x000A, {});
    std::string stream;
    Record(stream, 0x0809, Bof(0x0005));
    const std::string name = ShortString("Texts");
    const auto first = static_cast<std::uint32_t>(stream.size() + aCount * (4 + 6 + name.size()) + 4);
    for (std::uint32_t i = 0; i < aCount; ++i) {
      std::string entry;
      Put32(entry, first + i * static_cast<std::uint32_t>(sheet.size()));
      Put16(entry, 0);
      Record(stream, 0x0085, entry + name);
    }
    Record(stream, 0x000A, {});
    for (std::uint32_t i = 0; i < aCount; ++i) stream += sheet;
    return THandMadeFile::Holding(stream);
  };
  ExpectReadOrRefused("four sheets of 16 million cells", worksheets(4), nullptr);
  ExpectReadOrRefused("five sheets of 16 million cells", worksheets(5), "more sheet cells than a reader should make");
}

}  // namespace
