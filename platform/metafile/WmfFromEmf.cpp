// Converting enhanced-metafile records to Windows metafile records: each
// record played through the playing device context, its drawing written
// in the frame's pixels with the pen, brush, font, attributes and clip it
// needs, each written only when it differs from what the file has.

#include "platform/metafile/WmfFromEmf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <variant>

#include "platform/text/CodePageText.h"
#include "platform/metafile/EmfBytes.h"
#include "platform/metafile/EmfPlayingContext.h"
#include "platform/metafile/EmfRecordData.h"
#include "platform/text/FontCharsets.h"
#include "platform/metafile/WmfFileWriter.h"

namespace platform {
namespace {

// Replays the records through a playing device context and writes what they draw as the older
// format's records. ConvertEmfToWmf picks the units and the scale, Convert writes the window and
// feeds each record to the context, and Draw sends the drawing ones to a shape, outline, text or
// bitmap writer. Before its own record, a writer calls the Use methods, which compare what the
// context holds with FState and write only the differences. UseClip must come first among them,
// because its restore takes away what was selected since the clip was set.
constexpr int AnsiCodePage = 1252;
constexpr double MaxCoordinate = std::numeric_limits<std::int16_t>::max();
// Béziers become lines of about this many pixels, within these counts.
constexpr double CurveStep = 4;
constexpr int MinCurveLines = 4;
constexpr int MaxCurveLines = 64;
constexpr std::uint16_t NullPenStyle = static_cast<std::uint16_t>(TEmfPenStyle::Null);
constexpr std::uint16_t DibPatternBrushStyle = static_cast<std::uint16_t>(TEmfBrushStyle::DibPattern);
constexpr std::uint16_t AnisotropicMapMode = static_cast<std::uint16_t>(TEmfMapMode::Anisotropic);

// Non-finite values are caught first, since clamp passes NaN on and its cast would be undefined.
// Others are rounded and then held at the 16-bit limits: 40000.2 becomes 32767.
std::int16_t Coordinate(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<std::int16_t>(std::clamp(std::nearbyint(value), -MaxCoordinate - 1, MaxCoordinate));
}

// What a creating record makes, by its bytes: two equal keys make equal objects.
struct TObjectKey {
  TWmfFunction Function = TWmfFunction::Eof;
  std::vector<std::uint8_t> Parameters;
  friend bool operator==(const TObjectKey&, const TObjectKey&) = default;
};

// One rectangle of the clip: intersected, or excluded.
struct TClipRect {
  bool Exclude = false;
  TEmfRectL Rect;
  friend bool operator==(const TClipRect&, const TClipRect&) = default;
};

// What the file's device context holds; nullopt where the file has not
// set it yet.
struct TWrittenState {
  std::optional<std::uint16_t> Pen;
  std::optional<std::uint16_t> Brush;
  std::optional<std::uint16_t> Font;
  std::optional<std::uint32_t> TextColor;
  std::optional<std::uint32_t> BkColor;
  std::optional<std::uint16_t> BkMode;
  std::optional<std::uint16_t> TextAlign;
  std::optional<std::uint16_t> PolyFillMode;
  std::optional<std::uint16_t> Rop2;
  std::optional<std::uint16_t> StretchBltMode;
};

// The points of a figure, Bézier curves as lines, consecutive equal points once.
std::vector<TEmfPointL> FlatPoints(const TEmfFigure& figure) {
  std::vector<TEmfPointL> points;
  const auto add = [&](TEmfPointD point) {
    // Compared after rounding, so 10.2 and 10.4 make one point at 10. A figure without extent ends
    // as a single point, which DrawOutline drops.
    const TEmfPointL whole{Coordinate(point.X), Coordinate(point.Y)};
    if (points.empty() || points.back() != whole) points.push_back(whole);
  };
  add(figure.Start);
  TEmfPointD from = figure.Start;
  for (const TEmfSegment& segment : figure.Segments) {
    if (segment.Bezier) {
      // The control polygon is never shorter than the curve, so its length bounds the pieces: 100
      // pixels give 25 lines, 10 give 3 raised to 4, and 1000 give 250 cut to 64.
      const double length = std::hypot(segment.Control1.X - from.X, segment.Control1.Y - from.Y) +
                            std::hypot(segment.Control2.X - segment.Control1.X, segment.Control2.Y - segment.Control1.Y) +
                            std::hypot(segment.End.X - segment.Control2.X, segment.End.Y - segment.Control2.Y);
      const int lines = std::isfinite(length) ? static_cast<int>(std::clamp(std::ceil(length / CurveStep),
                                                                            double{MinCurveLines}, double{MaxCurveLines}))
                                              : MinCurveLines;
      // Starts at 1 because the start of the curve is already in the list; the last step has t = 1
      // and lands on the end point.
      for (int i = 1; i <= lines; ++i) {
        const double t = static_cast<double>(i) / lines;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        add({a * from.X + b * segment.Control1.X + c * segment.Control2.X + d * segment.End.X,
             a * from.Y + b * segment.Control1.Y + c * segment.Control2.Y + d * segment.End.Y});
      }
    } else {
      add(segment.End);
    }
    // The unrounded end point is carried on, so rounding doesn't build up from segment to segment.
    from = segment.End;
  }
  // The older records count points in 16 bits.
  if (points.size() > std::numeric_limits<std::uint16_t>::max()) points.resize(std::numeric_limits<std::uint16_t>::max());
  return points;
}

// The bitmap as a DIB whose header says all its sizes: the older records
// carry no offsets, so a reader finds the bits from the header alone.
// Nothing for a bitmap that cannot be read.
std::optional<TEmfDib> SelfDescribingDib(const TEmfDib& dib) {
  // Decoded and encoded anew, so that the result has the layout EmfDibFromBitmap makes, whatever
  // the source's was.
  const std::optional<TBitmap> bitmap = EmfDibToBitmap(dib);
  if (!bitmap || bitmap->Empty()) return std::nullopt;
  return EmfDibFromBitmap(*bitmap);
}

// Left 0, top 0, right 10, bottom 20 goes out as 20, 10, 0, 0. Clip rectangles use the same order.
TEmfDataWriter& WriteRect(TEmfDataWriter& data, const TEmfRectL& rect) {
  // Shapes store their rectangle bottom, right, top, left.
  return data.I16(Coordinate(rect.Bottom)).I16(Coordinate(rect.Right)).I16(Coordinate(rect.Top)).I16(Coordinate(rect.Left));
}

// Y goes before X here. Polygon and polyline points are stored X first, so DrawOutline writes
// those itself.
TEmfDataWriter& WritePoint(TEmfDataWriter& data, TEmfPointL point) {
  return data.I16(Coordinate(point.Y)).I16(Coordinate(point.X));
}

// FDc holds what the source has set and FState what the file has; the Use methods bring the second
// to the first when something is drawn. An instance serves one Convert, which moves the file out.
class TEmfToWmfConverter {
 public:
  TEmfToWmfConverter(const TEmfMetafile& metafile, const TEmfRectD& device)
      : FMetafile(metafile), FDc(metafile.Header(), device) {}

