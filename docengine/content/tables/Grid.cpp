// TQuibGrid: its columns, the drawing of a grid row by row through its own
// band and a flat band, the texts put into its cells, the corners of its
// cells and the height a text needs in a column, with their records and
// replays.

#include "docengine/content/tables/Grid.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "docengine/content/tables/Cell.h"
#include "docengine/content/text/NoPageFeed.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"

namespace quib {
namespace {

// nearbyint follows the current rounding mode; in the default one halves go to the even neighbour,
// so 150.5 gives 150 and 151.5 gives 152. The result must fit 32 bits, as the cast does not check
// it.
std::int32_t Nearest(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

// Coordinates are added in 64 bits and saturated here, so a sum beyond the 32-bit range ends at
// its limit instead of wrapping round.
std::int32_t Clamp32(std::int64_t x) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
}

// A text the grid makes for one call, in the canvas's style of the moment,
// freed when the call ends.
class TTemporaryText {
 public:
  explicit TTemporaryText(TQuibCanvas& aCanvas)
      : FText(static_cast<TQuibText&>(aCanvas.CreateVisualObject(TQuibText::ClassInfo, nullptr, false, {}))) {}
  // The canvas made the object, so it goes through Free and not delete.
  ~TTemporaryText() { FText.Free(); }
  TTemporaryText(const TTemporaryText&) = delete;
  TTemporaryText& operator=(const TTemporaryText&) = delete;
  TQuibText* operator->() const { return &FText; }

 private:
  TQuibText& FText;
};

// The canvas's text position and next paragraph, set back when a call
// ends.
class TKeptTextState {
 public:
  // Reads the state as it is built, so it has to be declared before anything that moves the text
  // position.
  explicit TKeptTextState(TQuibCanvas& aCanvas)
      : FCanvas(aCanvas),
        FTextPos(aCanvas.TextPos()),
        FParaStarted(aCanvas.ParaStarted()),
        FNewParaY(aCanvas.NewParaY()) {}
  ~TKeptTextState() { FCanvas.AssignTextState(FTextPos.X, FTextPos.Y, FParaStarted, FNewParaY); }
  TKeptTextState(const TKeptTextState&) = delete;
  TKeptTextState& operator=(const TKeptTextState&) = delete;

