// The replay of metafile records into the PDF canvas's drawing calls.

#include "docengine/content/vectors/MetafileReplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/pdf/PdfCanvas.h"
#include "platform/metafile/EmfPlayingContext.h"

namespace quib {
namespace {

using platform::TBrushStyle;
using platform::TEmfRecordType;
using platform::TPenMode;
using platform::TPenStyle;
using enum TEmfRecordType;

// The records whose whole effect lives in the playing context.
constexpr std::array StateRecords{
    Header,       SetWindowExtEx, SetWindowOrgEx,    SetViewportExtEx,     SetViewportOrgEx,
    Eof,          SetMapMode,     SetBkMode,         SetTextAlign,         SetTextColor,
    SetBkColor,   SetWorldTransform, ModifyWorldTransform, CreatePen,      CreateBrushIndirect,
    DeleteObject, SelectPalette,  CreatePalette,     RealizePalette,       GdiComment,
    ExtCreateFontIndirectW, IntersectClipRect, EndPath,
};

// The records that end, close or use the path being built.
constexpr std::array PathRecordTypes{CloseFigure, FillPath, StrokeAndFillPath, StrokePath, SelectClipPath, AbortPath};
// These records act on a path that is already open, so PlayRecord drops them when the canvas has
// none. BeginPath is left out because it opens the path, and EndPath because it is a state record.
bool UsesPath(TEmfRecordType aType) {
  return std::find(PathRecordTypes.begin(), PathRecordTypes.end(), aType) != PathRecordTypes.end();
}

// The font charset whose characters PlayText cuts down to their low byte.
constexpr std::uint32_t SymbolCharset = 2;
// The one stretch mode bitmaps are drawn in (COLORONCOLOR); the others
// give the same picture here.
constexpr std::uint32_t SupportedStretchMode = 3;
// SelectFont takes each weight above this as bold, so 500 is bold and 400 is not.
constexpr std::int32_t NormalFontWeight = 400;

// Rounds to a 32-bit integer without ever overflowing: values past the range stop at its ends, and
// infinities and NaN give 0.
std::int32_t Clamp32(double aValue) {
  if (!std::isfinite(aValue)) return 0;
  // The clamp must come before the cast, since converting a double outside the integer's range is
  // undefined. In the default rounding mode nearbyint takes halves to the even neighbour, so 2.5
  // gives 2 and 3.5 gives 4.
  return static_cast<std::int32_t>(std::nearbyint(std::clamp<double>(
      aValue, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

// Loads the canvas's pen or brush style back when it goes.
template <class TValue, TValue (TQuibRenderingObject::*Get)() const,
          void (TQuibRenderingObject::*Set)(TValue)>
class TStyleForCall {
 public:
  // The old value is read in the initialiser list, before the body sets the new one; the other way
  // round the destructor would put back the temporary value.
  TStyleForCall(TQuibRenderingObject& aObject, TValue aValue) : FObject(aObject), FSaved((aObject.*Get)()) {
    (FObject.*Set)(aValue);
  }
  // Runs on an exception too, so a drawing call that throws does not leave the canvas with the
  // temporary style.
  ~TStyleForCall() { (FObject.*Set)(FSaved); }
  // A copy would put the saved value back a second time, possibly after someone else had changed
  // the style.
  TStyleForCall(const TStyleForCall&) = delete;
  TStyleForCall& operator=(const TStyleForCall&) = delete;

 private:
  // A reference, so the canvas must outlive the guard.
  TQuibRenderingObject& FObject;
  TValue FSaved;
};
using TPenStyleForCall = TStyleForCall<TPenStyle, &TQuibRenderingObject::PenStyle, &TQuibRenderingObject::SetPenStyle>;
using TBrushStyleForCall =
    TStyleForCall<TBrushStyle, &TQuibRenderingObject::BrushStyle, &TQuibRenderingObject::SetBrushStyle>;

}  // namespace

TMetafileReplay::TMetafileReplay(TPdfCanvas& aCanvas, std::set<std::string>& aWarnings)
    : FCanvas(aCanvas), FWarnings(aWarnings) {}

// Defined in this file because the playing context's full type is known here, which destroying the
// pointer to it requires.
TMetafileReplay::~TMetafileReplay() = default;

// Feeds each record first to the playing context, which keeps the metafile's state and
// coordinates, and then to PlayRecord, which draws with that state. The canvas is put back as it
// was whether the replay ends normally or with an exception, which is passed on to the caller.
void TMetafileReplay::Play(const TMetafile& aMetafile, const TRect& aDestination) {
  // Saved before the style depth is read below. The depth therefore counts this entry:
  // RestoreStylesTo leaves it in place, and the last RestoreStyle takes it off.
  FCanvas.SaveStyle();
  FCanvas.DisableRecording();
  // Read before SaveGraphicState, so that going back to this count also closes the state opened
  // for the picture. RestoreContext uses it as a floor.
  FOuterStateCount = FCanvas.GraphicStateCount();
  FOuterStyleDepth = FCanvas.StyleHistoryDepth();
  FSavedDCs.clear();
  // Until the metafile selects a pen, ApplyPenWidth leaves the canvas's own pen width alone.
  FPenSelected = false;
  // Canvas settings the records change beside the style.
  const TPathFillMode fillMode = FCanvas.PathFillMode();
  // Taken before the first record, since the restore step writes these values back and not fixed
  // defaults.
  const TArcDirection arcDirection = FCanvas.ArcDirection();
  const TPenMode penMode = FCanvas.Pen().Mode();
  const auto restore = [this, fillMode, arcDirection, penMode] {
    // What the context passed over (unknown types, values it does not
    // take) joins the driver's notes.
    if (FContext != nullptr) FWarnings.insert(FContext->Warnings().begin(), FContext->Warnings().end());
    // A path the metafile began and never ended is dropped: left open, it
    // would refuse every later drawing of the page.
    if (FCanvas.PathActive()) {
      // The restore step also runs inside the catch block below. An exception escaping from here
      // would replace the one being handled and skip the remaining restoring.
      try {
        FCanvas.EndPath(TPathEndMode::peNone);
      } catch (...) {
        // The replay's own error, if any, is the one reported.
      }
    }
    // These are set before the styles are unwound; the fill mode, arc direction and pen mode were
    // read when the saved style was already in place.
    FCanvas.SetPathFillMode(fillMode);
    FCanvas.SetArcDirection(arcDirection);
    FCanvas.Pen().SetMode(penMode);
    RestoreGraphicStatesTo(FOuterStateCount);
    FCanvas.RestoreRecording();
    // The styles of SaveDCs the metafile never restored, then the canvas's own.
    RestoreStylesTo(FOuterStyleDepth);
    // Matches the SaveStyle at the top of Play, so it must run exactly once, after the metafile's
    // own leftover styles are gone.
    FCanvas.RestoreStyle();
  };
  try {
    // A clip or transformation of the picture ends with it.
    FCanvas.SaveGraphicState();
    // A new context for each picture, so objects, transform and saved states of an earlier
    // metafile cannot reach this one. The destination rectangle gives the context the page area it
    // maps the picture to, which is why its device points can be used as canvas units.
    FContext = std::make_unique<platform::TEmfPlayingContext>(
        aMetafile.Model().Header(),
        platform::TEmfRectD{static_cast<double>(aDestination.Left), static_cast<double>(aDestination.Top),
                            static_cast<double>(aDestination.Right), static_cast<double>(aDestination.Bottom)});
    for (const platform::TEmfRecord& record : aMetafile.Model().Records()) {
      // A raster code no pen mode has is a damaged record, refused whether
      // the context took it or passed over it.
      if (record.Type() == static_cast<std::uint32_t>(platform::TEmfRecordType::SetRop2)) {
        // Raises an error for an unknown code, which ends the whole replay. It stands before the
        // context's Play because a record the context passes over never reaches PlayRecord and its
        // check.
        CheckRop2(platform::ReadEmfValue(record));
      }
      // Only a record the context took is drawn, so that the context
      // always holds the state the drawing is converted with.
      const platform::TEmfPlayResult played = FContext->Play(record);
      // Done before the record is drawn, because the width must follow the transform in force now
      // and not the one at the time of selection.
      if (played == platform::TEmfPlayResult::Drawing) ApplyPenWidth();
      if (played == platform::TEmfPlayResult::State || played == platform::TEmfPlayResult::Drawing) {
        PlayRecord(record);
      }
    }
  } catch (...) {
    // The clean-up must come before the rethrow, or the canvas would stay with recording disabled
    // and with the picture's clip and styles.
    restore();
    throw;
  }
  restore();
}

// ---- Coordinates -------------------------------------------------------------------------

std::optional<TPoint> TMetafileReplay::ConvertPoint(platform::TEmfPointL aPoint) const {
  // The context applies the window, viewport and world transform; the result is empty when the
  // point falls outside the 32-bit range.
  return DevicePointToUnit(FContext->LogicalToDevice(aPoint));
}

// Unlike Clamp32 alone, this reports a point out of range instead of moving it to the edge, which
// would bend the figure.
std::optional<TPoint> TMetafileReplay::DevicePointToUnit(platform::TEmfPointD device) {
  constexpr double Lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double Highest = std::numeric_limits<std::int32_t>::max();
  // Written as a negated "inside" test so that NaN, for which each comparison is false, is refused
  // as well.
  if (!(device.X >= Lowest && device.X <= Highest && device.Y >= Lowest && device.Y <= Highest)) {
    return std::nullopt;
  }
  return TPoint{Clamp32(device.X), Clamp32(device.Y)};
}

// For device points the context has already converted, such as outlines and the current position.
// A point out of range raises an error, which ends the replay.
TPoint TMetafileReplay::DeviceToUnit(platform::TEmfPointD aPoint) const {
  const std::optional<TPoint> point = DevicePointToUnit(aPoint);
  if (!point.has_value()) RaiseQuibError(TQuibMessage::InternalError, "LogPointsToUnit");
  return *point;
}

TPoint TMetafileReplay::LogPointToUnit(platform::TEmfPointL aPoint) const {
  const std::optional<TPoint> point = ConvertPoint(aPoint);
  if (!point.has_value()) RaiseQuibError(TQuibMessage::InternalError, "LogPointToUnit");
  return *point;
}

// Converts all points or none: a single point out of range raises an error before anything of the
// figure is drawn.
std::vector<TPoint> TMetafileReplay::LogPointsToUnit(std::span<const platform::TEmfPointL> aPoints) const {
  std::vector<TPoint> points;
  points.reserve(aPoints.size());
  for (const platform::TEmfPointL& point : aPoints) {
    const std::optional<TPoint> converted = ConvertPoint(point);
    if (!converted.has_value()) RaiseQuibError(TQuibMessage::InternalError, "LogPointsToUnit");
    points.push_back(*converted);
  }
  return points;
}

// Converts with a y of 0, so the result is right for each y only while the transform neither turns
// nor slants. PlayShape makes sure of that before its shapes come here.
std::int32_t TMetafileReplay::LogXToUnit(std::int32_t aX) const {
  const std::optional<TPoint> point = ConvertPoint({aX, 0});
  if (!point.has_value()) RaiseQuibError(TQuibMessage::InternalError, "LogXToUnit");
  return point->X;
}

std::int32_t TMetafileReplay::LogYToUnit(std::int32_t aY) const {
  const std::optional<TPoint> point = ConvertPoint({0, aY});
  if (!point.has_value()) RaiseQuibError(TQuibMessage::InternalError, "LogXToUnit");
  return point->Y;
}

// The difference of two converted positions, so that the origin's offset cancels out. If x becomes
// 2x + 100, a width of 10 gives 120 - 100 = 20. A mirrored axis gives a negative width.
std::int32_t TMetafileReplay::LogWidthToUnit(std::int32_t aWidth) const {
  // Two 32-bit positions can lie further apart than 32 bits hold, hence the 64-bit subtraction and
  // the clamp.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{LogXToUnit(aWidth)} - LogXToUnit(0),
                                                            INT32_MIN, INT32_MAX));
}

// The same difference along y: the height is negative when the logical axis runs against the
// device's.
std::int32_t TMetafileReplay::LogHeightToUnit(std::int32_t aHeight) const {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{LogYToUnit(aHeight)} - LogYToUnit(0),
                                                            INT32_MIN, INT32_MAX));
}

// Only the two corners are converted and they are not sorted, so with a mirrored axis Left may
// exceed Right or Top exceed Bottom.
TRect TMetafileReplay::LogRectToUnit(const platform::TEmfRectL& aRect) const {
  const TPoint topLeft = LogPointToUnit({aRect.Left, aRect.Top});
  const TPoint bottomRight = LogPointToUnit({aRect.Right, aRect.Bottom});
  return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

// ---- Records --------------------------------------------------------------------------------

void TMetafileReplay::PlayRecord(const platform::TEmfRecord& aRecord) {
  const auto type = static_cast<TEmfRecordType>(aRecord.Type());
  // EndPath is among the records passed over here, so the canvas's path stays open after it, until
  // a record such as FillPath or StrokePath uses it up.
  if (std::find(StateRecords.begin(), StateRecords.end(), type) != StateRecords.end()) return;
  // The records that use a path need one: outside a path they draw nothing.
  if (UsesPath(type)) {
    // Every type PlayPathRecord handles comes through this call, so that method can rely on an
    // open path.
    if (FCanvas.PathActive()) PlayPathRecord(aRecord);
    return;
  }
  switch (type) {
    case PolyBezier:
    case PolyBezier16:
    case Polygon:
    case Polygon16:
    case Polyline:
    case Polyline16:
    case PolyBezierTo:
    case PolyBezierTo16:
    case PolylineTo:
    case PolylineTo16:
      PlayPoly(aRecord);
      return;
    case PolyPolyline:
    case PolyPolyline16:
      PlayPolyPoly(aRecord, false);
      return;
    case PolyPolygon:
    case PolyPolygon16:
      PlayPolyPoly(aRecord, true);
      return;
    case SetPolyFillMode:
      // ALTERNATE (1) and WINDING (2).
      switch (platform::ReadEmfValue(aRecord)) {
        case 1:
          FCanvas.SetPathFillMode(TPathFillMode::pfAlternate);
          break;
        case 2:
          FCanvas.SetPathFillMode(TPathFillMode::pfWinding);
          break;
        default:
          // An unknown mode leaves the canvas's fill mode as it was.
          break;
      }
      return;
    case SetRop2:
      ApplyRop2(platform::ReadEmfValue(aRecord));
      return;
    case SetStretchBltMode:
      // Only a note is made; bitmaps that follow are drawn all the same.
      if (const std::uint32_t mode = platform::ReadEmfValue(aRecord); mode != SupportedStretchMode) {
        AddWarning("StretchBltMode not supported: " + std::to_string(mode));
      }
      return;
    case MoveToEx: {
      const TPoint point = LogPointToUnit(platform::ReadEmfPoint(aRecord));
      FCanvas.MoveTo(point.X, point.Y);
      return;
    }
    case LineTo: {
      const TPoint point = LogPointToUnit(platform::ReadEmfPoint(aRecord));
      FCanvas.LineTo(point.X, point.Y);
      return;
    }
    case SaveDC:
      SaveContext();
      return;
    case RestoreDC:
      // The value is read unsigned; the cast brings back the sign, so 0xFFFFFFFF becomes -1, the
      // latest save.
      RestoreContext(static_cast<std::int32_t>(platform::ReadEmfValue(aRecord)));
      return;
    case SelectObject:
      SelectObjectAt(platform::ReadEmfValue(aRecord));
      return;
    case Ellipse:
    case Rectangle:
    case RoundRect:
    case Arc:
    case Chord:
    case Pie:
    case ArcTo:
      PlayShape(aRecord);
      return;
    case BeginPath:
      // A second bracket starts the path anew, as the playing context does.
      if (FCanvas.PathActive()) FCanvas.EndPath(TPathEndMode::peNone);
      FCanvas.BeginPath();
      return;
    case BitBlt:
      PlayBitBlt(aRecord);
      return;
    case StretchBlt:
    case AlphaBlend:
    case StretchDIBits:
    case SetDIBitsToDevice:
      PlayStretchBlt(aRecord);
      return;
    case ExtTextOutA:
    case ExtTextOutW:
      PlayText(aRecord);
      return;
    default:
      AddWarning("Not supported: " + std::to_string(aRecord.Type()));
      return;
  }
}

void TMetafileReplay::PlayPathRecord(const platform::TEmfRecord& aRecord) {
  switch (static_cast<TEmfRecordType>(aRecord.Type())) {
    case CloseFigure:
      // The one record here that keeps the path open: it closes the current figure and more can
      // follow.
      FCanvas.CloseFigure();
      return;
    case FillPath:
      // A fill alone must not draw the outline, although the selected pen stays selected for later
      // records.
      EndPathWithoutPen();
      return;
    case StrokeAndFillPath:
      FCanvas.EndPath(TPathEndMode::pePaint);
      return;
    case StrokePath:
      EndPathWithoutBrush();
      return;
    case AbortPath:
      FCanvas.EndPath(TPathEndMode::peNone);
      return;
    // SelectClipPath is the only type of PathRecordTypes left at this point.
    default:
      // RGN_AND (1) intersects, RGN_COPY (5) replaces; other modes are not
      // drawn.
      switch (platform::ReadEmfValue(aRecord)) {
        case 1:
          FCanvas.EndPath(TPathEndMode::peClipIntersect);
          break;
        case 5:
          FCanvas.EndPath(TPathEndMode::peClip);
          break;
        default:
          break;
      }
      return;
  }
}

void TMetafileReplay::PlayPoly(const platform::TEmfRecord& aRecord) {
  const platform::TEmfPoly poly = platform::ReadEmfPoly(aRecord);
  // A record without points draws nothing, and no empty list reaches the canvas.
  if (poly.Points.empty()) return;
  const std::vector<TPoint> points = LogPointsToUnit(poly.Points);
  switch (static_cast<TEmfRecordType>(aRecord.Type())) {
    case PolyBezier:
    case PolyBezier16:
      FCanvas.PolyBezier(points);
      break;
    case Polygon:
    case Polygon16:
      FCanvas.Polygon(points);
      break;
    case Polyline:
    case Polyline16:
      FCanvas.Polyline(points);
      break;
    case PolyBezierTo:
    case PolyBezierTo16:
      FCanvas.PolyBezierTo(points);
      break;
    // Holds PolylineTo and PolylineTo16, the only types left of those PlayRecord sends here.
    default:
      FCanvas.PolylineTo(points);
      break;
  }
}

// Draws several figures as one path, so that they are filled together: in alternate mode a square
// inside another leaves a hole, which painting them one after the other would cover.
void TMetafileReplay::PlayPolyPoly(const platform::TEmfRecord& aRecord, bool Closed) {
  const platform::TEmfPolyPoly poly = platform::ReadEmfPolyPoly(aRecord);
  const std::vector<TPoint> points = LogPointsToUnit(poly.Points);
  // Inside the metafile's own path the figures join that path.
  const bool ownPath = !FCanvas.PathActive();
  if (ownPath) FCanvas.BeginPath();
  std::size_t first = 0;
  for (const std::uint32_t count : poly.Counts) {
    // subspan does not check its bounds, so the counts must not add up to more than the points.
    // Counts of 3 and 4 over seven points give points 0 to 2 and then 3 to 6.
    const std::span<const TPoint> figure = std::span(points).subspan(first, count);
    first += count;
    if (figure.empty()) continue;
    if (Closed) {
      FCanvas.Polygon(figure);
    } else {
      FCanvas.Polyline(figure);
    }
  }
  // A path the metafile opened is left open; its own fill, stroke or clip record decides what
  // becomes of it.
  if (!ownPath) return;
  if (Closed) {
    FCanvas.EndPath(TPathEndMode::pePaint);
  } else {
    // Open lines are stroked, never filled.
    EndPathWithoutBrush();
  }
}

// True for a rotation or a slant. Scaling, mirroring and a half turn leave both values 0, and then
// a box is still upright and its two corners are enough.
bool TMetafileReplay::TurnsShapes() const {
  const platform::TEmfMatrix& transform = FContext->Transform();
  return transform.M12 != 0 || transform.M21 != 0;
}

void TMetafileReplay::PlayShape(const platform::TEmfRecord& aRecord) {
  const auto type = static_cast<TEmfRecordType>(aRecord.Type());
  if (TurnsShapes()) {
    // Two corners would draw the shape upright: its outline goes through
    // the transform point by point.
    DrawOutline(FContext->OutlineFilled());
    if (type == ArcTo) {
      // The context has already played the record, so its position is the one after the arc. The
      // canvas is moved there for the next LineTo or PolylineTo to start from.
      const TPoint end = DeviceToUnit(FContext->CurrentPositionInDevice());
      FCanvas.MoveTo(end.X, end.Y);
    }
    return;
  }
  switch (type) {
    case Ellipse:
      FCanvas.Ellipse(LogRectToUnit(platform::ReadEmfRect(aRecord)));
      return;
    case Rectangle:
      FCanvas.Rectangle(LogRectToUnit(platform::ReadEmfRect(aRecord)));
      return;
    case RoundRect: {
      const platform::TEmfRoundRect round = platform::ReadEmfRoundRect(aRecord);
      // The corner is a size and not a position, so it goes through the difference methods, which
      // leave out the origin's offset.
      FCanvas.RoundRect(LogRectToUnit(round.Box), LogWidthToUnit(round.Corner.Cx), LogHeightToUnit(round.Corner.Cy));
      return;
    }
    // Arc, Chord, Pie and, without a turn, ArcTo.
    default:
      PlayArc(aRecord);
      return;
  }
}

// Draws the outline the context holds for the record just played, in device coordinates, so only
// rounding is left to do. Without a fill the brush is cleared while the path is painted.
void TMetafileReplay::DrawOutline(bool aFilled) {
  // Inside the metafile's own path the figures join that path.
  const bool ownPath = !FCanvas.PathActive();
  if (ownPath) FCanvas.BeginPath();
  for (const platform::TEmfFigure& figure : FContext->Outline()) AddFigure(figure);
  if (!ownPath) return;
  if (aFilled) {
    FCanvas.EndPath(TPathEndMode::pePaint);
  } else {
    EndPathWithoutBrush();
  }
}

// Adds one figure to the open path: as a polygon or polyline when it has only straight segments,
// otherwise as one run of Bezier curves. DrawOutline opens the path beforehand, which CloseFigure
// at the end depends on.
void TMetafileReplay::AddFigure(const platform::TEmfFigure& aFigure) {
  if (aFigure.Segments.empty()) return;
  const bool curved = std::any_of(aFigure.Segments.begin(), aFigure.Segments.end(),
                                  [](const platform::TEmfSegment& segment) { return segment.Bezier; });
  // The list begins with the start point and each segment among curves adds three more, the 3n + 1
  // points a Bezier run needs: a line and a curve give 1 + 3 + 3 = 7.
  std::vector<TPoint> points{DeviceToUnit(aFigure.Start)};
  for (const platform::TEmfSegment& segment : aFigure.Segments) {
    const TPoint end = DeviceToUnit(segment.End);
    if (curved) {
      // Among curves a line is the curve whose control points are its ends.
      const TPoint from = points.back();
      // The segment's start was copied beforehand because each push changes which point is last.
      points.push_back(segment.Bezier ? DeviceToUnit(segment.Control1) : from);
      points.push_back(segment.Bezier ? DeviceToUnit(segment.Control2) : end);
    }
    points.push_back(end);
  }
  if (!curved) {
    if (aFigure.Closed) {
      FCanvas.Polygon(points);
    } else {
      FCanvas.Polyline(points);
    }
    return;
  }
  FCanvas.PolyBezier(points);
  // PolyBezier leaves the figure open, whereas Polygon above closes it by itself.
  if (aFigure.Closed) FCanvas.CloseFigure();
}

// Converts x and y separately, which holds only without a turn or slant; PlayShape has sent the
// other cases to DrawOutline. The box bounds the full ellipse, and the start and end points set
// the directions between which the arc runs.
void TMetafileReplay::PlayArc(const platform::TEmfRecord& aRecord) {
  const platform::TEmfArc arc = platform::ReadEmfArc(aRecord);
  const std::int32_t x1 = LogXToUnit(arc.Box.Left);
  const std::int32_t y1 = LogYToUnit(arc.Box.Top);
  const std::int32_t x2 = LogXToUnit(arc.Box.Right);
  const std::int32_t y2 = LogYToUnit(arc.Box.Bottom);
  const std::int32_t x3 = LogXToUnit(arc.Start.X);
  const std::int32_t y3 = LogYToUnit(arc.Start.Y);
  const std::int32_t x4 = LogXToUnit(arc.End.X);
  const std::int32_t y4 = LogYToUnit(arc.End.Y);
  switch (static_cast<TEmfRecordType>(aRecord.Type())) {
    case Chord:
      FCanvas.Chord(x1, y1, x2, y2, x3, y3, x4, y4);
      break;
    case Pie:
      FCanvas.Pie(x1, y1, x2, y2, x3, y3, x4, y4);
      break;
    case ArcTo:
      FCanvas.Arc(x1, y1, x2, y2, x3, y3, x4, y4);
      FCanvas.MoveTo(x4, y4);
      break;
    default:
      FCanvas.Arc(x1, y1, x2, y2, x3, y3, x4, y4);
      break;
  }
}

// ---- Saved states ---------------------------------------------------------------------------

void TMetafileReplay::SaveContext() {
  // The depths are read before the two saves below, so that going back to them takes off those
  // saves too. Fill mode, pen mode and the pen flag are kept here because they are put back by
  // hand.
  FSavedDCs.push_back({FCanvas.GraphicStateCount(), FCanvas.StyleHistoryDepth(), FCanvas.PathFillMode(),
                       FCanvas.Pen().Mode(), FPenSelected});
  FCanvas.SaveStyle();
  FCanvas.SaveGraphicState();
}

// Brings the canvas back to an earlier SaveDC. An index that names no save, 0 included, changes
// nothing.
void TMetafileReplay::RestoreContext(std::int32_t aIndex) {
  // -n goes back n saves; a positive index to the state of that save.
  const auto depth = static_cast<std::int64_t>(FSavedDCs.size());
  // With three saves, -1 gives 3 - 1 = 2, the latest, and 1 gives 0, the first. The 64-bit sum
  // keeps the extreme indexes from overflowing.
  const std::int64_t target = aIndex < 0 ? depth + aIndex : std::int64_t{aIndex} - 1;
  if (target < 0 || target >= depth) return;
  // A copy, since the resize below destroys the entry.
  const TSavedDC saved = FSavedDCs[static_cast<std::size_t>(target)];
  // The restored save is dropped along with the later ones: with three saves, -1 leaves two and 1
  // leaves none.
  FSavedDCs.resize(static_cast<std::size_t>(target));
  // A clip replaced since then may have ended the saved state already.
  RestoreGraphicStatesTo(std::max(saved.StateCount, FOuterStateCount));
  // The pen, brush and font selected since then are given up with it.
  RestoreStylesTo(saved.StyleDepth);
  // Set after the styles are unwound, so that the saved values are the last ones written.
  FCanvas.SetPathFillMode(saved.FillMode);
  FCanvas.Pen().SetMode(saved.PenMode);
  // If the pen was selected after the save, ApplyPenWidth must stop overriding the width the
  // canvas had before.
  FPenSelected = saved.PenSelected;
}

void TMetafileReplay::RestoreStylesTo(std::size_t aDepth) {
  while (FCanvas.StyleHistoryDepth() > aDepth) FCanvas.RestoreStyle();
}

void TMetafileReplay::RestoreGraphicStatesTo(int aCount) {
  // Ends each extra state by writing its closing operator into the page's code. The loop relies on
  // GraphicStateRestoreText lowering the count; when the count is already at or below the target
  // nothing is written.
  while (FCanvas.GraphicStateCount() > aCount) {
    FCanvas.CurrentPdfCode().WriteLine(FCanvas.GraphicStateRestoreText(true));
  }
}

// ---- Pens, brushes and fonts ------------------------------------------------------------------

void TMetafileReplay::CheckRop2(std::uint32_t aCode) {
  if (!platform::EmfPenModeOfRop2(aCode).has_value()) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibVectorImageDriver_Metafile.SetRop2",
                   "raster operation " + std::to_string(aCode));
  }
}

