// The signature's resource. Its painting on canvases that draw pages
// themselves puts visual objects, and lives with them
// (objects/SignatureAppearancePut.cpp).

#include "docengine/core/resources/SignatureResource.h"

namespace quib {

TQuibSignatureResource::TQuibSignatureResource(TDocumentHost& aQuib, TQuibSignatureParts& aSignature)
    : TQuibResource(aQuib), FSignature(aSignature) {}

}  // namespace quib
