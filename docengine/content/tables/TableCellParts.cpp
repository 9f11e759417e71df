// A table in a cell: its row grows to hold its rows, measured band by band
// before anything is drawn. Where the row breaks over pages, the table
// shows the records that fit, closes the part with its body footer, and
// goes on in the row's next part with its continued headers, as a table on
// the page does over its pages. A table that cannot go on there (a row of
// fixed height, a part that holds not one record at the top of a page)
// raises rather than leave records out.

#include <algorithm>
#include <cstdint>

#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TableDriver.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Bands chained before and after a band are measured with it this deep;
// a longer chain (or a circle) is refused by its put.
constexpr int MaxChainDepth = 8;

std::int32_t Clamp32(std::int64_t x) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
}

}  // namespace

bool TQuibTable::CanGoOnInCell() const {
  const TQuibVisualObject* cell = Parent();
  return cell != nullptr && !cell->IsCellOfFixedHeight() && cell->IsFullyBreakable();
}

void TQuibTable::MoveToRecord(TQuibTableDriver& aDriver, std::int32_t aIndex) {
  aDriver.FirstRecord();
  while (!aDriver.Eof() && FRecordIndex < aIndex) aDriver.NextRecord();
}

void TQuibTable::StackChained(TBandStack& aStack, TQuibBand& aBand, int aDepth) {
  if (aDepth > MaxChainDepth) return;
  if (TQuibBand* previous = aBand.PreviousBand()) StackChained(aStack, *previous, aDepth + 1);
  const std::int32_t height = aBand.MeasuredHeight(BoundingRect());
  if (height < 0) aStack.Fits = false;
  aStack.Height += (aStack.Started ? aStack.SpaceAfter : 0) + std::max(0, height);
  aStack.SpaceAfter = aBand.SpaceAfter();
  aStack.Started = true;
  if (TQuibBand* next = aBand.NextBand()) StackChained(aStack, *next, aDepth + 1);
}

void TQuibTable::StackBand(TBandStack& aStack, TBandRole aRole) {
  TQuibBand* band = FindBand(aRole);
  if (band != nullptr && !band->Locked()) StackChained(aStack, *band, 0);
}

TQuibTable::TCellPart TQuibTable::MeasureCellPart(TQuibTableDriver& aDriver, std::int32_t aStart,
                                                  std::int32_t aAvailable) {
  const std::int32_t n = FGroupingFieldCount;
  // Measuring reads the records ahead; the grouping state stays the one
  // the part will be put from.
  struct TGroupingKept {
    TQuibTable& table;
    TGroupValues values;
    std::int32_t changeLevel;
    ~TGroupingKept() {
      table.FGroupValues = values;
      table.FGroupChangeLevel = changeLevel;
    }
  } kept{*this, FGroupValues, FGroupChangeLevel};
  const auto fits = [aAvailable](const TBandStack& aStack) { return aStack.Fits && aStack.Height <= aAvailable; };

  MoveToRecord(aDriver, aStart);
  TBandStack stack;
  if (aStart == 0) {
    StackBand(stack, TBandRole::rlTableHeader);
    for (std::int32_t level = 1; level <= n; ++level) StackBand(stack, GroupHeaderRole(level));
  } else {
    for (std::int32_t level = 1; level <= n; ++level) StackBand(stack, ContinuedGroupHeaderRole(level));
  }
  StackBand(stack, TBandRole::rlBodyHeader);

  TCellPart part{aStart, 0, 0, false};
  TBandStack beforeLast = stack;
  while (!aDriver.Eof()) {
    TBandStack next = stack;
    FindGroupChange(aDriver);
    if (FGroupChangeLevel >= 0) {
      for (std::int32_t level = n; level >= FGroupChangeLevel + 1; --level) StackBand(next, GroupFooterRole(level));
      for (std::int32_t level = FGroupChangeLevel + 1; level <= n; ++level) StackBand(next, GroupHeaderRole(level));
      StackBand(next, TBandRole::rlBodyHeader);
    }
    // A row that starts a new page ends the part before it instead: no
    // page starts inside a row.
    const TQuibBand* detail = FindBand(TBandRole::rlDetail);
    if (part.Records > 0 && detail != nullptr && detail->WantNewPage()) break;
    StackBand(next, TBandRole::rlDetail);
    TBandStack closed = next;
    StackBand(closed, TBandRole::rlBodyFooter);
    if (!fits(closed)) break;
    beforeLast = stack;
    stack = next;
    ++part.Records;
    aDriver.NextRecord();
  }
  if (aDriver.Eof()) {
    TBandStack closed = stack;
    StackBand(closed, TBandRole::rlBodyFooter);
    for (std::int32_t level = n; level >= 1; --level) StackBand(closed, GroupFooterRole(level));
    StackBand(closed, TBandRole::rlTableFooter);
    if (fits(closed)) {
      part.Last = true;
      part.Height = Clamp32(closed.Height);
      return part;
    }
    // The footers go to the next part with the last record, where there
    // is one to give.
    if (part.Records > 1) {
      --part.Records;
      stack = beforeLast;
    }
  }
  StackBand(stack, TBandRole::rlBodyFooter);
  part.Height = Clamp32(stack.Height);
  return part;
}

