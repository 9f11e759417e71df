// The spreadsheet table driver: opening the workbook and choosing the
// worksheet and range, the rows' values, and the worksheet's look given to
// the table's detail band.

#include "docengine/content/tables/TableSpreadsheetDriver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/tables/Table.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/services/OfficeApplications.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/values/ColorEx.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/office/XlsNumberFormat.h"
#include "platform/system/Locale.h"

namespace quib {
namespace {

using platform::TXlsCellFormat;
using platform::TXlsEdge;
using platform::TXlsWorkbook;

// A worksheet's extent.
constexpr std::uint32_t SheetRows = 65536;
constexpr std::uint32_t SheetColumns = 256;
constexpr TSheetRange WholeSheet{0, 0, SheetRows - 1, SheetColumns - 1};

std::int32_t Nearest(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

// ---- Borders -------------------------------------------------------------------------

enum class TLineWeight : std::uint8_t { Hairline, Thin, Medium, Thick };

struct TLineLook {
  bool Continuous;
  TLineWeight Weight;
};

// What each of the workbook's line styles is in the spreadsheet's terms:
// a continuous line or not, and its weight. A side without a line reads as
// a thin one.
constexpr std::array<TLineLook, 14> LineLooks{{
    {false, TLineWeight::Thin},      // none
    {true, TLineWeight::Thin},       // thin
    {true, TLineWeight::Medium},     // medium
    {false, TLineWeight::Thin},      // dashed
    {false, TLineWeight::Thin},      // dotted
    {true, TLineWeight::Thick},      // thick
    {false, TLineWeight::Thick},     // double
    {true, TLineWeight::Hairline},   // hair
    {false, TLineWeight::Medium},    // medium dashed
    {false, TLineWeight::Thin},      // dash-dot
    {false, TLineWeight::Medium},    // medium dash-dot
    {false, TLineWeight::Thin},      // dash-dot-dot
    {false, TLineWeight::Medium},    // medium dash-dot-dot
    {false, TLineWeight::Medium},    // slanted dash-dot
}};

TLineLook LineLook(std::uint8_t aLineStyle) {
  return aLineStyle < LineLooks.size() ? LineLooks[aLineStyle] : TLineLook{false, TLineWeight::Thin};
}

// Tenths of a millimetre by weight; a hairline is at least one unit.
std::int32_t BorderWidth(TQuib& aQuib, TLineWeight aWeight) {
  switch (aWeight) {
    case TLineWeight::Hairline: return std::max(1, aQuib.TenthToUnit(1));
    case TLineWeight::Thin: return aQuib.TenthToUnit(3);
    case TLineWeight::Medium: return aQuib.TenthToUnit(5);
    case TLineWeight::Thick: return aQuib.TenthToUnit(10);
  }
  return aQuib.TenthToUnit(3);
}

// The sides of a format's borders onto an object: the top and bottom only
// where the object's parent does not draw them already.
void CopyBorders(TQuibVisualObject& aObject, const TXlsCellFormat& aFormat, const TXlsWorkbook& aBook) {
  const TQuibVisualObject* parent = aObject.Parent();
  const auto drawn = [&](TXlsEdge edge) { return aFormat.Border(edge).LineStyle != 0; };
  const auto parentDraws = [&](int side) { return parent != nullptr && TQuibVisualObject::HasBorder(*parent, side); };
  const bool left = drawn(TXlsEdge::Left);
  const bool right = drawn(TXlsEdge::Right);
  const bool top = drawn(TXlsEdge::Top) && !parentDraws(1);
  const bool bottom = drawn(TXlsEdge::Bottom) && !parentDraws(3);
  const platform::TXlsBorder& leftBorder = aFormat.Border(TXlsEdge::Left);
  using enum TQuibBorderStyle;
  TQuibBorderStyle style = brNone;
  if (left && top && right && bottom) {
    style = LineLook(leftBorder.LineStyle).Continuous ? brRect : brDashed;
  } else if (top && bottom) {
    style = brTopBottom;
  } else if (top) {
    style = brTop;
  } else if (bottom) {
    style = brBottom;
  } else if (left && right) {
    style = brLeftRight;
  } else if (left) {
    style = brLeft;
  } else if (right) {
    style = brRight;
  }
  aObject.SetBorderStyle(style);
  if (style == brNone) return;
  aObject.SetBorderColor(aBook.Color(leftBorder.ColorIndex));
  aObject.SetBorderWidth(BorderWidth(aObject.Quib(), LineLook(leftBorder.LineStyle).Weight));
}

// ---- Fills ---------------------------------------------------------------------------

struct TFillLook {
  platform::TBrushStyle Style;
  // The grey level of a shade (0 black to 100 white); -1 for a colour.
  std::int8_t GreyLevel;
};

// The workbook's fill patterns by number: the hatches the brush has, the
// grey shades as a solid grey.
constexpr std::array<TFillLook, 19> FillLooks{{
    {platform::TBrushStyle::bsClear, -1},       // none
    {platform::TBrushStyle::bsSolid, -1},       // solid
    {platform::TBrushStyle::bsSolid, 50},       // 50 % grey
    {platform::TBrushStyle::bsSolid, 75},       // 75 % grey
    {platform::TBrushStyle::bsSolid, 25},       // 25 % grey
    {platform::TBrushStyle::bsHorizontal, -1},  // horizontal stripes
    {platform::TBrushStyle::bsVertical, -1},    // vertical stripes
    {platform::TBrushStyle::bsFDiagonal, -1},   // reverse diagonal stripes
    {platform::TBrushStyle::bsBDiagonal, -1},   // diagonal stripes
    {platform::TBrushStyle::bsCross, -1},       // diagonal crosshatch
    {platform::TBrushStyle::bsSolid, 75},       // thick diagonal crosshatch
    {platform::TBrushStyle::bsHorizontal, -1},  // thin horizontal stripes
    {platform::TBrushStyle::bsVertical, -1},    // thin vertical stripes
    {platform::TBrushStyle::bsFDiagonal, -1},   // thin reverse diagonal stripes
    {platform::TBrushStyle::bsBDiagonal, -1},   // thin diagonal stripes
    {platform::TBrushStyle::bsCross, -1},       // thin crosshatch
    {platform::TBrushStyle::bsDiagCross, -1},   // thin diagonal crosshatch
    {platform::TBrushStyle::bsSolid, 16},       // 12.5 % grey
    {platform::TBrushStyle::bsSolid, 8},        // 6.25 % grey
}};

// The cell's fill colour: a solid fill keeps it as the pattern's colour,
// the others as the background under the pattern.
void CopyFill(TQuibVisualObject& aObject, const TXlsCellFormat& aFormat, const TXlsWorkbook& aBook) {
  aObject.SetBrushColor(aBook.Color(aFormat.FillPattern == 1 ? aFormat.FillForeColor : aFormat.FillBackColor));
  if (aFormat.FillPattern >= FillLooks.size()) return;
  const TFillLook look = FillLooks[aFormat.FillPattern];
  aObject.SetBrushStyle(look.Style);
  if (look.GreyLevel >= 0) aObject.SetBrushColorEx(EncodeColorEx(TColorSpace::csGrayScale, look.GreyLevel));
}

// ---- Fonts and alignment ---------------------------------------------------------------

constexpr std::uint16_t BoldWeight = 700;

void CopyFont(TQuibVisualObject& aObject, const TXlsCellFormat& aFormat, const TXlsWorkbook& aBook) {
  const platform::TXlsFont& font = aBook.FontOf(aFormat);
  aObject.SetFontName(font.Name);
  aObject.SetFontSize(Nearest(font.Height / 20.0));
  aObject.SetFontColor(aBook.Color(font.ColorIndex));
  aObject.SetFontBold(font.Weight >= BoldWeight);
  aObject.SetFontItalic(font.Italic);
  aObject.SetFontUnderline(font.Underline != 0);
  aObject.SetFontStrikeOut(font.StrikeOut);
}

// The general alignment puts numbers to the right and texts to the side
// their reading order starts from.
THorzAlignment Alignment(const TXlsCellFormat& aFormat, TValueKind aFieldKind) {
  switch (aFormat.HorizontalAlignment) {
    case 1: return THorzAlignment::haLeft;
    case 2: return THorzAlignment::haCenter;
    case 3: return THorzAlignment::haRight;
    case 5: return THorzAlignment::haFullJustify;
    default: break;
  }
  if (aFieldKind == TValueKind::vkInteger || aFieldKind == TValueKind::vkFloat) return THorzAlignment::haRight;
  constexpr std::uint8_t RightToLeft = 2;
  return aFormat.ReadingOrder == RightToLeft ? THorzAlignment::haRight : THorzAlignment::haLeft;
}

TVertAlignment VertAlignment(const TXlsCellFormat& aFormat) {
  switch (aFormat.VerticalAlignment) {
    case 1: return TVertAlignment::vaCenter;
    case 2: return TVertAlignment::vaBottom;
    default: return TVertAlignment::vaTop;
  }
}

// ---- Shown values ----------------------------------------------------------------------

// The separators and names the worksheet's numbers and dates are shown
// with: the user's.
platform::TXlsNumberLocale NumberLocale() {
  const platform::LocaleInfo& locale = platform::CurrentLocale();
  platform::TXlsNumberLocale shown;
  shown.DecimalSeparator = Utf8ToUnicode(locale.DecimalSeparator);
  shown.ThousandSeparator = Utf8ToUnicode(locale.ThousandSeparator);
  const auto names = [](const auto& aFrom, auto& aTo) {
    for (std::size_t i = 0; i < aTo.size(); ++i) aTo[i] = Utf8ToUnicode(aFrom[i]);
  };
  names(locale.ShortMonthNames, shown.ShortMonthNames);
  names(locale.LongMonthNames, shown.LongMonthNames);
  names(locale.ShortDayNames, shown.ShortDayNames);
  names(locale.LongDayNames, shown.LongDayNames);
  return shown;
}

// ---- Files and ranges ------------------------------------------------------------------

std::vector<std::uint8_t> ReadFileBytes(const std::string& aFileName) {
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) RaiseQuibError(TQuibMessage::CannotOpenFile, aFileName);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) RaiseQuibError(TQuibMessage::CannotOpenFile, aFileName);
  return bytes;
}

// A worksheet name the spreadsheet wrote in single quotes (as it writes
// names with blanks), a doubled quote in it standing for one.
std::u16string UnquotedSheetName(std::u16string aName) {
  if (aName.size() < 2 || aName.front() != u'\'' || aName.back() != u'\'') return aName;
  std::u16string name;
  for (std::size_t i = 1; i + 1 < aName.size(); ++i) {
    name += aName[i];
    if (aName[i] == u'\'' && i + 2 < aName.size() && aName[i + 1] == u'\'') ++i;
  }
  return name;
}

// One end of a range address: a column, a row, or both.
struct TCellReference {
  std::optional<std::uint32_t> Row;
  std::optional<std::uint32_t> Column;
};

std::optional<TCellReference> ParseCellReference(std::u16string_view aText) {
  std::size_t i = 0;
  const auto skipDollar = [&] {
    if (i < aText.size() && aText[i] == u'$') ++i;
  };
  skipDollar();
  std::uint32_t column = 0;
  std::size_t letters = 0;
  for (; i < aText.size() && letters <= 3; ++i, ++letters) {
    const char16_t c = aText[i] >= u'a' && aText[i] <= u'z' ? static_cast<char16_t>(aText[i] - 32) : aText[i];
    if (c < u'A' || c > u'Z') break;
    column = column * 26 + (c - u'A' + 1);
  }
  skipDollar();
  std::uint32_t row = 0;
  std::size_t digits = 0;
  for (; i < aText.size() && digits <= 6; ++i, ++digits) {
    if (aText[i] < u'0' || aText[i] > u'9') break;
    row = row * 10 + (aText[i] - u'0');
  }
  if (i != aText.size() || (letters == 0 && digits == 0)) return std::nullopt;
  if (letters > 0 && column > SheetColumns) return std::nullopt;
  if (digits > 0 && (row == 0 || row > SheetRows)) return std::nullopt;
  TCellReference reference;
  if (digits > 0) reference.Row = row - 1;
  if (letters > 0) reference.Column = column - 1;
  return reference;
}

}  // namespace

