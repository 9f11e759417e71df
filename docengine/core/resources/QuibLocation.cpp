#include "docengine/core/resources/QuibLocation.h"

#include <utility>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/PdfObjectWriter.h"
#include "docengine/core/settings/DocumentHost.h"
#include "docengine/core/text/ParamLines.h"

namespace quib {

TDisplayFitMode FitModeFromWord(std::u16string_view aWord) {
  for (const TFitModeWord& entry : FitModeWords) {
    if (SameText(aWord, entry.Word)) return entry.Mode;
  }
  return TDisplayFitMode::ftDefault;
}

std::string PdfDestination(const TPdfObjectWriter& aWriter, TDisplayFitMode aFitMode, std::int32_t aX,
                           std::int32_t aY) {
  switch (aFitMode) {
    case TDisplayFitMode::ftWidth:
      return "/FitH " + aWriter.PdfY(aY);
    case TDisplayFitMode::ftHeight:
      return "/FitV " + aWriter.PdfLength(aX);
    case TDisplayFitMode::ftPage:
      return "/Fit";
    case TDisplayFitMode::ftActualSize:
      return "/XYZ " + aWriter.PdfPoint(aX, aY) + " 1";
    case TDisplayFitMode::ftDefault:
      break;
  }
  // The zoom stays as the reader has it.
  return "/XYZ " + aWriter.PdfPoint(aX, aY) + " null";
}

TQuibLocation::TQuibLocation(TDocumentHost& aQuib, std::int32_t aX, std::int32_t aY, std::u16string aName)
    : TQuibNamedResource(aQuib, {}, std::move(aName)), FPageNumber(aQuib.PageNumber()), FX(aX), FY(aY) {}

void TQuibLocation::SaveToPdf() {
  TQuibNamedResource::SaveToPdf();
  TPdfObjectWriter& pdf = PdfWriter();
  const std::span<const std::int32_t> pages = pdf.PageObjNos();
  const std::size_t index = FPageNumber <= 0 ? pages.size() - 1 : static_cast<std::size_t>(FPageNumber) - 1;
  // Locations are made on pages of the document and requested pages are
  // checked against its page count, so a page beyond those written (or a
  // document without pages) is a fault of the engine.
  if (pages.empty() || index >= pages.size()) RaiseQuibError(TQuibMessage::InternalError, "TQuibLocation.SaveToPdf");
  SetPdfObjNo(pdf.BeginObject());
  pdf.EmitLine("/D[" + ObjRef(pages[index]) + PdfDestination(pdf, FFitMode, FX, FY) + "]");
  pdf.EndDictObject();
}

}  // namespace quib
