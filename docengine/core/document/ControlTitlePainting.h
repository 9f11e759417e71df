#pragma once
// How the canvas paints a form field's title: a text object of the content
// library lays it out in the field's title style, and the library registers
// that painting here while it is linked in.

#include "docengine/core/values/QuibRect.h"

namespace quib {

class TQuibCanvas;
class TQuibControl;

// Paints aControl's title into aRect on aCanvas, for the PDF file (ForPdf)
// or for the other channels.
using TControlTitlePainter = void (*)(TQuibCanvas& aCanvas, TQuibControl& aControl, const TRect& aRect, bool ForPdf);

// The registered painting; nullptr when none is.
TControlTitlePainter FindControlTitlePainter();

// Holds a painting while it lives, and gives the place back to the one
// registered before.
class TControlTitlePainterRegistration {
 public:
  explicit TControlTitlePainterRegistration(TControlTitlePainter aPainter);
  ~TControlTitlePainterRegistration();
  TControlTitlePainterRegistration(const TControlTitlePainterRegistration&) = delete;
  TControlTitlePainterRegistration& operator=(const TControlTitlePainterRegistration&) = delete;

 private:
  TControlTitlePainter FPrevious;
};

}  // namespace quib
