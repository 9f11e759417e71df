// TQuibLayer: the layer's life from its creation as the active layer to
// its placement on the page, its blending settings and groups, their
// records and replays; the class's descriptor and typed factory.

#include "docengine/content/layers/Layer.h"

#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/resources/LayerResource.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// A shadow's offset of 0 takes this, in tenths of a millimetre.
constexpr long double DefaultShadowOffsetTenths = 20;

// DropShadow passes this descriptor to CreateVisualObject to make the shadow, so Create has to
// yield a TQuibLayer for the cast there to hold.
TQuibVisualObjectClass LayerClassInfo() {
  TQuibVisualObjectClass info;
  info.Name = "TQuibLayer";
  info.ID = TQuibVisualObjectClassID::voQuibLayer;
  info.Create = MakeVisualObject<TQuibLayer>;
  info.MinPdfVersion = TPDFVersion::vsPDF14;
  info.AllowedInPdfA = false;
  return info;
}

// Both ends, 0 and 100, are allowed. DropShadow checks its darkness here too, so a bad darkness is
// reported under the name Opacity.
void RequireOpacity(std::int32_t aValue) {
  if (aValue < 0 || aValue > 100) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "Opacity");
}

}  // namespace

const TQuibVisualObjectClass TQuibLayer::ClassInfo = LayerClassInfo();

TQuibLayer& TQuibCanvas::CreateLayer() {
  // An open path is refused before the new layer exists, so the layer that is active at that
  // moment is not completed by a failed call.
  if (PathActive()) RaiseQuibError(TQuibMessage::PathStarted, "CreateLayer");
  return CreateTypedObject<TQuibLayer>({});
}

TQuibLayer::TQuibLayer(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibVisualObject(aQuib, aParent, aStyle, WantPersistent),
      // The description without the class, which is not made yet.
      FLayerResource(&Canvas().CreateLayerResource(*this, u"\r\n" + Utf8ToUnicode(ClassInfo.BaseName()))) {
  SetResource(FLayerResource);
  // A shadow stops here. It is made with its caster as parent, and going on would complete the
  // caster when that is the active layer.
  if (aParent != nullptr) return;
  TQuibCanvas& canvas = Canvas();
  // The old layer is completed before recording is switched off, so its Complete record can still
  // be written. Complete also clears the active layer, which is why the new one is set after it.
  if (TQuibLayer* active = canvas.ActiveLayer()) active->Complete();
  const TRecordingScope notRecorded(canvas.RecordingStates(), false);
  const std::int32_t top = canvas.RenderingManager().TopMargin();
  canvas.AssignTextState(canvas.GetLeadingMargin(), top, false, top);
  canvas.SetActiveLayer(this);
}

TQuibLayer::~TQuibLayer() {
  TQuibCanvas& canvas = Canvas();
  // The canvas holds a plain pointer to the active layer, which must not outlive the layer.
  if (canvas.ActiveLayer() == this) canvas.SetActiveLayer(nullptr);
  // The resource may have gone with its document before the layer; when
  // it is still listed, it no longer names this layer.
  TQuibResources& resources = Quib().Resources();
  // The search goes through the list and compares Layer() instead of using FLayerResource, because
  // that pointer may already dangle here.
  for (std::size_t i = 0; i < resources.Count(); ++i) {
    auto* resource = dynamic_cast<TQuibLayerResource*>(&resources[i]);
    if (resource != nullptr && resource->Layer() == this) resource->DetachLayer();
  }
}

// ---- What a layer refuses -------------------------------------------------------------

TQuibLayer& TQuibLayer::CreateClone(std::u16string_view /*aStyle*/) {
  // RaiseQuibError does not come back, so the method needs no layer to return.
  RaiseQuibError(TQuibMessage::InvalidMethodCall, "TQuibLayer.CreateClone");
}

void TQuibLayer::CopyFrom(const TQuibVisualObject& /*aSource*/, std::u16string_view /*aStyleDef*/,
                          bool /*KeepStyle*/) {
  RaiseQuibError(TQuibMessage::InvalidMethodCall, "TQuibLayer.CreateClone");
}

void TQuibLayer::DoAssign(const TQuibVariant& /*aSource*/, TQuibSourceObject* /*aSourceObject*/,
                          const TQuibVisualObjectDriverClass* /*aDriverClass*/, const TQuibVariant& /*aSelection*/,
                          TQuibVisualObjectSourceKind /*aSourceKind*/) {
  RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(GetDescription()));
}

void TQuibLayer::SetLink(std::u16string_view /*aValue*/) {
  RaiseQuibError(TQuibMessage::CannotSetLink, UnicodeToUtf8(GetDescription()));
}

// ---- Settings ---------------------------------------------------------------------------

void TQuibLayer::RequireChangeable() const {
  // Two separate states close the settings: a put in progress locks the layer, and completion ends
  // its changes even when no put is running.
  if (IsLocked(false) || FLayerResource->Completed()) {
    RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  }
}

