/*
 * Keeps the owning list in step with the maps that find resources by identifier and by name and
 * with the free number of each root. Add enters a resource in all of them, and Delete takes it out
 * again; the clean-up passes remove through Delete, so the maps do not keep pointers to freed
 * resources. The maps point at the resources themselves, not at list positions, so growth or
 * removal in the list leaves them valid.
 */
#include "docengine/core/resources/QuibResourceList.h"

#include <algorithm>
#include <cstdint>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {

TQuibResources::TQuibResources() = default;

TQuibResources::~TQuibResources() {
  // The last made goes first: it may refer to an earlier one.
  while (!FItems.empty()) FItems.pop_back();
}

TQuibResource& TQuibResources::Add(std::unique_ptr<TQuibResource> aResource) {
  if (aResource == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibResources.Add");
  const std::u16string_view root = aResource->ResIDRoot();
  std::u16string id;
  if (!root.empty()) {
    // Every number below the root's first free one is taken, so the
    // smallest free number is found from there; the search ends, as
    // numbers never run past the count of listed resources + 1.
    auto firstFree = FFirstFree.try_emplace(std::u16string(root), 1).first;
    // With Loc1 to Loc3 listed the start is 4. Deleting Loc2 lowers it to 2, so the next Add takes
    // Loc2 and stores 3; the one after finds Loc3 taken, takes Loc4 and stores 5.
    std::uint64_t n = firstFree->second;
    for (;; ++n) {
      id = std::u16string(root) + Utf8ToUnicode(std::to_string(n));
      if (!FIDs.contains(id)) break;
    }
    firstFree->second = n + 1;
  }
  // Taken before the move below, which leaves aResource empty.
  TQuibResource& added = *aResource;
  added.FResID = std::move(id);
  FItems.push_back(std::move(aResource));
  if (!added.FResID.empty()) FIDs.emplace(added.FResID, &added);
  if (auto* named = dynamic_cast<TQuibNamedResource*>(&added)) FNamed[named->Name()].push_back(named);
  return added;
}

std::ptrdiff_t TQuibResources::IndexOf(const TQuibResource& aResource) const {
  const auto found = std::find_if(FItems.begin(), FItems.end(),
                                  [&](const std::unique_ptr<TQuibResource>& item) { return item.get() == &aResource; });
  return found == FItems.end() ? -1 : found - FItems.begin();
}

TQuibResource* TQuibResources::FindByID(std::u16string_view aResID) const {
  if (aResID.empty()) return nullptr;
  const auto found = FIDs.find(aResID);
  return found == FIDs.end() ? nullptr : found->second;
}

std::span<TQuibNamedResource* const> TQuibResources::Named(std::u16string_view aName) const {
  const auto found = FNamed.find(aName);
  if (found == FNamed.end()) return {};
  return found->second;
}

std::uint64_t TQuibResources::IDNumber(const TQuibResource& aResource) {
  const std::u16string_view root = aResource.ResIDRoot();
  const std::u16string_view id = aResource.ResID();
  if (root.empty() || id.size() <= root.size()) return 0;
  std::uint64_t n = 0;
  // For "Loc12" with the root "Loc", n goes from 1 to 12. A character other than a digit gives 0,
  // which Delete takes as no number to free.
  for (const char16_t digit : id.substr(root.size())) {
    if (digit < u'0' || digit > u'9') return 0;
    n = n * 10 + static_cast<std::uint64_t>(digit - u'0');
  }
  return n;
}

void TQuibResources::Delete(std::size_t aIndex) {
  if (aIndex >= FItems.size()) RaiseQuibError(TQuibMessage::InternalError, "TQuibResources.Delete");
  // Ownership leaves the list first, so the identifier and name can still be read below; the
  // resource is freed on return.
  std::unique_ptr<TQuibResource> resource = std::move(FItems[aIndex]);
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(aIndex));
  if (!resource->ResID().empty()) {
    FIDs.erase(resource->ResID());
    // The number is free again: the next resource of the root takes it
    // unless a smaller one is free.
    if (const std::uint64_t n = IDNumber(*resource); n != 0) {
      const auto firstFree = FFirstFree.find(resource->ResIDRoot());
      if (firstFree != FFirstFree.end()) firstFree->second = std::min(firstFree->second, n);
    }
  }
  if (const auto* named = dynamic_cast<const TQuibNamedResource*>(resource.get())) {
    const auto listed = FNamed.find(named->Name());
    if (listed != FNamed.end()) {
      // The other resources of the name keep their order. A name left without resources loses its
      // entry.
      std::erase(listed->second, named);
      if (listed->second.empty()) FNamed.erase(listed);
    }
  }
}

void TQuibResources::Delete(const TQuibResource& aResource) {
  const std::ptrdiff_t index = IndexOf(aResource);
  if (index < 0) RaiseQuibError(TQuibMessage::InternalError, "TQuibResources.Delete");
  Delete(static_cast<std::size_t>(index));
}

void TQuibResources::ResetInUse() {
  for (const std::unique_ptr<TQuibResource>& item : FItems) item->SetInUse(false);
}

void TQuibResources::DeleteUnused() {
  // Going backwards, a deletion shifts only entries already visited, so none is skipped. An empty
  // list ends the loop at once.
  for (std::size_t i = FItems.size(); i-- > 0;) {
    if (!FItems[i]->InUse()) Delete(i);
  }
}

void TQuibResources::PrepareForDocument(bool aReplaying) {
  for (std::size_t i = FItems.size(); i-- > 0;) {
    TQuibResource& resource = *FItems[i];
    const bool named = dynamic_cast<const TQuibNamedResource*>(&resource) != nullptr;
    // A named resource must hold data to stay, an unnamed one need not. After Delete in the other
    // branch the reference is dangling and must not be used.
    if (aReplaying && resource.KeptForReplay() && (!named || resource.DataStream().Size() > 0)) {
      resource.MarkNotWritten();
    } else {
      Delete(i);
    }
  }
}

}  // namespace quib
