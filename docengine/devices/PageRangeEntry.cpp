// The process's page-range dialog, as the viewer library installs it.
#include "docengine/devices/PageRangeEntry.h"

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
  return dialog != nullptr && dialog(aChoice);
}

}  // namespace quib
