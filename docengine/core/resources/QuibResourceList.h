#pragma once
// The component's list of shared resources, in creation order. It owns the
// resources and gives each its identifier as it takes it: the root of the
// resource's class followed by the smallest number from 1 that no listed
// resource has ("Loc1", "Loc2"; after "Loc2" is deleted the next location
// is "Loc2" again). Identifiers are matched without regard to letter case.
// A document may hold many thousands of resources (a generated report's
// named destinations): adding one, finding one by identifier and finding
// the named ones by name take no walk through the list.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docengine/core/resources/QuibResource.h"
#include "docengine/core/text/SortedTexts.h"

namespace quib {

class TQuibResources {
 public:
  TQuibResources();
  ~TQuibResources();
  TQuibResources(const TQuibResources&) = delete;
  TQuibResources& operator=(const TQuibResources&) = delete;

  std::size_t Count() const { return FItems.size(); }
  bool Empty() const { return FItems.empty(); }
  TQuibResource& operator[](std::size_t aIndex) const { return *FItems.at(aIndex); }

  // Gives the resource its identifier and appends it.
  TQuibResource& Add(std::unique_ptr<TQuibResource> aResource);
  // Makes a resource of class T and adds it.
  template <class T, class... Args>
  T& Make(Args&&... args) {
    auto resource = std::make_unique<T>(std::forward<Args>(args)...);
    T& made = *resource;
    Add(std::move(resource));
    return made;
  }

  // The position of the resource; -1 when it is not listed.
  std::ptrdiff_t IndexOf(const TQuibResource& aResource) const;
  // The resource with that identifier (letter case ignored); nullptr when
  // none has it. An empty identifier names no resource.
  TQuibResource* FindByID(std::u16string_view aResID) const;
  // The named resources of that name (letter case ignored), of every
  // class, in list order; empty when none has it.
  std::span<TQuibNamedResource* const> Named(std::u16string_view aName) const;

  // Removes the resource at aIndex, or the given one wherever it is, and
  // frees it.
  void Delete(std::size_t aIndex);
  void Delete(const TQuibResource& aResource);

  // Marks every resource not in use.
  void ResetInUse();
  // From the last to the first, deletes every resource not in use.
  void DeleteUnused();
  // Exchanges the resources of two lists of one component: a document that
  // waits aside while another is loaded keeps its resources in a list of
  // its own.
  void Swap(TQuibResources& aOther) noexcept {
    FItems.swap(aOther.FItems);
    FIDs.swap(aOther.FIDs);
    FFirstFree.swap(aOther.FFirstFree);
    FNamed.swap(aOther.FNamed);
  }
  // At the start of a document, from the last to the first: a new document
  // deletes every resource; a replay keeps the named resources that hold
  // data and the unnamed ones for reuse, to be written again, and deletes
  // the named ones without data (locations, which the replay defines anew)
  // and those no replay keeps (KeptForReplay).
  void PrepareForDocument(bool aReplaying);

 private:
  // The identifier's number where it has the root of its class; 0 for none.
  static std::uint64_t IDNumber(const TQuibResource& aResource);

  std::vector<std::unique_ptr<TQuibResource>> FItems;
  // The identifiers in use with their resources.
  std::map<std::u16string, TQuibResource*, TTextLess> FIDs;
  // Per identifier root, a number from which on the free-number search
  // looks: every number below it is taken.
  std::map<std::u16string, std::uint64_t, std::less<>> FFirstFree;
  // The named resources by name, each name's in list order.
  std::map<std::u16string, std::vector<TQuibNamedResource*>, TTextLess> FNamed;
};

}  // namespace quib