void TMetafileReplay::ApplyRop2(std::uint32_t aCode) {
  // Must come first: the next line reads the optional without testing it.
  CheckRop2(aCode);
  FCanvas.Pen().SetMode(*platform::EmfPenModeOfRop2(aCode));
}

void TMetafileReplay::SelectObjectAt(std::uint32_t aIndex) {
  // The index names a stock object when its top bit is set.
  const platform::TEmfObject object = FContext->Object(aIndex);
  // The object is of one kind at most; an index that gives none of the three kinds leaves the
  // canvas's tools as they are.
  if (const auto* pen = std::get_if<platform::TEmfPen>(&object)) {
    SelectPen(*pen);
  } else if (const auto* brush = std::get_if<platform::TEmfBrush>(&object)) {
    SelectBrush(*brush);
  } else if (const auto* font = std::get_if<platform::TEmfLogFont>(&object)) {
    SelectFont(*font);
  }
}

void TMetafileReplay::SelectPen(const platform::TEmfPen& aPen) {
  // The style below is taken from a number whose higher bits hold other things: an extended pen
  // with style 0x00010201 has the low byte 1, so it gets pen style 1.
  FCanvas.SetPenColor(aPen.Color);
  // A plain pen gives its style number; an extended pen its low byte.
  const std::uint32_t style = aPen.Extended ? aPen.Style & 0xFF : aPen.Style & platform::EmfPenStyleMask;
  // Dash styles of the metafile's own and the alternate style are drawn
  // solid: the canvas has no such pens.
  FCanvas.SetPenStyle(style <= static_cast<std::uint32_t>(TPenStyle::psInsideFrame) ? static_cast<TPenStyle>(style)
                                                                                      : TPenStyle::psSolid);
  // The width for the present transform; ApplyPenWidth works it out again before each drawing
  // record.
  FCanvas.SetPenWidth(PenWidthToUnit(aPen));
  FCanvas.Pen().SetMode(TPenMode::pmCopy);
  FPenSelected = true;
}