std::optional<TSheetRange> ParseRangeAddress(std::u16string_view aAddress) {
  const std::size_t colon = aAddress.find(u':');
  const auto first = ParseCellReference(aAddress.substr(0, colon));
  const auto last = colon == std::u16string_view::npos ? first : ParseCellReference(aAddress.substr(colon + 1));
  if (!first || !last) return std::nullopt;
  const bool cells = first->Row && first->Column && last->Row && last->Column;
  const bool columns = !first->Row && !last->Row && first->Column && last->Column;
  const bool rows = first->Row && last->Row && !first->Column && !last->Column;
  // A whole column or row is a range only with its other end.
  if (!cells && (colon == std::u16string_view::npos || (!columns && !rows))) return std::nullopt;
  TSheetRange range = WholeSheet;
  if (first->Row) {
    range.FirstRow = std::min(*first->Row, *last->Row);
    range.LastRow = std::max(*first->Row, *last->Row);
  }
  if (first->Column) {
    range.FirstColumn = std::min(*first->Column, *last->Column);
    range.LastColumn = std::max(*first->Column, *last->Column);
  }
  return range;
}

// ---- Opening and closing ---------------------------------------------------------------

TQuibTableDriver_XLS::~TQuibTableDriver_XLS() { ReleaseWorkbook(); }

