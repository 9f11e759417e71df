// TQuibCell: the objects it holds, its properties and editing with their
// records and replays, the layout of its objects in the row, and drawing,
// with the continuation of a broken object in another cell of the row.

#include "docengine/content/tables/Cell.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docengine/content/annotations/Attachment.h"
#include "docengine/content/annotations/MediaClip.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/content/barcodes/Barcode.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/tables/Band.h"
#include "docengine/content/text/Text.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// The cells a band of a replayed recording may hold after a split. A split
// is recorded as one count: a few damaged bytes could ask for hundreds of
// millions of cells.
constexpr std::int64_t MaxReplayedBandCells = 65536;

// Rounds by the current floating-point mode, which by default sends a half to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4.
std::int32_t Nearest(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

// Callers add in 64 bits and narrow here, so a sum beyond the 32-bit range stops at the limit
// instead of wrapping to the other sign.
std::int32_t Clamp32(std::int64_t x) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- Life --------------------------------------------------------------------------------

TQuibCell::TQuibCell(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibVisualObject(aQuib, aParent, aStyle, WantPersistent) {}

TQuibCell::~TQuibCell() = default;

const TQuibVisualObjectClass TQuibCell::ClassInfo = [] {
  TQuibVisualObjectClass info;
  info.Name = "TQuibCell";
  info.ID = TQuibVisualObjectClassID::voQuibCell;
  info.Create = MakeVisualObject<TQuibCell>;
  return info;
}();

// Raises when the parent is not a band, so callers use the reference without a null test.
// IsCellOfFixedHeight makes the same cast but answers false instead.
TQuibBand& TQuibCell::Band() const {
  auto* band = dynamic_cast<TQuibBand*>(Parent());
  if (band == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibCell.Band");
  return *band;
}

TQuibCell& TQuibCell::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibCell&>(TQuibVisualObject::CreateClone(aStyle));
}

// ---- Content -----------------------------------------------------------------------------

template <class T>
T& TQuibCell::CreateContent(std::u16string_view aStyle) {
  // A cell that continues in another column holds one object at most. SetContinuationCol guards
  // the same rule from the other side, when the column is set after the objects.
  if (FContinuationCol >= 0 && ChildrenCount() > 0) RaiseQuibError(TQuibMessage::ContinuationColumnConflict);
  return static_cast<T&>(Canvas().CreateVisualObject(T::ClassInfo, this, false, aStyle));
}

TQuibText& TQuibCell::CreateText(std::u16string_view aStyle) { return CreateContent<TQuibText>(aStyle); }
TQuibImage& TQuibCell::CreateImage(std::u16string_view aStyle) { return CreateContent<TQuibImage>(aStyle); }
TQuibVectorImage& TQuibCell::CreateVectorImage(std::u16string_view aStyle) {
  return CreateContent<TQuibVectorImage>(aStyle);
}
TQuibBarcode& TQuibCell::CreateBarcode(std::u16string_view aStyle) {
  LoadQuibAdvFeatures();
  return CreateContent<TQuibBarcode>(aStyle);
}
TQuibNote& TQuibCell::CreateNote(std::u16string_view aStyle) { return CreateContent<TQuibNote>(aStyle); }
TQuibAttachment& TQuibCell::CreateAttachment(std::u16string_view aStyle) {
  return CreateContent<TQuibAttachment>(aStyle);
}
TQuibMediaClip& TQuibCell::CreateMediaClip(std::u16string_view aStyle) {
  return CreateContent<TQuibMediaClip>(aStyle);
}
TQuibBand& TQuibCell::CreateBand(std::u16string_view aStyle) { return CreateContent<TQuibBand>(aStyle); }

void TQuibCell::DoAssign(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject,
                         const TQuibVisualObjectDriverClass* /*aDriverClass*/, const TQuibVariant& aSelection,
                         TQuibVisualObjectSourceKind aSourceKind) {
  // Comes before the lock check and before the old objects are freed, so an empty source changes
  // nothing and raises nothing, even on a locked cell.
  if (!VariantAssigned(aSource) && aSourceObject == nullptr) return;
  CheckUnlockedCell(false);
  while (ChildrenCount() > 0) LastChild()->Free();
  TQuibVisualObject& object =
      Canvas().CreateObjectForSource(aSource, aSourceObject, {}, this, aSelection, aSourceKind);
  // The kind of object is known only once it has been made. A kind that a cell does not take from
  // a source is freed again, and the cell is then empty, because its former objects went before.
  switch (object.ClassID()) {
    case TQuibVisualObjectClassID::voQuibBand:
    case TQuibVisualObjectClassID::voQuibImage:
    case TQuibVisualObjectClassID::voQuibText:
    case TQuibVisualObjectClassID::voQuibTable:
      return;
    default:
      object.Free();
      RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(GetDescription()));
  }
}

void TQuibCell::Bind(const TQuibVariant& aFieldID) {
  const std::string fieldText = UnicodeToUtf8(VariantToStr(aFieldID));
  TQuibOwnerTable* table = GetOwnerTable();
  if (table == nullptr) RaiseQuibError(TQuibMessage::InvalidDataFieldId, fieldText);
  table->LoadRecords();
  TValueKind kind{};
  const std::int32_t index = table->FindFieldIndex(aFieldID, kind);
  if (index < 0) RaiseQuibError(TQuibMessage::InvalidDataFieldId, fieldText);
  // The kind is checked before anything is freed: a refused field leaves
  // the cell as it was.
  const bool isText = kind <= TValueKind::vkBoolean;
  // isText leans on the order of TValueKind: kinds up to vkBoolean become a text, vkGraphic an
  // image, and the rest are refused.
  if (!isText && kind != TValueKind::vkGraphic) RaiseQuibError(TQuibMessage::InvalidDataFieldId, fieldText);
  while (ChildrenCount() > 0) LastChild()->Free();
  TQuibVisualObject& object =
      isText ? static_cast<TQuibVisualObject&>(CreateText()) : static_cast<TQuibVisualObject&>(CreateImage());
  // This ties the object to the field; CheckAndLoad later calls AssignFieldValue to bring in the
  // current record's value.
  object.Bind(aFieldID);
}

// ---- Properties and editing --------------------------------------------------------------

void TQuibCell::CheckUnlockedCell(bool NamesBand) const {
  // NamesBand changes just the description in the message. Merge and Delete pass true, as they
  // take cells out of the row.
  if (IsLocked(false)) {
    RaiseQuibError(TQuibMessage::CannotChangeProperties,
                   UnicodeToUtf8(NamesBand ? Band().GetDescription() : GetDescription()));
  }
}

void TQuibCell::SetContinuationCol(std::int32_t aValue) {
  CheckUnlockedCell(false);
  // A negative column means no continuation and is accepted with several objects. The upper end is
  // not checked here; CheckAndLoad compares it with the cell count before using it as an index.
  if (aValue >= 0 && ChildrenCount() > 1) RaiseQuibError(TQuibMessage::ContinuationColumnConflict);
  FContinuationCol = aValue;
  // Written after the change has been made, so a refused value leaves no record. ReplayRecord
  // calls this same setter.
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::ContinuationCol>(aValue);
}

void TQuibCell::SetWidth(std::int32_t aValue) {
  CheckUnlockedCell(false);
  FWidth = aValue;
  // The band caches its width and the cells behind this one shift, so both are renewed after
  // FWidth has its new value.
  Band().WidthChanged();
  Band().ComputeCellOffsets();
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::CellWidth>(aValue);
}

void TQuibCell::Merge(std::int32_t aEndCol) {
  CheckUnlockedCell(true);
  TQuibBand& band = Band();
  {
    // Recording is off while cells are freed and widths change. The block must close before
    // ActiveRecorder is asked below, so that the merge is recorded as one Merge and replays as one
    // step.
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    const std::int32_t col = Col();
    std::int32_t first = 0;
    std::int32_t last = -1;
    // aEndCol is included in the merge and may lie on either side. In a row of 5, cell 1 with end
    // 3 takes in cells 2 and 3, and with end 9 cells 2 to 4; cell 3 with end 1 takes in cells 1
    // and 2. An end equal to col gives an empty range.
    if (aEndCol > col) {
      first = col + 1;
      last = std::min(aEndCol, band.CellCount() - 1);
    } else {
      first = std::max(0, aEndCol);
      last = col - 1;
    }
    std::int64_t width = FWidth;
    // Runs from the last cell down, so that freeing one does not shift the indices still to come.
    // The width is read before the cell is freed.
    for (std::int32_t i = last; i >= first; --i) {
      TQuibCell& cell = band.GetCell(i);
      width += cell.Width();
      cell.Free();
    }
    FWidth = Clamp32(width);
    band.WidthChanged();
    band.ComputeCellOffsets();
  }
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Merge>(aEndCol);
}

void TQuibCell::Split(std::int32_t aCellCount) {
  CheckUnlockedCell(false);
  // A count of 1 or less leaves the cell as it is and writes no record.
  if (aCellCount <= 1) return;
  TQuibBand& band = Band();
  {
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    const std::int32_t w = Nearest(static_cast<double>(FWidth) / aCellCount);
    const std::int32_t col = Col();
    // The new cells are made at the end of the band and moved behind this
    // one together, their offsets worked out once: a damaged recording may
    // split a cell into tens of thousands.
    band.CheckUnlockedBand(true);
    const std::int32_t first = band.ChildrenCount();
    // The cells made so far stand in place even when making one fails.
    const auto placeMade = [&] {
      // Splitting cell 1 of a row of 4 into 3 makes cells 4 and 5, which move together to index 2,
      // right behind the split cell.
      band.MoveChildren(first, band.ChildrenCount() - first, col + 1);
      band.WidthChanged();
      band.ComputeCellOffsets();
    };
    try {
      for (std::int32_t i = 1; i < aCellCount; ++i) {
        auto& cell = static_cast<TQuibCell&>(Canvas().CreateVisualObject(ClassInfo, &band, false, {}));
        // SetWidth would work out the offsets of the whole row for each new cell; placeMade does
        // it once at the end.
        cell.SetWidthDirect(w);
        cell.RenderingManager().LoadFromRenderingManager(RenderingManager());
      }
    } catch (...) {
      placeMade();
      throw;
    }
    // The split cell keeps what rounding leaves, so the total stays the same: 100 in 3 gives two
    // new cells of 33 and leaves 34, while 200 in 3 gives 67 twice and leaves 66.
    FWidth = Clamp32(std::int64_t{FWidth} - std::int64_t{aCellCount - 1} * w);
    placeMade();
  }
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Split>(aCellCount);
}

void TQuibCell::MoveTo(std::int32_t aNewCol) {
  TQuibBand& band = Band();
  if (band.IsLocked(false)) {
    RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(band.GetDescription()));
  }
  // Out-of-range columns go to the nearest end: in a row of 5, 9 becomes 4 and -3 becomes 0. The
  // record below holds this clamped column, and is written even when the cell already stands
  // there.
  const std::int32_t col = std::clamp(aNewCol, 0, band.CellCount() - 1);
  if (col != Col()) {
    band.MoveChildren(Col(), 1, col);
    // Moving changes the offsets but not the sum of the widths, so the band's cached width stays
    // valid.
    band.ComputeCellOffsets();
  }
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::CellMoveTo>(col);
}

