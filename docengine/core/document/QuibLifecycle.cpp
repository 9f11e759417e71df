// TQuib's document lifecycle: abandoning the open document, the player's
// hold on the component and the guards of the lifecycle.

#include <exception>

#include "docengine/core/streams/OutputFile.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "platform/ui/Ui.h"

namespace quib {

void TQuib::Abort() {
  if (!FActive) return;
  FAborted = true;
  // Whatever fails below, the document is over: its file never takes its
  // name, and the component is idle again.
  struct TAbandoned {
    TQuib& quib;
    ~TAbandoned() {
      quib.FOutputFile.reset();
      quib.FActive = false;
      quib.FreePlayer();
      quib.RestoreSavedOrientation();
      quib.RestoreCursor();
    }
  } abandoned{*this};
  // The handler learns of the abort even when the canvas fails to close.
  std::exception_ptr closeFailure;
  if (FCanvas != nullptr) {
    try {
      FCanvas->CloseDocument(false);
    } catch (...) {
      closeFailure = std::current_exception();
    }
  }
  FOutputFile.reset();
  // The component's own second pass is still the program's document.
  if ((!IsPlaying() || FPlayingSecondStage) && OnAbort) OnAbort(*this);
  if (closeFailure) std::rethrow_exception(closeFailure);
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

void TQuib::AbandonFailedDocument() noexcept {
  FOutputFile.reset();
  if (FActive) {
    try {
      Abort();
    } catch (...) {
    }
    return;
  }
  // The canvas closed the document before it failed.
  FAborted = true;
  RestoreSavedOrientation();
  RestoreCursor();
}

void TQuib::FreePlayer() {
  FPlayer = nullptr;
  // A replay still reading its code keeps it until it returns; the next
  // FreePlayer frees it.
  if (FOwnedPlayer != nullptr && !FOwnedPlayer->Playing()) FOwnedPlayer.reset();
}

void TQuib::RestoreCursor() noexcept {
  if (!FWaitCursorShown) return;
  FWaitCursorShown = false;
  try {
    platform::CurrentUi().SetWaitCursor(false);
  } catch (...) {
  }
}

bool TQuib::LifecycleBusy() const { return FFeedingPage || (FCanvas != nullptr && FCanvas->Closing()); }

}  // namespace quib
