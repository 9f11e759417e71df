// Tables of records on pages of real PDF documents made by the concrete
// component: a tab-separated file of 250 rows over several pages with its
// body header on each, a grouped comma-separated file whose bands come in
// the order of its groups, the headers repeated where a page breaks a
// group, and their replays; then grouping and field look-ups, the default
// layout and its measures, sources without records or fields, band roles,
// and how text-file lines are split and typed.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TableDriver.h"
#include "docengine/content/tables/TableFileDrivers.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"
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

constexpr std::u16string_view Arial10 = u"FontName=Arial;FontSize=10";

std::u16string U(const std::string& aText) { return Utf8ToUnicode(aText); }

// Records held by the test, read through a driver of its own: fields of
// given names and kinds, rows of values.
struct TMemoryRecords {
  std::vector<std::u16string> Names;
  std::vector<TValueKind> Kinds;
  std::vector<std::vector<TQuibVariant>> Rows;
};

class TMemoryDriver final : public TQuibTableDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static inline const TMemoryRecords* Records = nullptr;
  using TQuibTableDriver::TQuibTableDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
  bool Eof() override {
    const std::int32_t index = Table().RecordIndex();
    return index < 0 || static_cast<std::size_t>(index) >= Records->Rows.size();
  }
  std::int32_t FieldCount() override { return static_cast<std::int32_t>(Records->Names.size()); }
  std::u16string FieldName(std::int32_t aIndex) override { return Records->Names.at(static_cast<std::size_t>(aIndex)); }
  TValueKind FieldType(std::int32_t aIndex) override { return Records->Kinds.at(static_cast<std::size_t>(aIndex)); }
  TQuibVariant GetFieldValue(std::int32_t aIndex) override {
    return Records->Rows.at(static_cast<std::size_t>(Table().RecordIndex())).at(static_cast<std::size_t>(aIndex));
  }
  std::unique_ptr<TGraphic> GetFieldPicture(std::int32_t /*aIndex*/) override { return nullptr; }
};

const TQuibVisualObjectDriverClass TMemoryDriver::ClassInfo{
    "TMemoryDriver", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TMemoryDriver>(aObject);
    }};

// The label of a band in the order tests: its role's label, or "-".
std::string RoleName(TBandRole aRole) {
  static const std::vector<std::string> names{"-",   "D",   "TH",  "TF",  "BH",  "BF",  "GH1", "GH1C",
                                              "GF1", "GH2", "GH2C", "GF2", "GH3", "GH3C", "GF3"};
  return names[static_cast<std::size_t>(aRole)];
}

class TableTest : public TovrelTest {
 protected:
  TableTest() {
    RegisterContentClasses();
    // The engine's own unit, tenths of a millimetre, on an A4 page.
    tovrel.SetLengthUnit(TLengthUnit::luTenth);
    tovrel.SetPageWidth(2100);
    tovrel.SetPageHeight(2970);
  }
  TQuibCanvas& Canvas() { return tovrel.Canvas(); }

