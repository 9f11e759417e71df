#pragma once
// The external graphic states a PDF document places its layers through
// (opacity, soft mask, blend mode, transfer function) and the functions
// they use. Each is made once per distinct setting, kept by the canvas
// under its name (which the shared resources dictionary names it by), and
// written when the document ends: functions before the shared resources,
// graphic states after them, so that the numbers they refer to are known.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/PdfClosingObjects.h"

namespace quib {

class TPdfCanvas;
class TPdfFunction;
class TQuibResource;

class TPdfGraphicStateDictionary : public TPdfClosingObject {
 public:
  // A new dictionary, kept by the canvas under aResID ("Gs:Op50"); "000"
  // when the canvas has one of that name.
  static TPdfGraphicStateDictionary& Create(TPdfCanvas& aCanvas, std::string aResID);

  // With a mask, first the soft-mask dictionary (the mask layer's
  // luminosity), then "/Type/ExtGState" with the opacity for filling and
  // stroking unless 100, the soft mask, the blend mode and the transfer
  // function, each when set.
  void Write() override;

  const std::string& ResID() const { return FResID; }
  // A blend mode's name without "/" ("Normal"); empty for none.
  const std::string& BlendMode() const { return FBlendMode; }
  void SetBlendMode(std::string aValue) { FBlendMode = std::move(aValue); }
  // 0 to 100.
  int Opacity() const { return FOpacity; }
  void SetOpacity(int aValue) { FOpacity = aValue; }
  // The resource of the mask layer (its transparency group), written
  // before this dictionary; nullptr for none.
  const TQuibResource* Mask() const { return FMask; }
  void SetMask(const TQuibResource* aValue) { FMask = aValue; }
  const TPdfFunction* TransferFunction() const { return FTransferFunction; }
  void SetTransferFunction(const TPdfFunction* aValue) { FTransferFunction = aValue; }

 private:
  TPdfGraphicStateDictionary(TPdfCanvas& aCanvas, std::string aResID)
      : FCanvas(aCanvas), FResID(std::move(aResID)) {}

  std::string FBlendMode;
  TPdfCanvas& FCanvas;
  std::string FResID;
  int FOpacity = 100;
  const TQuibResource* FMask = nullptr;
  const TPdfFunction* FTransferFunction = nullptr;
};

// A PostScript calculator function over [0 1] to [0 1], kept by the canvas
// under its function identifier.
class TPdfFunction : public TPdfClosingObject {
 public:
  // "/FunctionType 4", its domain and range, and its code as a stream,
  // compressed under the high compression policy.
  void Write() override;

  const std::string& Parameter() const { return FParameter; }
  // The function's code, which Write completes.
  TQuibMemoryStream& PdfCode() { return FPdfCode; }

 protected:
  explicit TPdfFunction(TPdfCanvas& aCanvas) : FCanvas(aCanvas) {}
  // Hands the new function to the canvas, which keeps it under
  // aFunctionID; "000" when it has one.
  static TPdfFunction& Keep(TPdfCanvas& aCanvas, std::string_view aFunctionID, std::unique_ptr<TPdfFunction> aFunction);

 private:
  TPdfCanvas& FCanvas;
  std::string FParameter;
  TQuibMemoryStream FPdfCode;
};

}  // namespace quib
