// Playing metafile records into a device context's state: objects, save
// and restore, map modes and transforms, paths, clip, and the outlines of
// the drawing records.

#include "platform/metafile/EmfPlayingContext.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// The pen modes in TPenMode order with their SetROP2 codes.
constexpr std::array<std::uint32_t, 16> Rop2CodeOfPenMode{1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};

// One row of the stock table. Make is a plain function pointer, which a lambda without captures
// converts to, so an object is built anew at each request and the table itself holds no brushes,
// pens or fonts.
struct TStockRow {
  TEmfStockObject Number;
  TEmfObject (*Make)();
};

TEmfObject SolidBrush(TColor color) { return TEmfBrush{0, color, 0, {}}; }
TEmfObject PenOf(TColor color, TEmfPenStyle style) { return TEmfPen{static_cast<std::uint32_t>(style), 0, color, false, {}}; }
// Builds a stock font. The negative height asks for an em height of 13 logical units rather than a
// cell height, the sign convention FontHeightInDevice keeps.
TEmfObject FontOf(const char16_t* face, std::uint8_t pitch, std::int32_t weight) {
  TEmfLogFont font;
  font.Height = -13;
  font.Weight = weight;
  font.CharSet = ANSI_CHARSET;
  font.PitchAndFamily = pitch;
  font.FaceName = face;
  return font;
}

constexpr std::uint8_t FixedPitch = 1;
constexpr std::uint8_t VariablePitch = 2;

// Searched by number in EmfStockObject, so the order of the rows does not matter. The fixed-pitch
// fonts share one face, and SystemFont differs from the other Arial rows by its weight of 700.
const std::array StockObjects{
    TStockRow{TEmfStockObject::WhiteBrush, [] { return SolidBrush(0xFFFFFF); }},
    TStockRow{TEmfStockObject::LtGrayBrush, [] { return SolidBrush(0xC0C0C0); }},
    TStockRow{TEmfStockObject::GrayBrush, [] { return SolidBrush(0x808080); }},
    TStockRow{TEmfStockObject::DkGrayBrush, [] { return SolidBrush(0x404040); }},
    TStockRow{TEmfStockObject::BlackBrush, [] { return SolidBrush(0x000000); }},
    TStockRow{TEmfStockObject::NullBrush, [] { return TEmfObject(TEmfBrush{1, 0, 0, {}}); }},
    TStockRow{TEmfStockObject::WhitePen, [] { return PenOf(0xFFFFFF, TEmfPenStyle::Solid); }},
    TStockRow{TEmfStockObject::BlackPen, [] { return PenOf(0x000000, TEmfPenStyle::Solid); }},
    TStockRow{TEmfStockObject::NullPen, [] { return PenOf(0x000000, TEmfPenStyle::Null); }},
    TStockRow{TEmfStockObject::OemFixedFont, [] { return FontOf(u"Courier New", FixedPitch, 400); }},
    TStockRow{TEmfStockObject::AnsiFixedFont, [] { return FontOf(u"Courier New", FixedPitch, 400); }},
    TStockRow{TEmfStockObject::AnsiVarFont, [] { return FontOf(u"Arial", VariablePitch, 400); }},
    TStockRow{TEmfStockObject::SystemFont, [] { return FontOf(u"Arial", VariablePitch, 700); }},
    TStockRow{TEmfStockObject::DeviceDefaultFont, [] { return FontOf(u"Arial", VariablePitch, 400); }},
    TStockRow{TEmfStockObject::DefaultPalette, [] { return TEmfObject(TEmfPalette{}); }},
    TStockRow{TEmfStockObject::SystemFixedFont, [] { return FontOf(u"Courier New", FixedPitch, 400); }},
    TStockRow{TEmfStockObject::DefaultGuiFont, [] { return FontOf(u"Arial", VariablePitch, 400); }},
    TStockRow{TEmfStockObject::DcBrush, [] { return SolidBrush(0xFFFFFF); }},
    TStockRow{TEmfStockObject::DcPen, [] { return PenOf(0x000000, TEmfPenStyle::Solid); }},
};

// Millimetres of one logical unit in each fixed map mode.
double MillimetresPerUnit(TEmfMapMode mode) {
  // A hundredth of an inch is 0.254 mm and a twip, 1/1440 inch, is 25.4 / 1440 mm. Modes without a
  // physical unit give 0, so a caller has to put a metric mode in place first, as SetMapMode does
  // for Isotropic.
  switch (mode) {
    case TEmfMapMode::LoMetric:
      return 0.1;
    case TEmfMapMode::HiMetric:
      return 0.01;
    case TEmfMapMode::LoEnglish:
      return 0.254;
    case TEmfMapMode::HiEnglish:
      return 0.0254;
    case TEmfMapMode::Twips:
      return 25.4 / 1440;
    default:
      return 0;
  }
}

