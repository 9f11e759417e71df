// Tables made by a cell's value source, on pages of real PDF documents the
// concrete component makes and pdftotext reads back: a comma-separated file
// assigned to a band's cell shows every record in a row of fixed height
// and in a row of automatic height, which grows to its table and breaks
// over the pages with the table's header on each and the row's other cells
// beside it; a fixed row too low for its table raises rather than leave
// records out; and the replay draws the same rows on the same pages.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/tables/Table.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/docengine/support/TestFolder.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

constexpr std::u16string_view Arial10 = u"FontName=Arial;FontSize=10";

class TableCellTest : public TovrelTest {
 protected:
  TableCellTest() {
    RegisterContentClasses();
    tovrel.SetLengthUnit(TLengthUnit::luTenth);
    tovrel.SetPageWidth(2100);
    tovrel.SetPageHeight(2970);
  }
  // A comma-separated file of a header line and aRecords records
  // "Rec 001,1" ...
  std::u16string RecordsFile(int aRecords) {
    std::string text = "Item,Qty\r\n";
    for (int i = 1; i <= aRecords; ++i) {
      char line[32];
      std::snprintf(line, sizeof line, "Rec %03d,%d\r\n", i, i * 7);
      text += line;
    }
    TestFolder::WriteBytes(File("records.csv"), text);
    return Utf8ToUnicode(File("records.csv").string());
  }
  // A row of a label cell and a cell whose value source is the records'
  // file.
  TQuibBand& RowWithTable(int aRecords, std::int32_t aHeight) {
    TQuibBand& band = tovrel.Canvas().CreateBand(Arial10);
    band.CreateCell(400, Arial10).Assign(TQuibVariant::UString(u"Stock list"));
    band.CreateCell(1200, Arial10).Assign(TQuibVariant::UString(RecordsFile(aRecords)));
    band.SetHeight(aHeight);
    return band;
  }
  std::string Text(const std::string& aFile, int aPage = 0) {
    const std::string pages = aPage == 0 ? "" : " -f " + std::to_string(aPage) + " -l " + std::to_string(aPage);
    return RunTool("pdftotext -layout" + pages + " " + Quoted(File(aFile)) + " -").Output;
  }
};

// The records a page's text shows, in their order.
std::vector<int> RecordsShown(const std::string& aText) {
  std::vector<int> shown;
  const std::regex record("Rec (\\d{3}) +(\\d+)");
  for (auto it = std::sregex_iterator(aText.begin(), aText.end(), record); it != std::sregex_iterator(); ++it) {
    const int i = std::stoi((*it)[1]);
    EXPECT_EQ(std::stoi((*it)[2]), i * 7) << (*it)[0];
    shown.push_back(i);
  }
  return shown;
}

std::vector<int> OneTo(int aCount) {
  std::vector<int> numbers;
  for (int i = 1; i <= aCount; ++i) numbers.push_back(i);
  return numbers;
}

TEST_F(TableCellTest, ACsvInABandsCellShowsEveryRecordInARowOfFixedAndOfAutomaticHeight) {
  const struct {
    const char* Row;
    std::int32_t Height;
    int Records;
    bool OnePage;
  } rows[] = {
      {"fixed", 2500, 40, true},
      {"automatic", BandHeightAutomatic, 100, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Row);
    tovrel.BeginDoc();
    TQuibBand& band = RowWithTable(row.Records, row.Height);
    EXPECT_EQ(band.Put(true), TStatus::stOk);
    const int pages = tovrel.PageNumber();
    tovrel.EndDoc();
    CheckPdf(File("out.pdf"));
    EXPECT_EQ(pages == 1, row.OnePage) << pages << " pages";
    const std::string text = Text("out.pdf");
    EXPECT_EQ(RecordsShown(text), OneTo(row.Records)) << text;
    // The row's other cell shows once, beside the first records.
    EXPECT_TRUE(std::regex_search(text, std::regex("Stock list +Item +Qty"))) << text;
    EXPECT_EQ(text.find("Stock list"), text.rfind("Stock list")) << text;
  }
}

TEST_F(TableCellTest, ARowHoldingATableLongerThanAPageBreaksWithTheTableAndReplaysAlike) {
  tovrel.BeginDoc();
  TQuibBand& band = RowWithTable(100, BandHeightAutomatic);
  EXPECT_EQ(band.Put(true), TStatus::stOk);
  const int pages = tovrel.PageNumber();
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
  ASSERT_GE(pages, 2);
  // Each page holds a run of the records under the table's header: the
  // next page goes on from the record after the last one of the page
  // before, and the last page ends with the last record.
  int next = 1;
  for (int page = 1; page <= pages; ++page) {
    const std::string text = Text("out.pdf", page);
    const std::vector<int> shown = RecordsShown(text);
    ASSERT_FALSE(shown.empty()) << "page " << page << ":\n" << text;
    EXPECT_EQ(shown.front(), next) << "page " << page;
    EXPECT_EQ(shown.back() - shown.front() + 1, static_cast<int>(shown.size())) << "page " << page;
    EXPECT_TRUE(std::regex_search(text, std::regex("Item +Qty\\s+Rec " + std::to_string(1000 + next).substr(1))))
        << "page " << page << ":\n" << text;
    next = shown.back() + 1;
  }
  EXPECT_EQ(next, 101);

  // The replay breaks the row where the put did and draws the same rows.
  const std::string shown = Text("out.pdf");
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  CheckPdf(File("again.pdf"));
  EXPECT_EQ(Text("again.pdf"), shown);
}

TEST_F(TableCellTest, ARowOfFixedHeightTooLowForItsTableRaisesAndTheDocumentGoesOn) {
  tovrel.BeginDoc();
  TQuibBand& low = RowWithTable(40, 400);
  std::string what;
  EXPECT_EQ(ErrorOf([&] { low.Put(true); }, &what), 72);
  EXPECT_NE(what.find("Table"), std::string::npos) << what;
  // The same row, high enough, is put afterwards.
  low.SetHeight(2500);
  EXPECT_EQ(low.Put(true), TStatus::stOk);
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
  const std::string text = Text("out.pdf");
  EXPECT_EQ(RecordsShown(text), OneTo(40));
  EXPECT_TRUE(std::regex_search(text, std::regex("Stock list +Item +Qty"))) << text;
}

}  // namespace
}  // namespace quib::testing