void TQuibLayer::RequireBlending(std::string_view aFeatureName) const {
  TQuib& quib = Quib();
  // The version is checked first, then PDF/A, and the library is loaded last, so a refused feature
  // does not load it.
  quib.RequirePdfVersion(TPDFVersion::vsPDF14, aFeatureName);
  if (quib.PDF_A()) RaiseQuibError(TQuibMessage::NotInPdfA, aFeatureName);
  LoadQuibAdvFeatures();
}

bool TQuibLayer::BelongsToGroup(std::u16string_view aGroupName) const {
  return FLayerResource->BelongsToGroup(aGroupName);
}

void TQuibLayer::Complete() {
  // The constructor, CheckAndLoad and replays call this without asking first; the early return
  // keeps a second call from writing a second record.
  if (FLayerResource->Completed()) return;
  FLayerResource->Complete();
  TQuibCanvas& canvas = Canvas();
  // A layer that is not the active one can be completed too, and then the canvas must go on
  // drawing into the active one.
  if (canvas.ActiveLayer() == this) canvas.SetActiveLayer(nullptr);
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Complete>();
}

std::int32_t TQuibLayer::Opacity() const { return FLayerResource->Opacity(); }

// Stored and recorded even when unchanged: the record keeps the order of
// the calls, and a completed layer refuses the value it has as any other.
void TQuibLayer::SetOpacity(std::int32_t aValue) {
  // All checks come before the value is stored, so a refused call changes nothing and leaves no
  // record.
  RequireChangeable();
  RequireOpacity(aValue);
  // Full opacity blends nothing, so 100 passes without the blending checks.
  if (aValue < 100) RequireBlending("Opacity");
  FLayerResource->SetOpacity(aValue);
  if (aValue < 100) FHasAlphaChannel = true;
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // The range check above makes the cast to one byte lossless; ReplayRecord reads it back with
    // Byte(0).
    recorder->WriteRecord<TQuibOpCode::Opacity>(static_cast<std::uint8_t>(aValue));
  }
}

TQuibLayer* TQuibLayer::Mask() const {
  const TQuibLayerResource* mask = FLayerResource->Mask();
  // The link runs between resources, so the layer is found through the mask's resource. Once the
  // mask layer is destroyed its resource names no layer, and the result is nullptr as if there
  // were no mask.
  return mask != nullptr ? mask->Layer() : nullptr;
}

void TQuibLayer::SetMask(TQuibLayer* aValue) {
  RequireChangeable();
  if (aValue == this) RaiseQuibError(TQuibMessage::LayerMaskOfItself);
  if (aValue != nullptr) {
    // Taking a mask away needs no blending, so the checks apply to a real mask alone.
    RequireBlending("Mask");
    FLayerResource->SetMask(&aValue->LayerResource());
    FHasAlphaChannel = true;
  } else {
    FLayerResource->SetMask(nullptr);
  }
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // Removal is recorded as None, which ReplayRecord tests before it asks for the object.
    recorder->WriteRecord<TQuibOpCode::Mask>(aValue != nullptr ? aValue->RecordedObject()
                                                               : TRecordedObjectRef::None());
  }
}

void TQuibLayer::DropShadow(std::int32_t aXOffset, std::int32_t aYOffset, std::int32_t aDarkness) {
  // The three checks run before the offset is stored or a shadow layer is made.
  RequireChangeable();
  RequireBlending("DropShadow");
  RequireOpacity(aDarkness);
  TQuib& quib = Quib();
  const std::int32_t defaultOffset = quib.TenthToUnit(DefaultShadowOffsetTenths);
  // Each axis takes the default by itself: offsets 0 and 50 give 2 mm across and 50 units down. An
  // argument of 0 therefore cannot ask for no offset.
  FLayerResource->SetShadowOffset({aXOffset != 0 ? aXOffset : defaultOffset, aYOffset != 0 ? aYOffset : defaultOffset});
  {
    TQuibCanvas& canvas = Canvas();
    // Making the shadow and setting its opacity stay out of the records, since replaying the one
    // DropShadow record does both again.
    const TRecordingScope notRecorded(canvas.RecordingStates(), false);
    // A later call keeps the existing shadow layer and changes its offset and opacity.
    if (FShadowLayer == nullptr) {
      FShadowLayer = &static_cast<TQuibLayer&>(canvas.CreateVisualObject(ClassInfo, this, false, {}));
      FLayerResource->SetShadow(&FShadowLayer->LayerResource());
    }
    // The darkness is simply the shadow layer's opacity.
    FShadowLayer->SetOpacity(aDarkness);
  }
  FHasAlphaChannel = true;
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // The arguments are recorded as given, zeros included, and the replay puts in the default
    // offset itself.
    recorder->WriteRecord<TQuibOpCode::DropShadow>(aXOffset, aYOffset, aDarkness);
  }
}

void TQuibLayer::RegisterInGroup(std::u16string_view aGroupName) {
  RequireChangeable();
  TQuibCanvas& canvas = Canvas();
  Quib().RequirePdfVersion(TPDFVersion::vsPDF15, "RegisterInGroup");
  // A name that is empty or already joined adds nothing, yet the call is still recorded below.
  if (!aGroupName.empty() && !FLayerResource->BelongsToGroup(aGroupName)) {
    // The group is looked up before anything is added, so an unknown name leaves the layer's
    // groups as they were.
    TQuibLayerGroupResource& group = canvas.FindLayerGroup(aGroupName);
    FLayerResource->AddGroup(std::u16string(aGroupName), group);
    canvas.SetHasLayerGroups();
  }
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::RegisterInGroup>(aGroupName);
}

