/*
 * Links a layer's resource with its mask, shadow and groups, and passes use and completion along
 * those links. The pointers are borrowed: nothing here deletes what they name.
 */
#include "docengine/core/resources/LayerResource.h"

#include <utility>

#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/text/ParamLines.h"

namespace quib {

TQuibLayerResource::TQuibLayerResource(TDocumentHost& aQuib, TQuibLayer& aLayer, std::u16string aDescription)
    : TQuibResource(aQuib, std::move(aDescription)), FLayer(&aLayer) {}

void TQuibLayerResource::SetInUse(bool aValue) {
  // Masks may refer to each other; each is marked once.
  const bool already = InUse();
  TQuibResource::SetInUse(aValue);
  // Clearing the flag stays with this resource, as its mask and groups may serve other layers.
  if (!aValue || already) return;
  if (FMask != nullptr) FMask->SetInUse(true);
  if (FShadow != nullptr) FShadow->SetInUse(true);
  for (const TGroupEntry& group : FGroups) group.second->SetInUse(true);
}

void TQuibLayerResource::Complete() {
  if (FCompleted) return;
  // Set before the calls below, so that two layers masking each other end the recursion.
  FCompleted = true;
  if (FShadow != nullptr) FShadow->Complete();
  if (FMask != nullptr) FMask->Complete();
}

bool TQuibLayerResource::BelongsToGroup(std::u16string_view aGroupName) const {
  for (const TGroupEntry& group : FGroups) {
    if (SameText(group.first, aGroupName)) return true;
  }
  return false;
}

void TQuibLayerResource::AddGroup(std::u16string aGroupName, TQuibLayerGroupResource& aGroup) {
  // The first entry of a name stays: adding "Notes" and then "NOTES" keeps only the first group's
  // pointer.
  if (BelongsToGroup(aGroupName)) return;
  FGroups.emplace_back(std::move(aGroupName), &aGroup);
}

void TQuibLayerResource::SetShadow(TQuibLayerResource* aValue) {
  FShadow = aValue;
  if (aValue != nullptr) aValue->FMaster = this;
}

}  // namespace quib
