// Tables fed by data sets, string grids and record sets: a SQLite database
// of typed fields with a JPEG picture in a binary field drawn into a PDF
// document (checked with qpdf, pdftotext, pdfimages and both renderers), a
// data set left open or closed as it was found, a grid's fixed rows as
// chained header bands, an empty record set that is never moved, the
// record-set type codes, pictures found in raw bytes, the text-file
// records only a tab-separated file pads and a one-line file gives, a
// value its field's kind cannot take, and integers beyond 32 bits from
// every driver that reads integers.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TableDataSetDriver.h"
#include "docengine/content/tables/TableFileDrivers.h"
#include "docengine/content/tables/TablePictureData.h"
#include "docengine/content/tables/TableRecordSetDriver.h"
#include "docengine/content/tables/TableStringGridDriver.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/ValueLists.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/images/Bitmap.h"
#include "platform/images/JpegCodec.h"
#include "platform/office/Sqlite.h"
#include "platform/system/Locale.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/TestFolder.h"
#include "tests/docengine/support/TovrelTestSupport.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

using TStatus = TQuibVisualObjectStatus;
using TBytes = std::vector<std::uint8_t>;

constexpr std::u16string_view Arial10 = u"FontName=Arial;FontSize=10";

// A JPEG file of one colour, 40 by 30 pixels; with Exif, its JFIF segment
// replaced by a small EXIF one, as cameras write them.
TBytes SolidJpeg(platform::TColor aColor, bool Exif) {
  platform::TBitmap bitmap(40, 30, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) bitmap.SetPixel(x, y, aColor);
  }
  TBytes jpeg = platform::EncodeJpeg(bitmap, 90, false);
  if (!Exif) return jpeg;
  // SOI, then the APP0 segment: FF E0 and its big-endian length.
  const std::size_t app0End = 4 + (std::size_t{jpeg[4]} << 8 | jpeg[5]);
  TBytes exif{0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0x00, 0x00};
  exif.insert(exif.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(app0End), jpeg.end());
  return exif;
}

// A database file made by the test with the statements given.
void MakeDatabase(const fs::path& aFile, const std::vector<std::string>& aStatements,
                  const std::vector<TBytes>& aBlobs = {}) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(aFile.c_str(), &db), SQLITE_OK);
  std::size_t blob = 0;
  for (const std::string& sql : aStatements) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i, ++blob) {
      sqlite3_bind_blob(statement, i, aBlobs.at(blob).data(), static_cast<int>(aBlobs.at(blob).size()),
                        SQLITE_TRANSIENT);
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sql;
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
}

// A record set that counts how it is moved.
class TCountingRecordSet final : public platform::RecordSet {
 public:
  TCountingRecordSet(std::unique_ptr<platform::RecordSet> aInner, int& aMoves)
      : FInner(std::move(aInner)), FMoves(aMoves) {}
  bool Bof() const override { return FInner->Bof(); }
  bool Eof() const override { return FInner->Eof(); }
  void MoveFirst() override {
    ++FMoves;
    FInner->MoveFirst();
  }
  void MoveNext() override {
    ++FMoves;
    FInner->MoveNext();
  }
  std::int32_t FieldCount() const override { return FInner->FieldCount(); }
  std::u16string FieldName(std::int32_t aIndex) const override { return FInner->FieldName(aIndex); }
  platform::RecordFieldType FieldType(std::int32_t aIndex) const override { return FInner->FieldType(aIndex); }
  platform::FieldValue Value(std::int32_t aIndex) const override { return FInner->Value(aIndex); }

 private:
  std::unique_ptr<platform::RecordSet> FInner;
  int& FMoves;
};

// A record set whose connection is gone: every question fails.
class TBrokenRecordSet final : public platform::RecordSet {
 public:
  bool Bof() const override { return false; }
  bool Eof() const override { return false; }
  void MoveFirst() override {}
  void MoveNext() override {}
  std::int32_t FieldCount() const override { throw std::runtime_error("connection lost"); }
  std::u16string FieldName(std::int32_t) const override { throw std::runtime_error("connection lost"); }
  platform::RecordFieldType FieldType(std::int32_t) const override { throw std::runtime_error("connection lost"); }
  platform::FieldValue Value(std::int32_t) const override { return {}; }
};

