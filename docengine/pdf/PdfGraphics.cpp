// TPdfCanvas: the content stream drawing goes to, and images, layers and
// interactive objects placed on the page.

#include <algorithm>
#include <memory>
#include <string>

#include "docengine/core/document/InteractiveObjectOutput.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/QuibResource.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfGraphicStates.h"
#include "docengine/pdf/PdfNames.h"

namespace quib {
namespace {

// The resource a placing interface belongs to; "000" naming aOperation
// for an object that is no resource.
template <class TInterface>
const TQuibResource& ResourceOf(const TInterface& aObject, std::string_view aOperation) {
  const auto* resource = dynamic_cast<const TQuibResource*>(&aObject);
  if (resource == nullptr) RaiseQuibError(TQuibMessage::InternalError, aOperation);
  return *resource;
}

// The first resource of the component that is a TInterface and answers
// aOwner as its owner; nullptr when none is.
template <class TInterface, class TOwner>
TInterface* FindResourceOf(TQuibResources& aResources, const TOwner* aOwner,
                           const TOwner* (TInterface::*aOwnerOf)() const) {
  for (std::size_t i = 0; i < aResources.Count(); ++i) {
    auto* candidate = dynamic_cast<TInterface*>(&aResources[i]);
    if (candidate != nullptr && (candidate->*aOwnerOf)() == aOwner) return candidate;
  }
  return nullptr;
}

}  // namespace

// ---- Content streams ----------------------------------------------------------------

TQuibMemoryStream& TPdfCanvas::CurrentPdfCode() {
  if (ActiveLayer() != nullptr) return LayerXObject(ActiveLayer(), "TPdfCanvas.CurrentPdfCode").PdfCode();
  if (PaintingSignature()) {
    TPdfSignatureAppearance* appearance = SignatureAppearance();
    if (appearance == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TPdfCanvas.CurrentPdfCode");
    return appearance->PdfCode();
  }
  return FPagePdfCode;
}

TPdfSignatureAppearance* TPdfCanvas::SignatureAppearance() const {
  if (Signature() == nullptr) return nullptr;
  return FindResourceOf(Quib().Resources(), Signature(), &TPdfSignatureAppearance::Signature);
}

TPdfLayerXObject& TPdfCanvas::LayerXObject(const TQuibLayer* aLayer, std::string_view aOperation) const {
  TPdfLayerXObject* resource = FindResourceOf(Quib().Resources(), aLayer, &TPdfLayerXObject::Layer);
  if (resource == nullptr) RaiseQuibError(TQuibMessage::InternalError, aOperation);
  return *resource;
}

// ---- Images -------------------------------------------------------------------------

void TPdfCanvas::DoPaintGraphic(TQuibResource* aResource, TGraphic& /*aGraphic*/, const TRect& aRect) {
  auto* image = dynamic_cast<TPdfImageXObject*>(aResource);
  if (image == nullptr) AbortWithError(TQuibMessage::InternalError, "TPdfCanvas.DoPaintGraphic");
  image->EncodePdfData();
  // The image space's unit square, scaled to the rectangle less one unit
  // each way, from its bottom left corner.
  const TPoint bottomLeft{std::min(aRect.Left, aRect.Right), std::max(aRect.Top, aRect.Bottom)};
  SaveGraphicState();
  TQuibMemoryStream& code = CurrentPdfCode();
  code.WriteLine(PdfExtent(RectWidth(aRect) - 1) + " 0 0 " + PdfExtent(RectHeight(aRect) - 1) + " " +
                 PdfPoint(bottomLeft) + " cm");
  code.WriteLine("/" + EscapePdfName(aResource->ResID()) + " Do");
  // Only the image's own state: a clip set before it still holds after it.
  code.WriteLine(GraphicStateRestoreText(true));
}

// ---- Layers ---------------------------------------------------------------------------

void TPdfCanvas::DoPaintLayer(TQuibLayer& aLayer) { PaintLayer(LayerXObject(&aLayer, "TPdfCanvas.DoPaintLayer")); }

void TPdfCanvas::PaintLayer(TPdfLayerXObject& aLayer) {
  // The shadow casts what the layer holds, so it gets a copy of the
  // layer's drawing and lies under it.
  if (TPdfLayerXObject* shadow = aLayer.Shadow()) {
    TQuibMemoryStream& shadowCode = shadow->PdfCode();
    TQuibMemoryStream& layerCode = aLayer.PdfCode();
    // Both streams as far as they are written.
    layerCode.TrimBuffer();
    shadowCode.TrimBuffer();
    const std::span<const std::byte> drawing = layerCode.Memory();
    shadowCode.SetPosition(shadowCode.Size());
    if (!drawing.empty()) {
      // Its own line, after whatever the shadow holds.
      shadowCode.WriteLine("");
      shadowCode.Write(drawing);
    }
    PaintLayer(*shadow);
  }
  const TRect clientRect = aLayer.ClientRect();
  // A shadow's form sets the state it is drawn in itself.
  const bool shadow = aLayer.Master() != nullptr;
  const std::string graphicState = shadow ? std::string() : LayerGraphicState(aLayer);
  SaveGraphicState();
  TQuibMemoryStream& code = CurrentPdfCode();
  if (!shadow) code.WriteLine("/" + graphicState + " gs");
  if (clientRect.Left != 0 || clientRect.Top != 0) {
    code.WriteLine("1 0 0 1 " + PdfLength(clientRect.Left) + " " + PdfLength(-clientRect.Top) + " cm");
  }
  code.WriteLine("/" + EscapePdfName(ResourceOf(aLayer, "TPdfCanvas.DoPaintLayer").ResID()) + " Do");
  RestoreGraphicStates();
}

std::string TPdfCanvas::LayerGraphicState(const TPdfLayerXObject& aLayer) {
  const TQuibResource* mask = aLayer.Mask();
  std::string name = "Gs";
  if (aLayer.Opacity() != 100) name += ":Op" + std::to_string(aLayer.Opacity());
  if (mask != nullptr) name += ":Mask_" + EscapePdfName(mask->ResID());
  if (FindGraphicStateDictionary(name) != nullptr) return name;

  TPdfGraphicStateDictionary& dictionary = TPdfGraphicStateDictionary::Create(*this, name);
  dictionary.SetBlendMode("Normal");
  dictionary.SetOpacity(aLayer.Opacity());
  dictionary.SetMask(mask);
  return name;
}

TPdfFunction* TPdfCanvas::FindFunction(std::string_view aFunctionID) const {
  return dynamic_cast<TPdfFunction*>(FFunctions.Find(aFunctionID));
}

TPdfGraphicStateDictionary* TPdfCanvas::FindGraphicStateDictionary(std::string_view aResID) const {
  return dynamic_cast<TPdfGraphicStateDictionary*>(FGraphicStateDics.Find(aResID));
}

// ---- Interactive objects ------------------------------------------------------------------

void TPdfCanvas::DoPaintInteractiveObject(TQuibInteractiveOutput& aObject) {
  // An embedded file is written once, by the first object that shows it.
  if (TQuibResource* resource = aObject.InteractiveResource(); resource != nullptr && !DummyOutput()) {
    resource->SaveToPdf();
  }
  aObject.ReserveObjNo();
  aObject.WritePdf();
}

}  // namespace quib
