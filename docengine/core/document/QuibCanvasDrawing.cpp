// TQuibCanvas: shapes, lines, the pen position, graphic paths and the
// drawing settings. Each call checks and records here, once; the output
// canvas draws in its Do... operation.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "docengine/core/values/ColorEx.h"
#include "docengine/core/values/ColorNames.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {

// ---- Checks ---------------------------------------------------------------------------

bool TQuibCanvas::StartDrawing() const {
  // After an abort the curves and outlines of the abandoned document go on
  // quietly until its producer notices; the other calls say it is gone.
  if (Quib().Aborted()) return false;
  // The abort test has already returned by now, so only a document that was not aborted reaches
  // this check. One that is not active ends in an error, not in a quiet false.
  CheckDocumentOpen();
  return true;
}

// Rectangle, RoundRect, FillRect, MoveTo, LineTo and Polygon call this directly instead of going
// through StartDrawing, so they report an inactive document even after an abort.
void TQuibCanvas::CheckDocumentOpen() const {
  if (!Quib().Active()) AbortWithError(TQuibMessage::DocumentNotOpened);
}

// FillRect, FrameRect, BeginPath and ResetClippingPath are refused between BeginPath and EndPath.
// The name passed in goes into the error, so the caller can tell which operation was out of place.
void TQuibCanvas::CheckNoPath(std::string_view aOperation) const {
  if (FPathActive) RaiseQuibError(TQuibMessage::PathStarted, aOperation);
}

// The bounds come by reference so that whatever NormalizeBounds does to them reaches both the
// record and the Do... call. Callers must therefore run this before RecordCall.
void TQuibCanvas::CheckRect(std::int32_t& aX1, std::int32_t& aY1, std::int32_t& aX2, std::int32_t& aY2) {
  if (!NormalizeBounds(aX1, aY1, aX2, aY2)) RaiseQuibError(TQuibMessage::BadRectangle);
}

// ---- Shapes -----------------------------------------------------------------------------

template <TQuibOpCode Op>
void TQuibCanvas::DrawArcFigure(TArcFigureHook aHook, std::int32_t aX1, std::int32_t aY1, std::int32_t aX2,
                                std::int32_t aY2, std::int32_t aX3, std::int32_t aY3, std::int32_t aX4,
                                std::int32_t aY4) {
  // Arc, Chord and Pie share these steps and differ only in the opcode and in the member function
  // they pass. The checks come first, so a refused figure is neither recorded nor counted as
  // drawing.
  if (!StartDrawing()) return;
  CheckRect(aX1, aY1, aX2, aY2);
  // Op is a template parameter because RecordCall takes its opcode as a template argument. The
  // first four numbers are the checked bounds; the last four go on exactly as the caller gave
  // them.
  RecordCall<Op>(aX1, aY1, aX2, aY2, aX3, aY3, aX4, aY4);
  // Cleared outside the CanOutput test, so the canvas stops being blank even when nothing is sent
  // to the output.
  FIsBlank = false;
  if (CanOutput()) (this->*aHook)(aX1, aY1, aX2, aY2, aX3, aY3, aX4, aY4);
}

void TQuibCanvas::Arc(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                      std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) {
  DrawArcFigure<TQuibOpCode::Arc>(&TQuibCanvas::DoArc, aX1, aY1, aX2, aY2, aX3, aY3, aX4, aY4);
}

void TQuibCanvas::Chord(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                        std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) {
  DrawArcFigure<TQuibOpCode::Chord>(&TQuibCanvas::DoChord, aX1, aY1, aX2, aY2, aX3, aY3, aX4, aY4);
}

void TQuibCanvas::Pie(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                      std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) {
  DrawArcFigure<TQuibOpCode::Pie>(&TQuibCanvas::DoPie, aX1, aY1, aX2, aY2, aX3, aY3, aX4, aY4);
}

void TQuibCanvas::Ellipse(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2) {
  if (!StartDrawing()) return;
  CheckRect(aX1, aY1, aX2, aY2);
  RecordCall<TQuibOpCode::Ellipse>(aX1, aY1, aX2, aY2);
  FIsBlank = false;
  if (CanOutput()) DoEllipse(aX1, aY1, aX2, aY2);
}

