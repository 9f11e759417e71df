// TQuibBand: its cells and properties, their records and replays, where the
// row lies in the space it is put into, its height, drawing, and the puts
// chained around it.

#include "docengine/content/tables/Band.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "docengine/content/tables/Cell.h"
#include "docengine/content/tables/Table.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t Nearest(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

// Callers add and subtract in 64 bits and narrow here, so an extreme coordinate stops at the
// 32-bit limit instead of wrapping round.
std::int32_t Clamp32(std::int64_t x) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
}

// The labels of the roles 1 to 14 in descriptions.
constexpr std::array<std::u16string_view, 14> RoleLabels{
    u"Detail",       u"TableHeader",          u"TableFooter",  u"BodyHeader",
    u"BodyFooter",   u"GroupHeader1",         u"ContinuedGroupHeader1", u"GroupFooter1",
    u"GroupHeader2", u"ContinuedGroupHeader2", u"GroupFooter2", u"GroupHeader3",
    u"ContinuedGroupHeader3", u"GroupFooter3"};

}  // namespace

// ---- Life --------------------------------------------------------------------------------

TQuibBand::TQuibBand(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibVisualObject(aQuib, aParent, aStyle, WantPersistent) {}

TQuibBand::~TQuibBand() {
  // The table no longer finds a band that is gone by its role.
  if (TQuibTable* table = Table()) table->ForgetBand(*this);
}

// The result is nullptr for a standalone band and also for a band whose parent is a cell, so
// callers must test it.
TQuibTable* TQuibBand::Table() const { return dynamic_cast<TQuibTable*>(Parent()); }

TQuibOwnerTable* TQuibBand::GetOwnerTable() const { return Table(); }

bool TQuibBand::StandsOnPage() const {
  // A table on the page puts its bands one after another as paragraphs of
  // their own; a table in a cell puts them into the cell.
  const TQuibTable* table = Table();
  // A band made directly in a cell has a parent that is no table, so both tests fail for it.
  return Parent() == nullptr || (table != nullptr && table->Parent() == nullptr);
}

void TQuibBand::DoBottomOfPage() {
  if (TQuibTable* table = Table()) table->DoBottomOfPage();
}

void TQuibBand::DoTopOfPage() {
  if (TQuibTable* table = Table()) table->DoTopOfPage();
}

const TQuibVisualObjectClass TQuibBand::ClassInfo = [] {
  TQuibVisualObjectClass info;
  info.Name = "TQuibBand";
  info.ID = TQuibVisualObjectClassID::voQuibBand;
  info.Create = MakeVisualObject<TQuibBand>;
  return info;
}();

TQuibBand& TQuibCanvas::CreateBand(std::u16string_view aStyle) { return CreateTypedObject<TQuibBand>(aStyle); }

TQuibBand& TQuibBand::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibBand&>(TQuibVisualObject::CreateClone(aStyle));
}

void TQuibBand::DoClear() {
  TQuibVisualObject::DoClear();
  // Zero marks the kept width as unknown, and Width adds up the cells again when next asked.
  FWidth = 0;
}

// ---- Cells -------------------------------------------------------------------------------

void TQuibBand::CheckUnlockedBand(bool ForSourceChange) const {
  if (IsLocked(ForSourceChange)) {
    RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  }
}

bool TQuibBand::IsLocked(bool ForSourceChange) const {
  // Only the band's own put locks it: a band nested in a cell stays open.
  return Locked() && TQuibVisualObject::IsLocked(ForSourceChange);
}

TQuibCell& TQuibBand::CreateCell(std::int32_t aWidth, std::u16string_view aStyle) {
  // The lock is checked before the cell is made, so a refused call leaves the row as it was.
  CheckUnlockedBand(true);
  auto& cell = static_cast<TQuibCell&>(Canvas().CreateVisualObject(TQuibCell::ClassInfo, this, false, aStyle));
  cell.SetWidth(aWidth);
  return cell;
}

TQuibCell& TQuibBand::GetCell(std::int32_t aIndex) const {
  // The cast gives null for a missing child as well as for a child that is no cell, and both raise
  // the same error with the index.
  auto* cell = dynamic_cast<TQuibCell*>(GetChildren(aIndex));
  if (cell == nullptr) RaiseQuibError(TQuibMessage::InvalidCell, std::to_string(aIndex));
  return *cell;
}