void TQuibTable::PrepareCellPart(bool Continuing) {
  if (Quib().IsPlaying()) {
    // The rows come from the recording; the part is as high as it was.
    FCellPart = {0, 0, std::max(0, FReplayedHeight), !FReplayedGoesOn};
    return;
  }
  TQuibTableDriver* driver = GetDriver();
  if (driver == nullptr) return;
  const TRect b = BoundingRect();
  const std::int32_t available = Clamp32(std::int64_t{b.Bottom} - b.Top - BoundingOffset().Y);
  const std::int32_t start = Continuing && FContinueAt >= 0 ? FContinueAt : 0;
  const TCellPart part = MeasureCellPart(*driver, start, available);
  const bool nothingFits = part.Records == 0 && !part.Last;
  if (nothingFits || (!part.Last && !CanGoOnInCell())) {
    // Neither a page further on nor a higher row makes room where the
    // table goes on at the top of a page or stands in a row of fixed
    // height; any other row is tried on the next page.
    if (Continuing || Parent()->IsCellOfFixedHeight()) {
      // Loaded still, for a put of the row that gives it more room.
      SetStatus(TStatus::stLoaded);
      RaiseQuibError(TQuibMessage::InvalidObjectPosition, UnicodeToUtf8(GetDescription()));
    }
    FCellPart = {start, 0, 0, false};
    SetStatus(TStatus::stTooHigh);
    return;
  }
  FCellPart = part;
}

void TQuibTable::PutCellPart(TQuibTableDriver& aDriver) {
  const std::int32_t n = FGroupingFieldCount;
  const TCellPart part = FCellPart;
  MoveToRecord(aDriver, part.Start);
  // The rows stand one below the other from the table's top in the cell.
  const std::int32_t top = ClientRect().Top;
  const bool rightToLeft = GetRealTextDirection() == TTextDirection::diRightToLeft;
  Canvas().AssignTextState(rightToLeft ? Quib().PageWidth() : 0, top, false, top);
  if (part.Start == 0) {
    ResetRowCounters(0, n);
    PutRowBand(TBandRole::rlTableHeader);
    PutGroupHeaders(1, n);
  } else {
    for (std::int32_t level = 1; level <= n; ++level) PutRowBand(ContinuedGroupHeaderRole(level));
  }
  PutRowBand(TBandRole::rlBodyHeader);
  for (std::int32_t i = 0; i < part.Records && !aDriver.Eof(); ++i) PutRecordRow(aDriver);
  PutRowBand(TBandRole::rlBodyFooter);
  if (part.Last) {
    PutGroupFooters(n, 1);
    PutRowBand(TBandRole::rlTableFooter);
  } else {
    FContinueAt = part.Start + part.Records;
  }
}

}  // namespace quib
