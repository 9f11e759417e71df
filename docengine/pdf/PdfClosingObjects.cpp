/*
 * Keeps objects in a list in the order they were added and finds them by a linear search over
 * their keys. Add relies on Find to keep keys unique regardless of case, and WriteAll follows list
 * order.
 */
#include "docengine/pdf/PdfClosingObjects.h"

#include <algorithm>

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// Keys are ASCII names ("Gs:Op50", "Hm").
bool SameKey(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

TPdfClosingObject* TPdfClosingObjects::Find(std::string_view aKey) const {
  for (const TEntry& entry : FEntries) {
    if (SameKey(entry.Key, aKey)) return entry.Object.get();
  }
  return nullptr;
}

TPdfClosingObject& TPdfClosingObjects::Add(std::string aKey, std::unique_ptr<TPdfClosingObject> aObject) {
  if (aObject == nullptr || Find(aKey) != nullptr) {
    RaiseQuibError(TQuibMessage::InternalError, "TPdfClosingObjects.Add", aKey);
  }
  FEntries.push_back({std::move(aKey), std::move(aObject)});
  // Refers to the object on the heap, so it stays valid as the list grows, until Clear().
  return *FEntries.back().Object;
}

void TPdfClosingObjects::WriteAll() const {
  // Write() must not add to this list: growth would invalidate the running loop.
  for (const TEntry& entry : FEntries) entry.Object->Write();
}

}  // namespace quib
