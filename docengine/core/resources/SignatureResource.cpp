// The signature's resource and its painting on canvases that draw pages
// themselves.

#include "docengine/core/resources/SignatureResource.h"

#include "docengine/core/objects/VisualObject.h"

namespace quib {

TQuibSignatureResource::TQuibSignatureResource(TDocumentHost& aQuib, TQuibSignatureParts& aSignature)
    : TQuibResource(aQuib), FSignature(aSignature) {}

void TQuibSignatureResource_All::PaintAppearance() {
  if (!Parts().AppearanceVisible()) return;
  const TRect rect = Parts().AppearanceRect();
  if (TQuibVisualObject* image = GetAppearanceImage()) image->Put(rect);
  if (TQuibVisualObject* text = GetAppearanceText()) text->Put(rect);
}

}  // namespace quib