TEmfPointD ToD(TEmfPointL point) { return {static_cast<double>(point.X), static_cast<double>(point.Y)}; }
TEmfRectD ToD(const TEmfRectL& rect) {
  return {static_cast<double>(rect.Left), static_cast<double>(rect.Top), static_cast<double>(rect.Right),
          static_cast<double>(rect.Bottom)};
}
// Drops the top byte, which in a COLORREF is a flag and not part of the colour: 0x02FF8040 becomes
// 0xFF8040.
TColor ColorRef(std::uint32_t value) { return value & 0xFFFFFF; }

// Three lines are enough, since Closed supplies the fourth side. Keeping the four corners as
// points lets a later transform rotate or shear the shape, which a left/top/right/bottom box could
// not express.
TEmfFigure RectangleFigure(const TEmfRectD& rect) {
  TEmfFigure figure;
  figure.Start = {rect.Left, rect.Top};
  figure.LineTo({rect.Right, rect.Top});
  figure.LineTo({rect.Right, rect.Bottom});
  figure.LineTo({rect.Left, rect.Bottom});
  figure.Closed = true;
  return figure;
}

// Points as one figure: lines, or Bézier curves of three points each after
// the first (a last incomplete curve is dropped).
TEmfFigure PointsFigure(TEmfPointD start, std::span<const TEmfPointL> points, bool bezier) {
  TEmfFigure figure;
  figure.Start = start;
  if (bezier) {
    // With seven points after the start, i takes 0 and 3 and gives two curves; at 6 the test 8 < 7
    // fails and the seventh point is left over. Writing the bound as i + 2 < size avoids the
    // unsigned underflow that size - 2 would have on short input.
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
      figure.BezierTo(ToD(points[i]), ToD(points[i + 1]), ToD(points[i + 2]));
    }
  } else {
    for (const TEmfPointL& point : points) figure.LineTo(ToD(point));
  }
  return figure;
}

// Compares the raw number, so a type that matches none of the enumerators is simply not found.
bool IsType(std::uint32_t type, std::initializer_list<TEmfRecordType> types) {
  return std::any_of(types.begin(), types.end(), [type](TEmfRecordType t) { return static_cast<std::uint32_t>(t) == type; });
}

}  // namespace

// Meaningful for a record that Play answered with Drawing: the default also covers records that
// draw nothing. StrokeAndFillPath lands in the default on purpose of its result, since its outline
// is both filled and stroked.
TEmfDrawingKind EmfDrawingKindOf(const TEmfRecord& record) {
  using enum TEmfRecordType;
  switch (static_cast<TEmfRecordType>(record.Type())) {
    case ExtTextOutA:
    case ExtTextOutW:
      return TEmfDrawingKind::Text;
    case BitBlt:
    case StretchBlt:
    case StretchDIBits:
    case SetDIBitsToDevice:
    case AlphaBlend:
    case TransparentBlt:
      return TEmfDrawingKind::Bitmap;
    case FillPath:
      return TEmfDrawingKind::FillPath;
    case StrokePath:
      return TEmfDrawingKind::StrokePath;
    default:
      return TEmfDrawingKind::Outline;
  }
}

std::optional<TPenMode> EmfPenModeOfRop2(std::uint32_t code) {
  // The table runs from mode to code, so the reverse lookup is a search whose index is the answer:
  // code 13 is found at index 4 and gives the pen mode with that ordinal.
  for (std::size_t mode = 0; mode < Rop2CodeOfPenMode.size(); ++mode) {
    if (Rop2CodeOfPenMode[mode] == code) return static_cast<TPenMode>(mode);
  }
  return std::nullopt;
}

TEmfObject EmfStockObject(std::uint32_t number) {
  for (const TStockRow& row : StockObjects) {
    if (static_cast<std::uint32_t>(row.Number) == number) return row.Make();
  }
  return {};
}

// Sets up the fixed last stage of the mapping, from reference-device pixels to the destination.
// The object table has at least one slot, as index 0 is never given to a created object.
TEmfPlayingContext::TEmfPlayingContext(const TEmfHeader& header, const TEmfRectD& destination)
    : FHeader(header), FObjects(std::max<std::size_t>(1, header.Handles)) {
  const TEmfRectD frame = EmfFrameInPixels(header);
  FPlayback.M11 = destination.Width() / frame.Width();
  FPlayback.M22 = destination.Height() / frame.Height();
  // Moves the frame's corner onto the destination's after scaling. With a frame from 100 to 300
  // and a destination from 0 to 400, M11 is 2 and Dx is 0 - 100 * 2 = -200, so 100 maps to 0 and
  // 300 to 400.
  FPlayback.Dx = destination.Left - frame.Left * FPlayback.M11;
  FPlayback.Dy = destination.Top - frame.Top * FPlayback.M22;
  // std::get throws if the variant holds something else, so the DeviceDefaultFont row must stay a
  // font.
  FState.Font = std::get<TEmfLogFont>(EmfStockObject(static_cast<std::uint32_t>(TEmfStockObject::DeviceDefaultFont)));
  // FTransform is a cached product; without this call, coordinates converted before the first
  // state record would miss the playback scaling.
  UpdateTransform();
}

