// TQuibTable: its bands by role, its records and grouping, where it stands
// on the page and how wide it is, the record loop that puts its bands, and
// the bands repeated when a page breaks it.

#include "docengine/content/tables/Table.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "docengine/content/tables/TableDataSetDriver.h"
#include "docengine/content/tables/TableDriver.h"
#include "docengine/content/tables/TableFileDrivers.h"
#include "docengine/content/tables/TableRecordSetDriver.h"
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

std::int32_t Nearest(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

std::int32_t Clamp32(std::int64_t x) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
}

bool SameGroupValue(const TQuibVariant& a, const TQuibVariant& b) {
  return VariantKind(a) == VariantKind(b) && VariantToStr(a) == VariantToStr(b);
}

}  // namespace

// ---- Life --------------------------------------------------------------------------------

TQuibTable::TQuibTable(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibVisualObject(aQuib, aParent, aStyle, WantPersistent) {}

TQuibTable::~TQuibTable() {
  // The bands go with the base; none of them is looked up any more.
  FBandsByRole.fill(nullptr);
}

const TQuibVisualObjectClass TQuibTable::ClassInfo = [] {
  TQuibVisualObjectClass info;
  info.Name = "TQuibTable";
  info.ID = TQuibVisualObjectClassID::voQuibTable;
  info.Create = MakeVisualObject<TQuibTable>;
  info.NamePrefix = u"Table";
  info.FindFileDriver = FindTableFileDriver;
  info.FindObjectDriver = FindTableObjectDriver;
  info.FindValueDriver = FindTableValueDriver;
  return info;
}();

TQuibTable& TQuibCanvas::CreateTable(std::u16string_view aStyle) { return CreateTypedObject<TQuibTable>(aStyle); }

TQuibTable& TQuibTable::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibTable&>(TQuibVisualObject::CreateClone(aStyle));
}

void TQuibTable::DoClear() {
  TQuibVisualObject::DoClear();
  FGroupChangeLevel = -1;
  FRecordIndex = -1;
  FGroupValues = {};
  FCellPart = {};
  FContinueAt = -1;
}

void TQuibTable::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) {
  TQuibVisualObject::CopyFrom(aSource, aStyleDef, KeepStyle);
  if (&aSource == this) return;
  const auto& source = static_cast<const TQuibTable&>(aSource);
  FGroupingFieldCount = source.FGroupingFieldCount;
  FWidth = source.FWidth;
  FGroupingFieldIndexes = source.FGroupingFieldIndexes;
}

void TQuibTable::SetLink(std::u16string_view /*aValue*/) {
  RaiseQuibError(TQuibMessage::CannotSetLink, UnicodeToUtf8(GetDescription()));
}

std::int32_t TQuibTable::GetRequiredHeight() const {
  if (InCell()) return FCellPart.Height;
  std::int32_t height = const_cast<TQuibTable*>(this)->RenderingManager().LineHeight(true);
  for (std::int32_t i = 0; i < BandCount(); ++i) height = std::max(height, GetBand(i).Height());
  return height;
}

// ---- Bands -------------------------------------------------------------------------------

