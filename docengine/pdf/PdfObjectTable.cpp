/*
 * An object's number is its position in FEntries plus one, so the numbers have no gaps and are
 * stored nowhere else. Entries are only appended or changed in place until Clear.
 */
#include "docengine/pdf/PdfObjectTable.h"

#include <limits>
#include <string>

#include "docengine/core/errors/QuibError.h"

namespace quib {

// The limit is tested before the entry goes in, so that Count never overflows its 32-bit result.
// After the push, Count is the new object's number: the first call returns 1.
std::int32_t TPdfObjectTable::Add(std::size_t aOffset, bool aWritten) {
  if (FEntries.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    RaiseQuibError(TQuibMessage::InternalError, "TPdfCanvas.NewObjNo");
  }
  FEntries.push_back({aOffset, aWritten});
  return Count();
}

std::int32_t TPdfObjectTable::Reserve(std::size_t aOffset) { return Add(aOffset, false); }

std::int32_t TPdfObjectTable::Allocate(std::size_t aOffset) { return Add(aOffset, true); }

// Accepts a number from Reserve once; one from Allocate counts as written from the start and is
// refused.
void TPdfObjectTable::MarkWritten(std::int32_t aObjNo, std::size_t aOffset) {
  // An object written twice would leave an orphan copy in the file that the
  // cross-reference table no longer knows.
  if (aObjNo <= 0 || aObjNo > Count() || FEntries[static_cast<std::size_t>(aObjNo) - 1].Written) {
    RaiseQuibError(TQuibMessage::InternalError, "TPdfCanvas.BeginReservedObject", std::to_string(aObjNo));
  }
  FEntries[static_cast<std::size_t>(aObjNo) - 1] = {aOffset, true};
}

const TPdfObjectTable::TEntry& TPdfObjectTable::Entry(std::int32_t aObjNo) const {
  if (aObjNo <= 0 || aObjNo > Count()) RaiseQuibError(TQuibMessage::InternalError, "TPdfObjectTable");
  return FEntries[static_cast<std::size_t>(aObjNo) - 1];
}

std::vector<std::int32_t> TPdfObjectTable::Unwritten() const {
  std::vector<std::int32_t> numbers;
  for (std::size_t i = 0; i < FEntries.size(); ++i) {
    if (!FEntries[i].Written) numbers.push_back(static_cast<std::int32_t>(i + 1));
  }
  return numbers;
}

}  // namespace quib
