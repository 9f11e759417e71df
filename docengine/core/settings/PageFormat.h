#pragma once
// The format of a page: its orientation, its paper (a paper number and the
// paper's width and height in document units, as for portrait) and the
// tray it is fed from. The component keeps three: the current page's, the
// next page's and the one a document started with.

#include <cstdint>
#include <string>
#include <variant>

#include "docengine/core/settings/PaperSizes.h"
#include "docengine/core/settings/QuibEnums.h"

namespace quib {

// A paper tray: a tray number (0 leaves the choice to the printer driver)
// or a tray name.
using TPaperTray = std::variant<std::int32_t, std::string>;

struct TPageFormat {
  TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
  // 0 to 41 from the table, 0 for a custom size; larger numbers from the
  // locale or a printer are kept without a size of their own.
  int PaperSize = CustomPaperSize;
  int PaperWidth = 0;
  int PaperHeight = 0;
  TPaperTray PaperTray;

  // Width and height as the page is drawn: the paper turned by Orientation.
  int PageWidth() const { return Orientation == TPrinterOrientation::poLandscape ? PaperHeight : PaperWidth; }
  int PageHeight() const { return Orientation == TPrinterOrientation::poLandscape ? PaperWidth : PaperHeight; }
  // The same page setup for a printer: orientation, paper dimensions and
  // tray alike (the paper number alone does not make another setup).
  bool SameSetup(const TPageFormat& aOther) const {
    return Orientation == aOther.Orientation && PaperWidth == aOther.PaperWidth &&
           PaperHeight == aOther.PaperHeight && PaperTray == aOther.PaperTray;
  }
};

}  // namespace quib
