#pragma once
// TQuibTable, the content object that draws the records of a data source
// as rows: its bands play roles (the detail band put once per record, the
// table and body headers and footers, a header, a continued header and a
// footer for each of up to three grouping levels), its records come from a
// table driver (TableDriver.h), and its put runs the record loop, repeating
// the body footer and headers wherever a page breaks the table. A table in
// a cell makes its row as high as its rows, and where the row breaks over
// pages it goes on in the row's next part (TableCellParts.cpp).

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

#include "docengine/content/tables/Band.h"
#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"

namespace quib {

class TQuibTableDriver;

class TQuibTable : public TQuibVisualObject, public TQuibOwnerTable {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::TableLayout};
  static void ReplayRecord(TContentReplay& aReplay);
  // Grouping levels 1 to 3.
  static constexpr std::int32_t MaxGroupingLevels = 3;

  TQuibTable(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  ~TQuibTable() override;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  // ---- Bands -------------------------------------------------------------------
  // A band of the table; its role is given afterwards (TQuibBand::SetRole).
  // "056" while locked.
  TQuibBand& CreateBand(std::u16string_view aStyle = {});
  TQuibTable& CreateClone(std::u16string_view aStyle);
  // The band that plays aRole; nullptr when none does.
  TQuibBand* FindBand(TBandRole aRole) const { return FBandsByRole[static_cast<std::size_t>(aRole)]; }
  std::int32_t BandCount() const { return ChildrenCount(); }
  // "034" for an index outside the bands.
  TQuibBand& GetBand(std::int32_t aIndex) const;
  // The band index by role, kept by the bands as their roles change.
  void SetBandOfRole(TBandRole aRole, TQuibBand* aBand);
  void ForgetBand(const TQuibBand& aBand);

  // ---- Records -----------------------------------------------------------------
  // nullptr before a source is assigned.
  TQuibTableDriver* GetDriver() const;
  // 0 without a driver.
  std::int32_t FieldCount() const;
  std::int32_t ItemCount() { return GetItemCount(); }
  std::int32_t RecordIndex() const { return FRecordIndex; }
  // Kept by the driver as it moves.
  void SetRecordIndex(std::int32_t aValue) { FRecordIndex = aValue; }
  // The current record's value of a field (by number or name); unassigned
  // without a driver.
  TQuibVariant FieldValue(const TQuibVariant& aFieldID);
  // False without a driver; else true when there is a first record.
  bool ReadFirstRecord();
  // False without a driver or at the end; true on the last record, which
  // moves past it.
  bool ReadNextRecord();
  // The first detail row has been put.
  bool Started() const { return FStarted; }
  std::int32_t Width() const { return FWidth; }
  // Runs aWork with the put's lock on the bands lifted (the table's own,
  // and for a table in a cell the row's): a driver that gives the detail
  // band each record's look changes it between the rows.
  void WithBandsUnlocked(const std::function<void()>& aWork) { WithPutLockLifted(aWork); }

  // ---- Grouping ----------------------------------------------------------------
  // The grouping fields, outermost first; trailing unassigned values are
  // left out. "078" for more than three, "074" for a field that does not
  // exist, "056" while locked. Not recorded.
  void Group(std::span<const TQuibVariant> aFieldIDs);
  void Group(std::initializer_list<TQuibVariant> aFieldIDs) { Group(std::span(aFieldIDs.begin(), aFieldIDs.size())); }
  std::int32_t GroupingFieldCount() const { return FGroupingFieldCount; }
  // -1 for a level without a field.
  std::int32_t GroupingFieldIndex(std::int32_t aLevel) const;
  // The outermost level (0-based) whose value changed at the current
  // record; -1 none.
  std::int32_t GroupChangeLevel() const { return FGroupChangeLevel; }

  // ---- Owner of bound objects ----------------------------------------------------
  void LoadRecords() override;
  std::int32_t FindFieldIndex(const TQuibVariant& aFieldID, TValueKind& aKind) override;
  TQuibVariant GetFieldValue(std::int32_t aFieldIndex) override;
  TValueKind FieldKind(std::int32_t aFieldIndex) override;
  std::unique_ptr<TGraphic> GetFieldPicture(std::int32_t aFieldIndex) override;

  // ---- Object base -----------------------------------------------------------------
  // In a cell, the height of the part of its rows the cell holds.
  std::int32_t GetRequiredHeight() const override;
  void SetLink(std::u16string_view aValue) override;
  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  void CheckAndLoad() override;
  // The body footer at the bottom of a page the table breaks over.
  void DoBottomOfPage() override;
  // The headers repeated at the top of the next page, by the role of the
  // band broken over it.
  void DoTopOfPage() override;

 protected:
  void DoClear() override;
  bool MustRecordPut() const override { return false; }
  void Prepare(bool Continuing, bool NewLine) override;
  void Draw() override;
  void ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                           std::int32_t aMinWidth) override;
  bool ComputeClientRect() override;

