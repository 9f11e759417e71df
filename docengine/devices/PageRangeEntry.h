#pragma once
// Asking the user for the pages to replay: the choice the component offers
// (its range, page count and shown page) and the dialog that answers it.
// The dialog is a window of the viewer library, which installs it; a
// program without one cannot ask.

#include <cstdint>
#include <string>

#include "docengine/core/text/ParamLines.h"

namespace quib {

struct TPageRangeChoice {
  // The dialog's caption; empty for its translated default.
  std::u16string Title;
  std::int32_t StartPage = 1;
  // 0 stands for the last page, in and out.
  std::int32_t EndPage = 0;
  std::int32_t PageCount = 0;
  // The page shown; 0 when none is.
  std::int32_t CurrentPage = 0;
  // The component's texts, not owned.
  const TParamLines* Translations = nullptr;
};

// Shows the choice to the user; true when confirmed, with StartPage and
// EndPage as chosen.
using TPageRangeDialogFunc = bool (*)(TPageRangeChoice& aChoice);

// Makes aDialog the process's page-range dialog and returns the previous
// one; nullptr removes it.
TPageRangeDialogFunc InstallPageRangeDialog(TPageRangeDialogFunc aDialog);

// Asks through the installed dialog; without one it raises "043:Invalid
// method call" with "EnterPageRange", the choice unchanged.
bool AskPageRange(TPageRangeChoice& aChoice);

}  // namespace quib