std::int32_t TMetafileReplay::PenWidthToUnit(const platform::TEmfPen& aPen) const {
  // A plain pen of width 0 is a thinnest line that does not scale, so it gets one unit whatever
  // the transform. An extended pen is always measured.
  if (aPen.Width == 0 && !aPen.Extended) return 1;
  // The width along the logical x axis, wherever the transform turns it.
  const platform::TEmfPointD from = FContext->LogicalToDevice(platform::TEmfPointL{0, 0});
  // Taking the distance between two converted points leaves out the origin and any turn. With a
  // scale of 3 and a quarter turn, a width of 4 goes from (0, 0) to (0, 12), which gives 12.
  const platform::TEmfPointD to = FContext->LogicalToDevice(platform::TEmfPointL{aPen.Width, 0});
  // Subtracted as doubles, because the difference of two clamped 32-bit values may not fit 32
  // bits.
  const double dx = static_cast<double>(Clamp32(to.X)) - Clamp32(from.X);
  const double dy = static_cast<double>(Clamp32(to.Y)) - Clamp32(from.Y);
  return Clamp32(std::hypot(dx, dy));
}

void TMetafileReplay::ApplyPenWidth() {
  // The transform may have changed since the pen was selected.
  if (FPenSelected) FCanvas.SetPenWidth(PenWidthToUnit(FContext->State().Pen));
}