void TQuibTableDriver_XLS::OpenSource() { OpenWorkbook(); }

void TQuibTableDriver_XLS::OpenWorkbook() {
  TQuibTable& table = Table();
  const std::string fileName = UnicodeToUtf8(VariantToStr(table.Source()));
  // The workbook's structure is followed by the checked reader first: a
  // file it cannot follow is never handed to the spreadsheet application.
  try {
    FFormats = TXlsWorkbook::FromFile(ReadFileBytes(fileName));
  } catch (const platform::EXlsWorkbookError&) {
    RaiseQuibError(TQuibMessage::CannotOpenFile, fileName);
  }
  try {
    FApplication = &Quib().StartExcel();
    FBook = &FApplication->OpenWorkbook(fileName);
    SelectRange(table.Selection());
  } catch (...) {
    ReleaseWorkbook();
    throw;
  }
  FReleased = false;
  std::vector<TFieldDef> fields;
  for (std::int32_t i = 0; i < FSelectedColCount; ++i) {
    fields.push_back({Utf8ToUnicode(std::to_string(i)), TValueKind::vkString});
  }
  SetFieldDefs(std::move(fields));
}

void TQuibTableDriver_XLS::ReleaseWorkbook() noexcept {
  if (FApplication != nullptr && FBook != nullptr) FApplication->CloseWorkbook(*FBook);
  FBook = nullptr;
  FSheet = nullptr;
  FFormats.reset();
}

