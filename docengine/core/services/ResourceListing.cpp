// Listing the shared resources of one kind.

#include "docengine/core/services/ResourceListing.h"

#include <algorithm>

#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/text/SortedTexts.h"

namespace quib {

std::vector<TListedResource> ListResourcesOf(const TQuibResources& aResources,
                                             const std::function<bool(const TQuibResource&)>& aIsOfKind,
                                             bool aSorted) {
  std::vector<TListedResource> listed;
  bool anyNamed = false;
  for (std::size_t i = 0; i < aResources.Count(); ++i) {
    TQuibResource& resource = aResources[i];
    if (!resource.InUse() || !aIsOfKind(resource)) continue;
    // The cast gives null for a resource that is not a named one, which is then listed with an
    // empty name.
    const auto* named = dynamic_cast<const TQuibNamedResource*>(&resource);
    anyNamed = anyNamed || named != nullptr;
    // The entry only points at the resource, which stays in aResources, so it must not be used
    // after that resource is gone.
    listed.push_back({named != nullptr ? named->Name() : std::u16string{}, &resource});
  }
  if (aSorted && anyNamed) {
    // The stable sort keeps list order among names that compare equal, and so among the unnamed
    // resources too.
    std::stable_sort(listed.begin(), listed.end(), [](const TListedResource& a, const TListedResource& b) {
      return TTextLess{}(a.Name, b.Name);
    });
  }
  return listed;
}

}  // namespace quib
