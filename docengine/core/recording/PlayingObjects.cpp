// TPlayingObjects: the replay's content objects by recorded index.

#include "docengine/core/recording/PlayingObjects.h"

#include <string>

#include "docengine/core/errors/QuibError.h"

namespace quib {

void TPlayingObjects::Clear() {
  FEntries.clear();
  FIndexOf.clear();
  FCount = 0;
}

std::size_t TPlayingObjects::Add(TQuibVisualObject* aObject) {
  const std::size_t index = FCount++;
  // Without an object no entry is stored, so the index reads as psUnmade until Made fills it.
  if (aObject != nullptr) Made(index, *aObject);
  return index;
}

void TPlayingObjects::SkipTo(std::size_t aCount) {
  // The count only grows: from 3, SkipTo(7) makes the next Add return 7, while SkipTo(2) changes
  // nothing.
  if (aCount > FCount) FCount = aCount;
}

void TPlayingObjects::Made(std::size_t aIndex, TQuibVisualObject& aObject) {
  // Freed keeps the entry, so an index whose object is gone is refused here too, not reused.
  if (aIndex >= FCount || FEntries.contains(aIndex)) {
    RaiseQuibError(TQuibMessage::InternalError, "TPlayingObjects.Made", std::to_string(aIndex));
  }
  FEntries[aIndex].Object = &aObject;
  FIndexOf[&aObject] = aIndex;
}

void TPlayingObjects::Freed(const TQuibVisualObject& aObject) {
  const auto found = FIndexOf.find(&aObject);
  // An object that was never registered, or was already freed, is ignored.
  if (found == FIndexOf.end()) return;
  // The emptied entry stays because State tells psFreed from psUnmade by its presence.
  FEntries[found->second].Object = nullptr;
  FIndexOf.erase(found);
}

TPlayingObjects::TState TPlayingObjects::State(std::size_t aIndex) const {
  const auto found = FEntries.find(aIndex);
  if (found == FEntries.end()) return TState::psUnmade;
  return found->second.Object != nullptr ? TState::psMade : TState::psFreed;
}

TQuibVisualObject* TPlayingObjects::Find(std::size_t aIndex) const {
  const auto found = FEntries.find(aIndex);
  return found != FEntries.end() ? found->second.Object : nullptr;
}

}  // namespace quib
