// The string-grid table driver: records below the fixed rows, and the
// fixed rows as chained body header bands.

#include "docengine/content/tables/TableStringGridDriver.h"

#include <algorithm>

#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/tables/Table.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"

namespace quib {
namespace {

// Starts a text that is a value even where a file of that name exists.
constexpr char16_t NoFileMark = u'\x01';

// Each header cell gets the grid's text of the column its detail cell
// shows, which is not the cell's number when columns were left out.
void FillHeaderRow(TQuibBand& aHeader, const TQuibBand& aDetail, const platform::StringGrid& aGrid,
                   std::int32_t aRow) {
  const std::int32_t cells = std::min(aHeader.CellCount(), aDetail.CellCount());
  for (std::int32_t i = 0; i < cells; ++i) {
    const TQuibVisualObject* shown = aDetail.GetCell(i).FirstChild();
    const std::int32_t column = shown != nullptr && shown->FieldIndex() >= 0 ? shown->FieldIndex() : i;
    aHeader.GetCell(i).Assign(TQuibVariant::UString(NoFileMark + aGrid.Cell(column, aRow)));
  }
}

}  // namespace

const platform::StringGrid& TQuibTableDriver_StringGrid::Grid() const {
  const auto* source = dynamic_cast<const TQuibStringGridSource*>(Table().SourceObject());
  if (source == nullptr) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(Table().GetDescription()));
  return source->Grid();
}

std::int32_t TQuibTableDriver_StringGrid::FixedRows() const {
  return std::clamp(Grid().FixedRows(), 0, std::max(0, Grid().RowCount()));
}

void TQuibTableDriver_StringGrid::CountItems() { Table().SetItemCount(Grid().RowCount()); }

bool TQuibTableDriver_StringGrid::Eof() {
  const std::int32_t index = Table().RecordIndex();
  return index < 0 || index >= Grid().RowCount() - FixedRows();
}

TQuibVariant TQuibTableDriver_StringGrid::GetFieldValue(std::int32_t aIndex) {
  return TQuibVariant::UString(Grid().Cell(aIndex, Table().RecordIndex() + FixedRows()));
}

void TQuibTableDriver_StringGrid::BuildBodyHeader() {
  TQuibTableDriver::BuildBodyHeader();
  const std::int32_t fixedRows = FixedRows();
  TQuibTable& table = Table();
  TQuibBand* header = table.FindBand(TBandRole::rlBodyHeader);
  const TQuibBand* detail = table.FindBand(TBandRole::rlDetail);
  if (fixedRows == 0 || header == nullptr || detail == nullptr) return;
  const platform::StringGrid& grid = Grid();
  FillHeaderRow(*header, *detail, grid, 0);
  TQuibBand* above = header;
  for (std::int32_t row = 1; row < fixedRows; ++row) {
    TQuibBand& band = header->CreateClone(u"");
    // A clone takes the chain of the band it copies; this one ends it.
    band.SetNextBand(nullptr);
    FillHeaderRow(band, *detail, grid, row);
    above->SetNextBand(&band);
    above = &band;
  }
}

const TQuibVisualObjectDriverClass TQuibTableDriver_StringGrid::ClassInfo{
    "TQuibTableDriver_StringGrid", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibTableDriver_StringGrid>(aObject);
    }};

}  // namespace quib
