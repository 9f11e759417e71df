#pragma once
// TQuibTableDriver_XLS, the table driver that reads its records from a
// worksheet of an ".xls" workbook: the values through the component's
// spreadsheet application, and the worksheet's own look (row heights, page
// breaks, borders, fills, fonts, alignment, hyperlinks, column widths) from
// the workbook's records, which a table that does not ignore the source's
// formatting gives its detail band row by row.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "docengine/content/tables/TableFileDrivers.h"
#include "docengine/core/styles/StyleKinds.h"
#include "platform/office/XlsNumberFormat.h"
#include "platform/office/XlsWorkbook.h"

namespace quib {

class TQuibCell;
class TSpreadsheetApplication;
class TWorkbook;

// A block of cells of a worksheet, rows and columns from 0, both ends in.
struct TSheetRange {
  std::uint32_t FirstRow = 0;
  std::uint32_t FirstColumn = 0;
  std::uint32_t LastRow = 0;
  std::uint32_t LastColumn = 0;
};

// A range address as the spreadsheet writes it ("B2:D10", "$A$1", "C:E",
// "3:7", letter case ignored); nullopt for anything else.
std::optional<TSheetRange> ParseRangeAddress(std::u16string_view aAddress);

class TQuibTableDriver_XLS final : public TQuibTableDriver_File {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 17;
  using TQuibTableDriver_File::TQuibTableDriver_File;
  ~TQuibTableDriver_XLS() override;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  // Lets go of the workbook: the spreadsheet application closes it, and
  // its look read from the file goes too. A later put of the table opens
  // it again.
  void CloseSource() override;
  bool HasRichInfo() const override { return true; }
  // Opens the workbook the table's source names ("012" with its name) and
  // the worksheet and range its selection names ("075" with the
  // selection): a number is a worksheet's (from 1), a text a worksheet's
  // name, "!" and a range address, or the name alone for all its cells.
  void OpenSource() override;
  // Without the source's formatting the header of the field names;
  // with it none, the worksheet heads its columns itself.
  void BuildBodyHeader() override;
  void BuildBodyFooter() override;
  // The width of each selected column as the spreadsheet gives it.
  void ComputeDefaultFieldWidths() override;
  bool Eof() override;
  // Opens the workbook again first when the table's last put let it go.
  void FirstRecord() override;

  // The rows from the range's first down to the last used one inside it,
  // and the columns up to the last used one in any of those rows.
  std::int32_t SelectedRowCount() const { return FSelectedRowCount; }
  std::int32_t SelectedColCount() const { return FSelectedColCount; }
  const TSheetRange& SelectedRange() const { return FSelectedRange; }

 protected:
  // The row's values; with the source's formatting, the detail band takes
  // the row's look and each of its cells the look and shown text of its
  // worksheet cell.
  void SplitRecord() override;
  // The kinds are not inferred: every field is a text.
  void DetectFieldTypes() override {}

 private:
  // The workbook, its look and the selected range, as OpenSource says; on
  // a failure nothing stays open.
  void OpenWorkbook();
  void ReleaseWorkbook() noexcept;
  void SelectRange(const TQuibVariant& aSelection);
  // The row's height, borders and page break onto the detail band, each
  // cell's look onto its band cell.
  void CopyRowFormat(std::uint32_t aRow);
  void CopyCellFormat(TQuibCell& aCell, std::uint32_t aRow, std::uint32_t aColumn);
  // The text the worksheet shows for a cell, its value in the cell's
  // number format (General as far as aFits lets it), and the colour the
  // format gives it.
  platform::TXlsShownValue DisplayedText(std::uint32_t aRow, std::uint32_t aColumn,
                                         const platform::TXlsTextFits& aFits) const;
  // The cell shows aText in a text of the alignment; the text.
  TQuibVisualObject* AssignShownText(TQuibCell& aCell, const std::u16string& aText, THorzAlignment aAlignment);
  const platform::TXlsSheet& Sheet() const;

  // The application that opened FBook; it outlives the table's drivers.
  TSpreadsheetApplication* FApplication = nullptr;
  TWorkbook* FBook = nullptr;
  // The workbook was let go after a put; the next one opens it again.
  bool FReleased = false;
  std::optional<platform::TXlsWorkbook> FFormats;
  const platform::TXlsSheet* FSheet = nullptr;
  TSheetRange FSelectedRange;
  std::int32_t FSelectedRowCount = 0;
  std::int32_t FSelectedColCount = 0;
};

}  // namespace quib