void TQuibCell::Delete() {
  CheckUnlockedCell(true);
  // Taken before Free, because the cell must not be touched afterwards; what follows works on the
  // band alone.
  TQuibBand& band = Band();
  Free();
  band.WidthChanged();
  band.ComputeCellOffsets();
}

void TQuibCell::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) {
  TQuibVisualObject::CopyFrom(aSource, aStyleDef, KeepStyle);
  if (&aSource == this) return;
  // The cast is unchecked, so aSource must be a cell. The values go straight into the fields, past
  // the setters with their lock checks and records.
  const auto& source = static_cast<const TQuibCell&>(aSource);
  FContinuationCol = source.FContinuationCol;
  FWidth = source.FWidth;
  FXOffset = source.FXOffset;
}

void TQuibCell::ReplayRecord(TContentReplay& aReplay) {
  TQuibCell& cell = aReplay.ObjectAs<TQuibCell>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::ContinuationCol: cell.SetContinuationCol(record.Integer(0)); return;
    case TQuibOpCode::Merge: cell.Merge(record.Integer(0)); return;
    case TQuibOpCode::CellMoveTo: cell.MoveTo(record.Integer(0)); return;
    case TQuibOpCode::Split: {
      const std::int32_t count = record.Integer(0);
      // Tested before Split makes anything, and in 64 bits so that a huge count cannot overflow. A
      // split adds count - 1 cells: a band of 10 accepts 65527, which gives exactly 65536, and
      // refuses 65528.
      if (std::int64_t{cell.Band().CellCount()} + count - 1 > MaxReplayedBandCells) {
        aReplay.RaiseDamaged("a cell split into more cells than a band holds");
      }
      cell.Split(count);
      return;
    }
    case TQuibOpCode::CellWidth: cell.SetWidth(record.Integer(0)); return;
    default: aReplay.RaiseDamaged("a record of another class");
  }
}

