// The canvas's grid calls: grids defined and found by name, and each of
// the grid's operations run on the grid a name gives.

#include <cstddef>

#include "docengine/content/tables/Grid.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextUtils.h"

namespace quib {
// Runs grid operations by name: DefineGrid creates a grid and names it, and the calls after it
// look the grid up here and pass their arguments on to it. With MustExist set, an unknown name
// raises an error, so those calls use the result without a null check; otherwise it gives nullptr.
// A grid must therefore be defined before its columns, rows or cells are used.
TQuibGrid* TQuibCanvas::FindGrid(std::u16string_view aName, bool MustExist) const {
  auto* grid = dynamic_cast<TQuibGrid*>(FindPersistentObject(TQuibGrid::ClassInfo, aName));
  if (grid == nullptr && MustExist) RaiseQuibError(TQuibMessage::ObjectNotFound, UnicodeToUtf8(aName));
  return grid;
}

void TQuibCanvas::DefineGrid(std::u16string_view aGridName, TAlignment aAlignment, std::int32_t aInnerMargin) {
  CheckName(aGridName);
  // Defining a name again frees the earlier grid and its columns, so a pointer FindGrid gave for
  // it must not be kept across this call.
  if (TQuibGrid* earlier = FindGrid(aGridName, false)) earlier->Free();
  auto& grid = static_cast<TQuibGrid&>(CreateVisualObject(TQuibGrid::ClassInfo, nullptr, true, {}));
  {
    // Grids are found by name through these calls only, which a replay
    // does not make again.
    const TRecordingScope notRecorded(FRecordingStates, false);
    grid.SetName(aGridName);
  }
  // The alignment's number is the index into the table, so the table must follow the order of
  // TAlignment. This line and the next run after the scope has ended, under the canvas's own
  // recording state again.
  grid.SetAlignment(GridAlignments[static_cast<std::size_t>(aAlignment)]);
  grid.SetInnerMargin(aInnerMargin);
}

void TQuibCanvas::DefineCol(std::u16string_view aGridName, std::int32_t aWidth, TAlignment aAlignment,
                            TVertAlignment aVertAlignment, bool aMultiLine) {
  FindGrid(aGridName, true)->DefineCol(aWidth, aAlignment, aVertAlignment, aMultiLine);
}

void TQuibCanvas::DrawGrid(std::u16string_view aGridName, std::int32_t aX, std::int32_t aY) {
  FindGrid(aGridName, true)->DrawGrid(aX, aY);
}

void TQuibCanvas::DrawRow(std::u16string_view aGridName, std::int32_t aRowHeight) {
  FindGrid(aGridName, true)->DrawRow(aRowHeight);
}

void TQuibCanvas::TextToCell(std::u16string_view aGridName, std::int32_t aCol, std::int32_t aRow,
                             std::u16string_view aText) {
  FindGrid(aGridName, true)->TextToCell(aCol, aRow, aText);
}

std::int32_t TQuibCanvas::CellX(std::u16string_view aGridName, std::int32_t aCol, std::int32_t aRow,
                                std::int32_t aCorner) {
  return FindGrid(aGridName, true)->CellX(aCol, aRow, aCorner);
}

std::int32_t TQuibCanvas::CellY(std::u16string_view aGridName, std::int32_t aCol, std::int32_t aRow,
                                std::int32_t aCorner) {
  return FindGrid(aGridName, true)->CellY(aCol, aRow, aCorner);
}

std::int32_t TQuibCanvas::CellTextHeight(std::u16string_view aGridName, std::int32_t aCol, std::u16string_view aText) {
  return FindGrid(aGridName, true)->CellTextHeight(aCol, aText);
}

}  // namespace quib