  TWmfFileWriter Convert(std::int16_t width, std::int16_t height);

 private:
  void Draw(const TEmfRecord& record);
  bool DrawShape(const TEmfRecord& record);
  void DrawOutline(bool fill, bool stroke);
  void DrawText(const TEmfRecord& record);
  void DrawBitmap(const TEmfRecord& record);

  // What a drawing needs selected, each made when it differs from the file's.
  void UsePen(bool stroke);
  void UseBrush(bool fill);
  void UseFont();
  void UseObject(std::optional<std::uint16_t>& selected, TObjectKey key);
  void UseAttributes();
  void UseClip();
  template <typename T>
  void UseValue(std::optional<T>& written, T value, TWmfFunction function);
  void Write(TWmfFunction function, const TEmfDataWriter& data) { FFile.Record(function, data.Data()); }

  // Whether the transform keeps the axes and their directions, so that a
  // rectangle stays one.
  bool KeepsAxes() const;
  TEmfRectL DeviceRect(const TEmfRectL& rect) const;

  const TEmfMetafile& FMetafile;
  TEmfPlayingContext FDc;
  TWmfFileWriter FFile;
  TWrittenState FState;
  // The objects of the file's slots.
  std::vector<std::optional<TObjectKey>> FObjects;
  // The clip lives in a saved level of the file's context, so that a
  // restore takes it away; what was selected when it was saved.
  std::optional<TWrittenState> FBeforeClip;
  std::vector<TClipRect> FClip;
};

TWmfFileWriter TEmfToWmfConverter::Convert(std::int16_t width, std::int16_t height) {
  TEmfDataWriter mode;
  // This mode lets a player scale each direction on its own, so the window set below can be fitted
  // to any output size.
  mode.U16(AnisotropicMapMode);
  Write(TWmfFunction::SetMapMode, mode);
  TEmfDataWriter origin;
  WritePoint(origin, {0, 0});
  Write(TWmfFunction::SetWindowOrg, origin);
  TEmfDataWriter extent;
  WritePoint(extent, {width, height});
  Write(TWmfFunction::SetWindowExt, extent);
  for (const TEmfRecord& record : FMetafile.Records()) {
    // Play takes in each record, so state changes gather in FDc and cost nothing in the file until
    // a drawing needs them.
    if (FDc.Play(record) == TEmfPlayResult::Drawing) Draw(record);
  }
  return std::move(FFile);
}

bool TEmfToWmfConverter::KeepsAxes() const {
  const TEmfMatrix& t = FDc.Transform();
  // A rotated, sheared or mirrored shape fails here and is drawn from its outline instead. The
  // test is exact: a tiny M12 is enough to fail it.
  return t.M12 == 0 && t.M21 == 0 && t.M11 > 0 && t.M22 > 0;
}

TEmfRectL TEmfToWmfConverter::DeviceRect(const TEmfRectL& rect) const {
  // Only two corners are mapped, which describes the rectangle as long as the axes are kept; under
  // mirroring, the right side may come out left of the left one.
  const TEmfPointD a = FDc.LogicalToDevice(TEmfPointL{rect.Left, rect.Top});
  const TEmfPointD b = FDc.LogicalToDevice(TEmfPointL{rect.Right, rect.Bottom});
  return {Coordinate(a.X), Coordinate(a.Y), Coordinate(b.X), Coordinate(b.Y)};
}

void TEmfToWmfConverter::Draw(const TEmfRecord& record) {
  switch (EmfDrawingKindOf(record)) {
    case TEmfDrawingKind::Text:
      DrawText(record);
      return;
    case TEmfDrawingKind::Bitmap:
      DrawBitmap(record);
      return;
    case TEmfDrawingKind::FillPath:
      DrawOutline(true, false);
      return;
    case TEmfDrawingKind::StrokePath:
      DrawOutline(false, true);
      return;
    case TEmfDrawingKind::Outline:
      // Inside a path bracket the figure goes into the path.
      if (!FDc.InPathBracket() && !DrawShape(record)) DrawOutline(FDc.OutlineFilled(), true);
      return;
  }
}

bool TEmfToWmfConverter::DrawShape(const TEmfRecord& record) {
  using enum TEmfRecordType;
  if (!KeepsAxes()) return false;
  TEmfDataWriter data;
  TWmfFunction function = TWmfFunction::Rectangle;
  switch (static_cast<TEmfRecordType>(record.Type())) {
    case Rectangle:
    case Ellipse:
      function = record.Is(Rectangle) ? TWmfFunction::Rectangle : TWmfFunction::Ellipse;
      WriteRect(data, DeviceRect(ReadEmfRect(record)));
      break;
    case RoundRect: {
      const TEmfRoundRect shape = ReadEmfRoundRect(record);
      function = TWmfFunction::RoundRect;
      data.I16(Coordinate(FDc.LogicalHeightToDevice(shape.Corner.Cy)))
          .I16(Coordinate(FDc.LogicalWidthToDevice(shape.Corner.Cx)));
      WriteRect(data, DeviceRect(shape.Box));
      break;
    }
    case Arc:
    case Chord:
    case Pie: {
      const TEmfArc arc = ReadEmfArc(record);
      function = record.Is(Arc) ? TWmfFunction::Arc : record.Is(Chord) ? TWmfFunction::Chord : TWmfFunction::Pie;
      // The older form draws arcs counter-clockwise only: a clockwise arc
      // from one ray to the other is the counter-clockwise one back.
      const bool clockwise = FDc.State().ArcClockwise;
      // A borrowed rectangle: its two corners are the start and end points of the arc, mapped in
      // one call.
      const TEmfRectL start = DeviceRect({arc.Start.X, arc.Start.Y, arc.End.X, arc.End.Y});
      const TEmfPointL first{start.Left, start.Top};
      const TEmfPointL second{start.Right, start.Bottom};
      // The file wants the end point before the start point, and both before the box; for a
      // clockwise arc the two change places.
      WritePoint(data, clockwise ? first : second);
      WritePoint(data, clockwise ? second : first);
      WriteRect(data, DeviceRect(arc.Box));
      break;
    }
    default:
      return false;
  }
  const bool closed = function != TWmfFunction::Arc;
  // The clip goes first: its restore would drop a pen, brush or attribute written before it.
  UseClip();
  UsePen(true);
  if (closed) UseBrush(true);
  UseAttributes();
  Write(function, data);
  return true;
}

void TEmfToWmfConverter::DrawOutline(bool fill, bool stroke) {
  const TEmfFigures& figures = FDc.Outline();
  if (figures.empty()) return;
  UseClip();
  UsePen(stroke);
  if (fill) UseBrush(true);
  UseAttributes();
  if (fill) {
    std::vector<std::vector<TEmfPointL>> polygons;
    for (const TEmfFigure& figure : figures) {
      std::vector<TEmfPointL> points = FlatPoints(figure);
      // A single point makes no polygon and is dropped; two points stay, since the pen can still
      // draw the line between them.
      if (points.size() >= 2) polygons.push_back(std::move(points));
    }
    if (polygons.empty()) return;
    TEmfDataWriter data;
    if (polygons.size() == 1) {
      data.U16(static_cast<std::uint16_t>(polygons.front().size()));
      for (const TEmfPointL& point : polygons.front()) data.I16(Coordinate(point.X)).I16(Coordinate(point.Y));
      Write(TWmfFunction::Polygon, data);
      return;
    }
    if (polygons.size() > std::numeric_limits<std::uint16_t>::max()) polygons.resize(std::numeric_limits<std::uint16_t>::max());
    data.U16(static_cast<std::uint16_t>(polygons.size()));
    // The counts come before the points: a triangle and a square give 2, 3, 4 and then seven
    // points.
    for (const auto& polygon : polygons) data.U16(static_cast<std::uint16_t>(polygon.size()));
    for (const auto& polygon : polygons) {
      for (const TEmfPointL& point : polygon) data.I16(Coordinate(point.X)).I16(Coordinate(point.Y));
    }
    Write(TWmfFunction::PolyPolygon, data);
    return;
  }
  for (const TEmfFigure& figure : figures) {
    std::vector<TEmfPointL> points = FlatPoints(figure);
    // A polyline doesn't close itself, so the first point is repeated; with two points that would
    // only retrace the line.
    if (figure.Closed && points.size() > 2 && points.back() != points.front()) points.push_back(points.front());
    if (points.size() < 2) continue;
    if (points.size() == 2) {
      TEmfDataWriter from;
      TEmfDataWriter to;
      WritePoint(from, points[0]);
      WritePoint(to, points[1]);
      Write(TWmfFunction::MoveTo, from);
      Write(TWmfFunction::LineTo, to);
      continue;
    }
    TEmfDataWriter data;
    data.U16(static_cast<std::uint16_t>(points.size()));
    for (const TEmfPointL& point : points) data.I16(Coordinate(point.X)).I16(Coordinate(point.Y));
    Write(TWmfFunction::Polyline, data);
  }
}

void TEmfToWmfConverter::DrawText(const TEmfRecord& record) {
  const TEmfText text = ReadEmfText(record);
  // Glyph indices are numbers inside one font and can't be turned into code-page bytes.
  if ((text.Options & EmfEtoGlyphIndex) != 0) return;
  if (text.Chars.empty() && (text.Options & EmfEtoOpaque) == 0) return;
  const TEmfDcState& state = FDc.State();
  const TFontCharset charset = state.Font.CharSet;
  const int codePage = CharsetCodePage(charset, AnsiCodePage);

  // Each character in the font's code page; its advance goes to its first
  // byte, the advances rounded where they end so that no error adds up.
  const double xScale = std::abs(FDc.LogicalWidthToDevice(1));
  // With this option Dx holds an x and a y advance for each UTF-16 unit; only the x ones, at even
  // places, are read.
  const std::size_t step = (text.Options & EmfEtoPdy) != 0 ? 2 : 1;
  // With too few advances none are written. The test also bounds the lookup below: five UTF-16
  // units with pairs need ten entries.
  const bool withAdvances = text.Dx.size() >= text.Chars.size() * step && !text.Dx.empty();
  std::string bytes;
  std::vector<std::int16_t> advances;
  double position = 0;
  double written = 0;
  for (std::size_t i = 0; i < text.Chars.size();) {
    // A high surrogate takes the next unit with it, so the pair is encoded as one character and
    // its two advances are added; at the very end it stands alone.
    const std::size_t units =
        (text.Chars[i] >= 0xD800 && text.Chars[i] < 0xDC00 && i + 1 < text.Chars.size()) ? 2 : 1;
    const std::u16string_view character = std::u16string_view(text.Chars).substr(i, units);
    std::string encoded;
    if (charset == SYMBOL_CHARSET && units == 1 && character[0] >= 0xF000 && character[0] <= 0xF0FF) {
      encoded.push_back(static_cast<char>(character[0] & 0xFF));
    } else {
      try {
        Utf16ToCodePage(character, codePage, encoded);
      } catch (const CodePageError&) {
        encoded = "?";
      }
    }
    // An empty result would leave the advance without a byte, and the size minus one below would
    // wrap round.
    if (encoded.empty()) encoded = "?";
    bytes += encoded;
    if (withAdvances) {
      for (std::size_t u = 0; u < units; ++u) position += text.Dx[(i + u) * step] * xScale;
      // Three advances of 10.4 end at 10.4, 20.8 and 31.2, so 10, 11 and 10 are written and add up
      // to 31; rounded singly they would give 30.
      const double end = std::nearbyint(position);
      advances.push_back(Coordinate(end - written));
      written = end;
      // One advance per byte: a two-byte character 12 wide gives 12 and 0.
      advances.insert(advances.end(), encoded.size() - 1, 0);
    }
    i += units;
  }
  if (bytes.size() > std::numeric_limits<std::uint16_t>::max()) return;

  UseClip();
  UseFont();
  UseAttributes();
  const bool updateCp = (state.TextAlign & EmfTaUpdateCp) != 0;
  const TEmfPointD origin = updateCp ? FDc.CurrentPositionInDevice() : FDc.LogicalToDevice(text.Reference);
  // Only these two options go on; the record carries a rectangle exactly when one of them is set.
  const std::uint16_t options = static_cast<std::uint16_t>(text.Options & (EmfEtoOpaque | EmfEtoClipped));
  TEmfDataWriter data;
  data.I16(Coordinate(origin.Y)).I16(Coordinate(origin.X)).U16(static_cast<std::uint16_t>(bytes.size())).U16(options);
  if (options != 0) {
    // The opaquing or clipping rectangle, left, top, right, bottom.
    const TEmfRectL box = DeviceRect(text.Rect);
    data.I16(Coordinate(std::min(box.Left, box.Right))).I16(Coordinate(std::min(box.Top, box.Bottom)));
    data.I16(Coordinate(std::max(box.Left, box.Right))).I16(Coordinate(std::max(box.Top, box.Bottom)));
  }
  data.Bytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  // The advances must begin on a whole word, and Record pads only the end of the parameters.
  if (bytes.size() % 2 != 0) data.U8(0);
  for (const std::int16_t advance : advances) data.I16(advance);
  Write(TWmfFunction::ExtTextOut, data);
}

void TEmfToWmfConverter::DrawBitmap(const TEmfRecord& record) {
  const TEmfBlt blt = ReadEmfBlt(record);
  if (blt.CxDest == 0 || blt.CyDest == 0) return;
  const TEmfPointD a = FDc.LogicalToDevice(TEmfPointL{blt.XDest, blt.YDest});
  // Added as doubles, since position plus size may pass the 32-bit range.
  const TEmfPointD b = FDc.LogicalToDevice(TEmfPointD{static_cast<double>(blt.XDest) + blt.CxDest,
                                                      static_cast<double>(blt.YDest) + blt.CyDest});
  const std::int16_t x = Coordinate(a.X);
  const std::int16_t y = Coordinate(a.Y);
  // The size comes from the rounded edges, so neighbours meet: edges at 10.4 and 20.6 give x = 10
  // and a width of 11, and a bitmap starting at 20.6 begins at 21.
  const std::int16_t cx = Coordinate(std::nearbyint(b.X) - x);
  const std::int16_t cy = Coordinate(std::nearbyint(b.Y) - y);
  UseClip();
  if (blt.Dib.Empty()) {
    UseBrush(true);
    UseAttributes();
    TEmfDataWriter data;
    data.U32(blt.Rop).I16(cy).I16(cx).I16(y).I16(x);
    Write(TWmfFunction::PatBlt, data);
    return;
  }
  const std::optional<TEmfDib> dib = SelfDescribingDib(blt.Dib);
  if (!dib) return;
  UseAttributes();
  // Blending and a transparent colour are the enhanced form's own: the
  // older one copies the bitmap.
  const bool copies = record.Is(TEmfRecordType::AlphaBlend) || record.Is(TEmfRecordType::TransparentBlt);
  TEmfDataWriter data;
  data.U32(copies ? EmfRopSrcCopy : blt.Rop).U16(static_cast<std::uint16_t>(EmfDibRgbColors));
  data.I16(Coordinate(blt.CySrc)).I16(Coordinate(blt.CxSrc)).I16(Coordinate(blt.YSrc)).I16(Coordinate(blt.XSrc));
  data.I16(cy).I16(cx).I16(y).I16(x);
  data.Bytes(dib->Info).Bytes(dib->Bits);
  Write(TWmfFunction::StretchDib, data);
}

void TEmfToWmfConverter::UsePen(bool stroke) {
  const TEmfPen& pen = FDc.State().Pen;
  // The style field of the file has 16 bits; the geometric flag above them is read from the pen
  // itself further down.
  std::uint16_t style = stroke ? static_cast<std::uint16_t>(pen.Style & 0xFFFF) : NullPenStyle;
  // Dash patterns of the pen's own are the enhanced form's: a solid line.
  const auto line = static_cast<TEmfPenStyle>(style & EmfPenStyleMask);
  if (line == TEmfPenStyle::UserStyle || line == TEmfPenStyle::Alternate) style &= ~EmfPenStyleMask;
  const bool cosmetic = pen.Width == 0 || (pen.Extended && (pen.Style & EmfPenGeometric) == 0);
  // Width 0 keeps a cosmetic pen one pixel wide at any scale, while another pen that rounds to 0
  // is raised to 1 so that it still scales.
  const std::int16_t width = cosmetic ? 0 : std::max<std::int16_t>(1, Coordinate(FDc.PenWidthInDevice()));
  TEmfDataWriter data;
  data.U16(style).I16(width).I16(0).U32(pen.Color);
  UseObject(FState.Pen, {TWmfFunction::CreatePenIndirect, {data.Data().begin(), data.Data().end()}});
}

void TEmfToWmfConverter::UseBrush(bool fill) {
  const TEmfBrush& brush = FDc.State().Brush;
  TEmfDataWriter data;
  TWmfFunction function = TWmfFunction::CreateBrushIndirect;
  const auto style = static_cast<TEmfBrushStyle>(brush.Style);
  if (!fill) {
    data.U16(static_cast<std::uint16_t>(TEmfBrushStyle::Null)).U32(0).U16(0);
  } else if (const std::optional<TEmfDib> pattern =
                 style == TEmfBrushStyle::DibPattern || style == TEmfBrushStyle::DibPatternPt ? SelfDescribingDib(brush.Pattern)
                                                                                               : std::nullopt) {
    // Reached only when the pattern could be decoded; an unreadable one falls through to the null
    // brush at the end.
    function = TWmfFunction::DibCreatePatternBrush;
    data.U16(DibPatternBrushStyle).U16(static_cast<std::uint16_t>(EmfDibRgbColors));
    data.Bytes(pattern->Info).Bytes(pattern->Bits);
  } else if (style == TEmfBrushStyle::Solid || style == TEmfBrushStyle::Null || style == TEmfBrushStyle::Hatched) {
    data.U16(static_cast<std::uint16_t>(brush.Style)).U32(brush.Color).U16(static_cast<std::uint16_t>(brush.Hatch));
  } else {
    // A device-dependent pattern has no bits to carry.
    data.U16(static_cast<std::uint16_t>(TEmfBrushStyle::Null)).U32(0).U16(0);
  }
  UseObject(FState.Brush, {function, {data.Data().begin(), data.Data().end()}});
}

void TEmfToWmfConverter::UseFont() {
  const TEmfLogFont& font = FDc.State().Font;
  // The font's own escapement, and the turn the transforms give the baseline.
  const TEmfPointD xAxis = FDc.Transform().ApplyToVector({1, 0});
  // In tenths of a degree. Device y grows downwards while escapement turns counter-clockwise, so
  // the turn is subtracted: a baseline pointing straight down gives 900, and an escapement of 0
  // becomes -900.
  const double turn = std::atan2(xAxis.Y, xAxis.X) * 1800 / std::numbers::pi;
  TEmfDataWriter data;
  data.I16(Coordinate(FDc.FontHeightInDevice()))
      .I16(Coordinate(font.Width * std::abs(FDc.LogicalWidthToDevice(1))))
      .I16(Coordinate(font.Escapement - turn))
      .I16(Coordinate(font.Orientation - turn))
      .I16(Coordinate(font.Weight));
  data.U8(font.Italic).U8(font.Underline).U8(font.StrikeOut).U8(font.CharSet);
  data.U8(font.OutPrecision).U8(font.ClipPrecision).U8(font.Quality).U8(font.PitchAndFamily);
  std::string face;
  try {
    Utf16ToCodePage(font.FaceName, AnsiCodePage, face);
  } catch (const CodePageError&) {
    // A name outside the code page is left empty, so the font is matched by its other fields.
    face.clear();
  }
  // One byte is kept for the closing zero. The field is filled up with zeros to its fixed size, so
  // equal fonts give equal keys.
  face.resize(std::min(face.size(), WmfFaceNameSize - 1));
  data.Bytes({reinterpret_cast<const std::uint8_t*>(face.data()), face.size()}).Zeros(WmfFaceNameSize - face.size());
  UseObject(FState.Font, {TWmfFunction::CreateFontIndirect, {data.Data().begin(), data.Data().end()}});
}

void TEmfToWmfConverter::UseObject(std::optional<std::uint16_t>& selected, TObjectKey key) {
  if (selected && *selected < FObjects.size() && FObjects[*selected] == key) return;
  const std::optional<std::uint16_t> old = selected;
  // The new object is made and selected while the old one still holds its slot, so the old one is
  // no longer selected when it is deleted. With slots 0 to 2 in use and the pen in 0, a new pen
  // takes 3 and then frees 0.
  const std::uint16_t slot = FFile.CreateObject(key.Function, key.Parameters);
  if (slot >= FObjects.size()) FObjects.resize(std::size_t{slot} + 1);
  FObjects[slot] = std::move(key);
  FFile.SelectObject(slot);
  selected = slot;
  if (!old) return;
  // An object the saved level has selected stays until the level is restored.
  if (FBeforeClip && (FBeforeClip->Pen == old || FBeforeClip->Brush == old || FBeforeClip->Font == old)) return;
  FFile.DeleteObject(*old);
  FObjects[*old].reset();
}

// An unset value equals nothing, so the first use is written whatever the value is. T gives the
// size of the parameter: 32 bits for the colours, 16 for the modes.
template <typename T>
void TEmfToWmfConverter::UseValue(std::optional<T>& written, T value, TWmfFunction function) {
  if (written == value) return;
  TEmfDataWriter data;
  if constexpr (sizeof(T) == 4) {
    data.U32(value);
  } else {
    data.U16(value);
  }
  Write(function, data);
  written = value;
}

void TEmfToWmfConverter::UseAttributes() {
  const TEmfDcState& state = FDc.State();
  UseValue<std::uint32_t>(FState.TextColor, state.TextColor, TWmfFunction::SetTextColor);
  UseValue<std::uint32_t>(FState.BkColor, state.BkColor, TWmfFunction::SetBkColor);
  UseValue<std::uint16_t>(FState.BkMode, static_cast<std::uint16_t>(state.BkMode), TWmfFunction::SetBkMode);
  // Text goes where the record says: the current position is taken in.
  UseValue<std::uint16_t>(FState.TextAlign, static_cast<std::uint16_t>(state.TextAlign & ~EmfTaUpdateCp),
                          TWmfFunction::SetTextAlign);
  UseValue<std::uint16_t>(FState.PolyFillMode, static_cast<std::uint16_t>(state.PolyFillMode), TWmfFunction::SetPolyFillMode);
  UseValue<std::uint16_t>(FState.Rop2, static_cast<std::uint16_t>(state.Rop2), TWmfFunction::SetRop2);
  UseValue<std::uint16_t>(FState.StretchBltMode, static_cast<std::uint16_t>(state.StretchBltMode),
                          TWmfFunction::SetStretchBltMode);
}

// Rebuilds the clip as a list of rectangles from the context's steps. The records used here can
// only narrow a clip, so a change restores the level saved before the old clip and builds the new
// one from there.
void TEmfToWmfConverter::UseClip() {
  std::vector<TClipRect> clip;
  for (const TEmfClipStep& step : FDc.State().Clip) {
    // The limits start inverted so that the first point sets all four; with no points, left stays
    // above right and the box is empty.
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    bool rectangle = step.Shape->size() == 1;
    for (const TEmfFigure& figure : *step.Shape) {
      for (const TEmfPointL& point : FlatPoints(figure)) {
        left = std::min<double>(left, point.X);
        top = std::min<double>(top, point.Y);
        right = std::max<double>(right, point.X);
        bottom = std::max<double>(bottom, point.Y);
      }
    }
    const TEmfRectL box = left <= right ? TEmfRectL{Coordinate(left), Coordinate(top), Coordinate(right), Coordinate(bottom)}
                                        : TEmfRectL{};
    if (rectangle) {
      // Every point must sit on a corner of the box: the triangle 0,0 10,0 5,10 fails at x = 5.
      for (const TEmfPointL& point : FlatPoints(step.Shape->front())) {
        if ((point.X != box.Left && point.X != box.Right) || (point.Y != box.Top && point.Y != box.Bottom)) rectangle = false;
      }
    }
    switch (step.Mode) {
      case TEmfRegionMode::Copy:
        clip.clear();
        // A shape that is no rectangle counts as its bounding box here, since the clip of the file
        // is made of rectangles only.
        clip.push_back({false, box});
        break;
      case TEmfRegionMode::And:
        clip.push_back({false, box});
        break;
      case TEmfRegionMode::Diff:
        // Excluding the box of another shape would hide drawing outside that shape, so only true
        // rectangles are excluded.
        if (rectangle) clip.push_back({true, box});
        break;
      case TEmfRegionMode::Or:
      case TEmfRegionMode::Xor:
        break;
    }
  }
  if (clip == FClip) return;
  if (FBeforeClip) {
    // Back to the level before the clip: what was selected since goes.
    TEmfDataWriter level;
    level.I16(-1);
    Write(TWmfFunction::RestoreDC, level);
    // Copied before FState goes back, as the slots selected inside the level are needed for the
    // clean-up.
    const TWrittenState inClip = FState;
    FState = *FBeforeClip;
    FBeforeClip.reset();
    for (const std::optional<std::uint16_t>& slot : {inClip.Pen, inClip.Brush, inClip.Font}) {
      // A slot the restored level has selected is still in use and must stay.
      if (!slot || slot == FState.Pen || slot == FState.Brush || slot == FState.Font) continue;
      FFile.DeleteObject(*slot);
      FObjects[*slot].reset();
    }
  }
  FClip = clip;
  if (clip.empty()) return;
  Write(TWmfFunction::SaveDC, {});
  // Saving changes nothing selected, so FState stays valid; this copy is what a later restore
  // brings back, and UseObject keeps its objects alive until then.
  FBeforeClip = FState;
  for (const TClipRect& rect : clip) {
    TEmfDataWriter data;
    WriteRect(data, rect.Rect);
    Write(rect.Exclude ? TWmfFunction::ExcludeClipRect : TWmfFunction::IntersectClipRect, data);
  }
}

}  // namespace

// The picture is written in 16-bit units: normally one per pixel, fewer when the longer side
// passes 32767.
std::vector<std::uint8_t> ConvertEmfToWmf(const TEmfMetafile& metafile) {
  const TEmfRectD frame = metafile.FrameInPixels();
  const double pixelsPerInch = EmfPixelsPerMillimetre(metafile.Header()).X * 25.4;
  const double side = std::max(frame.Width(), frame.Height());
  double scale = 1;
  // The placeable header holds this in 16 bits and it must not be 0; 96 is used when the
  // resolution isn't finite.
  double unitsPerInch = std::isfinite(pixelsPerInch) ? std::clamp(std::nearbyint(pixelsPerInch), 1.0, 65535.0) : 96;
  if (side > MaxCoordinate && std::isfinite(pixelsPerInch)) {
    // Fewer logical units than pixels where a side would not fit 16 bits,
    // a whole number of them per inch so that the picture keeps its size.
    unitsPerInch = std::clamp(std::floor(pixelsPerInch * MaxCoordinate / side), 1.0, 65535.0);
    // For a side of 40000 pixels at 96 per inch, 78.64 is cut to 78 units, the scale is 0.8125 and
    // the side becomes 32500.
    scale = unitsPerInch / pixelsPerInch;
  }
  const auto units = [scale](double pixels) {
    const double value = std::nearbyint(pixels * scale);
    return static_cast<std::int16_t>(std::isfinite(value) ? std::clamp(value, 1.0, MaxCoordinate) : 1.0);
  };
  const std::int16_t width = units(frame.Width());
  const std::int16_t height = units(frame.Height());
  const auto inch = static_cast<std::uint16_t>(unitsPerInch);
  // The context maps into the same rectangle that Convert sets as the window and PlaceableFile
  // takes as the box; the three have to agree.
  TEmfToWmfConverter converter(metafile, {0, 0, static_cast<double>(width), static_cast<double>(height)});
  return converter.Convert(width, height).PlaceableFile({0, 0, width, height}, inch);
}

}  // namespace platform
