#pragma once
// The resource of a layer: what a page-sized layer's drawing is placed on
// the page with (its opacity, the layer whose luminosity masks it, its drop
// shadow) and the layer groups a viewer shows or hides it with. Made by the
// canvas for each layer (TQuibCanvas::CreateLayerResource); the PDF canvas
// makes one that also holds the drawing (TQuibLayerResource_PDF).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docengine/core/resources/QuibResource.h"
#include "docengine/core/values/QuibRect.h"

namespace quib {

class TQuibLayer;
class TQuibLayerGroupResource;

class TQuibLayerResource : public TQuibResource {
 public:
  static constexpr std::u16string_view IDRoot = u"Layer";
  // A group name with the group it names.
  using TGroupEntry = std::pair<std::u16string, TQuibLayerGroupResource*>;

  // The resource of aLayer, described in messages as aDescription; no
  // groups, opacity 100.
  TQuibLayerResource(TDocumentHost& aQuib, TQuibLayer& aLayer, std::u16string aDescription);

  std::u16string_view ResIDRoot() const override { return IDRoot; }
  // A layer's drawing belongs to the layer object of its document: a
  // replay makes its layers anew, with resources of their own.
  bool KeptForReplay() const override { return false; }
  // In use, the mask, the shadow and the groups are in use too.
  void SetInUse(bool aValue) override;
  // No more drawing goes into the layer, its shadow or its mask.
  virtual void Complete();

  bool Completed() const { return FCompleted; }
  // The groups in the order the layer joined them; the list is the
  // resource's, the groups the component's.
  const std::vector<TGroupEntry>& Groups() const { return FGroups; }
  // Whether the layer belongs to the group of that name (letter case
  // ignored).
  bool BelongsToGroup(std::u16string_view aGroupName) const;
  // Joins the group unless the layer belongs to one of its name.
  void AddGroup(std::u16string aGroupName, TQuibLayerGroupResource& aGroup);
  // The owning layer; nullptr once it is gone.
  TQuibLayer* Layer() const { return FLayer; }
  void DetachLayer() { FLayer = nullptr; }
  // For a shadow, the resource of the layer that casts it.
  TQuibLayerResource* Master() const { return FMaster; }
  // The mask layer's resource; nullptr without a mask.
  TQuibLayerResource* Mask() const { return FMask; }
  void SetMask(TQuibLayerResource* aValue) { FMask = aValue; }
  // 0 to 100.
  std::int32_t Opacity() const { return FOpacity; }
  void SetOpacity(std::int32_t aValue) { FOpacity = aValue; }
  TQuibLayerResource* Shadow() const { return FShadow; }
  // aValue casts nothing else: it becomes this layer's shadow, this
  // resource its master.
  void SetShadow(TQuibLayerResource* aValue);
  // Document units.
  TPoint ShadowOffset() const { return FShadowOffset; }
  void SetShadowOffset(TPoint aValue) { FShadowOffset = aValue; }
  // Where the layer was put: its client rectangle (document units).
  const TRect& Placement() const { return FPlacement; }
  void SetPlacement(const TRect& aValue) { FPlacement = aValue; }

 private:
  bool FCompleted = false;
  std::vector<TGroupEntry> FGroups;
  TQuibLayer* FLayer;
  TQuibLayerResource* FMaster = nullptr;
  TQuibLayerResource* FMask = nullptr;
  std::int32_t FOpacity = 100;
  TQuibLayerResource* FShadow = nullptr;
  TPoint FShadowOffset;
  TRect FPlacement;
};

}  // namespace quib
