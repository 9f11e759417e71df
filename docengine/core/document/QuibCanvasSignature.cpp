// TQuibCanvas: the resource of the document's signature on a canvas that
// draws its pages itself.

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/resources/SignatureResource.h"

namespace quib {

TQuibSignatureResource& TQuibCanvas::CreateSignatureResource(TQuibSignatureParts& aSignature) {
  TQuib& quib = Quib();
  return quib.Resources().Make<TQuibSignatureResource_All>(quib, aSignature);
}

}  // namespace quib
