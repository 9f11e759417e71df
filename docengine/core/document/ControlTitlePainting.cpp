// The registered painting of form fields' titles, and the canvas's hook
// that runs it.

#include "docengine/core/document/ControlTitlePainting.h"

#include <utility>

#include "docengine/core/document/QuibCanvas.h"

namespace quib {
namespace {

TControlTitlePainter& Registered() {
  static TControlTitlePainter painter = nullptr;
  return painter;
}

}  // namespace

TControlTitlePainter FindControlTitlePainter() { return Registered(); }

TControlTitlePainterRegistration::TControlTitlePainterRegistration(TControlTitlePainter aPainter)
    : FPrevious(std::exchange(Registered(), aPainter)) {}

TControlTitlePainterRegistration::~TControlTitlePainterRegistration() { Registered() = FPrevious; }

void TQuibCanvas::DoPaintControlTitle(TQuibControl& aControl, const TRect& aRect, bool ForPdf) {
  if (const TControlTitlePainter painter = FindControlTitlePainter()) painter(*this, aControl, aRect, ForPdf);
}

}  // namespace quib
