#include "docengine/pdf/PdfLayerResource.h"

#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {

TQuibLayerResource& TPdfCanvas::CreateLayerResource(TQuibLayer& aLayer, std::u16string aDescription) {
  TQuib& quib = Quib();
  return quib.Resources().Make<TQuibLayerResource_PDF>(quib, aLayer, std::move(aDescription));
}

TPdfLayerXObject* TQuibLayerResource_PDF::Shadow() const {
  return dynamic_cast<TQuibLayerResource_PDF*>(TQuibLayerResource::Shadow());
}

void TQuibLayerResource_PDF::SaveToPdf() {
  TQuibLayerResource::SaveToPdf();
  auto* canvas = dynamic_cast<TPdfCanvas*>(&Canvas());
  if (canvas == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibResource.SaveToPdf");
  if (const auto* master = dynamic_cast<const TQuibLayerResource_PDF*>(Master())) {
    SaveShadowToPdf(*canvas, *master);
    return;
  }
  const std::int32_t groupObjNo = canvas->BeginObject();
  canvas->EmitLine("/Type/Group");
  canvas->EmitLine("/S/Transparency");
  canvas->EmitLine("/CS/DeviceRGB");
  canvas->EndDictObject();

  const std::int32_t objNo = canvas->BeginObject();
  SetPdfObjNo(objNo);
  const TQuib& quib = Quib();
  canvas->EmitLine("/Type/XObject");
  canvas->EmitLine("/Subtype/Form");
  canvas->EmitLine("/BBox[0 0 " + canvas->PdfLength(quib.PageWidth()) + " " + canvas->PdfLength(quib.PageHeight()) +
                   "]");
  canvas->EmitLine("/Group " + ObjRef(groupObjNo));
  WriteOptionalContent(*canvas);
  canvas->WriteStreamObject(FPdfCode, objNo, canvas->CompressesStream(TPdfStreamKind::PageContent));
}

void TQuibLayerResource_PDF::SaveShadowToPdf(TPdfCanvas& aCanvas, const TQuibLayerResource_PDF& aMaster) {
  const TQuib& quib = Quib();
  const std::string width = aCanvas.PdfLength(quib.PageWidth());
  const std::string height = aCanvas.PdfLength(quib.PageHeight());
  const bool compress = aCanvas.CompressesStream(TPdfStreamKind::PageContent);
  // A page-sized form with these resources (and for a group its group
  // dictionary); its number.
  const auto beginForm = [&](bool aGroup, const std::string& aResources) {
    const std::int32_t objNo = aCanvas.BeginObject();
    aCanvas.EmitLine("/Type/XObject");
    aCanvas.EmitLine("/Subtype/Form");
    aCanvas.EmitLine("/BBox[0 0 " + width + " " + height + "]");
    if (aGroup) aCanvas.EmitLine("/Group<</S/Transparency/CS/DeviceRGB>>");
    aCanvas.EmitLine("/Resources" + aResources);
    return objNo;
  };
  const auto writeStream = [&](std::int32_t aObjNo, std::string_view aContent) {
    TQuibMemoryStream stream;
    stream.WriteRawByteString(aContent);
    aCanvas.WriteStreamObject(stream, aObjNo, compress);
  };

  // The shape the layer casts: a copy of its drawing, with the resources
  // the drawing names.
  const std::int32_t shapeObjNo = beginForm(true, " " + ObjRef(aCanvas.ResourceObjNo()));
  aCanvas.WriteStreamObject(FPdfCode, shapeObjNo, compress);

  // The soft mask: the shape at the shadow's darkness. The darkness goes
  // into the mask rather than onto the black it lets through, since some
  // readers apply an opacity twice under a soft mask.
  const std::string darkness(TPdfNumber(Opacity() / 100.0).View());
  const std::int32_t maskObjNo = beginForm(true, "<</ExtGState<</Darkness<</ca " + darkness + "/CA " + darkness +
                                                     ">>>>/XObject<</Shape " + ObjRef(shapeObjNo) + ">>>>");
  writeStream(maskObjNo, "/Darkness gs\n/Shape Do");

  // The shadow: black wherever the mask lets it through, shown and hidden
  // with its layer's groups. Transfer functions would do it with less, but
  // readers treat them apart (some ignore them, some apply them to what
  // lies below).
  const std::int32_t objNo =
      beginForm(false, "<</ExtGState<</Shadow<</SMask<</Type/Mask/S/Alpha/G " + ObjRef(maskObjNo) + ">>>>>>>>");
  SetPdfObjNo(objNo);
  aMaster.WriteOptionalContent(aCanvas);
  writeStream(objNo, "/Shadow gs\n0 g\n0 0 " + width + " " + height + " re f");
}

void TQuibLayerResource_PDF::WriteOptionalContent(TPdfObjectWriter& aPdf) const {
  const auto& groups = Groups();
  if (groups.empty()) return;
  if (groups.size() == 1) {
    aPdf.EmitLine("/OC " + ObjRef(groups.front().second->PdfObjNo()));
    return;
  }
  aPdf.EmitLine("/OC<</Type/OCMD/P/AllOn/OCGs[");
  for (const TGroupEntry& group : groups) aPdf.EmitLine(ObjRef(group.second->PdfObjNo()));
  aPdf.EmitLine("]>>");
}

}  // namespace quib
