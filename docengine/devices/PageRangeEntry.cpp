// The process's page-range dialog, as the viewer library installs it.
#include "docengine/devices/PageRangeEntry.h"

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

TPageRangeDialogFunc& InstalledDialog() {
  static TPageRangeDialogFunc dialog = nullptr;
  return dialog;
}

}  // namespace

TPageRangeDialogFunc InstallPageRangeDialog(TPageRangeDialogFunc aDialog) {
  const TPageRangeDialogFunc previous = InstalledDialog();
  InstalledDialog() = aDialog;
  return previous;
}

bool AskPageRange(TPageRangeChoice& aChoice) {
  const TPageRangeDialogFunc dialog = InstalledDialog();
  // Without the dialog no user was asked: answering False would pass for a
  // cancel.
  if (dialog == nullptr) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "EnterPageRange",
                   "TPageRangeDialog is not installed (InstallViewerPageRangeDialog)");
  }
  return dialog(aChoice);
}

}  // namespace quib