 private:
  TQuibCanvas& FCanvas;
  TPoint FTextPos;
  bool FParaStarted;
  std::int32_t FNewParaY;
};

}  // namespace

// ---- Life --------------------------------------------------------------------------------

TQuibGrid::TQuibGrid(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibBand(aQuib, aParent, aStyle, WantPersistent) {
  // The constructor gives a grid these settings each time one is made, so they need no records of
  // their own.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  SetBrushStyle(platform::TBrushStyle::bsClear);
  SetBorderStyle(TQuibBorderStyle::brTop);
}

TQuibGrid::~TQuibGrid() = default;

// Taking the address of the band's ClassInfo does not read it, so the order in which the two
// statics are initialised does not matter.
const TQuibVisualObjectClass TQuibGrid::ClassInfo = [] {
  TQuibVisualObjectClass info;
  info.Name = "TQuibGrid";
  info.ID = TQuibVisualObjectClassID::voQuibGrid;
  info.Base = &TQuibBand::ClassInfo;
  info.Create = MakeVisualObject<TQuibGrid>;
  info.NamePrefix = u"Grid";
  return info;
}();

// ---- Columns -----------------------------------------------------------------------------

void TQuibGrid::DefineCol(std::int32_t aWidth, TAlignment aAlignment, TVertAlignment aVertAlignment,
                          bool aMultiLine) {
  // Recording stays on here: the column comes back in a replay through the records of its single
  // settings, and DefineCol needs no opcode.
  TQuibCell& column = CreateCell(aWidth);
  // The array is indexed by the value of aAlignment without a check, so its order must stay left,
  // right, centre.
  column.SetAlignment(GridAlignments[static_cast<std::size_t>(aAlignment)]);
  column.SetVertAlignment(aVertAlignment);
  TQuibCanvas& canvas = Canvas();
  column.Brush().Assign(canvas.Brush());
  column.Pen().Assign(canvas.Pen());
  column.SetBorderStyle(TQuibBorderStyle::brLeft);
  // A grid never continues an object in another cell: the field says
  // whether the column's texts wrap.
  column.SetContinuationCol(aMultiLine ? 1 : 0);
}

// Anything but 0 counts, so a cell whose field still has its initial -1 is multi-line too.
bool TQuibGrid::IsMultiLine(std::int32_t aCol) const { return GetCell(aCol).ContinuationCol() != 0; }

void TQuibGrid::SetInnerMargin(std::int32_t aValue) {
  // Takes effect for texts placed or measured from now on; those already in cells stay where they
  // are.
  FInnerMargin = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::InnerMargin>(aValue);
}

// ---- Drawing -----------------------------------------------------------------------------

void TQuibGrid::MakeFlatBand() {
  // Only the last drawing's flat band is kept.
  FFlatBand.reset();
  TQuibCanvas& canvas = Canvas();
  auto& band = static_cast<TQuibBand&>(canvas.CreateVisualObject(TQuibBand::ClassInfo, Parent(), false, {}));
  // Creation registers the band with the parent or the canvas. It is released from there at once,
  // so that it has a single owner; if a later step throws, this pointer frees it and FFlatBand
  // stays null.
  std::unique_ptr<TQuibVisualObject> owned =
      Parent() != nullptr ? Parent()->ReleaseChild(band) : canvas.ReleaseVisualObject(band);
  band.CopyFrom(*this, {}, false);
  while (band.CellCount() > 0) band.GetCell(band.CellCount() - 1).Free();
  // One clear cell without border across the grid.
  band.SetWidth(Width());
  FFlatBand = std::move(owned);
}

void TQuibGrid::DrawGrid(std::int32_t aX, std::int32_t aY) {
  TQuibCanvas& canvas = Canvas();
  {
    // The steps inside the block are not recorded one by one. The scope must close before the
    // recorder is asked for below, or the record of the call itself would be lost.
    const TRecordingScope notRecorded(canvas.RecordingStates(), false);
    FRowHeights.clear();
    FRowRects.clear();
    const std::int64_t width = Width();
    std::int64_t left = aX;
    switch (Alignment()) {
      // With width 300, aX 500 gives left 200, while aX 100 would give -200 and is held at 0. A
      // centred grid is held at 0 in the same way; a left-aligned one takes aX as it is.
      case THorzAlignment::haRight: left = std::max<std::int64_t>(0, aX - width); break;
      case THorzAlignment::haCenter:
        left = std::max<std::int64_t>(0, aX - Nearest(static_cast<double>(width) / 2));
        break;
      default: break;
    }
    SetLeftMargin(Clamp32(left));
    // The margin now contains the alignment, which must not be applied a second time when rows are
    // put. The grid keeps haLeft afterwards, so the next DrawGrid takes aX as the left edge unless
    // the alignment is set again.
    SetAlignment(THorzAlignment::haLeft);
    canvas.AssignTextState(GetLeadingMargin(), aY, false, aY);
    // Comes last because the flat band is copied from the grid as it has just been placed.
    MakeFlatBand();
  }
  // Records the point as given, not the computed left edge, since a replay calls DrawGrid and
  // works out the placement again.
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::DrawGrid>(TPoint{aX, aY});
}

void TQuibGrid::DrawRow(std::int32_t aRowHeight) {
  TQuibCanvas& canvas = Canvas();
  {
    const TRecordingScope notRecorded(canvas.RecordingStates(), false);
    const TNoPageFeed noPageFeed(Quib());
    // Rows drawn before any DrawGrid still have a band of the grid's look.
    if (aRowHeight <= 0 && FFlatBand == nullptr) MakeFlatBand();
    TQuibBand& row = aRowHeight <= 0 ? *FlatBand() : *this;
    row.SetHeight(aRowHeight);
    // Taken anew for each row, so a change of the canvas's pen between two rows changes the rule
    // of the next one.
    row.Pen().Assign(canvas.Pen());
    row.Put(true);
    // Both lists grow together and after the put, so a put that throws adds no row and the indexes
    // of the two stay in step.
    FRowHeights.push_back(aRowHeight);
    const TRect drawn = row.ClientRect();
    // The bottom comes from the height the row really took: asked for -2 at top 100 and drawn 650
    // high, it ends at 750, while FRowHeights holds -2.
    FRowRects.push_back({drawn.Left, drawn.Top, drawn.Right, Clamp32(std::int64_t{drawn.Top} + row.RealHeight())});
  }
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::DrawRow>(aRowHeight);
}

void TQuibGrid::TextToCell(std::int32_t aCol, std::int32_t aRow, std::u16string_view aText) {
  TQuibCanvas& canvas = Canvas();
  {
    const TRecordingScope notRecorded(canvas.RecordingStates(), false);
    // Checks column and row before anything is created or changed.
    const TRect cell = GetCellRect(aCol, aRow);
    const TQuibCell& column = GetCell(aCol);
    const TNoPageFeed noPageFeed(Quib());
    const TKeptTextState keptTextState(canvas);
    // Declared last and so destroyed first: the text is freed, then the text position is set back,
    // then page feeding and recording return to what they were.
    const TTemporaryText text(canvas);
    text->Assign(TQuibVariant::UString(NoFile(aText)));
    text->SetBreakable(false);
    text->SetAlignment(column.Alignment());
    text->SetVertAlignment(column.VertAlignment());
    text->SetWrapable(IsMultiLine(aCol));
    text->SetAlwaysShow(true);
    const std::int64_t m = FInnerMargin;
    // With a margin of 5, the cell 100, 50, 300, 90 gives the text 105, 55, 295, 85.
    text->Put(Clamp32(cell.Left + m), Clamp32(cell.Top + m), Clamp32(cell.Right - m), Clamp32(cell.Bottom - m));
  }
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // Keeps aText as passed in, because the replay sends it through NoFile again.
    recorder->WriteRecord<TQuibOpCode::TextToCell>(aCol, aRow, aText);
  }
}

// ---- Measures ----------------------------------------------------------------------------

TRect TQuibGrid::GetCellRect(std::int32_t aCol, std::int32_t aRow) const {
  // The row is signed and the size unsigned; cmp_greater_equal compares their true values.
  if (aCol < 0 || aCol >= CellCount() || aRow < 0 || std::cmp_greater_equal(aRow, FRowRects.size())) {
    RaiseQuibError(TQuibMessage::InvalidCell, "[" + std::to_string(aCol) + ", " + std::to_string(aRow) + "]");
  }
  const TQuibCell& column = GetCell(aCol);
  const TRect row = FRowRects[static_cast<std::size_t>(aRow)];
  const bool rightToLeft = GetRealTextDirection() == TTextDirection::diRightToLeft;
  // Offsets count from the row's leading edge. For a row from 100 to 500 and a column at offset
  // 120, width 80, the cell spans 200 to 280, or 300 to 380 from right to left. Offset and width
  // are those of now, so resizing a column also moves its cells in rows already drawn.
  const std::int64_t left = rightToLeft ? std::int64_t{row.Right} - column.XOffset() - column.Width()
                                        : std::int64_t{row.Left} + column.XOffset();
  return {Clamp32(left), row.Top, Clamp32(left + column.Width()), row.Bottom};
}

TPoint TQuibGrid::CellCorner(std::int32_t aCol, std::int32_t aRow, std::int32_t aCorner,
                             std::string_view aMethod) const {
  // The cell is checked before the corner, so when both are wrong the error is the one for the
  // cell.
  const TRect cell = GetCellRect(aCol, aRow);
  switch (aCorner) {
    case 0: return {cell.Left, cell.Top};
    case 1: return {cell.Right, cell.Top};
    case 2: return {cell.Right, cell.Bottom};
    case 3: return {cell.Left, cell.Bottom};
    default: RaiseQuibError(TQuibMessage::InvalidArgument, "Corner", aMethod);
  }
}

std::int32_t TQuibGrid::CellX(std::int32_t aCol, std::int32_t aRow, std::int32_t aCorner) const {
  return CellCorner(aCol, aRow, aCorner, "CellX").X;
}

std::int32_t TQuibGrid::CellY(std::int32_t aCol, std::int32_t aRow, std::int32_t aCorner) const {
  return CellCorner(aCol, aRow, aCorner, "CellY").Y;
}

std::int32_t TQuibGrid::CellTextHeight(std::int32_t aCol, std::u16string_view aText) {
  const TQuibCell& column = GetCell(aCol);
  // Measuring leaves no record, neither of the temporary text nor of the call.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  const TTemporaryText text(Canvas());
  text->Assign(TQuibVariant::UString(NoFile(aText)));
  text->SetBreakable(false);
  text->SetAlignment(column.Alignment());
  // A text 24 high with a margin of 5 gives 34; a row of that height leaves TextToCell 24 for the
  // text.
  return Clamp32(std::int64_t{text->TextHeight(column.Width())} + 2 * std::int64_t{FInnerMargin});
}

// ---- Records -----------------------------------------------------------------------------

void TQuibGrid::ReplayRecord(TContentReplay& aReplay) {
  // Replays run through the public methods, so they rebuild the row lists as they go: a TextToCell
  // record depends on the DrawRow records before it, and an active recorder gets the calls again.
  TQuibGrid& grid = aReplay.ObjectAs<TQuibGrid>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::DrawGrid: {
      const TPoint at = record.Point(0);
      grid.DrawGrid(at.X, at.Y);
      return;
    }
    case TQuibOpCode::DrawRow: grid.DrawRow(record.Integer(0)); return;
    case TQuibOpCode::TextToCell: grid.TextToCell(record.Integer(0), record.Integer(1), record.String(2)); return;
    case TQuibOpCode::InnerMargin: grid.SetInnerMargin(record.Integer(0)); return;
    default: aReplay.RaiseDamaged("a record of another class");
  }
}

}  // namespace quib