// ---- Layout ------------------------------------------------------------------------------

TRect TQuibCell::ContentRect(const TRenderingManager& aStyle) const {
  // The margins come from the style passed in. Layout passes the object's own style, so two
  // objects in one cell can have different content rectangles.
  const TRect b = BorderRect();
  return {Clamp32(std::int64_t{b.Left} + aStyle.BorderLeftMargin()),
          Clamp32(std::int64_t{b.Top} + aStyle.BorderTopMargin()),
          Clamp32(std::int64_t{b.Right} - aStyle.BorderRightMargin()),
          Clamp32(std::int64_t{b.Bottom} - aStyle.BorderBottomMargin())};
}

bool TQuibCell::CellContentRect(const TRenderingManager& aStyle, TRect& aRect) const {
  aRect = ContentRect(aStyle);
  return true;
}

bool TQuibCell::IsCellOfFixedHeight() const {
  const auto* band = dynamic_cast<const TQuibBand*>(Parent());
  return band != nullptr && band->IsFixedHeight();
}

std::int32_t TQuibCell::OneLineHeight() {
  // A cell without objects asks for no height, whatever its style.
  if (ChildrenCount() == 0) return 0;
  TRenderingManager& style = RenderingManager();
  return Clamp32(std::int64_t{style.BorderTopMargin()} + style.SpaceBefore() + style.LineHeight(true) +
                 style.SpaceAfter() + style.BorderBottomMargin());
}