void TQuibTableDriver_XLS::SelectRange(const TQuibVariant& aSelection) {
  const auto refuse = [&aSelection] {
    RaiseQuibError(TQuibMessage::InvalidSelection, UnicodeToUtf8(VariantToStr(aSelection)));
  };
  int sheet = -1;
  TSheetRange range = WholeSheet;
  switch (VariantKind(aSelection)) {
    case TValueKind::vkInteger: {
      std::int32_t number = 0;
      if (TryVariantToInt(aSelection, number)) sheet = number - 1;
      break;
    }
    case TValueKind::vkString: {
      const auto [name, address] = SplitAt(VariantToStr(aSelection), u'!');
      sheet = FBook->SheetIndex(UnicodeToUtf8(UnquotedSheetName(name)));
      if (!address.empty()) {
        const auto parsed = ParseRangeAddress(address);
        if (!parsed) refuse();
        range = *parsed;
      }
      break;
    }
    default: refuse();
  }
  if (sheet < 0 || !FBook->SelectSheet(sheet)) refuse();
  FSheet = FFormats->FindSheet(Utf8ToUnicode(FBook->SheetName(sheet)));

  // The last used row inside the range, and the last used column of any of
  // its rows: a row whose last value stands left of another row's keeps
  // every column.
  std::int64_t lastRow = -1;
  std::int64_t lastColumn = -1;
  const std::uint32_t rows = std::min<std::uint32_t>(range.LastRow + 1, FBook->RowCount());
  const std::uint32_t columns = std::min<std::uint32_t>(range.LastColumn + 1, FBook->ColumnCount());
  for (std::uint32_t row = range.FirstRow; row < rows; ++row) {
    for (std::uint32_t column = range.FirstColumn; column < columns; ++column) {
      if (FBook->CellText(row, column).empty()) continue;
      lastRow = row;
      lastColumn = std::max<std::int64_t>(lastColumn, column);
    }
  }
  FSelectedRange = range;
  FSelectedRowCount = lastRow < 0 ? 0 : static_cast<std::int32_t>(lastRow - range.FirstRow + 1);
  FSelectedColCount = lastColumn < 0 ? 0 : static_cast<std::int32_t>(lastColumn - range.FirstColumn + 1);
}

