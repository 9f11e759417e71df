// TQuibCanvas: the background and the border a content object draws
// around itself. The object's put is what the stream records, so none of
// the drawing here is recorded; the canvas's pen and brush are left as
// they were.

#include <array>
#include <cstddef>
#include <cstdint>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/QuibEnvironment.h"

namespace quib {
namespace {

bool IsEmpty(const TRect& aRect) { return aRect.Left == aRect.Right || aRect.Top == aRect.Bottom; }

// The pen and brush of a style, put back as they were when the scope ends,
// however it ends. A border changes nothing else, so nothing else is
// copied: the style keeps the font it has built.
class TSavedPenAndBrush {
 public:
  explicit TSavedPenAndBrush(TRenderingManager& aStyle) : FStyle(aStyle) {
    for (std::size_t i = 0; i < Params.size(); ++i) FSaved[i] = aStyle.SaveParam(Params[i]);
  }
  ~TSavedPenAndBrush() {
    for (const TRenderingManager::TSavedParam& saved : FSaved) FStyle.RestoreParam(saved);
  }
  TSavedPenAndBrush(const TSavedPenAndBrush&) = delete;
  TSavedPenAndBrush& operator=(const TSavedPenAndBrush&) = delete;

 private:
  static constexpr std::array Params{TStyleParam::stBrushColor, TStyleParam::stBrushStyle, TStyleParam::stPenColor,
                                     TStyleParam::stPenStyle, TStyleParam::stPenWidth};
  TRenderingManager& FStyle;
  std::array<TRenderingManager::TSavedParam, Params.size()> FSaved{};
};

}  // namespace

void TQuibCanvas::PaintBackground(const TRect& aRect, TRenderingManager& aStyle) {
  // An empty rectangle has no inside, whatever the shape of its border.
  if (IsEmpty(aRect) || aStyle.BrushStyle() == TBrushStyle::bsClear) return;
  const TRecordingScope notRecorded(FRecordingStates, false);
  const TSwitchedCanvasStyle switched(*this, aStyle);
  if (aStyle.BorderStyle() == TQuibBorderStyle::brRoundRect) {
    const std::int32_t radius = TenthToUnit(QuibEnvironment().Border_Radius);
    RoundRect(aRect, radius, radius);
  } else {
    FillRect(aRect);
  }
}

void TQuibCanvas::PaintBorder(const TRect& aRect, TRenderingManager& aStyle) {
  using enum TQuibBorderStyle;
  TQuibBorderStyle border = aStyle.BorderStyle();
  const std::int32_t borderWidth = aStyle.BorderWidth();
  const TColor borderColor = aStyle.BorderColor();
  if (border == brNone) return;
  // Shadows and bevels show without a frame line.
  if (borderWidth == 0 && border != brShadow && border != brBeveled && border != brInset) return;

  const TRecordingScope notRecorded(FRecordingStates, false);
  TRenderingManager& style = RenderingManager();
  const TSavedPenAndBrush saved(style);
  style.SetBrushStyle(TBrushStyle::bsClear);
  style.SetPenColor(borderColor);
  style.SetPenStyle(TPenStyle::psSolid);
  style.SetPenWidth(borderWidth);

  // A closed border around a rectangle without width or height is the one
  // line the rectangle is.
  if (border >= brRect) {
    if (aRect.Left == aRect.Right) {
      border = brLeft;
    } else if (aRect.Top == aRect.Bottom) {
      border = brTop;
    }
  }

  const TQuibEnvironment& environment = QuibEnvironment();
  const std::int32_t L = aRect.Left, T = aRect.Top, R = aRect.Right, B = aRect.Bottom;
  const auto line = [this](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
  };
  switch (border) {
    case brNone:
      break;
    case brLeft:
      line(L, T, L, B);
      break;
    case brTop:
      line(L, T, R, T);
      break;
    case brRight:
      line(R, T, R, B);
      break;
    case brBottom:
      line(R, B, L, B);
      break;
    case brLeftRight:
      line(L, T, L, B);
      line(R, T, R, B);
      break;
    case brTopBottom:
      line(L, T, R, T);
      line(R, B, L, B);
      break;
    case brRect:
      Rectangle(aRect);
      break;
    case brRoundRect: {
      const std::int32_t radius = TenthToUnit(environment.Border_Radius);
      RoundRect(aRect, radius, radius);
      break;
    }
    case brShadow: {
      const std::int32_t q = TenthToUnit(environment.Border_Shadow_Width);
      style.SetBrushColor(environment.Border_DarkColor);
      style.SetBrushStyle(TBrushStyle::bsSolid);
      FillRect({R, T + q, R + q, B + q});
      FillRect({L + q, B, R, B + q});
      style.SetBrushStyle(TBrushStyle::bsClear);
      if (style.PenWidth() > 0) Rectangle(aRect);
      break;
    }
    case brDashed:
      style.SetPenStyle(TPenStyle::psDash);
      Rectangle(aRect);
      break;
    case brBeveled:
    case brInset: {
      // A raised bevel is dark on its right and bottom, a sunken one on its
      // left and top.
      const std::int32_t q = TenthToUnit(environment.Border_Bevel_Width);
      const bool raised = border == brBeveled;
      const TColor lowerColor = raised ? environment.Border_DarkColor : environment.Border_ClearColor;
      const TColor upperColor = raised ? environment.Border_ClearColor : environment.Border_DarkColor;
      style.SetPenStyle(TPenStyle::psClear);
      style.SetBrushStyle(TBrushStyle::bsSolid);
      style.SetBrushColor(lowerColor);
      Polygon(std::array{TPoint{R, T}, TPoint{R, B}, TPoint{R - q, B - q}, TPoint{R - q, T + q}});
      Polygon(std::array{TPoint{L, B}, TPoint{R, B}, TPoint{R - q, B - q}, TPoint{L + q, B - q}});
      style.SetBrushColor(upperColor);
      Polygon(std::array{TPoint{L, T}, TPoint{L, B}, TPoint{L + q, B - q}, TPoint{L + q, T + q}});
      Polygon(std::array{TPoint{L, T}, TPoint{R, T}, TPoint{R - q, T + q}, TPoint{L + q, T + q}});
      if (borderWidth >= 1) {
        style.SetPenColor(borderColor);
        style.SetPenStyle(TPenStyle::psSolid);
        style.SetPenWidth(borderWidth);
        style.SetBrushStyle(TBrushStyle::bsClear);
        Rectangle(aRect);
      }
      break;
    }
  }
}

}  // namespace quib
