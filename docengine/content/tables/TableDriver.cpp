// TQuibTableDriver: the record position it keeps for its table, the field
// look-up, the default field formats and widths, and the default bands.

#include "docengine/content/tables/TableDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Keeps a table's position in its records and lays out default bands, whatever source a derived
// driver reads. The position is the table's record index, while the derived driver tells through
// Eof whether a record is there. BuildDetailBand measures the first records, then makes cells
// bound to field numbers. BuildBodyHeader reads those numbers back, so it needs the detail band to
// exist. Measuring moves the current record, and Load returns to the first one.
std::int32_t Nearest(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

// Starts a text that is a value even where a file of that name exists.
constexpr char16_t NoFileMark = u'\x01';

// The narrowest default text column: 15 mm.
constexpr double MinTextWidthTenths = 150;
// A picture field's default column, in document units.
constexpr std::int32_t PictureFieldWidth = 250;
// Measured widths get this much room.
constexpr double MeasuredWidthAllowance = 1.02;

// Relies on the order of TValueKind: kinds up to and including vkBoolean get text cells, so
// reordering the enumerators changes the layout.
bool IsTextKind(TValueKind aKind) { return aKind <= TValueKind::vkBoolean; }

}  // namespace

TQuibTableDriver::TQuibTableDriver(TQuibVisualObject& aTable) : TQuibVisualObjectDriver(aTable) {}

TQuibTable& TQuibTableDriver::Table() const { return ObjectOfClass<TQuibTable>(); }

void TQuibTableDriver::Load() {
  // The call is virtual, so a derived driver also moves its own source before Eof is asked.
  FirstRecord();
  Table().SetStatus(Eof() ? TStatus::stEmpty : TStatus::stLoaded);
}

// ---- Records -----------------------------------------------------------------------------

void TQuibTableDriver::FirstRecord() {
  TQuibTable& table = Table();
  // The index is set before Eof is asked because a driver may derive Eof from it: the line-list
  // driver reports the end for a negative index, so a leftover -1 would make a full source look
  // empty.
  table.SetRecordIndex(0);
  if (Eof()) table.SetRecordIndex(-1);
}

void TQuibTableDriver::NextRecord() {
  // Eof is asked before the step, so a driver that derives it from the index goes one past the
  // last record and stops there: with three lines, 2 becomes 3 and stays 3.
  if (!Eof()) Table().SetRecordIndex(Table().RecordIndex() + 1);
}

std::u16string TQuibTableDriver::FieldName(std::int32_t aIndex) { return Utf8ToUnicode(std::to_string(aIndex)); }

std::u16string TQuibTableDriver::DefaultFieldFormat(std::int32_t aFieldIndex) {
  switch (FieldType(aFieldIndex)) {
    case TValueKind::vkInteger: return u"#,##0";
    case TValueKind::vkFloat: return u"#,##0.00";
    case TValueKind::vkDateTime: return u"ShortDateFormat";
    case TValueKind::vkBoolean: return u"Yes;;No";
    default: return {};
  }
}

// ---- Fields ------------------------------------------------------------------------------

std::int32_t TQuibTableDriver::FindFieldIndex(const TQuibVariant& aFieldID) {
  switch (VariantKind(aFieldID)) {
    case TValueKind::vkInteger: {
      std::int32_t index = -1;
      // With five fields, 4 is accepted and 5 falls through to the error.
      if (TryVariantToInt(aFieldID, index) && index >= 0 && index < FieldCount()) return index;
      break;
    }
    // A string is compared with names only, never read as a number; "2" finds field 2 where the
    // source names its fields by index.
    case TValueKind::vkString: {
      const std::u16string name = VariantToStr(aFieldID);
      const std::int32_t count = FieldCount();
      for (std::int32_t i = 0; i < count; ++i) {
        if (SameText(FieldName(i), name)) return i;
      }
      break;
    }
    default: break;
  }
  // Has to throw, as no index is returned after it.
  RaiseQuibError(TQuibMessage::InvalidDataFieldId, UnicodeToUtf8(VariantToStr(aFieldID)));
}

std::int32_t TQuibTableDriver::DefaultFieldWidth(std::int32_t aIndex) const {
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= FDefaultFieldWidths.size()) return 0;
  return FDefaultFieldWidths[static_cast<std::size_t>(aIndex)];
}

void TQuibTableDriver::ComputeDefaultFieldWidths() {
  TQuibTable& table = Table();
  TQuibCanvas& canvas = Canvas();
  const TSwitchedCanvasStyle measuredInTableStyle(canvas, table.RenderingManager());
  const std::int32_t count = FieldCount();
  // Drops earlier measurements. A negative count is raised to 0, since the cast would make it a
  // huge size.
  FDefaultFieldWidths.assign(static_cast<std::size_t>(std::max(0, count)), 0);

  // The formats the values will be shown with.
  std::vector<std::u16string> formats;
  std::vector<TValueKind> kinds;
  const TQuibBand* detail = table.FindBand(TBandRole::rlDetail);
  const std::int32_t cells = detail != nullptr ? detail->CellCount() : 0;
  for (std::int32_t i = 0; i < count; ++i) {
    kinds.push_back(FieldType(i));
    // Cells and fields are paired by position. A cell whose first child is not a text gives an
    // empty format, and fields beyond the cells take their default one.
    if (i < cells) {
      const auto* text = dynamic_cast<const TQuibText*>(detail->GetCell(i).FirstChild());
      formats.push_back(text != nullptr ? text->Format() : std::u16string());
    } else {
      formats.push_back(DefaultFieldFormat(i));
    }
  }

  // The walk starts over from the first record and does not restore the position it found.
  FirstRecord();
  // Records 0 to 99 are measured at most; Eof ends the loop earlier for a shorter source.
  while (!Eof() && table.RecordIndex() < MeasuredRecordCount) {
    for (std::int32_t i = 0; i < count; ++i) {
      const auto field = static_cast<std::size_t>(i);
      // A picture has no text to measure, so its width stays 0.
      if (kinds[field] == TValueKind::vkGraphic) continue;
      const std::u16string shown = FormatVariant(GetFieldValue(i), formats[field]);
      // A text measured at 200 counts as 204.
      const std::int32_t width = Nearest(canvas.MeasureTextWidth(shown) * MeasuredWidthAllowance);
      FDefaultFieldWidths[field] = std::max(FDefaultFieldWidths[field], width);
    }
    NextRecord();
  }
}

