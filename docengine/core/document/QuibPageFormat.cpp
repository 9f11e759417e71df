// TQuib's length unit and page geometry: the paper of the current page, the
// paper waiting for the next page, and the format a document started with.

#include <cstdint>
#include <limits>

#include "docengine/core/settings/LengthUnits.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// Paper numbers are stored as one byte. Numbers beyond the table come from
// the locale or a printer and are kept, without a size of their own.
constexpr int MaxPaperNumber = std::numeric_limits<std::uint8_t>::max();

// The value a width or height setter passes for the side it leaves alone.
constexpr int KeepLength = -1;

bool IsLandscape(TPrinterOrientation orientation) { return orientation == TPrinterOrientation::poLandscape; }

}  // namespace

// ---- Length unit --------------------------------------------------------------

int TQuib::TenthToUnit(long double tenths) const { return quib::TenthToUnit(FPointPerUnit, tenths); }
int TQuib::UnitToTenth(long double units) const { return quib::UnitToTenth(FPointPerUnit, units); }
int TQuib::PointToUnit(long double points) const { return quib::PointToUnit(FPointPerUnit, points); }
double TQuib::UnitToPoint(long double units) const { return quib::UnitToPoint(FPointPerUnit, units); }
double TQuib::InchToUnit(long double inches) const { return quib::InchToUnit(FPointPerUnit, inches); }
double TQuib::UnitToInch(long double units) const { return quib::UnitToInch(FPointPerUnit, units); }

int TQuib::ConvertLength(int value, long double fromPointPerUnit, long double toPointPerUnit) {
  // Through points, in extended precision all the way.
  return quib::PointToUnit(toPointPerUnit, value * fromPointPerUnit);
}

void TQuib::SetLengthUnit(TLengthUnit value) {
  if (!AcceptChange(FLengthUnit, value, TQuibProperty::LengthUnit, NoValueCheck{})) return;
  const long double newPointPerUnit = PointsPerUnit(value);
  // Convert everything before storing anything, so that a failure changes nothing.
  const int width = ConvertLength(FPage.PaperWidth, FPointPerUnit, newPointPerUnit);
  const int height = ConvertLength(FPage.PaperHeight, FPointPerUnit, newPointPerUnit);
  const int pendingWidth = ConvertLength(FPendingPage.PaperWidth, FPointPerUnit, newPointPerUnit);
  const int pendingHeight = ConvertLength(FPendingPage.PaperHeight, FPointPerUnit, newPointPerUnit);
  FPage.PaperWidth = width;
  FPage.PaperHeight = height;
  FPendingPage.PaperWidth = pendingWidth;
  FPendingPage.PaperHeight = pendingHeight;
  FPointPerUnit = newPointPerUnit;
  StoreChange(FLengthUnit, value, TQuibProperty::LengthUnit);
}

// ---- Page geometry --------------------------------------------------------------

int TQuib::PageWidth() const { return FPage.PageWidth(); }

int TQuib::PageHeight() const { return FPage.PageHeight(); }

void TQuib::SetPageWidth(int value) { SetPendingPageSide(/*alongPageWidth=*/true, value); }

void TQuib::SetPageHeight(int value) { SetPendingPageSide(/*alongPageWidth=*/false, value); }

void TQuib::SetPendingPageSide(bool alongPageWidth, int value) {
  if (value < 1) return;
  // In landscape the page's width runs along the paper's height.
  const bool paperWidth = alongPageWidth != IsLandscape(FPendingPage.Orientation);
  if (paperWidth) {
    if (value != FPendingPage.PaperWidth) SetPendingPaperSize(CustomPaperSize, value, KeepLength);
  } else {
    if (value != FPendingPage.PaperHeight) SetPendingPaperSize(CustomPaperSize, KeepLength, value);
  }
}

void TQuib::SetPaperSize(int value) {
  if (value == FPendingPage.PaperSize) return;
  if (value < 0 || value >= PaperSizeCount) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "PaperSize");
  SetPendingPaperSize(value, FPendingPage.PaperWidth, FPendingPage.PaperHeight);
}

std::string_view TQuib::PaperSizeName() const { return PaperSizeNameOf(FPage.PaperSize); }

void TQuib::SetPaperSizeName(std::string_view value) {
  if (value.empty()) return;
  const auto number = FindPaperSizeByName(value);
  if (!number) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "PaperSizeName");
  SetPaperSize(*number);
}

void TQuib::SetPendingPaperSize(int aPaperSize, int aWidth, int aHeight) {
  if (aPaperSize < 0 || aPaperSize > MaxPaperNumber) {
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "PaperSize");
  }
  if (aPaperSize != FPendingPage.PaperSize && IsTablePaperSize(aPaperSize)) {
    const auto paper = PaperSizeInfo(aPaperSize);
    aWidth = TenthToUnit(paper->Width);
    aHeight = TenthToUnit(paper->Height);
  }
  FPendingPage.PaperSize = aPaperSize;
  if (aWidth > 0) FPendingPage.PaperWidth = aWidth;
  if (aHeight > 0) FPendingPage.PaperHeight = aHeight;
  if (!FActive) {
    FPage.PaperSize = FPendingPage.PaperSize;
    FPage.PaperWidth = FPendingPage.PaperWidth;
    FPage.PaperHeight = FPendingPage.PaperHeight;
  }
}

void TQuib::SetOrientation(TPrinterOrientation value) {
  if (value == FPendingPage.Orientation) return;
  FPendingPage.Orientation = value;
  if (!FActive) FPage.Orientation = value;
}

void TQuib::SetPaperTray(TPaperTray value) {
  if (value == FPendingPage.PaperTray) return;
  FPendingPage.PaperTray = std::move(value);
  if (!FActive) FPage.PaperTray = FPendingPage.PaperTray;
}

// ---- Steps of the document lifecycle ----------------------------------------------

void TQuib::SavePageFormat() { FSavedPage = FPage; }

bool TQuib::PageSetupPending() const { return !FPendingPage.SameSetup(FPage); }

void TQuib::ApplyPendingPageFormat() { FPage = FPendingPage; }

void TQuib::RestoreSavedOrientation() {
  FPage.Orientation = FSavedPage.Orientation;
  FPendingPage.Orientation = FSavedPage.Orientation;
}

}  // namespace quib