void TQuibBand::AssignCells(const std::vector<TQuibVariant>& aValues) {
  // The shorter of the two lists decides: with 3 cells and 5 values the last 2 values are ignored,
  // and with 5 cells and 3 values the last 2 cells keep their content.
  const std::size_t count = std::min(static_cast<std::size_t>(CellCount()), aValues.size());
  for (std::size_t i = 0; i < count; ++i) {
    const TQuibVariant& value = aValues[i];
    // An unassigned value leaves its cell untouched but still takes up its place, so later values
    // do not move to the left.
    if (!VariantAssigned(value)) continue;
    GetCell(static_cast<std::int32_t>(i)).Assign(value);
  }
}

// Each cell starts where the widths before it end: widths of 100, 200 and 50 give offsets 0, 100
// and 300.
void TQuibBand::ComputeCellOffsets() {
  std::int64_t offset = 0;
  for (std::int32_t i = 0; i < CellCount(); ++i) {
    TQuibCell& cell = GetCell(i);
    cell.SetXOffset(Clamp32(offset));
    offset += cell.Width();
  }
}

// ---- Properties --------------------------------------------------------------------------

std::int32_t TQuibBand::Width() const {
  // FWidth keeps the sum between calls, with 0 meaning not known. Code that changes a cell's width
  // has to set it back to 0, or the old sum is returned.
  if (FWidth != 0) return FWidth;
  std::int64_t width = 0;
  for (std::int32_t i = 0; i < CellCount(); ++i) width += GetCell(i).Width();
  FWidth = Clamp32(width);
  return FWidth;
}

void TQuibBand::SetWidth(std::int32_t aValue) {
  CheckUnlockedBand(true);
  {
    // Changes to single cells are not recorded; the one BandWidth record, written after this scope
    // has ended, repeats them all.
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    if (CellCount() == 0) {
      // A width needs a cell to hold it, so an empty band gets one with neither fill nor border.
      TQuibCell& cell = CreateCell(aValue);
      cell.SetBrushStyle(platform::TBrushStyle::bsClear);
      cell.SetBorderStyle(TQuibBorderStyle::brNone);
    } else {
      FWidth = 0;
      // The last cells give up what is too much, the last one first, none
      // below 0; a band of cells all 0 wide is as narrow as it gets.
      for (std::int32_t i = CellCount() - 1; i >= 0 && Width() > aValue; --i) {
        TQuibCell& cell = GetCell(i);
        // With cells of 100, 200 and 50 and a new width of 120, the excess of 230 takes the last
        // cell to 0; the remaining 180 takes the middle one from 200 to 20, and the sum is 120.
        const std::int64_t excess = std::int64_t{Width()} - aValue;
        cell.SetWidthDirect(Clamp32(std::max<std::int64_t>(0, cell.Width() - excess)));
        // The loop condition calls Width again, which must see the cell just narrowed.
        FWidth = 0;
      }
      // Extra width goes to the last cell alone: 100, 200 and 50 widened to 400 become 100, 200
      // and 100.
      if (Width() < aValue) {
        TQuibCell& last = GetCell(CellCount() - 1);
        last.SetWidthDirect(Clamp32(std::int64_t{last.Width()} + aValue - Width()));
      }
    }
    FWidth = 0;
    // The offsets follow from the widths and are out of date after either branch.
    ComputeCellOffsets();
  }
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::BandWidth>(aValue);
}

void TQuibBand::SetHeight(std::int32_t aValue) {
  CheckUnlockedBand(true);
  // The height is stored first because IsFixedHeight judges the new value.
  FHeight = aValue;
  if (IsFixedHeight()) {
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    // The base method is called by name, since this class's own SetBreakable returns at once for a
    // fixed height and would leave the band breakable.
    TQuibVisualObject::SetBreakable(false);
  } else {
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    // Leaving a fixed height makes the band breakable again, even if SetBreakable(false) was
    // called before.
    TQuibVisualObject::SetBreakable(true);
  }
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::BandHeight>(aValue);
}