  // A table over a file of these lines.
  TQuibTable& FileTable(const std::string& aName, const std::vector<std::string>& aLines,
                        std::u16string_view aStyle = Arial10) {
    std::string text;
    for (const std::string& line : aLines) text += line + "\r\n";
    TestFolder::WriteBytes(File(aName), text);
    TQuibTable& table = Canvas().CreateTable(aStyle);
    table.Assign(TQuibVariant::UString(U(File(aName).string())));
    return table;
  }
  // A table over the test's records (the driver takes a free number while
  // the test runs, so that the choice is recorded).
  TQuibTable& MemoryTable(const TMemoryRecords& aRecords) {
    TMemoryDriver::Records = &aRecords;
    TQuibTable& table = Canvas().CreateTable(Arial10);
    table.DoAssign(TQuibVariant::UString(u"records"), nullptr, &TMemoryDriver::ClassInfo, TQuibVariant(),
                   TQuibVisualObjectSourceKind::srValue);
    return table;
  }
  // A band of the table playing aRole with one cell of a fixed text.
  TQuibBand& LabelBand(TQuibTable& aTable, TBandRole aRole, const std::u16string& aLabel) {
    TQuibBand& band = aTable.CreateBand(Arial10);
    band.SetRole(aRole);
    band.CreateCell(300, Arial10).Assign(TQuibVariant::UString(aLabel));
    return band;
  }
  // Every band put, as "role" or "role@page", while the handler returned lives.
  [[nodiscard]] ScopedHandler<void(TQuib&, TQuibBand&, bool&)> RecordPuts(
      std::vector<std::string>& aPuts, bool WithPage = false) {
    return {tovrel.BeforePutBand, [this, &aPuts, WithPage](TQuib&, TQuibBand& aBand, bool&) {
              aPuts.push_back(RoleName(aBand.Role()) + (WithPage ? "@" + std::to_string(tovrel.PageNumber()) : ""));
            }};
  }
  std::string PageText(const std::string& aName, int aPage = 0, bool Layout = false) {
    const std::string pages = aPage == 0 ? "" : " -f " + std::to_string(aPage) + " -l " + std::to_string(aPage);
    return RunTool(std::string("pdftotext") + (Layout ? " -layout" : "") + pages + " " + Quoted(File(aName)) + " -")
        .Output;
  }
  void ExpectDrawn(const std::string& aName, int aPage) {
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      const TRenderedPage page = RenderPage(renderer, File(aName), 50, false, aPage);
      ASSERT_GT(page.Width, 0) << RendererName(renderer) << page.Messages;
      EXPECT_GT(CellInk(page, 0, 0, std::max(page.Width, page.Height)), 0) << RendererName(renderer);
    }
  }
  std::string RecordedTail(std::size_t aBytes) const {
    const auto code = tovrel.Recorder()->Code();
    return Hex(code.subspan(code.size() - aBytes));
  }

  TDriverClassRegistration memoryDriver{13, TMemoryDriver::ClassInfo};
};

// The first line of a page's text that holds more than blanks.
std::string FirstLine(const std::string& aPageText) {
  for (const std::string& line : Lines(aPageText)) {
    if (line.find_first_not_of(" \f") != std::string::npos) return line;
  }
  return {};
}

TEST_F(TableTest, ATabSeparatedFileOf250RowsHasItsBodyHeaderOnEveryPageAndEveryValueInOrder) {
  std::vector<std::string> lines{"Item\tQty\tCity"};
  for (int i = 1; i <= 250; ++i) {
    char item[16];
    std::snprintf(item, sizeof item, "Item %03d", i);
    lines.push_back(std::string(item) + "\t" + std::to_string(i % 97) + "\tTown" + std::to_string(i % 7));
  }
  tovrel.BeginDoc();
  TQuibTable& table = FileTable("items.tsv", lines);
  EXPECT_EQ(table.Driver()->Class().Name, "TQuibTableDriver_TXT");
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  const int pages = tovrel.PageNumber();
  tovrel.EndDoc();
  EXPECT_GT(pages, 3);
  CheckPdf(File("out.pdf"));
  ExpectDrawn("out.pdf", 1);
  ExpectDrawn("out.pdf", pages);

  // Every page starts with the header line read from the file.
  for (int page = 1; page <= pages; ++page) {
    const std::string first = FirstLine(PageText("out.pdf", page, true));
    EXPECT_TRUE(std::regex_search(first, std::regex("^ *Item +Qty +City *$"))) << "page " << page << ": " << first;
  }
  // Every row once, in order, with its values on its line.
  const std::vector<std::string> all = Lines(PageText("out.pdf", 0, true));
  int expected = 1;
  for (const std::string& line : all) {
    std::smatch row;
    if (!std::regex_search(line, row, std::regex("Item (\\d{3}) +(\\d+) +Town(\\d)"))) continue;
    const int i = std::stoi(row[1]);
    EXPECT_EQ(i, expected) << line;
    EXPECT_EQ(std::stoi(row[2]), i % 97) << line;
    EXPECT_EQ(std::stoi(row[3]), i % 7) << line;
    expected = i + 1;
  }
  EXPECT_EQ(expected, 251);

  // The replay draws the same rows on the same pages.
  const std::string shown = PageText("out.pdf");
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  CheckPdf(File("again.pdf"));
  EXPECT_EQ(PageText("again.pdf"), shown);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage first = RenderPage(renderer, File("out.pdf"), 40, false, 2);
    const TRenderedPage again = RenderPage(renderer, File("again.pdf"), 40, false, 2);
    ASSERT_GT(first.Width, 0) << RendererName(renderer);
    EXPECT_EQ(first.Pixels, again.Pixels) << RendererName(renderer);
  }
}