TQuibBand& TQuibTable::CreateBand(std::u16string_view aStyle) {
  if (IsLocked(true)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  return static_cast<TQuibBand&>(Canvas().CreateVisualObject(TQuibBand::ClassInfo, this, false, aStyle));
}

TQuibBand& TQuibTable::GetBand(std::int32_t aIndex) const {
  auto* band = dynamic_cast<TQuibBand*>(GetChildren(aIndex));
  if (band == nullptr) RaiseQuibError(TQuibMessage::InvalidArgument, "Index", "GetBand");
  return *band;
}

void TQuibTable::SetBandOfRole(TBandRole aRole, TQuibBand* aBand) {
  if (aRole != TBandRole::rlNone) FBandsByRole[static_cast<std::size_t>(aRole)] = aBand;
}

void TQuibTable::ForgetBand(const TQuibBand& aBand) {
  for (TQuibBand*& band : FBandsByRole) {
    if (band == &aBand) band = nullptr;
  }
}

void TQuibTable::ResetRowCounters(std::int32_t aFirstLevel, std::int32_t aLastLevel) {
  for (std::int32_t i = 0; i < BandCount(); ++i) {
    TQuibBand& band = GetBand(i);
    for (std::int32_t level = aFirstLevel; level <= aLastLevel; ++level) band.ResetRowCounter(level);
  }
}

// ---- Records -----------------------------------------------------------------------------

TQuibTableDriver* TQuibTable::GetDriver() const { return dynamic_cast<TQuibTableDriver*>(Driver()); }

std::int32_t TQuibTable::FieldCount() const {
  TQuibTableDriver* driver = GetDriver();
  return driver != nullptr ? driver->FieldCount() : 0;
}

TQuibVariant TQuibTable::FieldValue(const TQuibVariant& aFieldID) {
  TQuibTableDriver* driver = GetDriver();
  if (driver == nullptr) return {};
  return driver->GetFieldValue(driver->FindFieldIndex(aFieldID));
}

bool TQuibTable::ReadFirstRecord() {
  TQuibTableDriver* driver = GetDriver();
  if (driver == nullptr) return false;
  driver->FirstRecord();
  return !driver->Eof();
}

bool TQuibTable::ReadNextRecord() {
  TQuibTableDriver* driver = GetDriver();
  if (driver == nullptr || driver->Eof()) return false;
  driver->NextRecord();
  return true;
}

void TQuibTable::LoadRecords() {
  if (Status() < TStatus::stEmpty) CheckAndLoad();
}

std::int32_t TQuibTable::FindFieldIndex(const TQuibVariant& aFieldID, TValueKind& aKind) {
  TQuibTableDriver* driver = GetDriver();
  if (driver == nullptr) return -1;
  const std::int32_t index = driver->FindFieldIndex(aFieldID);
  aKind = driver->FieldType(index);
  return index;
}

TQuibVariant TQuibTable::GetFieldValue(std::int32_t aFieldIndex) {
  TQuibTableDriver* driver = GetDriver();
  return driver != nullptr ? driver->GetFieldValue(aFieldIndex) : TQuibVariant();
}

TValueKind TQuibTable::FieldKind(std::int32_t aFieldIndex) {
  TQuibTableDriver* driver = GetDriver();
  return driver != nullptr ? driver->FieldType(aFieldIndex) : TValueKind::vkUnknown;
}

std::unique_ptr<TGraphic> TQuibTable::GetFieldPicture(std::int32_t aFieldIndex) {
  TQuibTableDriver* driver = GetDriver();
  return driver != nullptr ? driver->GetFieldPicture(aFieldIndex) : nullptr;
}

void TQuibTable::CheckAndLoad() {
  // A replay draws the recorded rows; the source is not read again. A
  // table in a cell still takes its place in the row.
  if (!Quib().IsPlaying()) {
    TQuibVisualObject::CheckAndLoad();
  } else if (InCell()) {
    SetStatus(TStatus::stLoaded);
  }
  FStarted = false;
  FContinueAt = -1;
}

// ---- Grouping ----------------------------------------------------------------------------

void TQuibTable::Group(std::span<const TQuibVariant> aFieldIDs) {
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  if (aFieldIDs.size() > static_cast<std::size_t>(MaxGroupingLevels)) {
    RaiseQuibError(TQuibMessage::TooManyGroupingCriteria, UnicodeToUtf8(GetDescription()));
  }
  std::int32_t count = 0;
  for (std::size_t i = 0; i < aFieldIDs.size(); ++i) {
    if (VariantAssigned(aFieldIDs[i])) count = static_cast<std::int32_t>(i) + 1;
  }
  std::array<std::int32_t, MaxGroupingLevels> indexes{-1, -1, -1};
  for (std::int32_t level = 0; level < count; ++level) {
    const TQuibVariant& id = aFieldIDs[static_cast<std::size_t>(level)];
    TQuibTableDriver* driver = GetDriver();
    if (driver == nullptr) RaiseQuibError(TQuibMessage::InvalidDataFieldId, UnicodeToUtf8(VariantToStr(id)));
    indexes[static_cast<std::size_t>(level)] = driver->FindFieldIndex(id);
  }
  FGroupingFieldCount = count;
  FGroupingFieldIndexes = indexes;
}

std::int32_t TQuibTable::GroupingFieldIndex(std::int32_t aLevel) const {
  if (aLevel < 0 || aLevel >= MaxGroupingLevels) return -1;
  return FGroupingFieldIndexes[static_cast<std::size_t>(aLevel)];
}

TQuibTable::TGroupValues TQuibTable::CurrentGroupValues(TQuibTableDriver& aDriver) const {
  TGroupValues values;
  for (std::int32_t level = 0; level < FGroupingFieldCount; ++level) {
    values[static_cast<std::size_t>(level)] =
        aDriver.GetFieldValue(FGroupingFieldIndexes[static_cast<std::size_t>(level)]);
  }
  return values;
}

void TQuibTable::FindGroupChange(TQuibTableDriver& aDriver) {
  FGroupChangeLevel = -1;
  if (FGroupingFieldCount == 0) return;
  const TGroupValues values = CurrentGroupValues(aDriver);
  if (FRecordIndex > 0) {
    for (std::int32_t level = 0; level < FGroupingFieldCount; ++level) {
      const auto i = static_cast<std::size_t>(level);
      if (!SameGroupValue(values[i], FGroupValues[i])) {
        FGroupChangeLevel = level;
        break;
      }
    }
  }
  if (FGroupChangeLevel >= 0 || FRecordIndex == 0) FGroupValues = values;
}

// ---- Layout ------------------------------------------------------------------------------

void TQuibTable::ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                                     std::int32_t /*aMinWidth*/) {
  TQuibVisualObject::ComputeBoundingRect(aPoint, aRect, NewLine, Continuing, FWidth);
  TQuibCanvas& canvas = Canvas();
  // What the table sets up here is what a replay of its band puts starts
  // from: it is recorded although the put itself is not.
  const TRecordingScope recorded(canvas.RecordingStates(), true);
  if (Parent() != nullptr) {
    FRowTextState = {canvas.TextX(), canvas.TextY(), canvas.ParaStarted(), canvas.NewParaY()};
  } else {
    const std::int32_t top = Clamp32(std::int64_t{BoundingRect().Top} + BoundingOffset().Y);
    const bool paraStarted = canvas.ParaStarted();
    canvas.AssignTextState(canvas.TextX(), canvas.TextY(), true, top);
    const TRecordingScope notRecorded(canvas.RecordingStates(), false);
    canvas.AssignTextState(canvas.TextX(), canvas.TextY(), paraStarted, top);
  }
  const TQuibBand* detail = FindBand(TBandRole::rlDetail);
  if (GetDriver() != nullptr && (BandCount() == 0 || (detail != nullptr && detail->CellCount() == 0))) {
    BuildDefaultLayout();
  }
}

