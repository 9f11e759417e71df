// TPageRecorder: a page's or a layer's metafile recording, selecting
// drawing objects only when they change.

#include "docengine/devices/PageRecorder.h"

namespace quib {

TPageRecorder::TPageRecorder(int aWidth, int aHeight, int aPixelsPerInch)
    : FRecorder(aWidth, aHeight, aPixelsPerInch), FWidth(aWidth), FHeight(aHeight) {
  // Text is drawn on what lies below it, as on a page.
  FRecorder.SetBkMode(platform::TEmfBkMode::Transparent);
}

void TPageRecorder::SelectPen(const TRecordedPen& aPen) {
  if (FPen == aPen) return;
  const std::uint32_t index = FRecorder.CreatePen(aPen.Style, aPen.Width, aPen.Color);
  FRecorder.SelectObject(index);
  if (FPen) FRecorder.DeleteObject(FPenIndex);
  FPen = aPen;
  FPenIndex = index;
}

void TPageRecorder::SelectBrush(const TRecordedBrush& aBrush) {
  if (FBrush == aBrush) return;
  const std::uint32_t index = FRecorder.CreateBrush(aBrush.Brush);
  FRecorder.SelectObject(index);
  if (FBrush) FRecorder.DeleteObject(FBrushIndex);
  FBrush = aBrush;
  FBrushIndex = index;
}

void TPageRecorder::SelectFont(const platform::TEmfLogFont& aFont) {
  if (FFont == aFont) return;
  const std::uint32_t index = FRecorder.CreateFont(aFont);
  FRecorder.SelectObject(index);
  if (FFont) FRecorder.DeleteObject(FFontIndex);
  FFont = aFont;
  FFontIndex = index;
}

void TPageRecorder::SetTextColor(platform::TColor aColor) {
  if (FTextColor == aColor) return;
  FRecorder.SetTextColor(aColor);
  FTextColor = aColor;
}

}  // namespace quib