// The rectangle is taken by value because CheckRect works on its fields in place; the caller's
// copy stays as it was.
void TQuibCanvas::Rectangle(TRect aRect) {
  CheckDocumentOpen();
  CheckRect(aRect.Left, aRect.Top, aRect.Right, aRect.Bottom);
  RecordCall<TQuibOpCode::Rectangle>(aRect);
  FIsBlank = false;
  if (CanOutput()) DoRectangle(aRect);
}

// Only the rectangle is checked; the two radii are recorded and drawn as given.
void TQuibCanvas::RoundRect(TRect aRect, std::int32_t aRadiusX, std::int32_t aRadiusY) {
  CheckDocumentOpen();
  CheckRect(aRect.Left, aRect.Top, aRect.Right, aRect.Bottom);
  RecordCall<TQuibOpCode::RoundRect>(aRect, aRadiusX, aRadiusY);
  FIsBlank = false;
  if (CanOutput()) DoRoundRect(aRect, aRadiusX, aRadiusY);
}

// Unlike Rectangle, this does not pass the bounds through CheckRect, so they are recorded and
// drawn as given, and an open path is refused.
void TQuibCanvas::FillRect(const TRect& aRect) {
  CheckDocumentOpen();
  CheckNoPath("FillRect");
  RecordCall<TQuibOpCode::FillRect>(aRect);
  FIsBlank = false;
  if (CanOutput()) DoFillRect(aRect);
}

void TQuibCanvas::FrameRect(const TRect& aRect) {
  if (!StartDrawing()) return;
  CheckNoPath("FrameRect");
  RecordCall<TQuibOpCode::FrameRect>(aRect);
  FIsBlank = false;
  if (CanOutput()) DoFrameRect(aRect);
}

// Moving the pen leaves no mark, so FIsBlank stays as it is.
void TQuibCanvas::MoveTo(std::int32_t aX, std::int32_t aY) {
  CheckDocumentOpen();
  RecordCall<TQuibOpCode::MoveTo>(aX, aY);
  if (CanOutput()) DoMoveTo(aX, aY);
  // The position is kept even when CanOutput is false, because PolyBezierTo and PolylineTo start
  // from it. Borders drawn as single lines move it too: after brLeftRight it stands at the right
  // bottom corner.
  FPenPos = {aX, aY};
}

void TQuibCanvas::LineTo(std::int32_t aX, std::int32_t aY) {
  CheckDocumentOpen();
  RecordCall<TQuibOpCode::LineTo>(aX, aY);
  FIsBlank = false;
  if (CanOutput()) DoLineTo(aX, aY);
  // Set after DoLineTo, so while that call runs FPenPos still holds the start of the line.
  FPenPos = {aX, aY};
}

void TQuibCanvas::PolyBezier(std::span<const TPoint> aPoints) {
  if (!StartDrawing()) return;
  // A start point, then three points (two controls and an end) per curve.
  if (aPoints.size() % 3 != 1) AbortWithError(TQuibMessage::BadMethodParameters, "PolyBezier");
  // Four points make one curve and seven make two; five or six are refused, and so is an empty
  // span, since 0 % 3 is 0. A single point passes as a start without curves.
  RecordCall<TQuibOpCode::PolyBezier>(aPoints);
  FIsBlank = false;
  if (CanOutput()) DoPolyBezier(aPoints);
}

void TQuibCanvas::Polygon(std::span<const TPoint> aPoints) {
  CheckDocumentOpen();
  if (aPoints.size() < 2) AbortWithError(TQuibMessage::BadMethodParameters, "Polygon");
  RecordCall<TQuibOpCode::Polygon>(aPoints);
  FIsBlank = false;
  if (CanOutput()) DoPolygon(aPoints);
}

void TQuibCanvas::Polyline(std::span<const TPoint> aPoints) {
  if (!StartDrawing()) return;
  if (aPoints.size() < 2) AbortWithError(TQuibMessage::BadMethodParameters, "Polyline");
  RecordCall<TQuibOpCode::Polyline>(aPoints);
  FIsBlank = false;
  if (CanOutput()) DoPolyline(aPoints);
}

