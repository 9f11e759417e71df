// An owning list of content objects.

#include "docengine/core/objects/VisualObjectList.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "docengine/core/objects/VisualObject.h"

namespace quib {

// Keeps content objects in a vector of owning pointers, whose order is the list's order. Release
// finds its object through IndexOf, by address, and hands ownership to the caller; what is still
// held at destruction goes through Clear.
TQuibVisualObjectList::TQuibVisualObjectList() = default;

TQuibVisualObjectList::~TQuibVisualObjectList() { Clear(); }

void TQuibVisualObjectList::Add(std::unique_ptr<TQuibVisualObject> aObject) { FObjects.push_back(std::move(aObject)); }

std::ptrdiff_t TQuibVisualObjectList::IndexOf(const TQuibVisualObject& aObject) const {
  const auto found =
      std::find_if(FObjects.begin(), FObjects.end(), [&aObject](const auto& o) { return o.get() == &aObject; });
  return found == FObjects.end() ? -1 : found - FObjects.begin();
}

std::unique_ptr<TQuibVisualObject> TQuibVisualObjectList::Release(const TQuibVisualObject& aObject) {
  const std::ptrdiff_t index = IndexOf(aObject);
  if (index < 0) return nullptr;
  // Moved out before the erase, which would otherwise destroy the object.
  std::unique_ptr<TQuibVisualObject> object = std::move(FObjects[static_cast<std::size_t>(index)]);
  FObjects.erase(FObjects.begin() + index);
  return object;
}

void TQuibVisualObjectList::Move(std::size_t aFrom, std::size_t aCount, std::size_t aTo) {
  // The count is tested first so that the subtractions cannot wrap below zero.
  if (aCount > FObjects.size() || aFrom > FObjects.size() - aCount || aTo > FObjects.size() - aCount) {
    throw std::out_of_range("TQuibVisualObjectList::Move");
  }
  const auto first = FObjects.begin();
  if (aTo < aFrom) {
    // Moving 2 from 3 to 1 turns a b c d e into a d e b c.
    std::rotate(first + static_cast<std::ptrdiff_t>(aTo), first + static_cast<std::ptrdiff_t>(aFrom),
                first + static_cast<std::ptrdiff_t>(aFrom + aCount));
  } else if (aTo > aFrom) {
    // aTo counts without the moved block, so the range ends at aTo + aCount: moving 2 from 0 to 3
    // gives c d e a b.
    std::rotate(first + static_cast<std::ptrdiff_t>(aFrom), first + static_cast<std::ptrdiff_t>(aFrom + aCount),
                first + static_cast<std::ptrdiff_t>(aTo + aCount));
  }
}

void TQuibVisualObjectList::Clear() {
  // Taken out of the list first: an object that goes may free another.
  while (!FObjects.empty()) {
    // The last element is looked up afresh each round, since freeing one may have shortened the
    // list.
    std::unique_ptr<TQuibVisualObject> last = std::move(FObjects.back());
    FObjects.pop_back();
    last.reset();
  }
}

}  // namespace quib