TEST_F(TableTest, AGroupedCsvPutsItsFootersAndHeadersInTheOrderOfItsGroups) {
  tovrel.BeginDoc();
  TQuibTable& table = FileTable("sales.csv", {"North,Oslo,Apples", "North,Oslo,Pears", "North,Bergen,Plums",
                                              "South,Bergen,Figs"});
  EXPECT_EQ(table.Driver()->Class().Name, "TQuibTableDriver_CSV");
  LabelBand(table, TBandRole::rlTableHeader, u"Sales");
  LabelBand(table, TBandRole::rlBodyHeader, u"Product");
  LabelBand(table, TBandRole::rlBodyFooter, u"Subtotal");
  LabelBand(table, TBandRole::rlTableFooter, u"End of sales");
  for (int level = 1; level <= 2; ++level) {
    TQuibBand& header = table.CreateBand(Arial10);
    header.SetRole(GroupHeaderRole(level));
    header.CreateCell(300, Arial10).Bind(TQuibVariant::Integer(level - 1));
    LabelBand(table, GroupFooterRole(level), U("end of level " + std::to_string(level)));
  }
  TQuibBand& detail = table.CreateBand(Arial10);
  detail.SetRole(TBandRole::rlDetail);
  detail.CreateCell(300, Arial10).Bind(TQuibVariant::UString(u"2"));
  table.Group({TQuibVariant::Integer(0), TQuibVariant::Integer(1)});

  std::vector<std::string> puts;
  const auto putsHeard = RecordPuts(puts);
  std::vector<std::string> counters;
  const ScopedHandler countersHeard(tovrel.AfterPutBand, [&counters](TQuib&, TQuibBand& aBand, bool) {
    if (aBand.Role() != TBandRole::rlDetail) return;
    counters.push_back(std::to_string(aBand.RowCount(0)) + std::to_string(aBand.RowCount(1)) +
                       std::to_string(aBand.RowCount(2)));
  });
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  tovrel.EndDoc();
  EXPECT_EQ(puts, (std::vector<std::string>{"TH", "GH1", "GH2", "BH", "D", "D",                 // North, Oslo
                                            "GF2", "GH2", "BH", "D",                            // Bergen
                                            "GF2", "GF1", "GH1", "GH2", "BH", "D",              // South
                                            "BF", "GF2", "GF1", "TF"}));
  // Rows counted since the table began, since level 1 began, since level 2.
  EXPECT_EQ(counters, (std::vector<std::string>{"111", "222", "331", "411"}));

  CheckPdf(File("out.pdf"));
  ExpectDrawn("out.pdf", 1);
  const std::string text = PageText("out.pdf");
  const std::regex order(
      "Sales\\s+North\\s+Oslo\\s+Product\\s+Apples\\s+Pears\\s+end of level 2\\s+Bergen\\s+Product\\s+Plums\\s+"
      "end of level 2\\s+end of level 1\\s+South\\s+Bergen\\s+Product\\s+Figs\\s+Subtotal\\s+end of level 2\\s+"
      "end of level 1\\s+End of sales");
  EXPECT_TRUE(std::regex_search(text, order)) << text;
}