namespace {

// The pen position followed by the points.
std::vector<TPoint> FromPen(TPoint aPen, std::span<const TPoint> aPoints) {
  // The result holds at least the pen position, so the callers may use back() even when no points
  // were given.
  std::vector<TPoint> points;
  points.reserve(aPoints.size() + 1);
  points.push_back(aPen);
  points.insert(points.end(), aPoints.begin(), aPoints.end());
  return points;
}

}  // namespace

// Three points given here become four with the pen in front, which is the one curve PolyBezier
// accepts. No opcode of its own is used: the call goes on as a PolyBezier and a MoveTo.
void TQuibCanvas::PolyBezierTo(std::span<const TPoint> aPoints) {
  const std::vector<TPoint> points = FromPen(FPenPos, aPoints);
  PolyBezier(points);
  // PolyBezier does not touch FPenPos, so this move puts the pen at the last point, where the next
  // relative call continues.
  MoveTo(points.back().X, points.back().Y);
  FIsBlank = false;
}

// One point is enough here, as the pen supplies the other end. With none, the list has a single
// point and Polyline reports bad parameters.
void TQuibCanvas::PolylineTo(std::span<const TPoint> aPoints) {
  const std::vector<TPoint> points = FromPen(FPenPos, aPoints);
  Polyline(points);
  MoveTo(points.back().X, points.back().Y);
  FIsBlank = false;
}

// ---- Graphic paths ------------------------------------------------------------------------

void TQuibCanvas::BeginPath() {
  // Paths do not nest: a second BeginPath before EndPath is an error.
  CheckNoPath("BeginPath");
  FPathActive = true;
  RecordCall<TQuibOpCode::BeginPath>();
  if (CanOutput()) DoBeginPath();
}

void TQuibCanvas::CloseFigure() {
  if (!FPathActive) RaiseQuibError(TQuibMessage::PathNotStarted, "CloseFigure");
  // Closing a figure counts as drawing, whereas BeginPath and EndPath leave FIsBlank alone.
  FIsBlank = false;
  RecordCall<TQuibOpCode::CloseFigure>();
  if (CanOutput()) DoCloseFigure();
}

void TQuibCanvas::EndPath(TPathEndMode aMode) {
  if (!FPathActive) RaiseQuibError(TQuibMessage::PathNotStarted);
  // Cleared before recording and output, so the path already counts as ended when DoEndPath runs,
  // and a new BeginPath is allowed afterwards.
  FPathActive = false;
  RecordCall<TQuibOpCode::EndPath>(aMode);
  if (CanOutput()) DoEndPath(aMode);
}

void TQuibCanvas::ResetClippingPath() {
  CheckNoPath("ResetClippingPath");
  // Clipping can be reset only while no layer is active; the refusal comes before anything is
  // recorded.
  if (FActiveLayer != nullptr) RaiseQuibError(TQuibMessage::NotSupportedOnLayers, "ResetClippingPath");
  RecordCall<TQuibOpCode::ResetClippingPath>();
  if (CanOutput()) DoResetClippingPath();
}

// ---- Drawing settings -------------------------------------------------------------------------

void TQuibCanvas::SetArcDirection(TArcDirection aValue) {
  // The drawing settings are kept in a field and recorded, with no Do... call and no check that
  // the document is open.
  FArcDirection = aValue;
  RecordCall<TQuibOpCode::ArcDirection>(aValue);
}

void TQuibCanvas::SetPathFillMode(TPathFillMode aValue) {
  FPathFillMode = aValue;
  RecordCall<TQuibOpCode::PathFillMode>(aValue);
}

void TQuibCanvas::SetMetafileRes(std::int32_t aValue) {
  // Refused here rather than recorded: a replay would refuse the record.
  if (aValue < 0 || aValue > std::numeric_limits<std::uint16_t>::max()) {
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "MetafileRes");
  }
  // The range check above makes this cast lossless: 65535 is kept, while 65536 would have wrapped
  // to 0.
  FMetafileRes = static_cast<std::uint16_t>(aValue);
  RecordCall<TQuibOpCode::MetafileRes>(aValue);
}

void TQuibCanvas::SetStoreRepeatedImages(bool aValue) {
  FStoreRepeatedImages = aValue;
  RecordCall<TQuibOpCode::StoreRepeatedImages>(aValue);
}

