#pragma once
// The shared resources of one kind that a document uses, as the component
// lists them for its callers: each with its name when it is a named
// resource.

#include <functional>
#include <string>
#include <vector>

namespace quib {

class TQuibResource;
class TQuibResources;

struct TListedResource {
  std::u16string Name;  // empty for a resource without a name
  TQuibResource* Resource;
};

// The resources in use for which aIsOfKind answers True, in list order;
// sorted by name (letter case ignored) when aSorted and at least one of
// them is named.
std::vector<TListedResource> ListResourcesOf(const TQuibResources& aResources,
                                             const std::function<bool(const TQuibResource&)>& aIsOfKind,
                                             bool aSorted);

}  // namespace quib