void TMetafileReplay::SelectBrush(const platform::TEmfBrush& aBrush) {
  FCanvas.SetBrushColor(aBrush.Color);
  switch (static_cast<platform::TEmfBrushStyle>(aBrush.Style)) {
    case platform::TEmfBrushStyle::Solid:
      FCanvas.SetBrushStyle(TBrushStyle::bsSolid);
      break;
    case platform::TEmfBrushStyle::Null:
      FCanvas.SetBrushStyle(TBrushStyle::bsClear);
      break;
    case platform::TEmfBrushStyle::Hatched:
      // Adding the hatch number to bsHorizontal relies on TBrushStyle listing the hatch styles
      // from there on in the metafile's order; a reordering of either would pick wrong patterns. A
      // number past the last one leaves the style unchanged.
      if (aBrush.Hatch <= static_cast<std::uint32_t>(platform::TEmfHatchStyle::DiagCross)) {
        FCanvas.SetBrushStyle(
            static_cast<TBrushStyle>(static_cast<std::uint32_t>(TBrushStyle::bsHorizontal) + aBrush.Hatch));
      }
      break;
    // For other kinds, such as pattern brushes, only the colour changes and the earlier style
    // stays.
    default:
      break;
  }
}

void TMetafileReplay::SelectFont(const platform::TEmfLogFont& aFont) {
  // The font record has no colour, so the present one is kept across the changes below and set
  // again at the end.
  const TColor color = FCanvas.FontColor();
  FCanvas.SetFontName(aFont.FaceName);
  FCanvas.SetFontCharset(aFont.CharSet);
  FCanvas.SetFontBold(aFont.Weight > NormalFontWeight);
  FCanvas.SetFontItalic(aFont.Italic == 1);
  FCanvas.SetFontUnderline(aFont.Underline == 1);
  FCanvas.SetFontStrikeOut(aFont.StrikeOut == 1);
  // Escapement counts tenths of a degree. The result is brought into -179 to 180, the form
  // PlayText compares with: 2700 gives 270 and then -90, and -1800 gives -180 and then 180.
  std::int32_t angle = Clamp32(aFont.Escapement / 10.0) % 360;
  if (angle > 180) angle -= 360;
  if (angle <= -180) angle += 360;
  FCanvas.SetFontDegreeAngle(angle);
  // The height is in logical units: the map mode gives its size on the
  // page. A negative height is the em, a positive one the character cell.
  if (aFont.Height != 0) {
    // The sign only tells which height is meant, so the size is taken without it. A height of 0
    // keeps the canvas's present size.
    double points = FCanvas.Quib().UnitToPoint(std::abs(FContext->FontHeightInDevice()));
    if (aFont.Height > 0) {
      if (const std::shared_ptr<TFontManager> manager = FCanvas.GetFontManager()) {
        // The metrics are those of the font just named, so this has to follow the name and style
        // calls. They are in thousandths of the em: a cell of 1200 turns 12 points into an em of
        // 10.
        const int cell = manager->TextMetrics().tmHeight;
        if (cell > 0) points = points * 1000.0 / cell;
      }
    }
    // A tiny height would round to 0, so the size is held at 1 or more.
    FCanvas.SetFontSize(std::max(1, Clamp32(points)));
  }
  FCanvas.SetFontColor(color);
}

