// TQuib's document lifecycle: abandoning the open document.

#include "docengine/core/Quib.h"
#include "docengine/core/QuibError.h"

namespace quib {

void TQuib::Abort() {
  if (!FActive) return;
  FAborted = true;
  // The document is closed even when the handler fails, so that a failing
  // handler cannot leave a half-abandoned document open.
  struct CloseDocument {
    TQuib& quib;
    ~CloseDocument() {
      quib.FActive = false;
      quib.RestoreSavedOrientation();
    }
  } closeDocument{*this};
  if (OnAbort) OnAbort(*this);
}

void TQuib::AbortWithError(TQuibMessage message, std::string_view param1, std::string_view param2,
                           std::string_view param3) {
  // The error is what the caller must see, not a failure while abandoning.
  try {
    Abort();
  } catch (...) {
  }
  RaiseQuibError(message, param1, param2, param3);
}

void TQuib::AbortWithError(std::string_view text, std::string_view param1, std::string_view param2,
                           std::string_view param3) {
  try {
    Abort();
  } catch (...) {
  }
  RaiseQuibError(text, param1, param2, param3);
}

}  // namespace quib
