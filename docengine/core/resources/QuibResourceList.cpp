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
    // Numbers run from 1 and never past the count of listed resources + 1,
    // so the search ends.
    for (std::uint64_t n = 1;; ++n) {
      id = std::u16string(root) + Utf8ToUnicode(std::to_string(n));
      if (!FIDs.contains(id)) break;
    }
  }
  FItems.reserve(FItems.size() + 1);
  if (!id.empty()) FIDs.insert(id);
  aResource->FResID = std::move(id);
  FItems.push_back(std::move(aResource));
  return *FItems.back();
}

std::ptrdiff_t TQuibResources::IndexOf(const TQuibResource& aResource) const {
  const auto found = std::find_if(FItems.begin(), FItems.end(),
                                  [&](const std::unique_ptr<TQuibResource>& item) { return item.get() == &aResource; });
  return found == FItems.end() ? -1 : found - FItems.begin();
}

TQuibResource* TQuibResources::FindByID(std::u16string_view aResID) const {
  if (aResID.empty() || !FIDs.contains(aResID)) return nullptr;
  const TTextLess less;
  for (const std::unique_ptr<TQuibResource>& item : FItems) {
    const std::u16string_view id = item->ResID();
    if (!less(id, aResID) && !less(aResID, id)) return item.get();
  }
  return nullptr;
}

void TQuibResources::Delete(std::size_t aIndex) {
  if (aIndex >= FItems.size()) RaiseQuibError(TQuibMessage::InternalError, "TQuibResources.Delete");
  std::unique_ptr<TQuibResource> resource = std::move(FItems[aIndex]);
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(aIndex));
  if (!resource->ResID().empty()) FIDs.erase(resource->ResID());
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
  for (std::size_t i = FItems.size(); i-- > 0;) {
    if (!FItems[i]->InUse()) Delete(i);
  }
}

void TQuibResources::PrepareForDocument(bool aReplaying) {
  for (std::size_t i = FItems.size(); i-- > 0;) {
    TQuibResource& resource = *FItems[i];
    const bool named = dynamic_cast<const TQuibNamedResource*>(&resource) != nullptr;
    if (aReplaying && resource.KeptForReplay() && (!named || resource.DataStream().Size() > 0)) {
      resource.MarkNotWritten();
    } else {
      Delete(i);
    }
  }
}

}  // namespace quib