TEST_F(TableTest, APageBreakInAGroupBringsTheBodyFooterThenTheContinuedHeadersAndTheBodyHeader) {
  TMemoryRecords records{{u"Group", u"Row"}, {TValueKind::vkString, TValueKind::vkInteger}, {}};
  for (int i = 0; i < 120; ++i) {
    records.Rows.push_back({TQuibVariant::UString(i < 100 ? u"First" : u"Second"), TQuibVariant::Integer(i)});
  }
  tovrel.BeginDoc();
  TQuibTable& table = MemoryTable(records);
  LabelBand(table, TBandRole::rlGroupHeader1, u"Group");
  LabelBand(table, TBandRole::rlGroupHeader1Continued, u"Group continued");
  LabelBand(table, TBandRole::rlBodyHeader, u"Rows");
  LabelBand(table, TBandRole::rlBodyFooter, u"Page end");
  TQuibBand& detail = table.CreateBand(Arial10);
  detail.SetRole(TBandRole::rlDetail);
  detail.CreateCell(300, Arial10).Bind(TQuibVariant::UString(u"row"));
  table.Group({TQuibVariant::UString(u"GROUP")});
  std::vector<std::string> puts;
  const auto putsHeard = RecordPuts(puts, true);
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  const int pages = tovrel.PageNumber();
  tovrel.EndDoc();
  ASSERT_GT(pages, 1);
  CheckPdf(File("out.pdf"));

  // Each page after the first opens with the continued header, the body
  // header and the rest of the rows; each page before it closes with the
  // body footer.
  for (int page = 2; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::string at = "@" + std::to_string(page);
    const auto first = std::find_if(puts.begin(), puts.end(), [&](const std::string& aPut) {
      return aPut.ends_with(at);
    });
    ASSERT_GE(std::distance(first, puts.end()), 3);
    EXPECT_EQ(*first, "GH1C" + at);
    EXPECT_EQ(*(first + 1), "BH" + at);
    EXPECT_EQ(*(first + 2), "D" + at);
    EXPECT_EQ(*(first - 1), "BF@" + std::to_string(page - 1));
    EXPECT_EQ(FirstLine(PageText("out.pdf", page)), "Group continued");
  }
  // Rows 0 to 119 once each, in order, over the pages.
  const std::string text = PageText("out.pdf");
  std::size_t at = 0;
  for (int i = 0; i < 120; ++i) {
    const std::size_t found = text.find("\n" + std::to_string(i) + "\n", at);
    ASSERT_NE(found, std::string::npos) << i;
    at = found + 1;
  }
}