void TMetafileReplay::EndPathWithoutPen() {
  // Must be a named object: it lives to the end of the method, so the pen is still clear when the
  // path is painted and comes back afterwards.
  const TPenStyleForCall clear(FCanvas, TPenStyle::psClear);
  FCanvas.EndPath(TPathEndMode::pePaint);
}

void TMetafileReplay::EndPathWithoutBrush() {
  // The counterpart for strokes: with a clear brush the paint draws only the outline, and the
  // brush returns when the method ends.
  const TBrushStyleForCall clear(FCanvas, TBrushStyle::bsClear);
  FCanvas.EndPath(TPathEndMode::pePaint);
}

// ---- Bitmaps ----------------------------------------------------------------------------------

void TMetafileReplay::PlayBitBlt(const platform::TEmfRecord& aRecord) {
  platform::TEmfBlt blt = platform::ReadEmfBlt(aRecord);
  if (!blt.Dib.Empty()) {
    // BitBlt copies one to one and has no source size of its own. DrawDib draws nothing for a
    // source size of 0 or less, so the destination's size is filled in.
    blt.CxSrc = blt.CxDest;
    blt.CySrc = blt.CyDest;
    DrawDib(blt, true);
    return;
  }
  // Without a bitmap only a plain brush fill is drawn. Other raster operations, and hatched or
  // clear brushes, draw nothing here.
  if (blt.Rop == platform::EmfRopPatCopy && FCanvas.BrushStyle() == TBrushStyle::bsSolid) {
    const TPoint topLeft = LogPointToUnit({blt.XDest, blt.YDest});
    const TPoint bottomRight = LogPointToUnit(
        {static_cast<std::int32_t>(std::int64_t{blt.XDest} + blt.CxDest),
         static_cast<std::int32_t>(std::int64_t{blt.YDest} + blt.CyDest)});
    FCanvas.FillRect({topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y});
  }
}