void TQuibTableDriver_XLS::CloseSource() {
  // A table put once is often left to the end of the document, or put
  // again: the workbook goes now, not with the table.
  ReleaseWorkbook();
  FReleased = true;
  TQuibTableDriver_File::CloseSource();
}

void TQuibTableDriver_XLS::FirstRecord() {
  if (FReleased) OpenWorkbook();
  TQuibTableDriver_File::FirstRecord();
}

const platform::TXlsSheet& TQuibTableDriver_XLS::Sheet() const {
  // A worksheet the records do not name has the look of an empty one.
  static const platform::TXlsSheet plain;
  return FSheet != nullptr ? *FSheet : plain;
}

// ---- Layout ----------------------------------------------------------------------------

void TQuibTableDriver_XLS::BuildBodyHeader() {
  if (!Table().UsesRichInfo()) {
    TQuibTableDriver_File::BuildBodyHeader();
    return;
  }
  if (TQuibBand* header = Table().FindBand(TBandRole::rlBodyHeader)) header->Free();
}

void TQuibTableDriver_XLS::BuildBodyFooter() {
  if (!Table().UsesRichInfo()) {
    TQuibTableDriver_File::BuildBodyFooter();
    return;
  }
  if (TQuibBand* footer = Table().FindBand(TBandRole::rlBodyFooter)) footer->Free();
}

void TQuibTableDriver_XLS::ComputeDefaultFieldWidths() {
  std::vector<std::int32_t>& widths = DefaultFieldWidths();
  widths.clear();
  if (!FFormats) return;
  // The spreadsheet's width of a column, taken as screen pixels.
  for (std::int32_t j = 0; j < FSelectedColCount; ++j) {
    const double width = FFormats->ColumnWidthPoints(Sheet(), FSelectedRange.FirstColumn + static_cast<std::uint32_t>(j));
    widths.push_back(Canvas().ScreenPixelToUnit(Nearest(width)));
  }
}

// ---- Records ---------------------------------------------------------------------------

bool TQuibTableDriver_XLS::Eof() {
  const std::int32_t index = Table().RecordIndex();
  return index < 0 || index >= FSelectedRowCount;
}

void TQuibTableDriver_XLS::SplitRecord() {
  // A program reading on after the put has let the workbook go.
  if (FReleased) OpenWorkbook();
  // A driver a replay chose has opened nothing.
  if (FBook == nullptr) return;
  const std::uint32_t row = FSelectedRange.FirstRow + static_cast<std::uint32_t>(Table().RecordIndex());
  std::vector<std::u16string> values;
  for (std::int32_t j = 0; j < FSelectedColCount; ++j) {
    values.push_back(Utf8ToUnicode(FBook->CellText(row, FSelectedRange.FirstColumn + static_cast<std::uint32_t>(j))));
  }
  SetRecordValues(std::move(values));
  TQuibTable& table = Table();
  // The band takes each row's look while the table puts its rows: before,
  // the layout is still being built (its cells bind to the fields and so
  // load the first record).
  if (!table.UsesRichInfo() || table.Status() != TQuibVisualObjectStatus::stPrepared ||
      table.FindBand(TBandRole::rlDetail) == nullptr) {
    return;
  }
  table.WithBandsUnlocked([this, row] { CopyRowFormat(row); });
}

void TQuibTableDriver_XLS::CopyRowFormat(std::uint32_t aRow) {
  TQuibBand& band = *Table().FindBand(TBandRole::rlDetail);
  const TXlsWorkbook& book = *FFormats;
  const platform::TXlsSheet& sheet = Sheet();
  std::int32_t margins = 0;
  if (band.CellCount() > 0) margins = band.GetCell(0).BorderTopMargin() + band.GetCell(0).BorderBottomMargin();
  band.SetHeight(Quib().PointToUnit(book.RowHeight(sheet, aRow) / 20.0L) + margins);
  // The row's own format gives the band's borders; a row without one has
  // none.
  static const TXlsCellFormat plainRow;
  const auto row = aRow <= 0xFFFF ? sheet.Rows.find(static_cast<std::uint16_t>(aRow)) : sheet.Rows.end();
  const bool formatted = row != sheet.Rows.end() && row->second.Format.has_value();
  CopyBorders(band, formatted ? book.CellFormat(*row->second.Format) : plainRow, book);
  band.SetWantNewPage(TXlsWorkbook::PageBreakBefore(sheet, aRow));
  for (std::int32_t j = 0; j < band.CellCount(); ++j) {
    CopyCellFormat(band.GetCell(j), aRow, FSelectedRange.FirstColumn + static_cast<std::uint32_t>(j));
  }
}