TEST_F(TableTest, GroupingAndFieldLookUpsTakeNumbersAndNamesAndRefuseTheRest) {
  TMemoryRecords records{{u"Name", u"Count", u"City"},
                         {TValueKind::vkString, TValueKind::vkInteger, TValueKind::vkString},
                         {{TQuibVariant::UString(u"a"), TQuibVariant::Integer(1), TQuibVariant::UString(u"x")},
                          {TQuibVariant::UString(u"b"), TQuibVariant::Integer(2), TQuibVariant::UString(u"y")}}};
  tovrel.BeginDoc();
  TQuibTable& table = MemoryTable(records);
  TQuibTableDriver& driver = *table.GetDriver();
  struct TLookUp {
    TQuibVariant id;
    int index;  // -74: refused with 074
  };
  for (const TLookUp& c : {TLookUp{TQuibVariant::UString(u"city"), 2}, TLookUp{TQuibVariant::UString(u"NAME"), 0},
                           TLookUp{TQuibVariant::Integer(1), 1}, TLookUp{TQuibVariant::Integer(3), -74},
                           TLookUp{TQuibVariant::Integer(-1), -74}, TLookUp{TQuibVariant::Double(2.0), -74},
                           TLookUp{TQuibVariant::UString(u"Town"), -74}, TLookUp{TQuibVariant(), -74}}) {
    SCOPED_TRACE(UnicodeToUtf8(VariantToStr(c.id)));
    if (c.index < 0) {
      EXPECT_EQ(ErrorOf([&] { driver.FindFieldIndex(c.id); }), 74);
    } else {
      EXPECT_EQ(driver.FindFieldIndex(c.id), c.index);
    }
  }

  table.Group({TQuibVariant::UString(u"city"), TQuibVariant(), TQuibVariant::Null()});
  EXPECT_EQ(table.GroupingFieldCount(), 1);
  EXPECT_EQ(table.GroupingFieldIndex(0), 2);
  EXPECT_EQ(table.GroupingFieldIndex(1), -1);
  EXPECT_EQ(ErrorOf([&] {
              table.Group({TQuibVariant::Integer(0), TQuibVariant::Integer(1), TQuibVariant::Integer(2),
                           TQuibVariant::Integer(0)});
            }),
            78);
  EXPECT_EQ(ErrorOf([&] { table.Group({TQuibVariant::UString(u"nope")}); }), 74);
  EXPECT_EQ(table.GroupingFieldCount(), 1);  // a refused grouping changes nothing

  // Records read one by one: true on the last, which moves past it.
  EXPECT_TRUE(table.ReadFirstRecord());
  EXPECT_EQ(VariantToStr(table.FieldValue(TQuibVariant::UString(u"Name"))), u"a");
  EXPECT_TRUE(table.ReadNextRecord());
  EXPECT_EQ(VariantToInt(table.FieldValue(TQuibVariant::Integer(1))), 2);
  EXPECT_TRUE(table.ReadNextRecord());
  EXPECT_FALSE(table.ReadNextRecord());
  EXPECT_EQ(table.FieldCount(), 3);

  // Without a source there is nothing to read.
  TQuibTable& bare = Canvas().CreateTable();
  EXPECT_FALSE(bare.ReadFirstRecord());
  EXPECT_FALSE(bare.ReadNextRecord());
  EXPECT_FALSE(VariantAssigned(bare.FieldValue(TQuibVariant::Integer(0))));
  EXPECT_EQ(bare.FieldCount(), 0);
  EXPECT_EQ(ErrorOf([&] { bare.SetLink(u"x"); }), 54);
  EXPECT_EQ(ErrorOf([&] { bare.Group({TQuibVariant::Integer(0)}); }), 74);
  // A cell binds to its table's fields by name, and to none without one.
  TQuibBand& band = table.CreateBand();
  TQuibCell& cell = band.CreateCell(100);
  cell.Bind(TQuibVariant::UString(u"count"));
  ASSERT_NE(cell.FirstChild(), nullptr);
  EXPECT_EQ(cell.FirstChild()->FieldIndex(), 1);
  EXPECT_EQ(ErrorOf([&] { cell.Bind(TQuibVariant::UString(u"Street")); }), 74);
  EXPECT_EQ(ErrorOf([&] { Canvas().CreateBand().CreateCell(50).Bind(TQuibVariant::Integer(0)); }), 74);
  tovrel.EndDoc();
}

