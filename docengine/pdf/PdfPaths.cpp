// TPdfCanvas: path text and its painting, and the graphic paths that are
// painted, clipped to or dropped as a whole.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/pdf/PdfArcs.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {

namespace {

// The dash pattern of a pen style: solid for the solid pens (a clear pen
// never strokes), one dash length for every broken style.
std::string_view DashPattern(TPenStyle aStyle) {
  switch (aStyle) {
    case TPenStyle::psSolid:
    case TPenStyle::psClear:
    case TPenStyle::psInsideFrame:
      return "[]0 d";
    case TPenStyle::psDash:
    case TPenStyle::psDot:
    case TPenStyle::psDashDot:
    case TPenStyle::psDashDotDot:
      break;
  }
  return "[3 3]0 d";
}

}  // namespace

// ---- Path text -------------------------------------------------------------------------------

std::string TPdfCanvas::PathMoveTo(TPoint aPoint) {
  std::string text;
  AppendPathMoveTo(text, aPoint);
  return text;
}

std::string TPdfCanvas::PathLineTo(TPoint aPoint) {
  std::string text;
  AppendPathLineTo(text, aPoint);
  return text;
}

void TPdfCanvas::AppendPathMoveTo(std::string& aText, TPoint aPoint) {
  if (FPathPenPos == aPoint) return;
  FPathPenPos = aPoint;
  aText.append(PdfPoint(aPoint)).append(" m ");
}

void TPdfCanvas::AppendPathLineTo(std::string& aText, TPoint aPoint) {
  FPathPenPos = aPoint;
  aText.append(PdfPoint(aPoint)).append(" l ");
}

std::string TPdfCanvas::RectPath(const TRect& aRect) {
  if (aRect.Left == aRect.Right || aRect.Top == aRect.Bottom) {
    std::string text = PathMoveTo({aRect.Left, aRect.Top});
    return text + PathLineTo({aRect.Right, aRect.Bottom});
  }
  // "re" ends where it started, at the rectangle's corner, not where the
  // path was before.
  FPathPenPos.reset();
  // Corners far apart (a rectangle around the whole coordinate range) are
  // further apart than an int holds.
  const auto length = [this](std::int32_t aFrom, std::int32_t aTo) {
    return PdfNumber(Quib().UnitToPoint(static_cast<long double>(aTo) - aFrom));
  };
  return PdfPoint(aRect.Left, aRect.Bottom) + " " + length(aRect.Left, aRect.Right) + " " +
         length(aRect.Top, aRect.Bottom) + " re";
}

std::string TPdfCanvas::ArcPath(const TRect& aRect, TPoint aStart, TPoint aEnd) {
  return ArcPath(aRect, aStart, aEnd, ArcDirection());
}

std::string TPdfCanvas::ArcPath(const TRect& aRect, TPoint aStart, TPoint aEnd, TArcDirection aDirection) {
  const TArcCurve curve = EllipticArc(aRect, aStart, aEnd, aDirection);
  std::string text = PathMoveTo(curve.Start);
  for (const TBezierSegment& segment : curve.Segments) {
    const TPoint points[] = {segment.Control1, segment.Control2, segment.End};
    text += PdfPoints(points) + " c ";
  }
  if (!curve.Segments.empty()) FPathPenPos = curve.Segments.back().End;
  return text;
}

// ---- Painting ------------------------------------------------------------------------------------

void TPdfCanvas::PaintPath(std::string_view aPathText, unsigned aFlags) { PaintPathAfter({}, aPathText, aFlags); }

void TPdfCanvas::PaintPathAfter(std::string_view aLeadingText, std::string_view aPathText, unsigned aFlags) {
  const TRenderingManager& style = RenderingManager();
  const bool close = (aFlags & ppClose) != 0;
  const bool stroke = (aFlags & ppStroke) != 0 && style.PenStyle() != TPenStyle::psClear && style.PenWidth() != 0;
  const bool fill = (aFlags & ppFill) != 0 && style.BrushStyle() != TBrushStyle::bsClear;
  const bool clip = (aFlags & ppClip) != 0;
  const bool alternate = PathFillMode() == TPathFillMode::pfAlternate;

  // Every path text ends in a blank before what follows it.
  const std::string_view blank = aPathText.ends_with(' ') ? "" : " ";

  // A graphic path is painted as a whole when it ends.
  if (PathActive()) {
    FPathDef.append(aPathText).append(blank);
    if (close) {
      FPathDef += "h ";
      FPathPenPos.reset();
    }
    return;
  }

  std::string_view paint;
  if (close) {
    // A closed figure that is neither stroked nor filled still ends its
    // path object, or it would be painted with whatever comes next.
    paint = stroke && fill ? "b" : stroke ? "s" : fill ? "h f" : "h n";
  } else {
    paint = stroke && fill ? "B" : stroke ? "S" : fill ? "f" : "n";
  }
  const std::string_view evenOdd = fill && alternate ? "*" : "";
  const std::string_view clipping = !clip ? "" : alternate ? "W* " : "W ";

  std::string& line = FPaintedLine;
  line.assign(aLeadingText);
  if (paint != "n") AppendPaintSettings(line, fill, stroke);
  // The clip holds until the state saved before it is restored.
  if (clip) line.append(GraphicStateSaveText()).append(" ");
  line.append(aPathText).append(blank).append(clipping).append(paint).append(evenOdd);
  CurrentPdfCode().WriteLine(line);
  FPathPenPos.reset();
}

void TPdfCanvas::AppendPaintSettings(std::string& aText, bool aFill, bool aStroke) const {
  const TRenderingManager& style = RenderingManager();
  if (aFill) aText.append(PdfColor(style.BrushColorEx(), TPdfColorUse::cuFilling)).append(" ");
  if (aStroke) {
    aText.append(PdfColor(style.PenColorEx(), TPdfColorUse::cuStroking)).append(" ");
    aText.append(DashPattern(style.PenStyle())).append(" ").append(PdfLength(style.PenWidth())).append(" w ");
  }
}

// ---- Graphic paths ---------------------------------------------------------------------------------

void TPdfCanvas::DoBeginPath() { FPathDef.clear(); }

void TPdfCanvas::DoCloseFigure() { PaintPath({}, ppClose); }

void TPdfCanvas::DoEndPath(TPathEndMode aMode) {
  const std::string path = std::exchange(FPathDef, {});
  switch (aMode) {
    case TPathEndMode::pePaint:
      PaintPath(path, ppStroke | ppFill);
      break;
    case TPathEndMode::peClip:
      // Replaces the clipping path: the state saved before the last one is
      // restored first.
      PaintPathAfter(GraphicStateCount() > 0 ? GraphicStateRestoreText(true) + " " : std::string(), path, ppClip);
      break;
    case TPathEndMode::peClipIntersect:
      PaintPath(path, ppClip);
      break;
    case TPathEndMode::peNone:
      PaintPath(path, 0);
      break;
  }
}

void TPdfCanvas::DoResetClippingPath() {
  PaintPath(GraphicStateCount() > 0 ? GraphicStateRestoreText(true) : std::string(), 0);
}

}  // namespace quib