void TQuibBand::SetBreakable(bool aValue) {
  // A band of fixed height never breaks; asking is no fault.
  if (IsFixedHeight()) return;
  TQuibVisualObject::SetBreakable(aValue);
}

void TQuibBand::SetRole(TBandRole aValue) {
  // Roles are given by tables; a band on its own has none to take.
  TQuibTable* table = Table();
  if (table == nullptr) RaiseQuibError(TQuibMessage::StandaloneBandRole);
  // A band that held the new role before stays in the table with its
  // role, but the table no longer finds it by it.
  if (table->FindBand(FRole) == this) table->SetBandOfRole(FRole, nullptr);
  FRole = aValue;
  // rlNone is the absence of a role, so the table gets no entry for it.
  if (aValue != TBandRole::rlNone) table->SetBandOfRole(aValue, this);
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Role>(aValue);
}

void TQuibBand::SetNextBand(TQuibBand* aValue) {
  CheckUnlockedBand(false);
  // A band chained to itself would be put again by its own AfterPut, and a band with a role is
  // refused too. A nullptr is accepted and ends the chain.
  if (aValue == this || (aValue != nullptr && aValue->Role() != TBandRole::rlNone)) {
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "NextBand");
  }
  // Nothing is recorded for the link itself, because PutChained records the put it leads to.
  FNextBand = aValue;
}

void TQuibBand::SetPreviousBand(TQuibBand* aValue) {
  CheckUnlockedBand(false);
  // The rules are those of SetNextBand, here for the band that BeforePut puts ahead of this one.
  if (aValue == this || (aValue != nullptr && aValue->Role() != TBandRole::rlNone)) {
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "PreviousBand");
  }
  FPreviousBand = aValue;
}

void TQuibBand::SetWantNewPage(bool aValue) {
  CheckUnlockedBand(false);
  // The wish is not recorded; BeforePut records the new page that comes of it.
  FWantNewPage = aValue;
}

std::int32_t TQuibBand::RowCount(std::int32_t aGroupLevel) const {
  // A standalone band counts its puts at level 0 only; a table's band as
  // many levels as the table groups by.
  const TQuibTable* table = Table();
  const std::int32_t highest = table != nullptr ? table->GroupingFieldCount() : 0;
  // Both ends are allowed: a table with 2 grouping fields accepts levels 0, 1 and 2.
  if (aGroupLevel < 0 || aGroupLevel > highest) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "aGroupLevel", "RowCount");
  }
  return FRowCounters[static_cast<std::size_t>(aGroupLevel)];
}

void TQuibBand::SetLink(std::u16string_view /*aValue*/) {
  RaiseQuibError(TQuibMessage::CannotSetLink, UnicodeToUtf8(GetDescription()));
}

std::u16string TQuibBand::GetDescription() const {
  std::u16string text = u"\r\n" + Utf8ToUnicode(ClassBaseName());
  if (FRole != TBandRole::rlNone) {
    // The labels start at role 1, so the index is one less: role 2 reads entry 1, TableHeader. The
    // test for rlNone keeps the index from going below 0.
    text += u" (" + std::u16string(RoleLabels[static_cast<std::size_t>(FRole) - 1]) + u")";
  }
  return text;
}

void TQuibBand::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) {
  TQuibVisualObject::CopyFrom(aSource, aStyleDef, KeepStyle);
  if (&aSource == this) return;
  // The cast is unchecked, so the source has to be a band.
  const auto& source = static_cast<const TQuibBand&>(aSource);
  FHeight = source.FHeight;
  FWantNewPage = source.FWantNewPage;
  // The copy is chained to the same next band as the source, not to a copy of it.
  FNextBand = source.FNextBand;
  FWidth = source.FWidth;
  // A band copied from another table plays its role here too; a clone in
  // the same table has none.
  if (Table() != nullptr && source.Table() != Table() && source.FRole != TBandRole::rlNone) {
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    SetRole(source.FRole);
  }
}

// ---- Records -----------------------------------------------------------------------------

