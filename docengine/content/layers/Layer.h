#pragma once
// Layers: a page-sized group that every drawing call of the canvas goes
// into while the layer is active, then placed on the page as a whole, with
// an opacity, another layer's luminosity as soft mask, a drop shadow, and
// as a member of layer groups a viewer shows or hides. The drawing and the
// placement live in the layer's resource (LayerResource.h), which the
// output canvas makes and writes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"

namespace quib {

class TQuibLayerResource;

class TQuibLayer : public TQuibVisualObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;

  // A layer without parent completes the active one, starts the text at
  // the page's top margin and becomes the active layer; a shadow (whose
  // parent is the layer that casts it) does neither.
  TQuibLayer(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  ~TQuibLayer() override;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  // A layer holds drawing, not content to copy: "043".
  TQuibLayer& CreateClone(std::u16string_view aStyle);
  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  // A layer takes no source: "070".
  void DoAssign(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject,
                const TQuibVisualObjectDriverClass* aDriverClass, const TQuibVariant& aSelection,
                TQuibVisualObjectSourceKind aSourceKind) override;
  // "054".
  void SetLink(std::u16string_view aValue) override;

  TQuibLayerResource& LayerResource() const { return *FLayerResource; }
  // Whether placing the layer blends: an opacity below 100, a mask, a
  // shadow, or a transparent image drawn into it.
  bool HasAlphaChannel() const { return FHasAlphaChannel; }
  void SetHasAlphaChannel(bool aValue) { FHasAlphaChannel = aValue; }
  bool BelongsToGroup(std::u16string_view aGroupName) const;

  // No more drawing goes into the layer, its shadow or its mask; the
  // canvas draws on the page again. Recorded; nothing once completed.
  void Complete();
  // Each of the following raises "056" once the layer is completed or
  // while it is put, and is recorded.
  // 0 to 100 ("042" otherwise); below 100 "051" before PDF 1.4 and "052"
  // in PDF/A. The current value does nothing.
  std::int32_t Opacity() const;
  void SetOpacity(std::int32_t aValue);
  // The layer whose luminosity masks this one (nullptr: none); "046" for
  // the layer itself, "051" before PDF 1.4 and "052" in PDF/A.
  TQuibLayer* Mask() const;
  void SetMask(TQuibLayer* aValue);
  // A shadow of the layer's drawing, offset by aXOffset, aYOffset
  // (document units, 0 taking 2 mm) and as dark as aDarkness (0 to 100,
  // "042" otherwise). The first call makes the shadow layer, later ones
  // change it. "051" before PDF 1.4, "052" in PDF/A.
  void DropShadow(std::int32_t aXOffset, std::int32_t aYOffset, std::int32_t aDarkness);
  // The shadow layer; nullptr before DropShadow.
  TQuibLayer* ShadowLayer() const { return FShadowLayer; }
  // Joins the layer group of that name (a defined one or one of the
  // built-in ones, "057" otherwise); a name joined before and an empty one
  // add nothing. "051" before PDF 1.5.
  void RegisterInGroup(std::u16string_view aGroupName);

  // The opcodes of the records of layers, and their replay.
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::Complete, TQuibOpCode::Mask, TQuibOpCode::Opacity,
                                              TQuibOpCode::RegisterInGroup, TQuibOpCode::DropShadow};
  static void ReplayRecord(TContentReplay& aReplay);

  // A layer still taking drawing is completed when it is put.
  void CheckAndLoad() override;

 protected:
  // "025" while another layer is active.
  bool BeforePut() override;
  // The whole page; at a point, the drawing moves by the point's distance
  // from the page's top and leading edges; into a rectangle "072". The
  // shadow moves by its offset more.
  void ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                           std::int32_t aMinWidth) override;
  bool ComputeClientRect() override;
  void Prepare(bool Continuing, bool NewLine) override;
  // The canvas places the layer (its shadow first); the resource is then
  // in use.
  void Draw() override;

 private:
  // "056" once completed or while put.
  void RequireChangeable() const;
  // The checks of a feature that blends: "051" before PDF 1.4, "052" in
  // PDF/A, and the advanced-graphics library loaded.
  void RequireBlending(std::string_view aFeatureName) const;

  bool FHasAlphaChannel = false;
  TQuibLayer* FShadowLayer = nullptr;  // a child of this layer
  TQuibLayerResource* FLayerResource;  // one of the component's resources
};

}  // namespace quib