void TQuibTable::BuildDefaultLayout() {
  TQuibTableDriver& driver = *GetDriver();
  WithPutLockLifted([&driver] {
    driver.BuildDetailBand();
    driver.BuildBodyHeader();
    driver.BuildBodyFooter();
  });
}

void TQuibTable::WithPutLockLifted(const std::function<void()>& aWork) {
  // The table's own put locks its bands' cells, and the put of the row a
  // table in a cell stands in locks all in it: the table lifts those locks
  // while it shapes its own bands, which nothing else changes meanwhile.
  struct TLocksLifted {
    std::vector<std::pair<TQuibTable*, bool>> tables;
    std::vector<std::pair<TQuibBand*, bool>> bands;
    ~TLocksLifted() {
      for (const auto& [table, locked] : tables) table->SetPutLocked(locked);
      for (const auto& [band, locked] : bands) band->SetRowPutLocked(locked);
    }
  } lifted;
  for (TQuibVisualObject* object = this; object != nullptr; object = object->Parent()) {
    if (auto* table = dynamic_cast<TQuibTable*>(object)) {
      lifted.tables.emplace_back(table, table->Locked());
      table->SetPutLocked(false);
    } else if (auto* band = dynamic_cast<TQuibBand*>(object)) {
      lifted.bands.emplace_back(band, band->Locked());
      band->SetRowPutLocked(false);
    }
  }
  aWork();
}