void TMetafileReplay::PlayStretchBlt(const platform::TEmfRecord& aRecord) {
  const platform::TEmfBlt blt = platform::ReadEmfBlt(aRecord);
  // A stretch without a bitmap has nothing to show, and unlike BitBlt no brush fill is tried.
  if (blt.Dib.Empty()) return;
  // The blend function of an alpha blend is no raster operation.
  DrawDib(blt, aRecord.Type() != static_cast<std::uint32_t>(AlphaBlend));
}

// Draws the chosen part of a bitmap into the destination box. Raster operations, colour usages and
// source transforms it does not know give a warning, and the bitmap is then drawn as a plain copy.
void TMetafileReplay::DrawDib(const platform::TEmfBlt& aBlt, bool CheckRasterOperation) {
  const platform::TEmfXForm identity;
  if ((CheckRasterOperation && aBlt.Rop != platform::EmfRopSrcCopy) || aBlt.Usage != platform::EmfDibRgbColors ||
      !(aBlt.SrcTransform == identity)) {
    AddWarning("Image properties not supported");
  }
  std::optional<platform::TBitmap> loaded = platform::EmfDibToBitmap(aBlt.Dib);
  // A bitmap that cannot be decoded, or a source size of 0 or less, draws nothing and leaves the
  // rest of the picture to go on.
  if (!loaded.has_value() || loaded->Empty() || aBlt.CxSrc <= 0 || aBlt.CySrc <= 0) return;
  TBitmap bitmap;
  // When the whole bitmap is wanted it is moved and not copied, which spares a second set of
  // pixels.
  if (aBlt.XSrc == 0 && aBlt.YSrc == 0 && loaded->Width() == aBlt.CxSrc && loaded->Height() == aBlt.CySrc) {
    bitmap.Bitmap() = std::move(*loaded);
  } else {
    // The part is cut at the bitmap's right and bottom edges: from a bitmap 100 wide, a source at
    // 80 with width 50 takes columns 80 to 99. The sums are made in 64 bits so that they cannot
    // overflow before the cut.
    const platform::TPixelRect source{aBlt.XSrc, aBlt.YSrc,
                                      static_cast<int>(std::min<std::int64_t>(
                                          std::int64_t{aBlt.XSrc} + aBlt.CxSrc, loaded->Width())),
                                      static_cast<int>(std::min<std::int64_t>(
                                          std::int64_t{aBlt.YSrc} + aBlt.CySrc, loaded->Height()))};
    // A source that starts before the bitmap, or has nothing left after the cut, is not drawn.
    if (source.Left < 0 || source.Top < 0 || source.Left >= source.Right || source.Top >= source.Bottom) return;
    bitmap.Bitmap() = loaded->Copied(source);
  }
  const TPoint topLeft = LogPointToUnit({aBlt.XDest, aBlt.YDest});
  const TPoint bottomRight =
      LogPointToUnit({static_cast<std::int32_t>(std::int64_t{aBlt.XDest} + aBlt.CxDest),
                      static_cast<std::int32_t>(std::int64_t{aBlt.YDest} + aBlt.CyDest)});
  FCanvas.StretchDrawFilling(TRect{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y}, bitmap);
}

