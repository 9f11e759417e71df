// TPdfCanvas: the canvas's shapes and lines as PDF paths, each painted with
// the canvas's pen and brush (or added to the open graphic path).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {

namespace {

TRect BoundsOf(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2) { return {aX1, aY1, aX2, aY2}; }

}  // namespace

// ---- Lines ---------------------------------------------------------------------------------

void TPdfCanvas::DoMoveTo(std::int32_t aX, std::int32_t aY) {
  FLinePath.clear();
  AppendPathMoveTo(FLinePath, {aX, aY});
  PaintPath(FLinePath, 0);
}

void TPdfCanvas::DoLineTo(std::int32_t aX, std::int32_t aY) {
  FLinePath.clear();
  AppendPathMoveTo(FLinePath, PenPos());
  AppendPathLineTo(FLinePath, {aX, aY});
  PaintPath(FLinePath, ppStroke);
}

void TPdfCanvas::DoPolyline(std::span<const TPoint> aPoints) {
  std::string path = PathMoveTo(aPoints.front());
  for (const TPoint& point : aPoints.subspan(1)) path += PathLineTo(point);
  PaintPath(path, ppStroke);
}

void TPdfCanvas::DoPolygon(std::span<const TPoint> aPoints) {
  std::string path = PathMoveTo(aPoints.front());
  for (const TPoint& point : aPoints.subspan(1)) path += PathLineTo(point);
  PaintPath(path, ppClose | ppStroke | ppFill);
}

void TPdfCanvas::DoPolyBezier(std::span<const TPoint> aPoints) {
  std::string path = PathMoveTo(aPoints.front());
  // Two control points and an end point per curve; points short of a
  // whole curve at the end are left out.
  std::size_t next = 1;
  for (; next + 3 <= aPoints.size(); next += 3) {
    path += PdfPoints(aPoints.subspan(next, 3)) + " c ";
  }
  FPathPenPos = aPoints[next - 1];
  PaintPath(path, ppStroke);
}

// ---- Rectangles ----------------------------------------------------------------------------

void TPdfCanvas::DoRectangle(const TRect& aRect) { PaintPath(RectPath(aRect), ppStroke | ppFill); }

void TPdfCanvas::DoFillRect(const TRect& aRect) { PaintPath(RectPath(aRect), ppFill); }

void TPdfCanvas::DoFrameRect(const TRect& aRect) {
  // The frame is a solid line of width 1 in the brush's colour, drawn with
  // a copy of the style; the canvas's own pen and brush stay as they are.
  const TRecordingScope notRecorded(RecordingStates(), false);
  TRenderingManager frame(RenderingManager().Context());
  frame.LoadFromRenderingManager(RenderingManager());
  frame.SetPenColorEx(frame.BrushColorEx());
  frame.SetPenStyle(TPenStyle::psSolid);
  frame.SetPenWidth(1);
  frame.SetBrushStyle(TBrushStyle::bsClear);
  const TSwitchedCanvasStyle switched(*this, frame);
  PaintPath(RectPath(aRect), ppStroke);
}

void TPdfCanvas::DoRoundRect(const TRect& aRect, std::int32_t aRadiusX, std::int32_t aRadiusY) {
  // Closed, so that the outline's ends join like its other corners.
  PaintPath(RoundRectPath(aRect, aRadiusX, aRadiusY), ppClose | ppStroke | ppFill);
}

std::string TPdfCanvas::RoundRectPath(const TRect& aRect, std::int32_t aRadiusX, std::int32_t aRadiusY) {
  const std::int32_t L = aRect.Left, T = aRect.Top, R = aRect.Right, B = aRect.Bottom;
  if (L == R || T == B) return PdfPoint(L, T) + " m " + PdfPoint(R, B) + " l";
  // Corners no larger than half the rectangle; a radius is a length, its
  // sign says nothing.
  const std::int64_t width = std::int64_t{R} - L;
  const std::int64_t height = std::int64_t{B} - T;
  std::int64_t rx = std::abs(std::int64_t{aRadiusX});
  std::int64_t ry = std::abs(std::int64_t{aRadiusY});
  if (static_cast<double>(width) / 2 < static_cast<double>(rx)) rx = width / 2;
  if (static_cast<double>(height) / 2 < static_cast<double>(ry)) ry = height / 2;
  // Without a radius the corners are square.
  if (rx == 0 || ry == 0) return RectPath(aRect);
  // Every point of the outline lies between the corners, so each is an
  // int; reached in 64 bits, since two radii may span more than an int.
  const auto at = [](std::int64_t value) { return static_cast<std::int32_t>(value); };
  const std::int32_t left1 = at(L + rx), left2 = at(L + 2 * rx), right1 = at(R - rx), right2 = at(R - 2 * rx);
  const std::int32_t top1 = at(T + ry), top2 = at(T + 2 * ry), bottom1 = at(B - ry), bottom2 = at(B - 2 * ry);
  constexpr TArcDirection ccw = TArcDirection::diCounterClockWise;

  std::string path = PathMoveTo({right1, T});
  path += " " + PathLineTo({left1, T});
  path += " " + ArcPath({L, T, left2, top2}, {left1, T}, {L, top1}, ccw);
  path += " " + PathLineTo({L, bottom1});
  path += " " + ArcPath({L, bottom2, left2, B}, {L, bottom1}, {left1, B}, ccw);
  path += " " + PathLineTo({right1, B});
  path += " " + ArcPath({right2, bottom2, R, B}, {right1, B}, {R, bottom1}, ccw);
  path += " " + PathLineTo({R, top1});
  path += " " + ArcPath({right2, T, R, top2}, {R, top1}, {right1, T}, ccw);
  return path;
}

// ---- Ellipses and arcs ---------------------------------------------------------------------

void TPdfCanvas::DoEllipse(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2) {
  // The whole ellipse, from the point towards the page's origin.
  PaintPath(ArcPath(BoundsOf(aX1, aY1, aX2, aY2), {0, 0}, {0, 0}), ppStroke | ppFill);
}

void TPdfCanvas::DoArc(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                       std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) {
  PaintPath(ArcPath(BoundsOf(aX1, aY1, aX2, aY2), {aX3, aY3}, {aX4, aY4}), ppStroke);
}

void TPdfCanvas::DoChord(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                         std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) {
  PaintPath(ArcPath(BoundsOf(aX1, aY1, aX2, aY2), {aX3, aY3}, {aX4, aY4}), ppClose | ppStroke | ppFill);
}

void TPdfCanvas::DoPie(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                       std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) {
  std::string path = ArcPath(BoundsOf(aX1, aY1, aX2, aY2), {aX3, aY3}, {aX4, aY4});
  const TPoint centre{static_cast<std::int32_t>(std::nearbyint((static_cast<double>(aX1) + aX2) / 2)),
                      static_cast<std::int32_t>(std::nearbyint((static_cast<double>(aY1) + aY2) / 2))};
  path += PathLineTo(centre);
  PaintPath(path, ppClose | ppStroke | ppFill);
}

}  // namespace quib