TEST_F(TableTest, DefaultColumnsAreMeasuredOnTheFirstHundredRecordsAndLeftOutWhenTheyDoNotFit) {
  // A long value at row 50 widens its column; the same value at row 150 does
  // not, as only the first hundred rows are measured.
  const auto widthWithLongValueAt = [&](int aRow) {
    std::vector<std::string> lines;
    for (int i = 0; i < 250; ++i) lines.push_back(i == aRow ? "A rather long value indeed" : "Short");
    TQuibTable& table = FileTable("rows" + std::to_string(aRow) + ".txt", lines);
    table.Put(true);
    return table.FindBand(TBandRole::rlDetail)->GetCell(0).Width();
  };
  tovrel.BeginDoc();
  const std::int32_t measured = widthWithLongValueAt(50);
  const std::int32_t unmeasured = widthWithLongValueAt(150);
  const std::int32_t plain = widthWithLongValueAt(-1);
  EXPECT_GT(measured, unmeasured);
  EXPECT_EQ(unmeasured, plain);

  // The default column is the measured width (with 2 % room) plus the
  // cell's side margins, at least 15 mm.
  TQuibText& probe = Canvas().CreateText(Arial10);
  const int longWidth = Canvas().MeasureTextWidth(u"A rather long value indeed");
  (void)probe;
  EXPECT_EQ(measured, static_cast<std::int32_t>(std::nearbyint(longWidth * 1.02)) + 40);
  EXPECT_EQ(plain, Canvas().TenthToUnit(150));

  // Three columns of 200 in a 450 wide space: the third does not fit and
  // is left out, and the body header names the columns that remain.
  TMemoryRecords records{{u"One", u"Two", u"Three"},
                         {TValueKind::vkString, TValueKind::vkString, TValueKind::vkString},
                         {{TQuibVariant::UString(std::u16string(30, u'W')), TQuibVariant::UString(u"b"),
                           TQuibVariant::UString(std::u16string(30, u'W'))}}};
  TQuibTable& narrow = MemoryTable(records);
  EXPECT_EQ(narrow.Put(TRect{100, 300, 550, 1500}), TStatus::stOk);
  const TQuibBand& detail = *narrow.FindBand(TBandRole::rlDetail);
  ASSERT_EQ(detail.CellCount(), 2);
  // A column is at most 1.5 times its share of the width.
  EXPECT_EQ(detail.GetCell(0).Width(), 225);
  EXPECT_EQ(detail.GetCell(0).FirstChild()->FieldIndex(), 0);
  EXPECT_EQ(detail.GetCell(1).FirstChild()->FieldIndex(), 1);
  const TQuibBand& header = *narrow.FindBand(TBandRole::rlBodyHeader);
  ASSERT_EQ(header.CellCount(), 2);
  EXPECT_EQ(header.GetCell(1).Width(), detail.GetCell(1).Width());
  ASSERT_NE(narrow.FindBand(TBandRole::rlBodyFooter), nullptr);
  EXPECT_EQ(narrow.FindBand(TBandRole::rlBodyFooter)->BorderStyle(), TQuibBorderStyle::brTop);
  const int last = tovrel.PageNumber();
  // Bands wider than the space given do not fit.
  TQuibTable& wide = MemoryTable(records);
  LabelBand(wide, TBandRole::rlDetail, u"wide");
  EXPECT_EQ(ErrorOf([&] { wide.Put(TRect{100, 1600, 300, 2000}); }), 31);
  tovrel.EndDoc();
  const std::string text = PageText("out.pdf", last, true);
  EXPECT_TRUE(std::regex_search(text, std::regex("One +Two"))) << text;
  EXPECT_EQ(text.find("Three"), std::string::npos) << text;
}

TEST_F(TableTest, ASourceWithoutRecordsPutsNoBandAndOneWithoutFieldsIsRefused) {
  tovrel.BeginDoc();
  std::vector<std::string> puts;
  const auto putsHeard = RecordPuts(puts);
  TMemoryRecords none{{u"Name"}, {TValueKind::vkString}, {}};
  TQuibTable& empty = MemoryTable(none);
  LabelBand(empty, TBandRole::rlTableHeader, u"Never shown");
  TQuibBand& detail = empty.CreateBand(Arial10);
  detail.SetRole(TBandRole::rlDetail);
  detail.CreateCell(100).Bind(TQuibVariant::Integer(0));
  EXPECT_EQ(empty.Put(true), TStatus::stEmpty);
  EXPECT_TRUE(puts.empty());

  // No fields: no columns to lay out, an error rather than a division by 0.
  TMemoryRecords fieldless{{}, {}, {{}}};
  TQuibTable& table = MemoryTable(fieldless);
  EXPECT_EQ(ErrorOf([&] { table.Put(true); }), 70);
  // An empty file has no fields either.
  TQuibTable& file = FileTable("empty.txt", {});
  EXPECT_EQ(ErrorOf([&] { file.Put(true); }), 70);
  EXPECT_TRUE(puts.empty());
  tovrel.EndDoc();
  EXPECT_EQ(PageText("out.pdf").find("Never shown"), std::string::npos);
}