// Each record is replayed through the public method that wrote it, so the same checks and side
// effects apply as in the first run.
void TQuibLayer::ReplayRecord(TContentReplay& aReplay) {
  TQuibLayer& layer = aReplay.ObjectAs<TQuibLayer>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::Complete:
      layer.Complete();
      return;
    case TQuibOpCode::Mask: {
      if (record.Object(0).IsNone()) {
        layer.SetMask(nullptr);
        return;
      }
      // The operand may refer to a visual object of another class in a damaged stream, hence the
      // checked cast.
      auto* mask = dynamic_cast<TQuibLayer*>(&aReplay.ObjectOperand(0));
      if (mask == nullptr) aReplay.RaiseDamaged("a mask that is no layer");
      layer.SetMask(mask);
      return;
    }
    case TQuibOpCode::Opacity:
      layer.SetOpacity(record.Byte(0));
      return;
    case TQuibOpCode::RegisterInGroup:
      layer.RegisterInGroup(record.String(0));
      return;
    case TQuibOpCode::DropShadow:
      layer.DropShadow(record.Integer(0), record.Integer(1), record.Integer(2));
      return;
    default:
      aReplay.RaiseDamaged("a record of another class");
  }
}

// ---- Put ---------------------------------------------------------------------------------

void TQuibLayer::CheckAndLoad() {
  // This compares by the order of the status values: a layer at stEmpty or past it is left alone.
  if (Status() >= TStatus::stEmpty) return;
  // Completing first closes the drawing and, if this layer was active, gives the canvas back to
  // the page on which the layer is to be placed.
  Complete();
  SetStatus(TStatus::stLoaded);
}

bool TQuibLayer::BeforePut() {
  if (!TQuibVisualObject::BeforePut()) return false;
  const TQuibLayer* active = Canvas().ActiveLayer();
  // Another active layer would take in the placement. This layer being active itself is no
  // obstacle, because CheckAndLoad completes it.
  if (active != nullptr && active != this) RaiseQuibError(TQuibMessage::NotSupportedOnLayers, "TQuibLayer.Put");
  return true;
}

void TQuibLayer::ComputeBoundingRect(TPoint aPoint, TRect /*aRect*/, bool& /*NewLine*/, bool /*Continuing*/,
                                     std::int32_t /*aMinWidth*/) {
  const TQuib& quib = Quib();
  const TRect page{0, 0, quib.PageWidth(), quib.PageHeight()};
  TPoint offset;
  if (aPoint == RectangleOrigin) {
    RaiseQuibError(TQuibMessage::InvalidObjectPosition, UnicodeToUtf8(GetDescription()));
  } else if (aPoint != CurrentPosition && aPoint != NewParagraphPosition) {
    const bool rightToLeft = GetRealTextDirection() == TTextDirection::diRightToLeft;
    offset = {rightToLeft ? page.Right - aPoint.X : aPoint.X, aPoint.Y};
  }
  SetBoundingRect(page);
  SetBoundingOffset(offset);
  // The shadow's position is derived from its layer's: a layer offset of (100, 50) and a shadow
  // offset of (20, 20) place the shadow at (120, 70).
  if (FShadowLayer != nullptr) {
    const TPoint shadowOffset = FLayerResource->ShadowOffset();
    FShadowLayer->SetBoundingRect(page);
    FShadowLayer->SetBoundingOffset({offset.X + shadowOffset.X, offset.Y + shadowOffset.Y});
  }
}

bool TQuibLayer::ComputeClientRect() {
  const TRect& b = BoundingRect();
  const TPoint offset = BoundingOffset();
  // Unclamped: a shadow may fall to the left of or above its layer.
  SetClientRect({b.Left + offset.X, b.Top + offset.Y, b.Right, b.Bottom});
  const bool forbidden = TQuibVisualObject::ComputeClientRect();
  // The rectangle is read back after the base method has run, so the resource gets the final one.
  FLayerResource->SetPlacement(ClientRect());
  // This hands the shadow's own placement to its resource; the value returned is the layer's
  // alone.
  if (FShadowLayer != nullptr) FShadowLayer->ComputeClientRect();
  return forbidden;
}

void TQuibLayer::Prepare(bool Continuing, bool NewLine) {
  TQuibVisualObject::Prepare(Continuing, NewLine);
  // The status is set whatever the base method left, because Draw paints in this status and no
  // other.
  SetStatus(TStatus::stPrepared);
}

void TQuibLayer::Draw() {
  if (Status() != TStatus::stPrepared) return;
  PaintLayer(*this);
  SetStatus(TStatus::stOk);
  // The resource counts as in use from the placement on, not from its creation.
  FLayerResource->SetInUse(true);
}

}  // namespace quib
