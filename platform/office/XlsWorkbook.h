#pragma once
// The look of an ".xls" workbook as its BIFF8 records give it: fonts, cell
// formats (borders, fill, alignment, number format), the colour palette,
// the date system, and per worksheet the cells' formats, row heights,
// column widths, hyperlinks and page breaks, and the values that are no
// texts (numbers, a formula's number, Booleans, errors), which the number
// formats show (XlsNumberFormat). Texts are not read here. Every record's
// length, count and offset is checked against the bytes there, and every
// counted text, in whichever substream, against the record that holds it
// (a shared string against its table's records). A file is refused, too,
// where a simpler reader of it (one that finds the stream by its own rules
// and walks it front to back) would read other bytes or past a record,
// count a date's days for seconds, or make a sheet's cells over and over.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A workbook whose records do not hold together.
class EXlsWorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The four edges of a cell, in the order the cell formats are read with.
enum class TXlsEdge : std::uint8_t { Left, Top, Right, Bottom };

struct TXlsBorder {
  // 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair,
  // 8 medium dashed, 9 dash-dot, 10 medium dash-dot, 11 dash-dot-dot, 12
  // medium dash-dot-dot, 13 slanted dash-dot.
  std::uint8_t LineStyle = 0;
  std::uint16_t ColorIndex = 64;
};

struct TXlsFont {
  std::u16string Name = u"Arial";
  // In twentieths of a point.
  std::uint16_t Height = 200;
  bool Italic = false;
  bool StrikeOut = false;
  std::uint16_t ColorIndex = 0x7FFF;
  // 400 normal, 700 bold.
  std::uint16_t Weight = 400;
  // 0 none; single, double and the accounting kinds otherwise.
  std::uint8_t Underline = 0;
};

struct TXlsCellFormat {
  std::uint16_t FontIndex = 0;
  std::uint16_t NumberFormat = 0;
  // 0 general, 1 left, 2 centre, 3 right, 4 fill, 5 justify, 6 centre
  // across the selection, 7 distributed.
  std::uint8_t HorizontalAlignment = 0;
  // 0 top, 1 centre, 2 bottom, 3 justify, 4 distributed.
  std::uint8_t VerticalAlignment = 2;
  // 0 by the content, 1 left to right, 2 right to left.
  std::uint8_t ReadingOrder = 0;
  std::array<TXlsBorder, 4> Borders{};
  // 0 none, 1 solid, 2 to 18 the patterns and grey shades.
  std::uint8_t FillPattern = 0;
  std::uint16_t FillForeColor = 64;
  std::uint16_t FillBackColor = 65;

  const TXlsBorder& Border(TXlsEdge aEdge) const { return Borders[static_cast<std::size_t>(aEdge)]; }
};

struct TXlsRow {
  // In twentieths of a point.
  std::uint16_t Height = 255;
  bool Hidden = false;
  // The row's own cell format, for its cells without one.
  std::optional<std::uint16_t> Format;
};

struct TXlsColumns {
  std::uint16_t First = 0;
  std::uint16_t Last = 0;
  // In 256ths of the width of a digit.
  std::uint16_t Width = 0;
  std::uint16_t Format = 15;
  bool Hidden = false;
};

struct TXlsHyperlink {
  std::uint16_t FirstRow = 0;
  std::uint16_t LastRow = 0;
  std::uint16_t FirstColumn = 0;
  std::uint16_t LastColumn = 0;
  // The target address (a URL or a file); empty for a link to a place in
  // the workbook only.
  std::u16string Address;
  // The place in the target ("Sheet2!A1").
  std::u16string Location;
};

// An error value of a cell, as the spreadsheet shows it ("#DIV/0!").
struct TXlsError {
  std::u16string_view Text;
  bool operator==(const TXlsError&) const = default;
};

// A cell's value that is no text: a number, a Boolean, an error.
using TXlsCellValue = std::variant<double, bool, TXlsError>;

// The rows and columns a worksheet says it uses: its last used row and
// column plus one.
struct TXlsExtent {
  std::uint32_t Rows = 0;
  std::uint16_t Columns = 0;
};