TEST_F(TableTest, ARowNoPageCanHoldIsRefusedRatherThanLeftOut) {
  // A detail row of fixed height taller than the page: the put tries it on
  // a page of its own, then says it cannot place the record instead of
  // feeding empty pages and reporting success.
  tovrel.BeginDoc();
  std::vector<std::string> puts;
  const auto putsHeard = RecordPuts(puts, true);
  TQuibTable& table = FileTable("tall.txt", {"1", "2", "3"});
  TQuibBand& detail = table.CreateBand(Arial10);
  detail.SetRole(TBandRole::rlDetail);
  detail.CreateCell(300, Arial10).Bind(TQuibVariant::Integer(0));
  detail.SetHeight(4000);
  std::string band;
  EXPECT_EQ(ErrorOf([&] { table.Put(true); }, &band), 72);
  EXPECT_NE(band.find("Band (Detail)"), std::string::npos) << band;
  EXPECT_EQ(puts, std::vector<std::string>{"D@1"});
  EXPECT_EQ(tovrel.PageNumber(), 2);
  // The document goes on.
  detail.SetHeight(100);
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
  EXPECT_TRUE(std::regex_search(PageText("out.pdf", 2), std::regex("1\\s+2\\s+3"))) << PageText("out.pdf", 2);
}

TEST_F(TableTest, ARecordOfTabsAloneIsAnOrdinaryRowNotOneNoPageCanHold) {
  // A comma-separated value of nothing but tabs, in a column wide enough
  // for them, is a line without text: its row is as high as the others, on
  // the page the rows before it are on, rather than one that cannot be
  // placed anywhere.
  tovrel.BeginDoc();
  std::vector<std::pair<int, std::int32_t>> rows;
  const ScopedHandler<void(TQuib&, TQuibBand&, bool)> heights{
      tovrel.AfterPutBand, [&rows](TQuib& aQuib, TQuibBand& aBand, bool) {
        if (aBand.Role() != TBandRole::rlDetail) return;
        const TRect row = aBand.ClientRect();
        rows.emplace_back(aQuib.PageNumber(), row.Bottom - row.Top);
      }};
  TQuibTable& table = FileTable("tabs.csv", {"north of the river", "\t\t", "south", "\t"});
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  EXPECT_EQ(tovrel.PageNumber(), 1);
  tovrel.EndDoc();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_GT(rows[0].second, 0);
  for (const auto& [page, height] : rows) {
    EXPECT_EQ(page, 1);
    EXPECT_EQ(height, rows[0].second);
  }
  CheckPdf(File("out.pdf"));
  const std::string text = PageText("out.pdf");
  EXPECT_TRUE(std::regex_search(text, std::regex("north of the river\\s+south"))) << text;
}

