#pragma once
// TQuibBand, one horizontal row of cells (Cell.h): the row's width from its
// cells, its height (fixed, automatic, one line, or down to the bottom
// margin), where it lies in the space it is put into, left to right or right
// to left, how it breaks over pages, and the bands put right before and
// after it.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"

namespace quib {

class TQuibCell;
class TQuibTable;

// The role of a band in a table; rlNone for a standalone band.
enum class TBandRole : std::uint8_t {
  rlNone,
  rlDetail,
  rlTableHeader,
  rlTableFooter,
  rlBodyHeader,
  rlBodyFooter,
  rlGroupHeader1,
  rlGroupHeader1Continued,
  rlGroupFooter1,
  rlGroupHeader2,
  rlGroupHeader2Continued,
  rlGroupFooter2,
  rlGroupHeader3,
  rlGroupHeader3Continued,
  rlGroupFooter3,
};

// The heights of a band that are no measure.
inline constexpr std::int32_t BandHeightAutomatic = 0;
inline constexpr std::int32_t BandHeightOneLine = -1;
inline constexpr std::int32_t BandHeightToBottomMargin = -2;

class TQuibBand : public TQuibVisualObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::BandHeight, TQuibOpCode::Role, TQuibOpCode::BandWidth};
  static void ReplayRecord(TContentReplay& aReplay);

  TQuibBand(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  ~TQuibBand() override;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  // ---- Cells -------------------------------------------------------------------
  // A new last cell of aWidth; "056" while locked.
  TQuibCell& CreateCell(std::int32_t aWidth, std::u16string_view aStyle = {});
  std::int32_t CellCount() const { return ChildrenCount(); }
  // "034" for an index outside the row.
  TQuibCell& GetCell(std::int32_t aIndex) const;
  // Entry i is the source of cell i; empty, null and error entries leave
  // their cell alone.
  void AssignCells(const std::vector<TQuibVariant>& aValues);
  TQuibBand& CreateClone(std::u16string_view aStyle);
  // Each cell's distance from the band's leading edge.
  void ComputeCellOffsets();

  // ---- Properties --------------------------------------------------------------
  // > 0 fixed, or BandHeightAutomatic, BandHeightOneLine,
  // BandHeightToBottomMargin. Recorded.
  std::int32_t Height() const { return FHeight; }
  void SetHeight(std::int32_t aValue);
  // A measure above 0, or one line: such a band never breaks.
  bool IsFixedHeight() const { return FHeight > 0 || FHeight == BandHeightOneLine; }
  std::int32_t MaxHeight() const { return FMaxHeight; }
  std::int32_t RealHeight() const { return FRealHeight; }
  // The sum of the cell widths. Setting it narrows or widens the last
  // cells (a band without cells gets one, clear and without border).
  // Recorded.
  std::int32_t Width() const;
  void SetWidth(std::int32_t aValue);
  TBandRole Role() const { return FRole; }
  // A standalone band takes no role ("076"). Recorded.
  void SetRole(TBandRole aValue);
  TQuibBand* NextBand() const { return FNextBand; }
  void SetNextBand(TQuibBand* aValue);
  TQuibBand* PreviousBand() const { return FPreviousBand; }
  void SetPreviousBand(TQuibBand* aValue);
  bool WantNewPage() const { return FWantNewPage; }
  void SetWantNewPage(bool aValue);
  // The puts of the band since the counter of aGroupLevel was reset: level
  // 0 the whole table, 1 to 3 its grouping levels; a standalone band has
  // level 0 only ("041" otherwise).
  std::int32_t RowCount(std::int32_t aGroupLevel) const;
  void ResetRowCounter(std::int32_t aGroupLevel) { FRowCounters.at(static_cast<std::size_t>(aGroupLevel)) = 0; }
  // The table the band belongs to; nullptr for a standalone band.
  TQuibTable* Table() const;
  // Forgets the cached width (a cell's width changed).
  void WidthChanged() { FWidth = 0; }
  // The height the band takes when put as a new paragraph at the top of
  // aRect, its space before included: its cells loaded with the current
  // record and laid out, nothing drawn or recorded. -1 when aRect cannot
  // hold it. A table in a cell measures its rows so.
  std::int32_t MeasuredHeight(const TRect& aRect);
  // Lifts the lock of the band's put in progress, or puts it back: a table
  // in one of its cells shapes its own bands during the put.
  void SetRowPutLocked(bool aValue) { SetPutLocked(aValue); }

  // ---- Object base ---------------------------------------------------------------
  void SetBreakable(bool aValue) override;
  void SetLink(std::u16string_view aValue) override;
  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  void CheckAndLoad() override;
  std::u16string GetDescription() const override;
  bool IsLocked(bool ForSourceChange) const override;
  // "056:Can't change object properties at this time" with the band's
  // description when it is locked.
  void CheckUnlockedBand(bool ForSourceChange) const;
  TQuibOwnerTable* GetOwnerTable() const override;
  bool StandsOnPage() const override;
  // A band of a table hands the page change to its table.
  void DoBottomOfPage() override;
  void DoTopOfPage() override;

 protected:
  bool AllowsBreakable() const override { return true; }
  bool BeforePut() override;
  void AfterPut() override;
  void DoClear() override;
  void Prepare(bool Continuing, bool NewLine) override;
  void Draw() override;
  void ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                           std::int32_t aMinWidth) override;
  bool ComputeClientRect() override;

 private:
  // Puts a chained band as a new paragraph into this band's space.
  void PutChained(TQuibBand& aBand);

  std::int32_t FHeight = BandHeightAutomatic;
  std::int32_t FMaxHeight = 0;
  TQuibBand* FNextBand = nullptr;
  TQuibBand* FPreviousBand = nullptr;
  std::int32_t FRealHeight = 0;
  TBandRole FRole = TBandRole::rlNone;
  std::array<std::int32_t, 4> FRowCounters{};
  bool FWantNewPage = false;
  mutable std::int32_t FWidth = 0;
};

}  // namespace quib
