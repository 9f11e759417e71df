// TTovrel's page-range dialog: the pages a replay plays, chosen by the user.
#include <algorithm>

#include "docengine/devices/PageRangeEntry.h"
#include "docengine/devices/Tovrel.h"

namespace quib {

bool TTovrel::EnterPageRange(std::u16string_view aTitle) {
  TPageRangeChoice choice;
  choice.Title = aTitle;
  choice.StartPage = StartPage();
  choice.EndPage = EndPage();
  choice.PageCount = PageCount();
  choice.CurrentPage = std::max(0, DisplayPageNumber());
  choice.Translations = &FTranslations;
  if (!AskPageRange(choice)) return false;
  SetStartPage(choice.StartPage);
  SetEndPage(choice.EndPage);
  return true;
}

}  // namespace quib