void TQuibCell::CheckAndLoad() {
  // The range is tested first because the column may point outside the row, where GetCell raises.
  // The target cell may hold one object at most.
  if (FContinuationCol >= 0 && FContinuationCol < Band().CellCount() &&
      Band().GetCell(FContinuationCol).ChildrenCount() > 1) {
    RaiseQuibError(TQuibMessage::ContinuationColumnConflict);
  }
  for (std::int32_t i = 0; i < ChildrenCount(); ++i) {
    TQuibVisualObject& object = *GetChildren(i);
    // An object bound to a field takes the current record's value first.
    object.AssignFieldValue();
    if (object.Status() == TStatus::stAssigned || (object.Status() == TStatus::stNull && object.Driver() != nullptr)) {
      object.CheckAndLoad();
    }
  }
  // The objects' states have just changed, so they are gathered again before being asked for. One
  // loaded object is enough to make the cell loaded.
  RefreshChildStatus();
  SetStatus(ChildStatusExists(TStatus::stLoaded) ? TStatus::stLoaded : TStatus::stEmpty);
}

void TQuibCell::PrepareInRow(bool Continuing, bool NewLine, std::int32_t aMaxHeight) {
  FRequiredHeight = 0;
  const TQuibBand& band = Band();
  SetBoundingRect(band.BoundingRect());
  SetStatus(TStatus::stLoaded);
  const TRect row = band.ClientRect();
  const bool rightToLeft = band.GetRealTextDirection() == TTextDirection::diRightToLeft;
  // FXOffset counts from the leading edge. In a row from 100 to 500, a cell with offset 50 and
  // width 80 lies at 150 to 230 from left to right, and at 370 to 450 from right to left.
  const std::int64_t start = rightToLeft ? std::int64_t{row.Right} - FXOffset - FWidth : std::int64_t{row.Left} + FXOffset;
  // The row's final height is not known yet, so the cell provisionally reaches from 0 to
  // aMaxHeight. StretchToBand later sets the real top and height.
  const TRect border{Clamp32(start), 0, Clamp32(start + FWidth), aMaxHeight};
  SetBorderRect(border);
  SetClientRect(border);

  for (std::int32_t i = 0; i < ChildrenCount(); ++i) {
    TQuibVisualObject& object = *GetChildren(i);
    const TRect content = ContentRect(object.RenderingManager());
    // A fresh copy for each object, since ComputeBoundingRect takes it by reference and may change
    // it.
    bool newLine = NewLine;
    if (object.Status() < TStatus::stEmpty) continue;  // no source: nothing to show
    if (object.Status() == TStatus::stEmpty || object.Status() == TStatus::stOk) {
      // Finished or empty objects keep their place and need no height; an
      // earlier object's need stands.
      object.ComputeBoundingRect(RectangleOrigin, content, newLine, Continuing, 0);
      object.ComputeClientRect();
      continue;
    }
    // Read before the status is set to stLoaded below, which would wipe out stBroken. An object
    // that did not break starts afresh even when the row continues.
    const bool continuing = Continuing && object.Status() == TStatus::stBroken;
    object.ComputeBoundingRect(RectangleOrigin, content, newLine, continuing, 0);
    object.SetStatus(TStatus::stLoaded);
    object.Prepare(continuing, newLine);
    object.ComputeClientRect();
    // The tallest object decides: a need of 40 with margins of 5 above and below counts as 50, and
    // an earlier 60 would stand.
    FRequiredHeight =
        std::max(FRequiredHeight, Clamp32(std::int64_t{object.GetRequiredHeight()} + object.BorderTopMargin() +
                                          object.BorderBottomMargin()));
  }
  if (Status() == TStatus::stLoaded) {
    RefreshChildStatus();
    // Too high outranks the rest. A too wide object keeps the cell from being prepared even beside
    // a prepared one; the cell ends as stEmpty, and Draw then paints its background and border
    // without its objects.
    if (ChildStatusExists(TStatus::stTooHigh)) {
      SetStatus(TStatus::stTooHigh);
    } else if (ChildStatusExists(TStatus::stPrepared) && !ChildStatusExists(TStatus::stTooWide)) {
      SetStatus(TStatus::stPrepared);
    } else {
      SetStatus(TStatus::stEmpty);
    }
  }
}