void TQuibTableDriver_XLS::CopyCellFormat(TQuibCell& aCell, std::uint32_t aRow, std::uint32_t aColumn) {
  const TXlsWorkbook& book = *FFormats;
  const platform::TXlsSheet& sheet = Sheet();
  const TXlsCellFormat& format = book.CellFormatAt(sheet, aRow, aColumn);
  CopyBorders(aCell, format, book);
  CopyFill(aCell, format, book);
  CopyFont(aCell, format, book);
  const THorzAlignment alignment = Alignment(format, FieldType(aCell.Col()));
  aCell.SetAlignment(alignment);
  aCell.SetVertAlignment(VertAlignment(format));
  // The band's cells serve every row: a row without a link takes away the
  // one of the row before.
  const platform::TXlsHyperlink* link = TXlsWorkbook::HyperlinkAt(sheet, aRow, aColumn);
  aCell.SetLink(link != nullptr ? std::u16string_view(link->Address) : std::u16string_view());
  const platform::TXlsShownValue shown = DisplayedText(aRow, aColumn, {});
  // A section of the number format may name the colour of its text.
  if (shown.ColorIndex) aCell.SetFontColor(book.Color(*shown.ColorIndex));
  TQuibVisualObject* text = AssignShownText(aCell, shown.Text, alignment);
  if (text == nullptr) return;
  // General shows as many of its digits as the column holds, as the
  // spreadsheet does.
  TQuibCanvas& canvas = Canvas();
  const std::int64_t room = std::int64_t{aCell.Width()} - text->BorderLeftMargin() - text->BorderRightMargin();
  const auto fits = [&canvas, room](std::u16string_view aText) { return canvas.MeasureTextWidth(aText) <= room; };
  std::u16string fitted;
  {
    const TSwitchedCanvasStyle measuredInTextStyle(canvas, text->RenderingManager());
    if (fits(shown.Text)) return;
    fitted = DisplayedText(aRow, aColumn, fits).Text;
  }
  if (fitted != shown.Text) AssignShownText(aCell, fitted, alignment);
}

TQuibVisualObject* TQuibTableDriver_XLS::AssignShownText(TQuibCell& aCell, const std::u16string& aText,
                                                         THorzAlignment aAlignment) {
  aCell.Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(aText)));
  // The text lays its lines out itself: it takes the cell's alignment over
  // the automatic one the detail band gives the objects in its cells.
  TQuibVisualObject* text = aCell.FirstChild();
  if (text != nullptr) text->SetAlignment(aAlignment);
  return text;
}

platform::TXlsShownValue TQuibTableDriver_XLS::DisplayedText(std::uint32_t aRow, std::uint32_t aColumn,
                                                             const platform::TXlsTextFits& aFits) const {
  const std::u16string code =
      FFormats->NumberFormatCode(FFormats->CellFormatAt(Sheet(), aRow, aColumn).NumberFormat);
  if (const platform::TXlsCellValue* value = TXlsWorkbook::CellValueAt(Sheet(), aRow, aColumn)) {
    if (const auto* number = std::get_if<double>(value)) {
      return platform::XlsShownNumber(code, *number, FFormats->Date1904(), NumberLocale(), aFits);
    }
    // Booleans and errors show as they are, whatever the format.
    if (const auto* truth = std::get_if<bool>(value)) return {*truth ? u"TRUE" : u"FALSE", std::nullopt};
    return {std::u16string(std::get<platform::TXlsError>(*value).Text), std::nullopt};
  }
  const std::u16string text = Utf8ToUnicode(FBook->CellText(aRow, aColumn));
  // An empty cell shows nothing, also in a format with text of its own.
  if (text.empty()) return {};
  return platform::XlsShownText(code, text);
}

const TQuibVisualObjectDriverClass TQuibTableDriver_XLS::ClassInfo{
    "TQuibTableDriver_XLS", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibTableDriver_XLS>(aObject);
    }};

}  // namespace quib
