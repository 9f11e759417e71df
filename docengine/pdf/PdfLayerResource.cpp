#include "docengine/pdf/PdfLayerResource.h"

#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/pdf/PdfCanvas.h"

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