void TQuibBand::ReplayRecord(TContentReplay& aReplay) {
  TQuibBand& band = aReplay.ObjectAs<TQuibBand>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::BandHeight: band.SetHeight(record.Integer(0)); return;
    case TQuibOpCode::Role: band.SetRole(aReplay.EnumOperand<TBandRole>(0)); return;
    case TQuibOpCode::BandWidth: band.SetWidth(record.Integer(0)); return;
    default: aReplay.RaiseDamaged("a record of another class");
  }
}

// ---- Put ---------------------------------------------------------------------------------

void TQuibBand::CheckAndLoad() {
  // A height below 0 counts as 0 for now; Prepare works out the real one.
  FRealHeight = std::max(0, FHeight);
  for (std::int32_t i = 0; i < CellCount(); ++i) GetCell(i).CheckAndLoad();
  // Offsets are taken after the cells have loaded, from the widths they have then.
  ComputeCellOffsets();
  // A band without cells is empty at once, and MeasuredHeight then skips Prepare.
  SetStatus(CellCount() > 0 ? TStatus::stLoaded : TStatus::stEmpty);
}

void TQuibBand::ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                                    std::int32_t /*aMinWidth*/) {
  // The band passes its own width to the base method as the least width it needs and ignores the
  // one it was given.
  TQuibVisualObject::ComputeBoundingRect(aPoint, aRect, NewLine, Continuing, Width());
  const TRect b = BoundingRect();
  TPoint offset = BoundingOffset();
  if (GetRealAlignment() == THorzAlignment::haFullJustify) {
    // The put has locked the band and SetWidth would raise, so the lock is lifted for this call
    // and set again on both ways out. Between 100 and 1100 with an offset of 50 the band becomes
    // 950 wide.
    TempUnlock(true);
    try {
      SetWidth(Clamp32(std::int64_t{b.Right} - b.Left - offset.X));
    } catch (...) {
      TempUnlock(false);
      throw;
    }
    TempUnlock(false);
  }
  // Space before the band applies only when it starts a new line.
  if (NewLine) offset.Y = Clamp32(std::int64_t{offset.Y} + SpaceBefore());
  const bool rightToLeft = GetRealTextDirection() == TTextDirection::diRightToLeft;
  const TQuibTable* table = Table();
  if (table != nullptr) {
    // A table's rows start at the table's leading edge.
    const TRect t = table->ClientRect();
    offset.X = Clamp32(rightToLeft ? std::int64_t{b.Right} - t.Right : std::int64_t{t.Left} - b.Left);
  }
  SetBoundingOffset(offset);

  const std::int64_t w = Width();
  const std::int64_t l = b.Left;
  const std::int64_t r = b.Right;
  const std::int64_t o = offset.X;
  // The offset counts from the leading edge: between 0 and 1000, with offset 100 and width 300,
  // the left edge is 100, or 600 for right-to-left text.
  std::int64_t left = rightToLeft ? r - o - w : l + o;
  // A table's edge takes precedence over the band's alignment, so its rows line up.
  if (table != nullptr) {
    left = rightToLeft ? std::int64_t{table->ClientRect().Right} - w : table->ClientRect().Left;
  } else if (aPoint == CurrentPosition || aPoint == RectangleOrigin) {
    switch (GetRealAlignment()) {
      case THorzAlignment::haRight: left = rightToLeft ? r - o - w : r - w; break;
      case THorzAlignment::haCenter: left = Nearest(static_cast<double>(l + r - w) / 2); break;
      case THorzAlignment::haFullJustify: left = rightToLeft ? r - w : l; break;
      default: left = rightToLeft ? l : l + o; break;
    }
  }
  const TRect c = ClientRect();
  // Only the horizontal edges are settled here; ComputeClientRect sets top and bottom once the
  // real height is known.
  SetClientRect({Clamp32(left), c.Top, Clamp32(left + w), c.Bottom});
}