TEST_F(TableTest, BandRolesAreIndexedRecordedCopiedAndForgotten) {
  tovrel.BeginDoc();
  TMemoryRecords records{{u"N"}, {TValueKind::vkInteger}, {}};
  for (int i = 0; i < 3; ++i) records.Rows.push_back({TQuibVariant::Integer(i)});
  TQuibTable& table = MemoryTable(records);
  TQuibBand& first = table.CreateBand();
  first.SetRole(TBandRole::rlBodyFooter);
  EXPECT_EQ(RecordedTail(2), Hex("93 05"));
  EXPECT_EQ(table.FindBand(TBandRole::rlBodyFooter), &first);
  EXPECT_EQ(first.GetDescription(), u"\r\nBand (BodyFooter)");
  // A second band takes the role: the first keeps its own but is no longer
  // found by it.
  TQuibBand& second = table.CreateBand();
  second.SetRole(TBandRole::rlBodyFooter);
  EXPECT_EQ(table.FindBand(TBandRole::rlBodyFooter), &second);
  EXPECT_EQ(first.Role(), TBandRole::rlBodyFooter);
  second.SetRole(TBandRole::rlTableFooter);
  EXPECT_EQ(table.FindBand(TBandRole::rlBodyFooter), nullptr);
  EXPECT_EQ(table.FindBand(TBandRole::rlTableFooter), &second);
  second.Free();
  EXPECT_EQ(table.FindBand(TBandRole::rlTableFooter), nullptr);
  EXPECT_EQ(table.BandCount(), 1);

  // A clone in the same table has no role; a copy into another table
  // plays the role there.
  TQuibBand& clone = first.CreateClone({});
  EXPECT_EQ(clone.Role(), TBandRole::rlNone);
  TQuibTable& other = MemoryTable(records);
  TQuibBand& copy = other.CreateBand();
  copy.CopyFrom(first, {}, true);
  EXPECT_EQ(copy.Role(), TBandRole::rlBodyFooter);
  EXPECT_EQ(other.FindBand(TBandRole::rlBodyFooter), &copy);
  // A standalone band takes no role.
  EXPECT_EQ(ErrorOf([&] { Canvas().CreateBand().SetRole(TBandRole::rlDetail); }), 76);

  // The first detail row does not start a page; each later one does. The
  // levels of row counts are those of the grouping.
  TQuibBand& detail = table.CreateBand(Arial10);
  detail.SetRole(TBandRole::rlDetail);
  detail.CreateCell(100, Arial10).Bind(TQuibVariant::Integer(0));
  detail.SetWantNewPage(true);
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  EXPECT_EQ(tovrel.PageNumber(), 3);
  EXPECT_EQ(detail.RowCount(0), 3);
  EXPECT_EQ(ErrorOf([&] { detail.RowCount(1); }), 41);
  tovrel.EndDoc();
  for (int page = 1; page <= 3; ++page) EXPECT_EQ(FirstLine(PageText("out.pdf", page)), std::to_string(page - 1));
}

TEST_F(TableTest, TextFileLinesAreSplitAndTyped) {
  struct TCsvCase {
    std::u16string line;
    std::vector<std::u16string> values;
  };
  for (const TCsvCase& c : std::vector<TCsvCase>{
           {uR"(a,"b, c","say ""hi""",)", {u"a", u"b, c", uR"(say "hi")"}},
           {u"", {}},
           {u"x,,y", {u"x", u"", u"y"}},
           {u" spaced , kept ", {u" spaced ", u" kept "}},
           {uR"("open, never closed)", {uR"("open, never closed)"}},
       }) {
    EXPECT_EQ(SplitCsvRecord(c.line), c.values) << UnicodeToUtf8(c.line);
  }
  EXPECT_EQ(SplitTabRecord(u" a \t\"b\tc\""), (std::vector<std::u16string>{u"a", u"\"b\tc\""}));

  // Words above numbers are the header; a column of 1, 2, 2.5 is real, one
  // with a word is text, one of dates is shown as short dates.
  tovrel.BeginDoc();
  TQuibTable& typed = FileTable("typed.txt", {"Label\tSum\tWhen", "1\t1\t12/13/2026", "word\t2\t12/14/2026",
                                              "3\t2.5\t12/15/2026"});
  auto& driver = dynamic_cast<TQuibTableDriver_File&>(*typed.GetDriver());
  EXPECT_EQ(driver.Header(), (std::vector<std::u16string>{u"Label", u"Sum", u"When"}));
  EXPECT_EQ(driver.FieldType(0), TValueKind::vkString);
  EXPECT_EQ(driver.FieldType(1), TValueKind::vkFloat);
  EXPECT_EQ(driver.FieldType(2), TValueKind::vkDateTime);
  EXPECT_EQ(typed.ItemCount(), 3);
  typed.Put(true);
  TQuibTable& numbers = FileTable("numbers.txt", {"1\t2", "3\t4"});
  EXPECT_TRUE(dynamic_cast<TQuibTableDriver_File&>(*numbers.GetDriver()).Header().empty());
  EXPECT_EQ(numbers.ItemCount(), 2);
  numbers.Put(true);
  tovrel.EndDoc();
  const std::string text = PageText("out.pdf", 1, true);
  EXPECT_TRUE(std::regex_search(text, std::regex("Label +Sum +When"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("word +2\\.00 +12/14/2026"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("0 +1\\s+1 +2\\s+3 +4"))) << text;
}

}  // namespace
}  // namespace quib::testing
