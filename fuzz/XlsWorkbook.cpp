// Fuzz target over the look of ".xls" workbooks: the first byte says
// whether the rest is a whole file (its compound file, then its workbook
// stream) or a workbook stream alone, so that the records are reached
// without the container too. A workbook is either refused with a reason or
// read, every look-up of the read one answers for any cell, and every
// value it holds is shown in its cell's number format, as is a text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "fuzz/FuzzRequire.h"
#include "platform/office/XlsNumberFormat.h"
#include "platform/office/XlsWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform;
  if (size < 1) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  try {
    const TXlsWorkbook book = (data[0] & 1) != 0 ? TXlsWorkbook::FromStream(bytes) : TXlsWorkbook::FromFile(bytes);
    for (const TXlsSheet& sheet : book.Sheets()) {
      for (const std::uint32_t row : {0u, 1u, 2u, 65535u, 70000u}) {
        for (const std::uint32_t column : {0u, 1u, 3u, 255u, 70000u}) {
          const TXlsCellFormat& format = book.CellFormatAt(sheet, row, column);
          const TXlsFont& font = book.FontOf(format);
          fuzz::Require(book.Color(font.ColorIndex) <= 0xFFFFFF, "a colour is an RGB value");
          for (const TXlsBorder& border : format.Borders) (void)book.Color(border.ColorIndex);
          (void)book.Color(format.FillForeColor);
          (void)XlsShownText(book.NumberFormatCode(format.NumberFormat), u"text");
          (void)TXlsWorkbook::HyperlinkAt(sheet, row, column);
        }
        (void)book.RowHeight(sheet, row);
        fuzz::Require(book.ColumnWidthPoints(sheet, row) >= 0, "a column is not of negative width");
        (void)TXlsWorkbook::PageBreakBefore(sheet, row);
      }
      for (const auto& [cell, value] : sheet.Values) {
        if (const auto* number = std::get_if<double>(&value)) {
          const TXlsCellFormat& format = book.CellFormatAt(sheet, cell >> 16, cell & 0xFFFF);
          (void)XlsShownNumber(book.NumberFormatCode(format.NumberFormat), *number, book.Date1904());
        }
      }
      fuzz::Require(book.FindSheet(sheet.Name) != nullptr, "a sheet is found by its name");
    }
  } catch (const EXlsWorkbookError&) {
  }
  return 0;
}