// Reads the map mode from FState, so it answers for whatever mode is set at the moment of the
// call. SetMapMode relies on this.
TEmfPointD TEmfPlayingContext::LogicalUnitInPixels() const {
  const double mm = MillimetresPerUnit(FState.MapMode);
  const TEmfPointD perMm = EmfPixelsPerMillimetre(FHeader);
  return {mm * perMm.X, mm * perMm.Y};
}

// Maps window to viewport: scale by the ratio of the extents, then shift so that the window origin
// falls on the viewport origin. Window origin 100 and extent 1000 with viewport origin 20 and
// extent 500 give a scale of 0.5 and an offset of 20 - 50 = -30, so 100 maps to 20.
TEmfMatrix TEmfPlayingContext::PageTransform() const {
  const TEmfDcState& s = FState;
  double sx = s.WindowExt.X != 0 ? s.ViewportExt.X / s.WindowExt.X : 1;
  double sy = s.WindowExt.Y != 0 ? s.ViewportExt.Y / s.WindowExt.Y : 1;
  if (s.MapMode == TEmfMapMode::Isotropic) {
    // Isotropic needs equal scales on both axes, so the smaller one wins and each axis keeps its
    // own direction: 2 and -3 become 2 and -2. The extents in the state stay as the records set
    // them.
    const double scale = std::min(std::abs(sx), std::abs(sy));
    sx = std::copysign(scale, sx);
    sy = std::copysign(scale, sy);
  }
  return {sx, 0, 0, sy, s.ViewportOrg.X - s.WindowOrg.X * sx, s.ViewportOrg.Y - s.WindowOrg.Y * sy};
}

// Must run after any change to the world transform, the map mode, the extents or the origins,
// because all conversions read the cached FTransform. The order matters: world first, then page,
// then playback.
void TEmfPlayingContext::UpdateTransform() { FTransform = FState.World.Then(PageTransform()).Then(FPlayback); }

// Converts two opposite corners. The result may have Left greater than Right or Top greater than
// Bottom when the mapping flips an axis, and under a rotation it is not the bounding box.
TEmfRectD TEmfPlayingContext::LogicalToDevice(const TEmfRectL& rect) const {
  const TEmfPointD a = LogicalToDevice(TEmfPointL{rect.Left, rect.Top});
  const TEmfPointD b = LogicalToDevice(TEmfPointL{rect.Right, rect.Bottom});
  return {a.X, a.Y, b.X, b.Y};
}

// A vector is transformed without the offsets, so moving an origin does not change a length. The
// sign shows whether the axis is mirrored.
double TEmfPlayingContext::LogicalWidthToDevice(double width) const { return FTransform.ApplyToVector({width, 0}).X; }
double TEmfPlayingContext::LogicalHeightToDevice(double height) const { return FTransform.ApplyToVector({0, height}).Y; }

double TEmfPlayingContext::PenWidthInDevice() const {
  const TEmfPen& pen = FState.Pen;
  // The geometric bit counts for extended pens alone; a pen from CreatePen is scaled by its width
  // whatever its style bits say.
  const bool cosmetic = pen.Extended && (pen.Style & EmfPenGeometric) == 0;
  if (pen.Width == 0 || cosmetic) return 1;
  // The length of the transformed vector, not its x part, keeps the width under rotation: after a
  // quarter turn the x part would be 0.
  const TEmfPointD vector = FTransform.ApplyToVector({static_cast<double>(pen.Width), 0});
  return std::hypot(vector.X, vector.Y);
}

double TEmfPlayingContext::FontHeightInDevice() const {
  const double height = FState.Font.Height;
  // The size is measured on the absolute height and the sign put back afterwards, so a mapping
  // with y pointing up cannot turn an em height into a cell height.
  const TEmfPointD vector = FTransform.ApplyToVector({0, std::abs(height)});
  return std::copysign(std::hypot(vector.X, vector.Y), height);
}

// Returns a copy, so the result stays valid when the table grows or the entry is deleted. Free and
// out-of-range indices both give monostate.
TEmfObject TEmfPlayingContext::Object(std::uint32_t index) const {
  if ((index & EmfStockObjectBit) != 0) return EmfStockObject(index & ~EmfStockObjectBit);
  return index < FObjects.size() ? FObjects[index] : TEmfObject{};
}

// Records the text in a set, so a warning repeated by thousands of records is kept once. The
// callers return its result directly, which also bypasses the transform update at the end of
// PlayState.
TEmfPlayResult TEmfPlayingContext::Skip(const std::string& warning) {
  FWarnings.insert(warning);
  return TEmfPlayResult::Skipped;
}

// Clears the previous outline first, so a state record leaves none behind. Drawing records are
// tried first; nullopt from PlayDrawing passes the record on to PlayState. An EmfError from a
// reader or from a check ends here as Failed, with its text as a warning.
TEmfPlayResult TEmfPlayingContext::Play(const TEmfRecord& record) {
  FOutline.clear();
  FOutlineFilled = false;
  try {
    if (const std::optional<TEmfPlayResult> drawn = PlayDrawing(record)) return *drawn;
    return PlayState(record);
  } catch (const EmfError& error) {
    FOutline.clear();
    FWarnings.insert(error.what());
    return TEmfPlayResult::Failed;
  }
}