// ---- Text ---------------------------------------------------------------------------------------

void TMetafileReplay::PlayText(const platform::TEmfRecord& aRecord) {
  const platform::TEmfText text = platform::ReadEmfText(aRecord);
  // Also keeps the division by the number of characters further down from dividing by zero.
  if (text.Chars.empty()) return;
  std::u16string chars = text.Chars;
  if (FCanvas.FontCharset() == SymbolCharset) {
    // Symbol fonts are often addressed in the private range from 0xF000; 0xF041 becomes 0x41, the
    // font's own code.
    for (char16_t& c : chars) c = static_cast<char16_t>(c & 0xFF);
  }
  // With EmfEtoPdy each character has an x and a y advance.
  const std::size_t step = (text.Options & platform::EmfEtoPdy) != 0 ? 2 : 1;
  std::int64_t advance = 0;
  // A step of 2 adds up only the x advances: 10, 0, 12, 0 gives 22.
  for (std::size_t i = 0; i < text.Dx.size(); i += step) advance += text.Dx[i];
  // Measured with the canvas's font and present character spacing, without output. It is the
  // natural width that the alignment and the spacing below are worked out from.
  const std::int32_t w = FCanvas.TextWidth(chars, TOutputChannel::chNone);
  const std::int32_t totalAdvance =
      text.Dx.empty() ? w : LogWidthToUnit(static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                advance, std::numeric_limits<std::int32_t>::min() / 2,
                                std::numeric_limits<std::int32_t>::max() / 2)));

  TPoint at = LogPointToUnit(text.Reference);
  // The alignment is a sum of parts, taken off below from the largest to the smallest. The order
  // matters because baseline (24) contains the bit of bottom (8), and centre (6) that of right
  // (2): 30 is first baseline, leaving 6, then centre.
  std::uint32_t align = FContext->State().TextAlign & 0xFF;
  const std::int32_t angle = FCanvas.FontDegreeAngle();
  if (align >= platform::EmfTaBaseline) {
    align -= platform::EmfTaBaseline;
    // Moves from the baseline up to the top of the text, the point TextOut is given.
    at.Y -= FCanvas.CurrentFontAscent();
  }
  if (align >= platform::EmfTaBottom) {
    align -= platform::EmfTaBottom;
    at.Y -= FCanvas.TextHeight(u"A");
  }
  if (align >= platform::EmfTaCenter) {
    align -= platform::EmfTaCenter;
    // The text moves back by half its width along its own direction. With y growing downwards,
    // text at 90 degrees runs up the page, so its start moves down. At other angles it stays at
    // the reference point.
    if (angle == 0) at.X -= w / 2;
    if (angle == 90) at.Y += w / 2;
    if (angle == -90) at.Y -= w / 2;
  }
  if (align >= platform::EmfTaRight) {
    align -= platform::EmfTaRight;
    if (angle == 0) at.X -= w;
    if (angle == 90) at.Y += w;
    if (angle == -90) at.Y -= w;
  }
  // SetTextColor is only kept by the context, so the colour reaches the canvas here.
  FCanvas.SetFontColor(FContext->State().TextColor);
  const std::int32_t spacing = FCanvas.CharacterSpacing();
  // Spreads the gap between the metafile's width and the natural one over all characters: 120
  // against 100 for ten characters adds 2 to each. A narrower width gives negative spacing, and a
  // record without advances gives 0.
  FCanvas.SetCharacterSpacing(
      Clamp32((static_cast<double>(totalAdvance) - w) / static_cast<double>(chars.size())));
  try {
    FCanvas.TextOut(at.X, at.Y, chars);
  } catch (...) {
    // The spacing is not put back by a guard, so this path has to do it before the error goes on.
    FCanvas.SetCharacterSpacing(spacing);
    throw;
  }
  FCanvas.SetCharacterSpacing(spacing);
}

}  // namespace quib