struct TXlsSheet {
  std::u16string Name;
  // 0 worksheet, 1 macro sheet, 2 chart, 6 module.
  std::uint8_t Kind = 0;
  // In twentieths of a point.
  std::uint16_t DefaultRowHeight = 255;
  // Default column width in characters, and the standard width in 256ths
  // of a character when the sheet gives one.
  std::uint16_t DefaultColumnWidth = 8;
  std::optional<std::uint16_t> StandardWidth;
  // Cell formats by (row << 16 | column).
  std::map<std::uint32_t, std::uint16_t> CellFormats;
  // The values that are no texts, by (row << 16 | column).
  std::map<std::uint32_t, TXlsCellValue> Values;
  std::map<std::uint16_t, TXlsRow> Rows;
  std::vector<TXlsColumns> Columns;
  std::vector<TXlsHyperlink> Hyperlinks;
  // The rows that start a new page (the first row below each break).
  std::vector<std::uint16_t> PageBreakRows;
  // As its DIMENSION record gives it; none when the sheet has no such
  // record (its cells then say how far it goes).
  std::optional<TXlsExtent> DeclaredExtent;
};

class TXlsWorkbook {
 public:
  // Cell format 15 is the one of cells that name none.
  static constexpr std::uint16_t DefaultCellFormat = 15;

  // Reads the records of a workbook stream (the "Workbook" stream of the
  // compound file); EXlsWorkbookError when they do not hold together or
  // are not BIFF8.
  static TXlsWorkbook FromStream(std::span<const std::uint8_t> aStream);
  // Reads an ".xls" file's bytes: its compound file, then the stream.
  static TXlsWorkbook FromFile(std::span<const std::uint8_t> aFile);

  const std::vector<TXlsSheet>& Sheets() const { return FSheets; }
  // The worksheet of that name, letter case ignored; nullptr when none.
  const TXlsSheet* FindSheet(std::u16string_view aName) const;
  const std::vector<TXlsFont>& Fonts() const { return FFonts; }
  const std::vector<TXlsCellFormat>& CellFormats() const { return FCellFormats; }

  // The format of a cell: its own, else its row's, else its column's,
  // else the default; a format the workbook lacks reads as the default.
  const TXlsCellFormat& CellFormatAt(const TXlsSheet& aSheet, std::uint32_t aRow, std::uint32_t aColumn) const;
  const TXlsCellFormat& CellFormat(std::uint16_t aIndex) const;
  // A format's font; the first font, or a default one, for an index the
  // workbook lacks (index 4 is never written and means the fifth record).
  const TXlsFont& FontOf(const TXlsCellFormat& aFormat) const;
  // The format code of a number format: the workbook's own, else the
  // built-in one; empty for an unknown index.
  std::u16string NumberFormatCode(std::uint16_t aIndex) const;
  // Dates count from 1904 rather than from 1900.
  bool Date1904() const { return FDate1904; }
  // A cell's value that is no text; nullptr for a text or an empty cell.
  static const TXlsCellValue* CellValueAt(const TXlsSheet& aSheet, std::uint32_t aRow, std::uint32_t aColumn);
  // The colour of a palette index as 0xBBGGRR; the automatic colours are
  // black for text and lines (64, 0x7FFF) and white for backgrounds (65).
  std::uint32_t Color(std::uint16_t aIndex) const;

  // A row's height in twentieths of a point; 0 for a hidden row.
  std::uint16_t RowHeight(const TXlsSheet& aSheet, std::uint32_t aRow) const;
  // A column's width in points, as the spreadsheet shows it with its
  // default font (digits 7 pixels wide at 96 pixels an inch).
  double ColumnWidthPoints(const TXlsSheet& aSheet, std::uint32_t aColumn) const;
  // The first hyperlink over a cell; nullptr when none.
  static const TXlsHyperlink* HyperlinkAt(const TXlsSheet& aSheet, std::uint32_t aRow, std::uint32_t aColumn);
  static bool PageBreakBefore(const TXlsSheet& aSheet, std::uint32_t aRow);

 private:
  std::vector<TXlsSheet> FSheets;
  std::vector<TXlsFont> FFonts;
  std::vector<TXlsCellFormat> FCellFormats;
  std::map<std::uint16_t, std::u16string> FNumberFormats;
  // Indexes 8 to 63.
  std::array<std::uint32_t, 56> FPalette{};
  bool FDate1904 = false;
};

}  // namespace platform