void TQuibBand::Prepare(bool Continuing, bool NewLine) {
  TQuibVisualObject::Prepare(Continuing, NewLine);
  const TRect b = BoundingRect();
  if (FHeight == BandHeightAutomatic || FHeight == BandHeightToBottomMargin) {
    // Both heights may reach down to the bottom margin: a margin at 2800, a top at 1000 and an
    // offset of 50 leave 1750.
    FMaxHeight = Clamp32(std::int64_t{MarginsRect().Bottom} - b.Top - BoundingOffset().Y);
  } else if (FHeight == BandHeightOneLine) {
    FMaxHeight = 0;
    // The tallest single line among the cells sets the height for the whole row.
    for (std::int32_t i = 0; i < CellCount(); ++i) FMaxHeight = std::max(FMaxHeight, GetCell(i).OneLineHeight());
  } else {
    FMaxHeight = FHeight;
  }
  // A band that starts below the bottom margin would get a negative limit.
  FMaxHeight = std::max(0, FMaxHeight);

  for (std::int32_t i = 0; i < CellCount(); ++i) GetCell(i).PrepareInRow(Continuing, NewLine, FMaxHeight);
  RefreshChildStatus();
  // One cell that is too high makes the whole row too high; otherwise one prepared cell is enough
  // for the row to be prepared, and failing both the row is empty.
  if (ChildStatusExists(TStatus::stTooHigh)) {
    SetStatus(TStatus::stTooHigh);
  } else if (ChildStatusExists(TStatus::stPrepared)) {
    SetStatus(TStatus::stPrepared);
  } else {
    SetStatus(TStatus::stEmpty);
  }
  if (Status() == TStatus::stEmpty || Status() == TStatus::stPrepared) {
    if (FHeight == BandHeightOneLine || FHeight == BandHeightToBottomMargin) {
      // These two heights take the full limit, whatever the cells need.
      FRealHeight = FMaxHeight;
    } else if (FHeight != BandHeightAutomatic) {
      FRealHeight = FHeight;
    } else {
      FRealHeight = 0;
      for (std::int32_t i = 0; i < CellCount(); ++i) {
        // An automatic row is as high as its neediest cell, up to the limit: needs of 120, 300 and
        // 80 give 300, or 250 when only 250 is left.
        FRealHeight = std::max(FRealHeight, GetCell(i).GetRequiredHeight());
      }
      FRealHeight = std::min(FRealHeight, FMaxHeight);
    }
  }
  // The offset uses up space as well: in a rectangle 500 high, a height of 480 with an offset of
  // 50 needs 530 and does not fit. An empty band is not put to this test.
  if (Status() == TStatus::stPrepared &&
      std::int64_t{b.Bottom} - b.Top < std::int64_t{FRealHeight} + BoundingOffset().Y) {
    SetStatus(TStatus::stTooHigh);
  }
}

// Runs the steps of a put up to Prepare without drawing or recording. The result includes the
// space before the band, and -1 means that it does not fit. Status, rectangles and real height are
// left as measured.
std::int32_t TQuibBand::MeasuredHeight(const TRect& aRect) {
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  ResetStatus();
  CheckAndLoad();
  bool newLine = true;
  ComputeBoundingRect(RectangleOrigin, aRect, newLine, false, 0);
  if (Status() == TStatus::stLoaded) Prepare(false, newLine);
  if (Status() == TStatus::stTooHigh) return -1;
  return Clamp32(std::int64_t{BoundingOffset().Y} + FRealHeight);
}

bool TQuibBand::ComputeClientRect() {
  const TRect b = BoundingRect();
  // This is the height left over, negative when the band is higher than its rectangle; the cases
  // below then use 0. With 1000 available and a height of 300, bottom alignment moves the band
  // down by 700 and centring by 350.
  const std::int64_t free = std::int64_t{b.Bottom} - b.Top - FRealHeight;
  TPoint offset = BoundingOffset();
  switch (VertAlignment()) {
    case TVertAlignment::vaBottom: offset.Y = Clamp32(std::max<std::int64_t>(0, free)); break;
    case TVertAlignment::vaCenter:
      offset.Y = std::max(0, Nearest(static_cast<double>(free) / 2));
      break;
    default: break;
  }
  SetBoundingOffset(offset);
  const TRect c = ClientRect();
  const std::int32_t top = Clamp32(std::int64_t{b.Top} + offset.Y);
  SetClientRect({c.Left, top, c.Right, Clamp32(std::int64_t{top} + FRealHeight)});
  const bool forbidden = TQuibVisualObject::ComputeClientRect();
  // Cells get the band's top and height, so short cells fill the row as well.
  for (std::int32_t i = 0; i < CellCount(); ++i) GetCell(i).StretchToBand(top, FRealHeight);
  return forbidden;
}