class TableDataSourcesTest : public TovrelTest {
 protected:
  TableDataSourcesTest() {
    RegisterContentClasses();
    tovrel.SetLengthUnit(TLengthUnit::luTenth);
    tovrel.SetPageWidth(2100);
    tovrel.SetPageHeight(2970);
  }
  TQuibCanvas& Canvas() { return tovrel.Canvas(); }
  std::string PageText(bool Layout = true) {
    return RunTool(std::string("pdftotext") + (Layout ? " -layout " : " ") + Quoted(File("out.pdf")) + " -").Output;
  }
  std::string Database(const std::vector<std::string>& aStatements, const std::vector<TBytes>& aBlobs = {}) {
    const fs::path file = File("records.db");
    MakeDatabase(file, aStatements, aBlobs);
    return file.string();
  }
};

TEST_F(TableDataSourcesTest, ARecordSetOfTypedFieldsShowsItsValuesAndItsJpegPicture) {
  // Red JFIF, blue EXIF behind the header a database program puts before
  // a stored picture, and a row without a picture.
  TBytes wrapped(78, 0x11);
  const TBytes blue = SolidJpeg(0xFF0000, true);
  wrapped.insert(wrapped.end(), blue.begin(), blue.end());
  const std::string db = Database(
      {"CREATE TABLE parts (id INTEGER, name TEXT, weight REAL, made DATE, ok BOOLEAN, photo BLOB)",
       "INSERT INTO parts VALUES (1, 'Slat', 2.5, '2026-12-13', 1, ?)",
       "INSERT INTO parts VALUES (2, 'Panel', 10.25, '2026-12-14 08:30', 0, ?)",
       "INSERT INTO parts VALUES (3, 'Cloth', 0.5, '2026-12-15', 1, NULL)"},
      {SolidJpeg(0x0000FF, false), wrapped});

  tovrel.BeginDoc();
  TQuibTable& table = Canvas().CreateTable(Arial10);
  table.Assign(RecordSetValue(std::make_unique<platform::SqliteRecordSet>(db, "SELECT * FROM parts ORDER BY id")));
  ASSERT_NE(table.GetDriver(), nullptr);
  EXPECT_EQ(table.GetDriver()->Class().Name, "TQuibTableDriver_ADO");
  EXPECT_EQ(table.GetDriver()->ClassIndex(), 18);
  TQuibTableDriver& driver = *table.GetDriver();
  ASSERT_EQ(driver.FieldCount(), 6);
  const std::vector<TValueKind> kinds{TValueKind::vkInteger,  TValueKind::vkString,  TValueKind::vkFloat,
                                      TValueKind::vkDateTime, TValueKind::vkBoolean, TValueKind::vkGraphic};
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(driver.FieldType(i), kinds[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(driver.FieldName(3), u"made");
  table.Put(true);
  const TQuibBand* detail = table.FindBand(TBandRole::rlDetail);
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(detail->CellCount(), 6);
  EXPECT_NE(dynamic_cast<const TQuibImage*>(detail->GetCell(5).FirstChild()), nullptr);
  tovrel.EndDoc();

  CheckPdf(File("out.pdf"));
  const std::string text = PageText();
  EXPECT_TRUE(std::regex_search(text, std::regex("id +name +weight +made +ok +photo"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("1 +Slat +2\\.50 +12/13/2026 +Yes"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("2 +Panel +10\\.25 +12/14/2026 +No"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("3 +Cloth +0\\.50 +12/15/2026 +Yes"))) << text;
  // The replay of the recording draws the same rows and pictures.
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  CheckPdf(File("again.pdf"));
  EXPECT_EQ(RunTool("pdftotext -layout " + Quoted(File("again.pdf")) + " -").Output, text);
  for (const std::string name : {"out.pdf", "again.pdf"}) {
    // Two pictures, as the JPEG files they were, at their own size.
    const std::string images = RunTool("pdfimages -list " + Quoted(File(name))).Output;
    EXPECT_TRUE(std::regex_search(images, std::regex("image +40 +30 +rgb +3 +8 +jpeg"))) << name << images;
    EXPECT_EQ(Lines(images).size(), 4u) << name << images;
    // Both renderers draw the red and the blue picture.
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      const TRenderedPage page = RenderPage(renderer, File(name), 50, true);
      ASSERT_GT(page.Width, 0) << RendererName(renderer) << page.Messages;
      int red = 0;
      int blue = 0;
      for (int y = 0; y < page.Height; ++y) {
        for (int x = 0; x < page.Width; ++x) {
          const int r = page.At(x, y, 0), g = page.At(x, y, 1), b = page.At(x, y, 2);
          red += r > 200 && g < 60 && b < 60 ? 1 : 0;
          blue += b > 200 && r < 60 && g < 60 ? 1 : 0;
        }
      }
      EXPECT_GT(red, 20) << name << " " << RendererName(renderer);
      EXPECT_GT(blue, 20) << name << " " << RendererName(renderer);
    }
  }
}

TEST_F(TableDataSourcesTest, IntegersBeyond32BitsShowAsTheNumberFromEveryDriverThatReadsThem) {
  // Identifiers past 2^31 and 2^53 and a large negative amount, from a
  // database as a data set and as a record set, and from a comma-separated
  // file; every digit is shown, in the integer fields' format.
  const std::string db = Database({"CREATE TABLE parts (id INTEGER, name TEXT)",
                                   "INSERT INTO parts VALUES (7, 'bolt')",
                                   "INSERT INTO parts VALUES (8, 'nut')",
                                   "INSERT INTO parts VALUES (5000000000, 'panel')",
                                   "INSERT INTO parts VALUES (9007199254740993, 'slat')",
                                   "INSERT INTO parts VALUES (-5000000000, 'credit')"});
  TestFolder::WriteBytes(File("parts.csv"),
                         "id,name\r\n7,bolt\r\n8,nut\r\n5000000000,panel\r\n9007199254740993,slat\r\n"
                         "-5000000000,credit\r\n");
  platform::SqliteDataSet dataSet(db, "SELECT id, name FROM parts");
  TQuibDataSetSource dataSetSource(dataSet);

  tovrel.BeginDoc();
  TQuibTable& fromDataSet = Canvas().CreateTable(Arial10);
  fromDataSet.Assign(dataSetSource);
  EXPECT_EQ(fromDataSet.Put(true), TStatus::stOk);
  TQuibTable& fromRecordSet = Canvas().CreateTable(Arial10);
  fromRecordSet.Assign(RecordSetValue(std::make_unique<platform::SqliteRecordSet>(db, "SELECT id, name FROM parts")));
  EXPECT_EQ(fromRecordSet.Put(true), TStatus::stOk);
  TQuibTable& fromFile = Canvas().CreateTable(Arial10);
  fromFile.Assign(TQuibVariant::UString(Utf8ToUnicode(File("parts.csv").string())));
  EXPECT_EQ(fromFile.GetDriver()->FieldType(0), TValueKind::vkInteger);
  EXPECT_EQ(fromFile.Put(true), TStatus::stOk);
  tovrel.EndDoc();
  const std::string text = PageText();
  const auto count = [&text](const std::string& aPattern) {
    const std::regex pattern(aPattern);
    return std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator());
  };
  EXPECT_EQ(count("id +name\\s+7 +bolt\\s+8 +nut\\s+5,000,000,000 +panel\\s+9,007,199,254,740,993 +slat\\s+"
                  "-5,000,000,000 +credit"),
            3)
      << text;

  // The recording keeps every digit: the replay shows the same.
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(RunTool("pdftotext -layout " + Quoted(File("again.pdf")) + " -").Output, text);
}

TEST_F(TableDataSourcesTest, AnEmptyRecordSetGivesNoRowsAndIsNotMoved) {
  const std::string db = Database({"CREATE TABLE t (a INTEGER, b TEXT)"});
  int moves = 0;
  tovrel.BeginDoc();
  TQuibTable& table = Canvas().CreateTable(Arial10);
  table.Assign(RecordSetValue(std::make_unique<TCountingRecordSet>(
      std::make_unique<platform::SqliteRecordSet>(db, "SELECT a, b FROM t"), moves)));
  int puts = 0;
  const ScopedHandler putHeard(tovrel.BeforePutBand, [&puts](TQuib&, TQuibBand&, bool&) { ++puts; });
  table.Put(true);
  EXPECT_EQ(table.Status(), TStatus::stEmpty);
  EXPECT_EQ(puts, 0);
  tovrel.EndDoc();
  EXPECT_EQ(moves, 0);

  // A record set that cannot tell its fields is a database error.
  tovrel.BeginDoc();
  TQuibTable& broken = Canvas().CreateTable(Arial10);
  try {
    broken.Assign(RecordSetValue(std::make_unique<TBrokenRecordSet>()));
    ADD_FAILURE() << "a record set without fields was taken";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 85);
    EXPECT_NE(std::string(error.what()).find("connection lost"), std::string::npos) << error.what();
  }
  tovrel.Abort();
}

TEST_F(TableDataSourcesTest, RecordSetTypeCodesGiveTheKindsOfTheirValues) {
  struct TCase {
    std::int32_t code;
    TValueKind kind;
  };
  for (const TCase& c : std::vector<TCase>{{2, TValueKind::vkInteger},    {20, TValueKind::vkInteger},
                                           {21, TValueKind::vkInteger},    {5, TValueKind::vkFloat},
                                           {139, TValueKind::vkFloat},     {7, TValueKind::vkDateTime},
                                           {135, TValueKind::vkDateTime},  {202, TValueKind::vkString},
                                           {203, TValueKind::vkString},    {11, TValueKind::vkBoolean},
                                           {128, TValueKind::vkGraphic},   {205, TValueKind::vkGraphic},
                                           {0, TValueKind::vkUnknown},     {72, TValueKind::vkUnknown}}) {
    EXPECT_EQ(RecordFieldKind(c.code), c.kind) << c.code;
  }
  // The SQLite layer types columns by their declared types.
  EXPECT_EQ(platform::SqliteDeclaredKind("VARCHAR(20)"), platform::DataFieldType::String);
  EXPECT_EQ(platform::SqliteDeclaredKind("datetime"), platform::DataFieldType::DateTime);
  EXPECT_EQ(platform::SqliteDeclaredKind("BIGINT"), platform::DataFieldType::Integer);
  EXPECT_EQ(platform::SqliteDeclaredKind("BOOLEAN"), platform::DataFieldType::Boolean);
  EXPECT_EQ(platform::SqliteDeclaredKind("DOUBLE PRECISION"), platform::DataFieldType::Float);
  EXPECT_EQ(platform::SqliteDeclaredKind("BLOB"), platform::DataFieldType::Graphic);
  EXPECT_EQ(platform::SqliteDeclaredKind(""), platform::DataFieldType::Unknown);
  platform::FieldDate date;
  ASSERT_TRUE(platform::SqliteDateText("2026-12-13 12:00", date));
  EXPECT_DOUBLE_EQ(date.Days, 46369.5);
  EXPECT_FALSE(platform::SqliteDateText("2026-13-01", date));
  EXPECT_FALSE(platform::SqliteDateText("2026-12-13x", date));
}

TEST_F(TableDataSourcesTest, ADataSetIsLeftOpenOrClosedAsItWasFound) {
  const std::string db = Database({"CREATE TABLE t (name TEXT, qty INTEGER)", "INSERT INTO t VALUES ('bolt', 4)",
                                   "INSERT INTO t VALUES ('nut', 12)"});
  platform::SqliteDataSet closed(db, "SELECT name, qty FROM t");
  platform::SqliteDataSet open(db, "SELECT name AS Part, qty AS Count FROM t");
  open.Open();
  TQuibDataSetSource closedSource(closed);
  TQuibDataSetSource openSource(open);

  tovrel.BeginDoc();
  TQuibTable& first = Canvas().CreateTable(Arial10);
  first.Assign(closedSource);
  EXPECT_EQ(first.GetDriver()->Class().Name, "TQuibTableDriver_Dataset");
  EXPECT_EQ(first.GetDriver()->ClassIndex(), 13);
  EXPECT_TRUE(closed.Active());
  EXPECT_EQ(first.ItemCount(), 2);
  first.Put(true);
  EXPECT_FALSE(closed.Active());
  TQuibTable& second = Canvas().CreateTable(Arial10);
  second.Assign(openSource);
  second.Put(true);
  EXPECT_TRUE(open.Active());
  tovrel.EndDoc();
  const std::string text = PageText();
  EXPECT_TRUE(std::regex_search(text, std::regex("name +qty\\s+bolt +4\\s+nut +12"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("Part +Count\\s+bolt +4\\s+nut +12"))) << text;

  // A data set that cannot be opened: "059" with the reason.
  platform::SqliteDataSet wrong(db, "SELECT name FROM nowhere");
  TQuibDataSetSource wrongSource(wrong);
  tovrel.BeginDoc();
  TQuibTable& refused = Canvas().CreateTable(Arial10);
  try {
    refused.Assign(wrongSource);
    ADD_FAILURE() << "an unreadable data set was taken";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 59);
    EXPECT_NE(std::string(error.what()).find("no such table: nowhere"), std::string::npos) << error.what();
  }
  tovrel.Abort();
}

TEST_F(TableDataSourcesTest, AStringGridsFixedRowsAreChainedHeaderBandsAboveItsRecords) {
  const platform::HeadlessStringGrid grid({{u"Band", u"Alpha"}, {u"Hz", u"-"}, {u"125", u"0.15"}, {u"250", u"0.45"}},
                                          2);
  TQuibStringGridSource source(grid);
  tovrel.BeginDoc();
  TQuibTable& table = Canvas().CreateTable(Arial10);
  table.Assign(source);
  EXPECT_EQ(table.GetDriver()->Class().Name, "TQuibTableDriver_StringGrid");
  EXPECT_EQ(table.GetDriver()->ClassIndex(), 14);
  EXPECT_EQ(table.ItemCount(), 4);
  table.Put(true);
  const TQuibBand* header = table.FindBand(TBandRole::rlBodyHeader);
  ASSERT_NE(header, nullptr);
  ASSERT_NE(header->NextBand(), nullptr);
  EXPECT_EQ(header->NextBand()->Role(), TBandRole::rlNone);
  EXPECT_EQ(header->NextBand()->NextBand(), nullptr);
  tovrel.EndDoc();
  const std::string text = PageText();
  EXPECT_TRUE(std::regex_search(text, std::regex("Band +Alpha\\s+Hz +-\\s+125 +0\\.15\\s+250 +0\\.45"))) << text;
  EXPECT_FALSE(std::regex_search(text, std::regex("(^|\\n) *0 +1\\s"))) << text;
}

TEST_F(TableDataSourcesTest, PicturesAreFoundInRawBytesOnlyWhereTheyAreWhole) {
  const TBytes jfif = SolidJpeg(0x00FF00, false);
  const TBytes exif = SolidJpeg(0x00FF00, true);
  platform::TBitmap small(3, 2, platform::TPixelFormat::pf24bit);
  const TBytes bmp = small.ToBmp();
  const auto behind = [](TBytes aHeader, const TBytes& aFile) {
    aHeader.insert(aHeader.end(), aFile.begin(), aFile.end());
    return aHeader;
  };
  struct TCase {
    std::string name;
    TBytes data;
    TQuibGraphicType type;  // grUnknown: none
  };
  for (const TCase& c : std::vector<TCase>{
           {"JFIF", jfif, TQuibGraphicType::grJpeg},
           {"EXIF behind a header", behind(TBytes(20, 0), exif), TQuibGraphicType::grJpeg},
           {"bitmap behind a header", behind({1, 2, 3}, bmp), TQuibGraphicType::grBitmap},
           {"JPEG signature of no JPEG, then a bitmap", behind({0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, bmp),
            TQuibGraphicType::grBitmap},
           {"three bytes of a JPEG signature at the end", {0, 0, 0xFF, 0xD8, 0xFF}, TQuibGraphicType::grUnknown},
           {"one byte of a bitmap signature at the end", {0, 'B'}, TQuibGraphicType::grUnknown},
           {"a bitmap signature with nothing after it", {'B', 'M'}, TQuibGraphicType::grUnknown},
           {"nothing", {}, TQuibGraphicType::grUnknown},
       }) {
    const std::unique_ptr<TGraphic> graphic = LoadGraphicFromData(c.data);
    if (c.type == TQuibGraphicType::grUnknown) {
      EXPECT_EQ(graphic, nullptr) << c.name;
    } else {
      ASSERT_NE(graphic, nullptr) << c.name;
      EXPECT_EQ(graphic->GraphicType(), c.type) << c.name;
    }
  }
}

TEST_F(TableDataSourcesTest, OnlyTabSeparatedRecordsArePaddedAndAOneLineFileIsATable) {
  // A comma-separated record that ends early, or with a comma, has no value
  // for the last fields: its numeric column stays numeric and shows nothing
  // there. A tab-separated record is padded with empty values, which make
  // its column text.
  TestFolder::WriteBytes(File("short.csv"), "Item,Qty,Note\r\nA,1,x\r\nB,\r\nC,1200,\"say \"\"hi\"\"\"\r\n");
  TestFolder::WriteBytes(File("short.txt"), "No\tQty\tNote\r\n1\t1\tx\r\n2\r\n3\t1200\tsaid\r\n");
  TestFolder::WriteBytes(File("single.txt"), "only\t1\r\n");
  tovrel.BeginDoc();
  TQuibTable& commas = Canvas().CreateTable(Arial10);
  commas.Assign(TQuibVariant::UString(Utf8ToUnicode(File("short.csv").string())));
  auto& csv = dynamic_cast<TQuibTableDriver_File&>(*commas.GetDriver());
  EXPECT_EQ(csv.Header(), (std::vector<std::u16string>{u"Item", u"Qty", u"Note"}));
  ASSERT_EQ(csv.FieldCount(), 3);
  EXPECT_EQ(csv.FieldType(1), TValueKind::vkInteger);
  EXPECT_EQ(csv.FieldType(2), TValueKind::vkString);
  ASSERT_TRUE(commas.ReadFirstRecord());
  EXPECT_EQ(VariantKind(commas.FieldValue(TQuibVariant::Integer(1))), TValueKind::vkInteger);
  ASSERT_TRUE(commas.ReadNextRecord());
  EXPECT_EQ(csv.RecordValues(), std::vector<std::u16string>{u"B"});
  EXPECT_EQ(commas.FieldValue(TQuibVariant::Integer(1)).BaseType(), varNull);
  EXPECT_THROW(csv.GetFieldValue(3), EListError);
  EXPECT_EQ(commas.Put(true), TStatus::stOk);
  // The doubled quotes are undone in the value, never in the file's line.
  EXPECT_EQ(dynamic_cast<TQuibTableDriver_List&>(csv).Data().back(), uR"(C,1200,"say ""hi""")");

  // Padded, the column is text; the numbered first column keeps the first
  // line a header.
  TQuibTable& tabs = Canvas().CreateTable(Arial10);
  tabs.Assign(TQuibVariant::UString(Utf8ToUnicode(File("short.txt").string())));
  auto& txt = dynamic_cast<TQuibTableDriver_File&>(*tabs.GetDriver());
  EXPECT_EQ(txt.FieldType(1), TValueKind::vkString);
  ASSERT_TRUE(tabs.ReadFirstRecord());
  ASSERT_TRUE(tabs.ReadNextRecord());
  EXPECT_EQ(txt.RecordValues(), (std::vector<std::u16string>{u"2", u"", u""}));
  EXPECT_EQ(tabs.Put(true), TStatus::stOk);

  TQuibTable& single = Canvas().CreateTable(Arial10);
  single.Assign(TQuibVariant::UString(Utf8ToUnicode(File("single.txt").string())));
  EXPECT_EQ(single.ItemCount(), 1);
  EXPECT_TRUE(dynamic_cast<TQuibTableDriver_File&>(*single.GetDriver()).Header().empty());
  single.Put(true);
  tovrel.EndDoc();
  const std::string text = PageText();
  // The numbers in the integer format; the record without them is drawn.
  EXPECT_TRUE(std::regex_search(text, std::regex("Item +Qty +Note\\s+A +1 +x\\s+B\\s+C +1,200 +say \"hi\""))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("No +Qty +Note\\s+1 +1 +x\\s+2\\s+3 +1200 +said"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("0 +1\\s+only +1"))) << text;
}

TEST_F(TableDataSourcesTest, ATabSeparatedRecordShorterThanTheLaterOnesIsPutWithThem) {
  // The short record comes before the records that show the file's width:
  // the columns it lacks are text, as for a short record after them, and
  // the table is put whole instead of meeting an empty number. (The
  // numbered first column keeps the first line a header.)
  TestFolder::WriteBytes(File("early.txt"), "No\tQty\tCity\r\n1\r\n2\t4.5\tBergen\r\n");
  tovrel.BeginDoc();
  TQuibTable& table = Canvas().CreateTable(Arial10);
  table.Assign(TQuibVariant::UString(Utf8ToUnicode(File("early.txt").string())));
  auto& driver = dynamic_cast<TQuibTableDriver_File&>(*table.GetDriver());
  EXPECT_EQ(driver.Header(), (std::vector<std::u16string>{u"No", u"Qty", u"City"}));
  EXPECT_EQ(driver.FieldType(1), TValueKind::vkString);
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  tovrel.EndDoc();
  const std::string text = PageText();
  EXPECT_TRUE(std::regex_search(text, std::regex("No +Qty +City\\s+1\\s+2 +4.5 +Bergen"))) << text;
}

TEST_F(TableDataSourcesTest, AValueItsFieldsKindCannotTakeIsRefused) {
  // The kinds are read with the decimal point; a program that then changes
  // the separator finds the values no longer reading as reals.
  TestFolder::WriteBytes(File("sizes.csv"), "Width,Depth\r\n1.5,2.5\r\n2.25,3\r\n");
  tovrel.BeginDoc();
  TQuibTable& sizes = Canvas().CreateTable(Arial10);
  sizes.Assign(TQuibVariant::UString(Utf8ToUnicode(File("sizes.csv").string())));
  auto& driver = dynamic_cast<TQuibTableDriver_File&>(*sizes.GetDriver());
  EXPECT_EQ(driver.FieldType(0), TValueKind::vkFloat);
  {
    platform::LocaleInfo comma = platform::CurrentLocale();
    comma.DecimalSeparator = ",";
    comma.ThousandSeparator = ".";
    const platform::ScopedLocale scoped(comma);
    try {
      sizes.Put(true);
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& error) {
      EXPECT_STREQ(error.what(), "'1.5' is not a valid floating point value");
    }
  }
  // The document goes on, and the values read again as they were.
  ASSERT_TRUE(sizes.ReadFirstRecord());
  EXPECT_EQ(VariantToStr(sizes.FieldValue(TQuibVariant::Integer(0))), u"1.5");
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
}

}  // namespace
}  // namespace quib::testing
