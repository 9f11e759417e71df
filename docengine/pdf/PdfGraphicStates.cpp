/*
 * Registers graphic states and calculator functions with the canvas, then turns them into PDF
 * objects when their Write is called. Settings are only collected until then. A state refers to
 * its mask layer and function by object number, so both need their numbers before it is written.
 */
#include "docengine/pdf/PdfGraphicStates.h"

#include <memory>
#include <utility>

#include "docengine/core/resources/QuibResource.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {

TPdfGraphicStateDictionary& TPdfGraphicStateDictionary::Create(TPdfCanvas& aCanvas, std::string aResID) {
  // The constructor gets a copy of the name, because the next line moves the original into the
  // list as the key.
  std::unique_ptr<TPdfGraphicStateDictionary> dictionary(new TPdfGraphicStateDictionary(aCanvas, aResID));
  return static_cast<TPdfGraphicStateDictionary&>(aCanvas.GraphicStateDics().Add(std::move(aResID), std::move(dictionary)));
}

void TPdfGraphicStateDictionary::Write() {
  std::int32_t softMaskObjNo = 0;
  // The mask object is opened and closed before the state's own begins, so the two dictionaries
  // don't interleave; 0 stays as the mark for no mask.
  if (FMask != nullptr) {
    softMaskObjNo = FCanvas.BeginObject();
    FCanvas.EmitLine("/Type/Mask");
    FCanvas.EmitLine("/S/Luminosity");
    FCanvas.EmitLine("/G " + ObjRef(FMask->PdfObjNo()));
    FCanvas.EndDictObject();
  }
  SetObjNo(FCanvas.BeginObject());
  FCanvas.EmitLine("/Type/ExtGState");
  // Dividing by 100.0 keeps the fraction: 40 gives 0.4. At 100 both entries are left out, as PDF's
  // default alpha is 1.
  if (FOpacity != 100) {
    const TPdfNumber alpha(FOpacity / 100.0);
    FCanvas.EmitLine("/ca " + std::string(alpha.View()));
    FCanvas.EmitLine("/CA " + std::string(alpha.View()));
  }
  if (softMaskObjNo != 0) FCanvas.EmitLine("/SMask " + ObjRef(softMaskObjNo));
  if (!FBlendMode.empty()) FCanvas.EmitLine("/BM/" + FBlendMode);
  if (FTransferFunction != nullptr) FCanvas.EmitLine("/TR " + ObjRef(FTransferFunction->ObjNo()));
  FCanvas.EndDictObject();
}

TPdfFunction& TPdfFunction::Keep(TPdfCanvas& aCanvas, std::string_view aFunctionID,
                                 std::unique_ptr<TPdfFunction> aFunction) {
  return static_cast<TPdfFunction&>(aCanvas.Functions().Add(std::string(aFunctionID), std::move(aFunction)));
}

void TPdfFunction::Write() {
  SetObjNo(FCanvas.BeginObject());
  FCanvas.EmitLine("/FunctionType 4");
  FCanvas.EmitLine("/Domain [0.0 1.0]");
  FCanvas.EmitLine("/Range [0.0 1.0]");
  // The dictionary is still open here: WriteStreamObject takes it over with the code, so no
  // EndDictObject call follows.
  FCanvas.WriteStreamObject(FPdfCode, ObjNo(), FCanvas.CompressesStream(TPdfStreamKind::Function));
}

}  // namespace quib