// Turns logical figures into the device outline and, inside a path bracket, adds them to the path.
// Path points are therefore fixed under the transform in force when they are added, and later
// mapping changes do not move them.
void TEmfPlayingContext::UseOutline(TEmfFigures figures, bool filled, bool continuesFigure) {
  FOutline = Transformed(figures, FTransform);
  FOutlineFilled = filled;
  if (!FInPath) return;
  // A record drawn from the current position extends the open figure, so joins are kept and a
  // later close returns to the true start. Its own Start is dropped because the figure already
  // ends there. After CloseFigure, or with an empty path, it becomes a new figure instead.
  if (continuesFigure && !FPath.empty() && !FPath.back().Closed && FOutline.size() == 1) {
    TEmfFigure& last = FPath.back();
    const std::vector<TEmfSegment>& segments = FOutline.front().Segments;
    last.Segments.insert(last.Segments.end(), segments.begin(), segments.end());
    return;
  }
  // The figures of one record are added together or dropped together, so a polypolygon never
  // enters the path in part.
  if (FPath.size() + FOutline.size() > MaxPathFigures) {
    FWarnings.insert("Path too large: figures dropped");
    return;
  }
  FPath.insert(FPath.end(), FOutline.begin(), FOutline.end());
}

std::optional<TEmfPlayResult> TEmfPlayingContext::PlayDrawing(const TEmfRecord& record) {
  using enum TEmfRecordType;
  const std::uint32_t type = record.Type();
  TEmfDcState& s = FState;
  if (IsType(type, {Polygon, Polygon16, Polyline, Polyline16, PolyBezier, PolyBezier16})) {
    const TEmfPoly poly = ReadEmfPoly(record);
    // The outline stays empty, and front() below is not reached for a record without points.
    if (poly.Points.empty()) return TEmfPlayResult::Drawing;
    const bool bezier = IsType(type, {PolyBezier, PolyBezier16});
    // The first point is the start and the rest are the segments. These records neither read nor
    // move the current position, unlike the To forms below.
    TEmfFigure figure = PointsFigure(ToD(poly.Points.front()), std::span(poly.Points).subspan(1), bezier);
    figure.Closed = IsType(type, {Polygon, Polygon16});
    UseOutline({std::move(figure)}, IsType(type, {Polygon, Polygon16}), false);
    return TEmfPlayResult::Drawing;
  }
  if (IsType(type, {PolylineTo, PolylineTo16, PolyBezierTo, PolyBezierTo16})) {
    const TEmfPoly poly = ReadEmfPoly(record);
    if (poly.Points.empty()) return TEmfPlayResult::Drawing;
    TEmfFigure figure = PointsFigure(s.CurrentPosition, poly.Points, IsType(type, {PolyBezierTo, PolyBezierTo16}));
    // Taken from the figure rather than from the last point read, so points of an incomplete curve
    // do not move the position. It is stored in logical coordinates, before UseOutline transforms
    // the figure.
    s.CurrentPosition = figure.LastPoint();
    UseOutline({std::move(figure)}, false, true);
    return TEmfPlayResult::Drawing;
  }
  if (IsType(type, {PolyPolygon, PolyPolygon16, PolyPolyline, PolyPolyline16})) {
    const TEmfPolyPoly poly = ReadEmfPolyPoly(record);
    const bool closed = IsType(type, {PolyPolygon, PolyPolygon16});
    TEmfFigures figures;
    std::size_t at = 0;
    for (const std::uint32_t count : poly.Counts) {
      // The points of all figures lie in one run and the counts cut it up: counts of 3 and 4 take
      // points 0 to 2 and 3 to 6. The offset advances before the empty test, so an empty figure
      // does not disturb those after it.
      const std::span<const TEmfPointL> points = std::span(poly.Points).subspan(at, count);
      at += count;
      if (points.empty()) continue;
      TEmfFigure figure = PointsFigure(ToD(points.front()), points.subspan(1), false);
      figure.Closed = closed;
      figures.push_back(std::move(figure));
    }
    // All figures go in one call, so they form one outline and the fill mode can act on their
    // overlaps, which is how holes appear.
    UseOutline(std::move(figures), closed, false);
    return TEmfPlayResult::Drawing;
  }
  if (IsType(type, {Rectangle, Ellipse})) {
    const TEmfRectD box = ToD(ReadEmfRect(record));
    UseOutline({record.Is(Rectangle) ? RectangleFigure(box) : EllipseFigure(box)}, true, false);
    return TEmfPlayResult::Drawing;
  }
  if (record.Is(RoundRect)) {
    const TEmfRoundRect data = ReadEmfRoundRect(record);
    UseOutline({RoundRectFigure(ToD(data.Box), data.Corner.Cx, data.Corner.Cy)}, true, false);
    return TEmfPlayResult::Drawing;
  }
  if (IsType(type, {Arc, Chord, Pie, ArcTo})) {
    const TEmfArc data = ReadEmfArc(record);
    TEmfFigure figure;
    const TEmfRectD box = ToD(data.Box);
    // A pie starts at the centre of its box and an ArcTo at the current position; AppendArc gets
    // true for both, as their figure already has a start to connect from. Arc and Chord begin on
    // the curve itself.
    if (record.Is(Pie)) figure.Start = {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    if (record.Is(ArcTo)) figure.Start = s.CurrentPosition;
    AppendArc(figure, box, ToD(data.Start), ToD(data.End), s.ArcClockwise, record.Is(Pie) || record.Is(ArcTo));
    // Closing gives the chord its straight edge and the pie its second radius.
    const bool closed = record.Is(Chord) || record.Is(Pie);
    figure.Closed = closed;
    if (record.Is(ArcTo)) s.CurrentPosition = figure.LastPoint();
    UseOutline({std::move(figure)}, closed, record.Is(ArcTo));
    return TEmfPlayResult::Drawing;
  }
  if (record.Is(LineTo)) {
    const TEmfPointL point = ReadEmfPoint(record);
    TEmfFigure figure;
    figure.Start = s.CurrentPosition;
    figure.LineTo(ToD(point));
    s.CurrentPosition = ToD(point);
    UseOutline({std::move(figure)}, false, true);
    return TEmfPlayResult::Drawing;
  }
  // Text and bitmaps have no outline. Their data are still read here, so that a malformed record
  // is reported as Failed before the caller tries to draw it.
  if (IsType(type, {ExtTextOutA, ExtTextOutW})) {
    (void)ReadEmfText(record);
    return TEmfPlayResult::Drawing;
  }
  if (IsType(type, {BitBlt, StretchBlt, StretchDIBits, SetDIBitsToDevice, AlphaBlend, TransparentBlt})) {
    (void)ReadEmfBlt(record);
    return TEmfPlayResult::Drawing;
  }
  if (IsType(type, {FillPath, StrokePath, StrokeAndFillPath})) return PlayPathUse(record);
  return std::nullopt;
}

TEmfPlayResult TEmfPlayingContext::PlayPathUse(const TEmfRecord& record) {
  if (FInPath) return Skip("Path used before its end: " + std::to_string(record.Type()));
  // Path figures are already in device coordinates, so they bypass UseOutline; passing them
  // through it would transform them twice. Using the path consumes it, and a second FillPath finds
  // nothing to draw.
  FOutline = std::move(FPath);
  FPath.clear();
  FOutlineFilled = !record.Is(TEmfRecordType::StrokePath);
  if (FOutlineFilled) {
    // Filling closes open figures, and for StrokeAndFillPath the closing edge is stroked too.
    // StrokePath leaves them open.
    for (TEmfFigure& figure : FOutline) figure.Closed = true;
  }
  return TEmfPlayResult::Drawing;
}

void TEmfPlayingContext::CreateObject(std::uint32_t index, TEmfObject object) {
  // Index 0 is refused, and the upper bound limits how far one record can make the table grow: at
  // most to 65536 entries. Creating at an index in use replaces the entry.
  if (index == 0 || index >= 0x10000) throw EmfError("object index " + std::to_string(index) + " is out of range");
  if (index >= FObjects.size()) FObjects.resize(index + 1);
  FObjects[index] = std::move(object);
}

// The object is copied into the state, so deleting or replacing the table entry later leaves the
// selection as it was. A palette is accepted without effect; an empty entry is an error.
void TEmfPlayingContext::SelectObjectAt(std::uint32_t index) {
  TEmfObject object = Object(index);
  if (auto* pen = std::get_if<TEmfPen>(&object)) {
    FState.Pen = std::move(*pen);
  } else if (auto* brush = std::get_if<TEmfBrush>(&object)) {
    FState.Brush = std::move(*brush);
  } else if (auto* font = std::get_if<TEmfLogFont>(&object)) {
    FState.Font = std::move(*font);
  } else if (std::holds_alternative<std::monostate>(object)) {
    throw EmfError("SelectObject record names no object at index " + std::to_string(index));
  }
}

void TEmfPlayingContext::AddClip(TEmfRegionMode mode, TEmfFigures shape, TEmfPolyFillMode fillMode) {
  std::vector<TEmfClipStep>& clip = FState.Clip;
  // Copy makes the earlier steps irrelevant, so they go before the limit is tested. A Copy step
  // therefore fits even when the list was full.
  if (mode == TEmfRegionMode::Copy) clip.clear();
  if (clip.size() >= MaxClipSteps) {
    FWarnings.insert("Clip too complex: a clip step dropped");
    return;
  }
  clip.push_back({mode, std::make_shared<const TEmfFigures>(std::move(shape)), fillMode});
}

void TEmfPlayingContext::Restore(std::int32_t index) {
  const std::size_t depth = FSaved.size();
  std::size_t levels = 0;
  if (index < 0) {
    // Negative counts back from the newest, so -1 is the last save. The widening comes before the
    // negation because negating INT32_MIN would overflow 32 bits.
    levels = static_cast<std::size_t>(-static_cast<std::int64_t>(index));
  } else if (index > 0 && static_cast<std::size_t>(index) <= depth) {
    // Positive names a level counted from 1 at the oldest. With 5 saved, level 2 gives 4 levels to
    // take back: FSaved[1] becomes the state and one entry remains. Level 0 and levels above the
    // depth leave 0 and are refused below.
    levels = depth - static_cast<std::size_t>(index) + 1;
  }
  if (levels == 0 || levels > depth) throw EmfError("RestoreDC record names level " + std::to_string(index) +
                                                    " of " + std::to_string(depth) + " saved");
  // Reached after the checks, so a refused index changes neither the state nor the stack. The path
  // and the object table are not part of the saved state and stay as they are.
  FState = std::move(FSaved[depth - levels]);
  FSaved.resize(depth - levels);
  FLastRestored = levels;
  UpdateTransform();
}

// Each case changes the state and breaks to the common end, which checks the mapping and refreshes
// FTransform. Refused values return early through Skip.
TEmfPlayResult TEmfPlayingContext::PlayState(const TEmfRecord& record) {
  using enum TEmfRecordType;
  TEmfDcState& s = FState;
  // The mapping before the record, to go back to when the record would
  // make it overflow or collapse.
  struct TMapping {
    TEmfMapMode MapMode;
    TEmfPointD WindowOrg, WindowExt, ViewportOrg, ViewportExt;
    TEmfMatrix World;
  };
  const TMapping mapping{s.MapMode, s.WindowOrg, s.WindowExt, s.ViewportOrg, s.ViewportExt, s.World};
  const auto value = [&] { return ReadEmfValue(record); };
  switch (static_cast<TEmfRecordType>(record.Type())) {
    case SetWindowExtEx:
    case SetViewportExtEx: {
      const TEmfSizeL size = ReadEmfSize(record);
      // A zero window extent would be divided by and a zero viewport extent would flatten the
      // axis.
      if (size.Cx == 0 || size.Cy == 0) return Skip("Zero extent ignored");
      // The other modes have fixed extents, so the record is valid but changes nothing and gives
      // no warning.
      if (s.MapMode != TEmfMapMode::Isotropic && s.MapMode != TEmfMapMode::Anisotropic) return TEmfPlayResult::State;
      (record.Is(SetWindowExtEx) ? s.WindowExt : s.ViewportExt) = {double(size.Cx), double(size.Cy)};
      break;
    }
    case SetWindowOrgEx:
      s.WindowOrg = ToD(ReadEmfPoint(record));
      break;
    case SetViewportOrgEx:
      s.ViewportOrg = ToD(ReadEmfPoint(record));
      break;
    case ScaleWindowExtEx:
    case ScaleViewportExtEx: {
      const TEmfScaleExt scale = ReadEmfScaleExt(record);
      if (scale.XDenom == 0 || scale.YDenom == 0 || scale.XNum == 0 || scale.YNum == 0) {
        return Skip("Zero extent scale ignored");
      }
      if (s.MapMode != TEmfMapMode::Isotropic && s.MapMode != TEmfMapMode::Anisotropic) return TEmfPlayResult::State;
      TEmfPointD& ext = record.Is(ScaleWindowExtEx) ? s.WindowExt : s.ViewportExt;
      // Computed in double, so fractions survive repeated scaling: an extent of 5 scaled by 1/2 is
      // 2.5 and a later 2/1 brings back 5.
      ext = {ext.X * scale.XNum / scale.XDenom, ext.Y * scale.YNum / scale.YDenom};
      break;
    }
    case SetMapMode: {
      const std::uint32_t mode = value();
      if (mode < 1 || mode > 8) return Skip("Map mode not supported: " + std::to_string(mode));
      const TEmfMapMode old = s.MapMode;
      s.MapMode = static_cast<TEmfMapMode>(mode);
      if (s.MapMode == TEmfMapMode::Text) {
        s.WindowExt = s.ViewportExt = {1, 1};
      } else if (s.MapMode == TEmfMapMode::Anisotropic) {
        // keeps the extents the previous mode had
      } else {
        // Selecting Isotropic again keeps the extents set since; without this they would be reset
        // to the metric defaults.
        if (s.MapMode == TEmfMapMode::Isotropic && old == TEmfMapMode::Isotropic) break;
        const TEmfMapMode metric = s.MapMode == TEmfMapMode::Isotropic ? TEmfMapMode::LoMetric : s.MapMode;
        const TEmfMapMode saved = s.MapMode;
        // LogicalUnitInPixels reads the mode from the state and knows no unit for Isotropic, so
        // LoMetric stands in for the duration of the call.
        s.MapMode = metric;
        const TEmfPointD unit = LogicalUnitInPixels();
        s.MapMode = saved;
        s.WindowExt = {1, 1};
        // The minus makes y point up. At 4 pixels per millimetre, LoMetric gives 0.4 and -0.4 over
        // a window extent of 1, so 100 units are 10 mm or 40 pixels.
        s.ViewportExt = {unit.X, -unit.Y};
      }
      break;
    }
    case SetWorldTransform: {
      const TEmfXForm form = ReadEmfXForm(record);
      const TEmfMatrix matrix{form.M11, form.M12, form.M21, form.M22, form.Dx, form.Dy};
      if (!matrix.Invertible()) return Skip("World transform not invertible");
      s.World = matrix;
      break;
    }
    case ModifyWorldTransform: {
      const TEmfModifyWorldTransform data = ReadEmfModifyWorldTransform(record);
      const TEmfMatrix matrix{data.Form.M11, data.Form.M12, data.Form.M21, data.Form.M22, data.Form.Dx, data.Form.Dy};
      // Identity mode leaves this default matrix, the same one a new state starts with.
      TEmfMatrix world;
      switch (static_cast<TEmfTransformMode>(data.Mode)) {
        case TEmfTransformMode::Identity:
          break;
        case TEmfTransformMode::LeftMultiply:
          // The two orders differ. With a world that shifts by 10 and a record that scales by 2,
          // left multiplication gives 2x + 10 and right multiplication 2(x + 10) = 2x + 20.
          world = matrix.Then(s.World);
          break;
        case TEmfTransformMode::RightMultiply:
          world = s.World.Then(matrix);
          break;
        case TEmfTransformMode::Set:
          world = matrix;
          break;
        default:
          return Skip("World transform mode not supported: " + std::to_string(data.Mode));
      }
      if (!world.Invertible()) return Skip("World transform not invertible");
      s.World = world;
      break;
    }
    case SetTextColor:
      s.TextColor = ColorRef(value());
      break;
    case SetBkColor:
      s.BkColor = ColorRef(value());
      break;
    case SetBkMode: {
      const std::uint32_t mode = value();
      if (mode != 1 && mode != 2) return Skip("Background mode not supported: " + std::to_string(mode));
      s.BkMode = static_cast<TEmfBkMode>(mode);
      break;
    }
    case SetPolyFillMode: {
      const std::uint32_t mode = value();
      if (mode != 1 && mode != 2) return Skip("Fill mode not supported: " + std::to_string(mode));
      s.PolyFillMode = static_cast<TEmfPolyFillMode>(mode);
      break;
    }
    case SetRop2: {
      const std::uint32_t code = value();
      // The code is stored as it came, but just when a pen mode exists for it, so a later lookup
      // of State().Rop2 finds one.
      if (!EmfPenModeOfRop2(code)) return Skip("Raster operation not supported: " + std::to_string(code));
      s.Rop2 = code;
      break;
    }
    case SetStretchBltMode:
      s.StretchBltMode = value();
      break;
    case SetTextAlign:
      s.TextAlign = value();
      break;
    case SetArcDirection:
      s.ArcClockwise = value() == 2;
      break;
    case SetMiterLimit:
      s.MiterLimit = value();
      break;
    case SetBrushOrgEx:
      s.BrushOrg = ReadEmfPoint(record);
      break;
    case MoveToEx: {
      s.CurrentPosition = ToD(ReadEmfPoint(record));
      if (FInPath) {
        if (FPath.size() >= MaxPathFigures) return Skip("Path too large: figures dropped");
        // Opens a figure without segments, which the next line or curve from the current position
        // then extends in UseOutline.
        FPath.push_back({LogicalToDevice(s.CurrentPosition), {}, false});
      }
      break;
    }
    case CreatePen: {
      const TEmfCreatePen data = ReadEmfCreatePen(record);
      CreateObject(data.Index, TEmfPen{data.Pen.Style, data.Pen.Width, ColorRef(data.Pen.Color), false, {}});
      break;
    }
    case ExtCreatePen: {
      TEmfExtCreatePen data = ReadEmfExtCreatePen(record);
      // The record's width is unsigned and the pen's signed; without the limit 0xFFFFFFFF would
      // turn into -1.
      const auto width = static_cast<std::int32_t>(std::min<std::uint32_t>(data.Pen.Width, INT32_MAX));
      CreateObject(data.Index, TEmfPen{data.Pen.Style, width, ColorRef(data.Pen.Color), true, std::move(data.Pen.StyleEntries)});
      break;
    }
    case CreateBrushIndirect: {
      const TEmfCreateBrush data = ReadEmfCreateBrush(record);
      CreateObject(data.Index, TEmfBrush{data.Brush.Style, ColorRef(data.Brush.Color), data.Brush.Hatch, {}});
      break;
    }
    case CreateDIBPatternBrushPt:
    case CreateMonoBrush: {
      TEmfCreateDibPatternBrush data = ReadEmfCreateDibPatternBrush(record);
      CreateObject(data.Index, TEmfBrush{static_cast<std::uint32_t>(TEmfBrushStyle::DibPatternPt), clBlack, 0,
                                         std::move(data.Dib)});
      break;
    }
    case ExtCreateFontIndirectW: {
      TEmfCreateFont data = ReadEmfCreateFont(record);
      CreateObject(data.Index, std::move(data.Font));
      break;
    }
    case CreatePalette: {
      TEmfCreatePalette data = ReadEmfCreatePalette(record);
      CreateObject(data.Index, TEmfPalette{std::move(data.Entries)});
      break;
    }
    case SelectObject:
      SelectObjectAt(value());
      break;
    case DeleteObject: {
      const std::uint32_t index = value();
      // Stock objects cannot be deleted, and an index outside the table is ignored without a
      // warning.
      if ((index & EmfStockObjectBit) == 0 && index < FObjects.size()) FObjects[index] = {};
      break;
    }
    // Accepted without effect, so they count as State and leave no warning.
    case SelectPalette:
    case RealizePalette:
    case SetMapperFlags:
    case SetIcmMode:
    case SetLayout:
    case SetColorAdjustment:
    case SetMetaRgn:
    case FlattenPath:
    case WidenPath:
      break;
    case GdiComment:
      (void)ReadEmfComment(record);
      break;
    case SaveDC:
      if (FSaved.size() >= MaxSaveDepth) return Skip("Too many saved states");
      FSaved.push_back(s);
      break;
    case RestoreDC:
      // Reset before the record is read, so a failure in reading or in Restore leaves 0 levels
      // reported.
      FLastRestored = 0;
      Restore(static_cast<std::int32_t>(value()));
      break;
    case BeginPath:
      FInPath = true;
      FPath.clear();
      break;
    case EndPath:
      if (!FInPath) return Skip("EndPath without BeginPath");
      // The finished path stays in FPath until a path record or SelectClipPath takes it, or a new
      // BeginPath or AbortPath discards it.
      FInPath = false;
      break;
    case AbortPath:
      FInPath = false;
      FPath.clear();
      break;
    case CloseFigure:
      // A closed figure is not extended by UseOutline, so the next connected line starts a new
      // one.
      if (FInPath && !FPath.empty()) FPath.back().Closed = true;
      break;
    case IntersectClipRect:
    case ExcludeClipRect: {
      const TEmfRectD rect = ToD(ReadEmfRect(record));
      AddClip(record.Is(IntersectClipRect) ? TEmfRegionMode::And : TEmfRegionMode::Diff,
              Transformed({RectangleFigure(rect)}, FTransform), TEmfPolyFillMode::Alternate);
      break;
    }
    case ExtSelectClipRgn: {
      const TEmfClipRegion region = ReadEmfClipRegion(record);
      if (region.Mode < 1 || region.Mode > 5) return Skip("Clip mode not supported: " + std::to_string(region.Mode));
      const auto mode = static_cast<TEmfRegionMode>(region.Mode);
      if (region.Rects.empty()) {
        if (mode != TEmfRegionMode::Copy) return Skip("Empty clip region with a combining mode");
        // Copy with no rectangles removes the clip: an empty step list means not clipped.
        s.Clip.clear();
        break;
      }
      if (region.Rects.size() > MaxClipRects) return Skip("Clip region too complex");
      TEmfFigures shape;
      for (const TEmfRectL& rect : region.Rects) shape.push_back(RectangleFigure(ToD(rect)));
      // Region rectangles never overlap: winding fills their union.
      AddClip(mode, Transformed(shape, FPlayback), TEmfPolyFillMode::Winding);
      break;
    }
    case SelectClipPath: {
      const std::uint32_t mode = value();
      if (mode < 1 || mode > 5) return Skip("Clip mode not supported: " + std::to_string(mode));
      if (FInPath) return Skip("Path used before its end: " + std::to_string(record.Type()));
      TEmfFigures path = std::move(FPath);
      FPath.clear();
      for (TEmfFigure& figure : path) figure.Closed = true;
      // The path is already in device coordinates and is handed over as it is, with the fill mode
      // in force now; a later SetPolyFillMode does not change this step.
      AddClip(static_cast<TEmfRegionMode>(mode), std::move(path), s.PolyFillMode);
      break;
    }
    default:
      return Skip("Not supported: " + std::to_string(record.Type()));
  }
  // Catches records whose values are acceptable alone but not together, such as extents scaled
  // until the product degenerates. The mapping fields go back as a set, so the state stays
  // consistent. FPlayback is left out because no record changes it.
  if (!s.World.Then(PageTransform()).Invertible()) {
    s.MapMode = mapping.MapMode;
    s.WindowOrg = mapping.WindowOrg;
    s.WindowExt = mapping.WindowExt;
    s.ViewportOrg = mapping.ViewportOrg;
    s.ViewportExt = mapping.ViewportExt;
    s.World = mapping.World;
    UpdateTransform();
    return Skip("Mapping out of range ignored");
  }
  UpdateTransform();
  return TEmfPlayResult::State;
}

}  // namespace platform