 private:
  using TGroupValues = std::array<TQuibVariant, MaxGroupingLevels>;

  // A table in a cell shows its records in parts, one in each part of its
  // row over the pages: the records of a part and the height of its bands.
  struct TCellPart {
    std::int32_t Start = 0;
    std::int32_t Records = 0;
    std::int32_t Height = 0;
    // The part ends the table: its closing bands are in it.
    bool Last = true;
  };
  // The heights of bands put one below the other as paragraphs.
  struct TBandStack {
    std::int64_t Height = 0;
    std::int32_t SpaceAfter = 0;
    bool Started = false;
    // Every band fitted the space it was measured in.
    bool Fits = true;
  };

  bool InCell() const { return Parent() != nullptr; }
  // The row of the cell breaks over pages, and the table with it.
  bool CanGoOnInCell() const;
  // The part of the records the cell holds, from the record the last part
  // ended at (the first when not continuing). "072" when not one record
  // fits where the table cannot go on (a part continued at the top of a
  // page, a row of fixed height); too high (the row tried on the next
  // page) otherwise.
  void PrepareCellPart(bool Continuing);
  TCellPart MeasureCellPart(TQuibTableDriver& aDriver, std::int32_t aStart, std::int32_t aAvailable);
  // Adds the band of aRole (with the bands chained to it) to aStack.
  void StackBand(TBandStack& aStack, TBandRole aRole);
  void StackChained(TBandStack& aStack, TQuibBand& aBand, int aDepth);
  // Moves the driver to the record of index aIndex (or its end).
  void MoveToRecord(TQuibTableDriver& aDriver, std::int32_t aIndex);
  // Puts the bands of the cell's part, ending with the body footer where
  // another part follows.
  void PutCellPart(TQuibTableDriver& aDriver);

  // The driver's default detail band, body header and body footer.
  void BuildDefaultLayout();
  // aWork changes the table's bands during its put.
  void WithPutLockLifted(const std::function<void()>& aWork);
  // The record loop over the driver's records.
  void PutRecords(TQuibTableDriver& aDriver);
  // The current record's row, after the footers and headers of the groups
  // it changes; then the next record.
  void PutRecordRow(TQuibTableDriver& aDriver);
  // The outermost grouping level whose value differs from the stored one;
  // the values are stored again on a change and on the first record.
  void FindGroupChange(TQuibTableDriver& aDriver);
  TGroupValues CurrentGroupValues(TQuibTableDriver& aDriver) const;
  // Puts the band of aRole as a new paragraph; a group header resets the
  // row counters of its level. The status of the put; stNull when the
  // table has no such band.
  TQuibVisualObjectStatus PutBand(TBandRole aRole);
  // PutBand for the record loop: a band the table on the page cannot
  // place, not even on a page of its own, or one a table in a cell cannot
  // place whole, raises "072" with its description instead of being left
  // out.
  TQuibVisualObjectStatus PutRowBand(TBandRole aRole);
  void PutGroupHeaders(std::int32_t aFirstLevel, std::int32_t aLastLevel);
  void PutGroupFooters(std::int32_t aFirstLevel, std::int32_t aLastLevel);
  // Sets the row counters of levels aFirstLevel to aLastLevel to 0 in
  // every band.
  void ResetRowCounters(std::int32_t aFirstLevel, std::int32_t aLastLevel);

  std::array<TQuibBand*, 15> FBandsByRole{};
  std::int32_t FGroupChangeLevel = -1;
  std::int32_t FGroupingFieldCount = 0;
  std::array<std::int32_t, MaxGroupingLevels> FGroupingFieldIndexes{-1, -1, -1};
  TGroupValues FGroupValues;
  std::int32_t FRecordIndex = -1;
  bool FStarted = false;
  std::int32_t FWidth = 0;
  // The record loop is running: the page hooks repeat the bands.
  bool FDrawing = false;
  // In a cell: the part laid out, and the record the next part starts at
  // (-1 when none follows).
  TCellPart FCellPart;
  std::int32_t FContinueAt = -1;
  // A replay lays a table in a cell out as the recording says: the height
  // of its part and whether another part followed.
  std::int32_t FReplayedHeight = -1;
  bool FReplayedGoesOn = false;
  // The canvas's text state when the row of the table's cell was laid out:
  // a replay puts the table's rows before the row itself, and finds the
  // row's place again from it.
  struct TTextState {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool ParaStarted = false;
    std::int32_t NewParaY = 0;
  } FRowTextState;
};

// The header, continued header and footer of grouping level 1 to 3.
constexpr TBandRole GroupHeaderRole(std::int32_t aLevel) { return static_cast<TBandRole>(3 * aLevel + 3); }
constexpr TBandRole ContinuedGroupHeaderRole(std::int32_t aLevel) { return static_cast<TBandRole>(3 * aLevel + 4); }
constexpr TBandRole GroupFooterRole(std::int32_t aLevel) { return static_cast<TBandRole>(3 * aLevel + 5); }

}  // namespace quib