void TQuibTable::Prepare(bool Continuing, bool NewLine) {
  TQuibVisualObject::Prepare(Continuing, NewLine);
  const TRect b = BoundingRect();
  const std::int64_t available = std::int64_t{b.Right} - b.Left;
  std::int64_t width = 0;
  if (GetRealAlignment() == THorzAlignment::haFullJustify) {
    width = available;
  } else {
    for (std::int32_t i = 0; i < BandCount(); ++i) width = std::max<std::int64_t>(width, GetBand(i).Width());
  }
  if (available < width) RaiseQuibError(TQuibMessage::TableTooWide);
  FWidth = Clamp32(width);
  // The rows a replay puts need the widths they had; a replay has them
  // from the recording.
  if (!Quib().IsPlaying()) {
    const TRecordingScope recorded(Canvas().RecordingStates(), true);
    WithPutLockLifted([this] {
      for (std::int32_t i = 0; i < BandCount(); ++i) GetBand(i).SetWidth(FWidth);
    });
  }
  SetStatus(TStatus::stPrepared);
  if (InCell()) PrepareCellPart(Continuing);
}

bool TQuibTable::ComputeClientRect() {
  const TRect b = BoundingRect();
  const std::int64_t l = b.Left;
  const std::int64_t r = b.Right;
  const std::int64_t o = BoundingOffset().X;
  const std::int64_t w = FWidth;
  const auto centred = [&] { return std::int64_t{Nearest(static_cast<double>(l + r - w) / 2)}; };
  std::int64_t left = 0;
  if (GetRealTextDirection() == TTextDirection::diRightToLeft) {
    switch (GetRealAlignment()) {
      case THorzAlignment::haRight: left = r - o - w; break;
      case THorzAlignment::haCenter: left = centred(); break;
      case THorzAlignment::haFullJustify: left = r - w; break;
      default: left = l; break;
    }
  } else {
    switch (GetRealAlignment()) {
      case THorzAlignment::haRight: left = r - w; break;
      case THorzAlignment::haCenter: left = centred(); break;
      case THorzAlignment::haFullJustify: left = l; break;
      default: left = l + o; break;
    }
  }
  const std::int64_t top = std::int64_t{b.Top} + BoundingOffset().Y;
  // In a cell the table is as high as the part of its rows there.
  const std::int32_t bottom = InCell() ? Clamp32(top + FCellPart.Height) : b.Bottom;
  SetClientRect({Clamp32(left), Clamp32(top), Clamp32(left + w), bottom});
  const bool forbidden = TQuibVisualObject::ComputeClientRect();
  // A replay has the record from the recording already.
  if (Quib().IsPlaying()) return forbidden;
  const TRecordingScope recorded(Canvas().RecordingStates(), true);
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // A part in a cell after which another part follows is recorded as
    // broken, so that a replay breaks its row where this put did.
    const bool goesOn = InCell() && Status() == TStatus::stPrepared && !FCellPart.Last;
    const TStatus recordedStatus = goesOn ? TStatus::stBroken : Status();
    recorder->WriteRecord<TQuibOpCode::TableLayout>(ClientRect(), static_cast<std::uint8_t>(recordedStatus));
  }
  return forbidden;
}

