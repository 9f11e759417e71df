#pragma once
// The external graphic states a PDF document places its layers through
// (opacity, soft mask, blend mode, transfer function) and the functions
// they use. Each is made once per distinct setting, kept by the canvas
// under its name, and written when the document ends: functions before
// the shared resources, graphic states after them, so that the numbers
// they refer to are known.

#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/PdfClosingObjects.h"

namespace quib {

class TPdfCanvas;
class TQuibResource;

class TPdfGraphicStateDictionary : public TPdfClosingObject {
 public:
  explicit TPdfGraphicStateDictionary(TPdfCanvas& aCanvas) : FCanvas(aCanvas) {}

  // With a mask, first the soft-mask dictionary (the mask layer's
  // luminosity), then "/Type/ExtGState" with the opacity for filling and
  // stroking unless 100, the soft mask, the blend mode and the transfer
  // function, each when set.
  void Write() override;

  // A blend mode's name without "/" ("Normal"); empty for none.
  void SetBlendMode(std::string aValue) { FBlendMode = std::move(aValue); }
  // 0 to 100.
  void SetOpacity(int aValue) { FOpacity = aValue; }
  // The resource of the mask layer, written before this dictionary.
  void SetMask(const TQuibResource* aValue) { FMask = aValue; }
  void SetTransferFunction(const TPdfClosingObject* aValue) { FTransferFunction = aValue; }

 private:
  TPdfCanvas& FCanvas;
  std::string FBlendMode;
  int FOpacity = 100;
  const TQuibResource* FMask = nullptr;
  const TPdfClosingObject* FTransferFunction = nullptr;
};

// A PostScript calculator function over [0 1].
class TPdfFunction : public TPdfClosingObject {
 public:
  explicit TPdfFunction(TPdfCanvas& aCanvas) : FCanvas(aCanvas) {}
  void Write() override;
  TQuibMemoryStream& PdfCode() { return FPdfCode; }

 private:
  TPdfCanvas& FCanvas;
  TQuibMemoryStream FPdfCode;
};

// The transfer function of a shadow's hard mask: 0 for every input.
class TPdfFunction_HardMask : public TPdfFunction {
 public:
  static constexpr std::string_view FunctionID = "Hm";
  using TPdfFunction::TPdfFunction;
  void Write() override;
};

}  // namespace quib
