// TQuibCanvas: the actions a viewer runs on events of the document and of
// its pages.

#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"

namespace quib {

void TQuibCanvas::Trigger(TDocumentEvent aEvent, TQuibAction aAction, std::u16string_view aParameter) {
  CheckDocumentOpen();
  TQuib& quib = Quib();
  quib.RequirePdfVersion(TPDFVersion::vsPDF14, "Trigger");
  if (quib.PDF_A()) {
    CheckPdfAAction(aAction, aParameter);
    // A PDF/A file runs actions on no event but its opening, which may
    // take the reader to a place.
    if (aEvent != TDocumentEvent::evOnOpen || aAction != TQuibAction::acLink) {
      RaiseQuibError(TQuibMessage::NotInPdfA, "Trigger");
    }
  }
  FDocumentTriggers.Make(*this, aEvent, aAction, std::u16string(aParameter));
  RecordCall<TQuibOpCode::Trigger>(aEvent, aAction, aParameter);
}

}  // namespace quib
