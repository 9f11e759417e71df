#pragma once
// TQuibGrid, a band whose cells are the columns of a simple grid drawn row
// by row: the columns are defined once, a drawing starts at a point, each
// row draws its rules and backgrounds, texts go into cells addressed by
// column and row, and the corners of a cell and the height a text needs in
// a column can be asked.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "docengine/content/tables/Band.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/styles/StyleKinds.h"

namespace quib {

// The alignment a grid or a column takes, by the alignment the program
// gives (taLeftJustify, taRightJustify, taCenter).
inline constexpr std::array<THorzAlignment, 3> GridAlignments{THorzAlignment::haLeft, THorzAlignment::haRight,
                                                              THorzAlignment::haCenter};

class TQuibGrid : public TQuibBand {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::DrawGrid, TQuibOpCode::DrawRow, TQuibOpCode::TextToCell,
                                              TQuibOpCode::InnerMargin};
  static void ReplayRecord(TContentReplay& aReplay);

  // Transparent, with a rule along the top of each row.
  TQuibGrid(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  ~TQuibGrid() override;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  // ---- Columns -------------------------------------------------------------------
  // A new last column of aWidth: its texts aligned so, its background and
  // rule in the canvas's brush and pen of now, a rule along its left side.
  // A multi-line column wraps its texts. Each setting is recorded.
  void DefineCol(std::int32_t aWidth, TAlignment aAlignment, TVertAlignment aVertAlignment, bool aMultiLine);
  bool IsMultiLine(std::int32_t aCol) const;

  // ---- Drawing (each recorded) -----------------------------------------------------
  // Starts a drawing: rows are numbered from 0 again, and the grid is
  // placed by its alignment with aX its left edge, right edge or centre;
  // the first row's top is aY.
  void DrawGrid(std::int32_t aX, std::int32_t aY);
  // The next row, below the one before: aRowHeight above 0 draws the
  // columns that high; 0 draws only a rule (under the last row), less than
  // 0 one band across the grid (-2: down to the bottom margin). Never feeds
  // a page.
  void DrawRow(std::int32_t aRowHeight);
  // aText in the cell, InnerMargin inside its edges, aligned as its column;
  // the text position stays and no page is fed. "034" for a cell outside
  // the rows drawn.
  void TextToCell(std::int32_t aCol, std::int32_t aRow, std::u16string_view aText);

  // ---- Measures --------------------------------------------------------------------
  // A side of a cell of the rows drawn: CellX the left (corners 0 and 3) or
  // right (1 and 2), CellY the top (0 and 1) or bottom (2 and 3) of the row
  // as drawn. "034" for a cell outside the rows drawn, "041" for another
  // corner.
  std::int32_t CellX(std::int32_t aCol, std::int32_t aRow, std::int32_t aCorner) const;
  std::int32_t CellY(std::int32_t aCol, std::int32_t aRow, std::int32_t aCorner) const;
  // The height aText needs in the column, InnerMargin above and below
  // included.
  std::int32_t CellTextHeight(std::int32_t aCol, std::u16string_view aText);
  // The rows drawn since DrawGrid: the heights asked, in order.
  const std::vector<std::int32_t>& RowHeights() const { return FRowHeights; }

  // ---- Properties ------------------------------------------------------------------
  // Kept between a cell's edges and its text. Recorded.
  std::int32_t InnerMargin() const { return FInnerMargin; }
  void SetInnerMargin(std::int32_t aValue);
  // The band of the grid's look across its width that draws rows of no
  // height of their own; nullptr before the first drawing.
  TQuibBand* FlatBand() const { return static_cast<TQuibBand*>(FFlatBand.get()); }

 private:
  // "034" for a cell outside the columns or the rows drawn.
  TRect GetCellRect(std::int32_t aCol, std::int32_t aRow) const;
  // Corner 0 top left, 1 top right, 2 bottom right, 3 bottom left; "041"
  // naming aMethod for another.
  TPoint CellCorner(std::int32_t aCol, std::int32_t aRow, std::int32_t aCorner, std::string_view aMethod) const;
  // A new flat band for this drawing; the one before goes.
  void MakeFlatBand();

  // The flat band of the last drawing; the grid owns it, not the canvas.
  std::unique_ptr<TQuibVisualObject> FFlatBand;
  std::int32_t FInnerMargin = 0;
  // Per row drawn: the height asked, and the rectangle of the band that
  // drew it (an automatic or to-the-bottom row takes its height as it is
  // drawn; a row of the flat band may be drawn before the grid itself).
  std::vector<std::int32_t> FRowHeights;
  std::vector<TRect> FRowRects;
};

}  // namespace quib