void TQuibBand::Draw() {
  TQuibCanvas& canvas = Canvas();
  // Drawing is not recorded, since the recorded put draws the row again in a replay.
  const TRecordingScope notRecorded(canvas.RecordingStates(), false);
  // A band that lies directly in a cell paints no background or border of its own.
  const bool inCell = Parent() != nullptr && Parent()->ClassID() == TQuibVisualObjectClassID::voQuibCell;
  if (!inCell) canvas.PaintBackground(BorderRect(), RenderingManager());
  if (Status() == TStatus::stEmpty || Status() == TStatus::stPrepared || Status() == TStatus::stBroken) {
    for (std::int32_t i = 0; i < CellCount(); ++i) GetCell(i).DrawInRow();
    // Drawing can leave cells broken, so their status is gathered again before the band's own is
    // set. The band counts as broken only if it may break.
    RefreshChildStatus();
    SetStatus(ChildStatusExists(TStatus::stBroken) && Breakable() ? TStatus::stBroken : TStatus::stOk);
  }
  // The border comes after the cells, so their drawing does not cover it.
  if (!inCell) canvas.PaintBorder(BorderRect(), RenderingManager());
  const TRect c = ClientRect();
  const bool rightToLeft = GetRealTextDirection() == TTextDirection::diRightToLeft;
  // Text goes on at the row's trailing edge. The last argument is the bottom plus the space after
  // the band, such as 1200 + 50 = 1250.
  canvas.AssignTextState(rightToLeft ? c.Left : c.Right, c.Top, true,
                         Clamp32(std::int64_t{c.Bottom} + SpaceAfter()));
}

void TQuibBand::PutChained(TQuibBand& aBand) {
  // Recording is switched on even if the surrounding put has it off. The chained put thus gets its
  // own record, and a replay does not depend on the link.
  const TRecordingScope recorded(Canvas().RecordingStates(), true);
  aBand.DoPut(NewParagraphPosition, BoundingRect(), false, false);
}

bool TQuibBand::BeforePut() {
  bool canPut = TQuibVisualObject::BeforePut();
  // The cells' objects are loaded while the put is recorded, so that what
  // they loaded is in the stream before the put that shows it. A band a
  // failed put left loaded is loaded again: its objects were reset.
  if (Status() <= TStatus::stLoaded) CheckAndLoad();
  if (FPreviousBand != nullptr) PutChained(*FPreviousBand);
  TQuib& quib = Quib();
  // The handler is not called in a replay: what it did the first time was recorded, and calling it
  // again would do it twice.
  if (quib.BeforePutBand && !quib.IsPlaying()) {
    const TRecordingScope recorded(Canvas().RecordingStates(), true);
    quib.BeforePutBand(quib, *this, canPut);
  }
  // In a table, the first detail row is no reason for a new page; in a
  // table in a cell no row starts one (the table ends the part of its rows
  // on this page before it instead).
  const TQuibTable* table = Table();
  // A broken object still being continued blocks the new page.
  if (FWantNewPage && Canvas().BrokenObject() == nullptr &&
      (table == nullptr || (table->Started() && table->Parent() == nullptr))) {
    const TRecordingScope recorded(Canvas().RecordingStates(), true);
    Canvas().NewPage(false);
  }
  return canPut;
}

void TQuibBand::AfterPut() {
  // All levels count each put, and they do so before the handler runs, so RowCount already
  // includes this row there.
  for (std::int32_t& counter : FRowCounters) ++counter;
  TQuib& quib = Quib();
  if (quib.AfterPutBand && !quib.IsPlaying()) {
    const TRecordingScope recorded(Canvas().RecordingStates(), true);
    quib.AfterPutBand(quib, *this, Status() == TStatus::stBroken);
  }
  // The next band comes last, after the handler has seen this one.
  if (FNextBand != nullptr) PutChained(*FNextBand);
}

}  // namespace quib
