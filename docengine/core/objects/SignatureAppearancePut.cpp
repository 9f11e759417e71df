// The painting of a signature's appearance on canvases that draw pages
// themselves: its picture and text put into the signature's rectangle.

#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/resources/SignatureResource.h"

namespace quib {

void TQuibSignatureResource_All::PaintAppearance() {
  if (!Parts().AppearanceVisible()) return;
  const TRect rect = Parts().AppearanceRect();
  if (TQuibVisualObject* image = GetAppearanceImage()) image->Put(rect);
  if (TQuibVisualObject* text = GetAppearanceText()) text->Put(rect);
}

}  // namespace quib
