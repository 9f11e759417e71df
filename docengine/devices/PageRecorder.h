#pragma once
// One recording of a page or of a layer: the enhanced metafile its drawing
// goes into, in pixels of the page, with the pen, brush and font it last
// selected, so that a run of shapes in one style makes its objects once.

#include <cstdint>
#include <optional>

#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRecorder.h"

namespace quib {

struct TRecordedPen {
  platform::TEmfPenStyle Style = platform::TEmfPenStyle::Solid;
  std::int32_t Width = 1;
  platform::TColor Color = 0;
  friend bool operator==(const TRecordedPen&, const TRecordedPen&) = default;
};

struct TRecordedBrush {
  platform::TEmfLogBrush Brush;
  friend bool operator==(const TRecordedBrush& a, const TRecordedBrush& b) {
    return a.Brush.Style == b.Brush.Style && a.Brush.Color == b.Brush.Color && a.Brush.Hatch == b.Brush.Hatch;
  }
};

class TPageRecorder {
 public:
  // A recording of aWidth by aHeight pixels at aPixelsPerInch.
  TPageRecorder(int aWidth, int aHeight, int aPixelsPerInch);

  platform::TEmfRecorder& Recorder() { return FRecorder; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // Selects a pen, brush or font like it unless the one selected already is.
  void SelectPen(const TRecordedPen& aPen);
  void SelectBrush(const TRecordedBrush& aBrush);
  void SelectFont(const platform::TEmfLogFont& aFont);
  void SetTextColor(platform::TColor aColor);

  // The metafile recorded so far.
  platform::TEmfMetafile Metafile() const { return FRecorder.Metafile(); }

 private:
  platform::TEmfRecorder FRecorder;
  int FWidth;
  int FHeight;
  std::optional<TRecordedPen> FPen;
  std::uint32_t FPenIndex = 0;
  std::optional<TRecordedBrush> FBrush;
  std::uint32_t FBrushIndex = 0;
  std::optional<platform::TEmfLogFont> FFont;
  std::uint32_t FFontIndex = 0;
  std::optional<platform::TColor> FTextColor;
};

}  // namespace quib