// ---- The default bands -------------------------------------------------------------------

void TQuibTableDriver::BuildDetailBand() {
  TQuibTable& table = Table();
  const std::int32_t count = FieldCount();
  // A source without fields has no columns to lay out.
  if (count <= 0) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(table.GetDescription()));

  TQuibBand* detail = table.FindBand(TBandRole::rlDetail);
  if (detail == nullptr) {
    detail = &table.CreateBand(Utf8ToUnicode(QuibEnvironment().Table_Detail_Style));
    detail->SetRole(TBandRole::rlDetail);
  }
  const TRect bounding = table.BoundingRect();
  // Computed in 64 bits, so neither this difference nor the running sum of widths can overflow.
  const std::int64_t tableWidth = std::int64_t{bounding.Right} - bounding.Left;
  const std::int32_t minWidth = Canvas().TenthToUnit(MinTextWidthTenths);
  // One and a half times an even share: 1800 units over six fields gives 450.
  const std::int32_t maxWidth = Nearest(1.5 * static_cast<double>(tableWidth) / count);
  // Must run before the loop below, which reads the widths through DefaultFieldWidth.
  ComputeDefaultFieldWidths();

  // The cells' objects take their margins from the band's children style.
  std::int32_t margins = 0;
  if (!detail->RenderingManager().ChildrenStyle().empty()) {
    TRenderingManager childrenStyle(Quib().StyleContext());
    childrenStyle.LoadFromStyleDef(detail->RenderingManager().ChildrenStyle(), &detail->RenderingManager());
    margins = childrenStyle.BorderLeftMargin() + childrenStyle.BorderRightMargin();
  } else {
    margins = detail->BorderLeftMargin() + detail->BorderRightMargin();
  }

  std::int64_t placed = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const TValueKind kind = FieldType(i);
    std::int32_t width = 0;
    if (IsTextKind(kind)) {
      // The upper limit is applied last and wins when the two cross. With a minimum of 150 and a
      // maximum of 450, 90 becomes 150 and 600 becomes 450; with a maximum of 135, each text
      // column gets 135.
      width = std::min(maxWidth, std::max(minWidth, DefaultFieldWidth(i) + margins));
    } else if (kind == TValueKind::vkGraphic) {
      width = PictureFieldWidth;
    } else {
      continue;
    }
    // A field that does not fit any more is left out; a narrower one after
    // it may still fit.
    if (tableWidth < placed + width) continue;
    // Only cells that are made use up room. In a table 1000 wide, widths of 600, 500 and 300 place
    // the first and third, 900 in all.
    placed += width;
    TQuibCell& cell = detail->CreateCell(width);
    if (IsTextKind(kind)) {
      TQuibText& text = cell.CreateText();
      text.SetFormat(DefaultFieldFormat(i));
      // Bound to the field number, not the cell's position, so the fields after one left out still
      // show their own values.
      text.Bind(TQuibVariant::Integer(i));
    } else {
      cell.CreateImage().Bind(TQuibVariant::Integer(i));
    }
  }
}

void TQuibTableDriver::BuildBodyHeader() {
  TQuibTable& table = Table();
  TQuibBand* detail = table.FindBand(TBandRole::rlDetail);
  if (detail == nullptr) return;
  TQuibBand* header = table.FindBand(TBandRole::rlBodyHeader);
  if (header != nullptr) {
    // An existing header band is kept, but its cells are replaced by ones as wide as the detail
    // cells.
    header->Clear();
    for (std::int32_t i = 0; i < detail->CellCount(); ++i) header->CreateCell(detail->GetCell(i).Width());
  } else {
    header = &detail->CreateClone(Utf8ToUnicode(QuibEnvironment().Table_Body_Header_Style));
    // The role is what FindBand looks the header up by afterwards.
    header->SetRole(TBandRole::rlBodyHeader);
  }
  // Each column is headed by the name of the field its detail cell shows,
  // which is not the column's number when fields were left out.
  const std::int32_t cells = std::min(header->CellCount(), detail->CellCount());
  for (std::int32_t i = 0; i < cells; ++i) {
    const TQuibVisualObject* shown = detail->GetCell(i).FirstChild();
    // If field 1 was left out, the second cell shows field 2 and gets that field's name. A cell
    // without a child, or with an unbound one, falls back to its own position.
    const std::int32_t field = shown != nullptr && shown->FieldIndex() >= 0 ? shown->FieldIndex() : i;
    header->GetCell(i).Assign(TQuibVariant::UString(NoFileMark + FieldName(field)));
  }
}

void TQuibTableDriver::BuildBodyFooter() {
  TQuibTable& table = Table();
  if (table.FindBand(TBandRole::rlBodyFooter) != nullptr) return;
  // With the role set, a second call finds this band and adds no other.
  table.CreateBand(Utf8ToUnicode(QuibEnvironment().Table_Body_Footer_Style)).SetRole(TBandRole::rlBodyFooter);
}

}  // namespace quib