void TQuibTable::ReplayRecord(TContentReplay& aReplay) {
  TQuibTable& table = aReplay.ObjectAs<TQuibTable>();
  const TDecodedRecord& record = aReplay.Record();
  if (record.OpCode() != TQuibOpCode::TableLayout) aReplay.RaiseDamaged("a record of another class");
  const TRect client = record.Rect(0);
  const TStatus status = aReplay.EnumOperand<TStatus>(1);
  table.SetClientRect(client);
  table.SetStatus(status);
  table.FReplayedHeight = Clamp32(std::int64_t{client.Bottom} - client.Top);
  table.FReplayedGoesOn = status == TStatus::stBroken;
  if (TRecordWriter* recorder = table.ActiveRecorder()) {
    recorder->WriteRecord<TQuibOpCode::TableLayout>(client, static_cast<std::uint8_t>(status));
  }
}

// ---- The record loop ---------------------------------------------------------------------

void TQuibTable::Draw() {
  TQuibTableDriver* driver = GetDriver();
  if (Status() != TStatus::stPrepared) return;
  if (Quib().IsPlaying()) {
    // The recorded rows draw themselves; a table in a cell ends its part
    // as it did.
    if (InCell()) SetStatus(FReplayedGoesOn ? TStatus::stBroken : TStatus::stOk);
    return;
  }
  if (driver == nullptr) return;
  TQuibCanvas& canvas = Canvas();
  const TRecordingScope recorded(canvas.RecordingStates(), true);
  struct TLoopEnd {
    TQuibTable& table;
    TQuibTableDriver& driver;
    // A part in a cell whose table goes on in the row's next part keeps
    // its source open at the record it stopped at.
    bool goesOn = false;
    ~TLoopEnd() {
      table.FDrawing = false;
      if (goesOn) {
        table.SetStatus(TStatus::stBroken);
        return;
      }
      table.FContinueAt = -1;
      // A source that fails to close leaves nothing to undo here.
      try {
        driver.CloseSource();
      } catch (...) {
      }
      table.SetStatus(TStatus::stOk);
    }
  } loopEnd{*this, *driver};
  FDrawing = true;
  if (InCell()) {
    PutCellPart(*driver);
    loopEnd.goesOn = !FCellPart.Last;
    // Recorded after the rows, so that a replay, which puts them before
    // the row they stand in, places the row where this put did.
    canvas.AssignTextState(FRowTextState.X, FRowTextState.Y, FRowTextState.ParaStarted, FRowTextState.NewParaY);
  } else {
    PutRecords(*driver);
  }
}

void TQuibTable::PutRecords(TQuibTableDriver& aDriver) {
  const std::int32_t n = FGroupingFieldCount;
  aDriver.FirstRecord();
  ResetRowCounters(0, n);
  PutRowBand(TBandRole::rlTableHeader);
  PutGroupHeaders(1, n);
  PutRowBand(TBandRole::rlBodyHeader);
  while (!aDriver.Eof()) PutRecordRow(aDriver);
  PutRowBand(TBandRole::rlBodyFooter);
  PutGroupFooters(n, 1);
  PutRowBand(TBandRole::rlTableFooter);
}

void TQuibTable::PutRecordRow(TQuibTableDriver& aDriver) {
  const std::int32_t n = FGroupingFieldCount;
  FindGroupChange(aDriver);
  if (FGroupChangeLevel >= 0) {
    PutGroupFooters(n, FGroupChangeLevel + 1);
    PutGroupHeaders(FGroupChangeLevel + 1, n);
    PutRowBand(TBandRole::rlBodyHeader);
  }
  PutRowBand(TBandRole::rlDetail);
  aDriver.NextRecord();
  FStarted = true;
}