void TQuibCanvas::SetSmartHorzAlignment(TAlignment aValue) {
  FSmartHorzAlignment = aValue;
  RecordCall<TQuibOpCode::SmartHorzAlignment>(aValue);
}

void TQuibCanvas::SetSmartVertAlignment(TVertAlignment aValue) {
  FSmartVertAlignment = aValue;
  RecordCall<TQuibOpCode::SmartVertAlignment>(aValue);
}

// ---- Colours ------------------------------------------------------------------------------------

void TQuibCanvas::SetColorEx(const platform::TBrush* aObject, TColorSystem aColorSystem, std::int32_t aComponent1,
                             std::int32_t aComponent2, std::int32_t aComponent3, std::int32_t aComponent4) {
  // The pointer's type selects the brush and its value is only tested for null. A null pointer of
  // this type is sent to the nullptr overload, which raises the error.
  if (aObject == nullptr) SetColorEx(nullptr, aColorSystem, aComponent1, aComponent2, aComponent3, aComponent4);
  ApplyColorEx(TColorTarget::Brush, aColorSystem, aComponent1, aComponent2, aComponent3, aComponent4);
}

void TQuibCanvas::SetColorEx(const platform::TPen* aObject, TColorSystem aColorSystem, std::int32_t aComponent1,
                             std::int32_t aComponent2, std::int32_t aComponent3, std::int32_t aComponent4) {
  if (aObject == nullptr) SetColorEx(nullptr, aColorSystem, aComponent1, aComponent2, aComponent3, aComponent4);
  ApplyColorEx(TColorTarget::Pen, aColorSystem, aComponent1, aComponent2, aComponent3, aComponent4);
}

void TQuibCanvas::SetColorEx(const platform::TFont* aObject, TColorSystem aColorSystem, std::int32_t aComponent1,
                             std::int32_t aComponent2, std::int32_t aComponent3, std::int32_t aComponent4) {
  if (aObject == nullptr) SetColorEx(nullptr, aColorSystem, aComponent1, aComponent2, aComponent3, aComponent4);
  ApplyColorEx(TColorTarget::Font, aColorSystem, aComponent1, aComponent2, aComponent3, aComponent4);
}

// A literal nullptr matches this overload exactly; without it the call would be ambiguous between
// brush, pen and font.
void TQuibCanvas::SetColorEx(std::nullptr_t, TColorSystem, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  RaiseQuibError(TQuibMessage::InvalidArgument, "object", "SetColorEx");
}

// Works in two steps: the colour system and components become one TColorEx, which then goes to the
// setter of the target. An unknown system raises an error before any setter runs.
void TQuibCanvas::ApplyColorEx(TColorTarget aTarget, TColorSystem aColorSystem, std::int32_t aComponent1,
                               std::int32_t aComponent2, std::int32_t aComponent3, std::int32_t aComponent4) {
  TColorEx color = 0;
  const auto encode = [&](TColorSpace space) {
    return EncodeColorEx(space, aComponent1, aComponent2, aComponent3, aComponent4);
  };
  switch (aColorSystem) {
    // Only the first component counts here; the other three are ignored.
    case TColorSystem::coColor:
      // A platform colour keeps its bits: system colours are negative.
      color = ColorToRGB(static_cast<TColor>(aComponent1));
      break;
    case TColorSystem::coRGB:
      color = encode(TColorSpace::csRGB);
      break;
    case TColorSystem::coHSL:
      color = encode(TColorSpace::csHSL);
      break;
    case TColorSystem::coCMYK:
      color = encode(TColorSpace::csCMYK);
      break;
    case TColorSystem::coGrayScale:
      color = encode(TColorSpace::csGrayScale);
      break;
    default:
      RaiseQuibError(TQuibMessage::InvalidArgument, "aColorSystem", "SetColorEx");
  }
  switch (aTarget) {
    case TColorTarget::Brush:
      SetBrushColorEx(color);
      break;
    case TColorTarget::Pen:
      SetPenColorEx(color);
      break;
    case TColorTarget::Font:
      SetFontColorEx(color);
      break;
  }
}

}  // namespace quib