void TQuibCell::StretchToBand(std::int32_t aTop, std::int32_t aHeight) {
  // The left and right sides from PrepareInRow are kept. Objects without a source are passed over,
  // as they are there.
  const TRect b = BorderRect();
  const TRect stretched{b.Left, aTop, b.Right, Clamp32(std::int64_t{aTop} + aHeight)};
  SetBorderRect(stretched);
  SetClientRect(stretched);
  for (std::int32_t i = 0; i < ChildrenCount(); ++i) {
    TQuibVisualObject& object = *GetChildren(i);
    if (object.Status() >= TStatus::stEmpty) object.FitToParentCell();
  }
}

// ---- Drawing -----------------------------------------------------------------------------

void TQuibCell::Draw() {
  TQuibCanvas& canvas = Canvas();
  // The background goes first and the border last, so the objects lie between them.
  canvas.PaintBackground(BorderRect(), RenderingManager());
  if (ChildrenCount() == 0) {
    DrawContinuedObject();
    SetStatus(TStatus::stEmpty);
  } else if (Status() == TStatus::stPrepared) {
    for (std::int32_t i = 0; i < ChildrenCount(); ++i) GetChildren(i)->Draw();
    RefreshChildStatus();
    // The cell passes a break on only if it is breakable itself; otherwise it ends as stOk even
    // with a broken object.
    SetStatus(ChildStatusExists(TStatus::stBroken) && Breakable() ? TStatus::stBroken : TStatus::stOk);
  }
  canvas.PaintBorder(BorderRect(), RenderingManager());
  WriteLinkAndLocation();
}

void TQuibCell::DrawContinuedObject() {
  TQuibBand& band = Band();
  // A grid's cells hold whether their column wraps, not a continuation.
  if (band.ClassID() == TQuibVisualObjectClassID::voQuibGrid) return;
  const std::int32_t col = Col();
  // Only cells before this one are searched, so a continuation has to point forward: cell 0 with
  // column 2 goes on in cell 2, while cell 3 with column 2 is not found. The first broken object
  // found is drawn and ends the search.
  for (std::int32_t i = 0; i < col; ++i) {
    TQuibCell& cell = band.GetCell(i);
    if (cell.ContinuationCol() != col) continue;
    TQuibVisualObject* object = cell.FirstChild();
    if (object == nullptr || object->Status() != TStatus::stBroken) continue;
    bool newLine = false;
    // The object stays a child of its own cell; it is laid out again as a continuation, with this
    // cell's rectangles.
    object->ComputeBoundingRect(RectangleOrigin, ContentRect(object->RenderingManager()), newLine, true, 0);
    object->SetStatus(TStatus::stLoaded);
    object->Prepare(true, newLine);
    object->ComputeClientRect();
    object->SetBorderRect(BorderRect());
    object->Draw();
    // Once the rest has fitted here, the source cell no longer counts as broken. If the object
    // breaks again, that cell keeps its status.
    if (object->Status() == TStatus::stOk) cell.SetStatus(TStatus::stOk);
    return;
  }
}

}  // namespace quib