TQuibVisualObjectStatus TQuibTable::PutRowBand(TBandRole aRole) {
  const TStatus status = PutBand(aRole);
  // On the page a row too high was tried on a page of its own (or the
  // program feeds the pages itself): it cannot be placed, and going on
  // would leave it out of the document unseen. In a cell the part was
  // measured to hold its rows whole: one that is not is not left out
  // either.
  if (status == TStatus::stTooHigh || (InCell() && status == TStatus::stBroken)) {
    RaiseQuibError(TQuibMessage::InvalidObjectPosition, UnicodeToUtf8(FindBand(aRole)->GetDescription()));
  }
  return status;
}

void TQuibTable::PutGroupHeaders(std::int32_t aFirstLevel, std::int32_t aLastLevel) {
  for (std::int32_t level = aFirstLevel; level <= aLastLevel; ++level) PutRowBand(GroupHeaderRole(level));
}

void TQuibTable::PutGroupFooters(std::int32_t aFirstLevel, std::int32_t aLastLevel) {
  for (std::int32_t level = aFirstLevel; level >= aLastLevel; --level) PutRowBand(GroupFooterRole(level));
}

TQuibVisualObjectStatus TQuibTable::PutBand(TBandRole aRole) {
  TStatus status = TStatus::stNull;
  TQuibBand* band = FindBand(aRole);
  if (band != nullptr && !band->Locked()) {
    if (TQuibVisualObject* parent = Parent()) {
      // Inside a cell the rows stay in the cell: no page is fed for them.
      TQuib& quib = Quib();
      const bool autoPageFeed = quib.AutoPageFeed();
      quib.SetAutoPageFeed(false);
      try {
        status = band->DoPut(NewParagraphPosition, parent->ClientRect(), false, false);
      } catch (...) {
        quib.SetAutoPageFeed(autoPageFeed);
        throw;
      }
      quib.SetAutoPageFeed(autoPageFeed);
    } else {
      status = band->DoPut(NewParagraphPosition, NoRectangle, false, false);
    }
  }
  for (std::int32_t level = 1; level <= MaxGroupingLevels; ++level) {
    if (aRole == GroupHeaderRole(level)) ResetRowCounters(level, level);
  }
  return status;
}

// ---- Page breaks -------------------------------------------------------------------------

void TQuibTable::DoBottomOfPage() {
  if (!FDrawing) return;
  // The band broken over the page stays the one the next page continues,
  // also when the footer does not fit either.
  TQuibCanvas& canvas = Canvas();
  TQuibVisualObject* broken = canvas.BrokenObject();
  TBrokenObjectHooks* hooks = canvas.BrokenObjectHooks();
  PutBand(TBandRole::rlBodyFooter);
  canvas.SetBrokenObject(broken, hooks);
}

void TQuibTable::DoTopOfPage() {
  if (!FDrawing) return;
  const auto* broken = dynamic_cast<const TQuibBand*>(Canvas().BrokenObject());
  // The continued group headers of levels 1 to aLevels, and whether the
  // body header follows, by the role of the band broken over the page.
  std::int32_t levels = 0;
  bool bodyHeader = true;
  switch (broken != nullptr ? broken->Role() : TBandRole::rlTableHeader) {
    case TBandRole::rlNone:
    case TBandRole::rlDetail: levels = FGroupingFieldCount; break;
    case TBandRole::rlGroupHeader1: bodyHeader = false; break;
    case TBandRole::rlGroupFooter1: levels = 1; break;
    case TBandRole::rlGroupHeader2: levels = 1; bodyHeader = false; break;
    case TBandRole::rlGroupFooter2: levels = 2; break;
    case TBandRole::rlGroupHeader3: levels = 2; bodyHeader = false; break;
    case TBandRole::rlGroupFooter3: levels = 3; break;
    default: break;
  }
  for (std::int32_t level = 1; level <= levels; ++level) PutBand(ContinuedGroupHeaderRole(level));
  if (bodyHeader) PutBand(TBandRole::rlBodyHeader);
}

}  // namespace quib
