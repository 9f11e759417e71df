// Recording GDI-like calls as enhanced-metafile records.

#include "platform/metafile/EmfRecorder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Turns drawing calls into a growing list of records: a call packs its arguments with a MakeEmf
// helper and hands the result to Append, which adds it to FRecords in call order. FUsed tracks the
// object table beside that list, so a creating call answers the index that later select and delete
// calls must use. The constructor fixes size and resolution in FHeader, whose bounds also go into
// the text and path records. Point lists are tested here for 16-bit coordinates to choose the
// shorter record form. Metafile joins a copy of the header with the records.
bool Fits16(std::span<const TEmfPointL> points) {
  constexpr auto low = std::numeric_limits<std::int16_t>::min();
  constexpr auto high = std::numeric_limits<std::int16_t>::max();
  return std::all_of(points.begin(), points.end(), [](const TEmfPointL& point) {
    return point.X >= low && point.X <= high && point.Y >= low && point.Y <= high;
  });
}

}  // namespace

// The clamps keep the divisor above zero and each side at least one pixel. A recording of 960 by
// 480 pixels at 96 per inch gets a device of 960 by 960 pixels and a frame of 25400 by 12700.
TEmfRecorder::TEmfRecorder(int width, int height, int pixelsPerInch) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  pixelsPerInch = std::clamp(pixelsPerInch, 1, 100000);
  // A reference device of exactly pixelsPerInch: 10 × ppi pixels on 254 mm.
  FHeader.Device = {pixelsPerInch * 10, pixelsPerInch * 10};
  // 254 mm is ten inches, matching the ten inches of pixels above: 960 pixels on 254 mm give 3.78
  // per millimetre. Both have to change together.
  FHeader.Millimeters = {254, 254};
  FHeader.Micrometers = {254000, 254000};
  // Bounds include their last pixel, so a width of 100 ends at 99, while the frame below spans the
  // full width.
  FHeader.Bounds = {0, 0, width - 1, height - 1};
  // An inch is 2540 hundredths of a millimetre; 100 pixels at 96 per inch give 2645.83, rounded to
  // 2646.
  const auto hundredths = [pixelsPerInch](int pixels) {
    return static_cast<std::int32_t>(std::nearbyint(pixels * 2540.0 / pixelsPerInch));
  };
  FHeader.Frame = {0, 0, hundredths(width), hundredths(height)};
}

// Searches from index 1, as entry 0 is taken for good, and reuses the first gap: with entries 0, 1
// and 3 in use it answers 2. With no gap the table grows by one entry.
std::uint32_t TEmfRecorder::TakeIndex() {
  const auto free = std::find(FUsed.begin() + 1, FUsed.end(), false);
  // Taken before push_back, which invalidates the iterator. At the end of the table the distance
  // equals the old size, which is the index of the entry about to be added.
  const auto index = static_cast<std::uint32_t>(free - FUsed.begin());
  if (free == FUsed.end()) {
    // Metafile stores the table size in 16 bits, so the table stops at 65535 entries; the throw
    // comes before a record is appended.
    if (FUsed.size() >= 0xFFFF) throw EmfError("the recording's object table is full");
    FUsed.push_back(true);
  } else {
    *free = true;
  }
  return index;
}

std::uint32_t TEmfRecorder::CreatePen(TEmfPenStyle style, std::int32_t width, TColor color) {
  const std::uint32_t index = TakeIndex();
  Append(MakeEmfCreatePen({index, {static_cast<std::uint32_t>(style), width, color}}));
  return index;
}

std::uint32_t TEmfRecorder::ExtCreatePen(const TEmfExtPen& pen) {
  const std::uint32_t index = TakeIndex();
  Append(MakeEmfExtCreatePen({index, pen}));
  return index;
}

std::uint32_t TEmfRecorder::CreateBrush(const TEmfLogBrush& brush) {
  const std::uint32_t index = TakeIndex();
  Append(MakeEmfCreateBrush({index, brush}));
  return index;
}

std::uint32_t TEmfRecorder::CreatePatternBrush(const TBitmap& pattern) {
  const std::uint32_t index = TakeIndex();
  Append(MakeEmfCreateDibPatternBrush({index, EmfDibRgbColors, EmfDibFromBitmap(pattern)}));
  return index;
}

std::uint32_t TEmfRecorder::CreateFont(const TEmfLogFont& font) {
  const std::uint32_t index = TakeIndex();
  Append(MakeEmfCreateFont({index, font}));
  return index;
}

void TEmfRecorder::SelectObject(std::uint32_t index) { Append(MakeEmfValue(TEmfRecordType::SelectObject, index)); }

void TEmfRecorder::SelectStockObject(TEmfStockObject object) {
  // The stock bit sets these values apart from table indices, which stay below 65535, so a stock
  // object needs no creation and takes no entry.
  SelectObject(EmfStockObjectBit | static_cast<std::uint32_t>(object));
}

void TEmfRecorder::DeleteObject(std::uint32_t index) {
  Append(MakeEmfValue(TEmfRecordType::DeleteObject, index));
  // Entry 0 stays reserved, and values past the table change nothing. The next creation may answer
  // the freed index, so the caller must not use it for the old object afterwards.
  if (index > 0 && index < FUsed.size()) FUsed[index] = false;
}

void TEmfRecorder::SetMapMode(TEmfMapMode mode) {
  Append(MakeEmfValue(TEmfRecordType::SetMapMode, static_cast<std::uint32_t>(mode)));
}
void TEmfRecorder::SetWindowOrg(std::int32_t x, std::int32_t y) { Append(MakeEmfPoint(TEmfRecordType::SetWindowOrgEx, {x, y})); }
void TEmfRecorder::SetWindowExt(std::int32_t cx, std::int32_t cy) { Append(MakeEmfSize(TEmfRecordType::SetWindowExtEx, {cx, cy})); }
void TEmfRecorder::SetViewportOrg(std::int32_t x, std::int32_t y) { Append(MakeEmfPoint(TEmfRecordType::SetViewportOrgEx, {x, y})); }
void TEmfRecorder::SetViewportExt(std::int32_t cx, std::int32_t cy) { Append(MakeEmfSize(TEmfRecordType::SetViewportExtEx, {cx, cy})); }
void TEmfRecorder::SetWorldTransform(const TEmfXForm& form) { Append(MakeEmfSetWorldTransform(form)); }
void TEmfRecorder::ModifyWorldTransform(const TEmfXForm& form, TEmfTransformMode mode) {
  Append(MakeEmfModifyWorldTransform({form, static_cast<std::uint32_t>(mode)}));
}
void TEmfRecorder::SetTextColor(TColor color) { Append(MakeEmfValue(TEmfRecordType::SetTextColor, color)); }
void TEmfRecorder::SetBkColor(TColor color) { Append(MakeEmfValue(TEmfRecordType::SetBkColor, color)); }
void TEmfRecorder::SetBkMode(TEmfBkMode mode) { Append(MakeEmfValue(TEmfRecordType::SetBkMode, static_cast<std::uint32_t>(mode))); }
void TEmfRecorder::SetTextAlign(std::uint32_t align) { Append(MakeEmfValue(TEmfRecordType::SetTextAlign, align)); }
void TEmfRecorder::SetPolyFillMode(TEmfPolyFillMode mode) {
  Append(MakeEmfValue(TEmfRecordType::SetPolyFillMode, static_cast<std::uint32_t>(mode)));
}
void TEmfRecorder::SetRop2(std::uint32_t code) { Append(MakeEmfValue(TEmfRecordType::SetRop2, code)); }
void TEmfRecorder::SetStretchBltMode(std::uint32_t mode) { Append(MakeEmfValue(TEmfRecordType::SetStretchBltMode, mode)); }
void TEmfRecorder::SaveDC() { Append(MakeEmfEmpty(TEmfRecordType::SaveDC)); }
void TEmfRecorder::RestoreDC(std::int32_t index) {
  // A negative level keeps its bits through the cast: -1, the latest saved level in GDI, is stored
  // as 0xFFFFFFFF.
  Append(MakeEmfValue(TEmfRecordType::RestoreDC, static_cast<std::uint32_t>(index)));
}

void TEmfRecorder::MoveTo(std::int32_t x, std::int32_t y) { Append(MakeEmfPoint(TEmfRecordType::MoveToEx, {x, y})); }
void TEmfRecorder::LineTo(std::int32_t x, std::int32_t y) { Append(MakeEmfPoint(TEmfRecordType::LineTo, {x, y})); }

void TEmfRecorder::Poly(TEmfRecordType type32, TEmfRecordType type16, std::span<const TEmfPointL> points) {
  // One point outside the 16-bit range, such as X = 40000, sends the whole list to the 32-bit
  // record, since a record has one point size. An empty list counts as fitting.
  Append(MakeEmfPoly(Fits16(points) ? type16 : type32, points));
}

void TEmfRecorder::PolyPoly(TEmfRecordType type32, TEmfRecordType type16, std::span<const std::vector<TEmfPointL>> figures) {
  // All figures share one record and so one point size: a single large figure makes the others
  // 32-bit too.
  const bool fits = std::all_of(figures.begin(), figures.end(), [](const auto& figure) { return Fits16(figure); });
  Append(MakeEmfPolyPoly(fits ? type16 : type32, figures));
}

void TEmfRecorder::Polyline(std::span<const TEmfPointL> points) {
  Poly(TEmfRecordType::Polyline, TEmfRecordType::Polyline16, points);
}
void TEmfRecorder::PolylineTo(std::span<const TEmfPointL> points) {
  Poly(TEmfRecordType::PolylineTo, TEmfRecordType::PolylineTo16, points);
}
void TEmfRecorder::Polygon(std::span<const TEmfPointL> points) {
  Poly(TEmfRecordType::Polygon, TEmfRecordType::Polygon16, points);
}
void TEmfRecorder::PolyBezier(std::span<const TEmfPointL> points) {
  Poly(TEmfRecordType::PolyBezier, TEmfRecordType::PolyBezier16, points);
}
void TEmfRecorder::PolyBezierTo(std::span<const TEmfPointL> points) {
  Poly(TEmfRecordType::PolyBezierTo, TEmfRecordType::PolyBezierTo16, points);
}
void TEmfRecorder::PolyPolygon(std::span<const std::vector<TEmfPointL>> figures) {
  PolyPoly(TEmfRecordType::PolyPolygon, TEmfRecordType::PolyPolygon16, figures);
}
void TEmfRecorder::PolyPolyline(std::span<const std::vector<TEmfPointL>> figures) {
  PolyPoly(TEmfRecordType::PolyPolyline, TEmfRecordType::PolyPolyline16, figures);
}

void TEmfRecorder::Rectangle(const TEmfRectL& rect) { Append(MakeEmfRect(TEmfRecordType::Rectangle, rect)); }
void TEmfRecorder::Ellipse(const TEmfRectL& box) { Append(MakeEmfRect(TEmfRecordType::Ellipse, box)); }
void TEmfRecorder::RoundRect(const TEmfRectL& box, std::int32_t cornerWidth, std::int32_t cornerHeight) {
  Append(MakeEmfRoundRect({box, {cornerWidth, cornerHeight}}));
}
void TEmfRecorder::Arc(const TEmfRectL& box, TEmfPointL start, TEmfPointL end) {
  Append(MakeEmfArc(TEmfRecordType::Arc, {box, start, end}));
}
void TEmfRecorder::Chord(const TEmfRectL& box, TEmfPointL start, TEmfPointL end) {
  Append(MakeEmfArc(TEmfRecordType::Chord, {box, start, end}));
}
void TEmfRecorder::Pie(const TEmfRectL& box, TEmfPointL start, TEmfPointL end) {
  Append(MakeEmfArc(TEmfRecordType::Pie, {box, start, end}));
}

void TEmfRecorder::TextOut(std::int32_t x, std::int32_t y, std::u16string_view text, std::span<const std::int32_t> dx,
                           std::uint32_t options) {
  TEmfText record;
  // The extent of the text isn't measured, so the whole picture stands as its bounds.
  record.Bounds = FHeader.Bounds;
  record.Reference = {x, y};
  record.Options = options;
  record.Chars = text;
  record.Dx.assign(dx.begin(), dx.end());
  Append(MakeEmfTextW(record));
}

void TEmfRecorder::StretchDraw(const TEmfRectL& destination, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  TEmfBlt blt;
  blt.Bounds = destination;
  blt.XDest = destination.Left;
  blt.YDest = destination.Top;
  // The right and bottom sides are exclusive here: 10 to 110 gives a width of 100. A rectangle
  // with its sides swapped gives a negative size.
  blt.CxDest = destination.Right - destination.Left;
  blt.CyDest = destination.Bottom - destination.Top;
  blt.CxSrc = bitmap.Width();
  blt.CySrc = bitmap.Height();
  blt.Dib = EmfDibFromBitmap(bitmap);
  Append(MakeEmfStretchDIBits(blt));
}

void TEmfRecorder::BitBlt(std::int32_t x, std::int32_t y, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  TEmfBlt blt;
  blt.Type = static_cast<std::uint32_t>(TEmfRecordType::BitBlt);
  blt.Bounds = {x, y, x + bitmap.Width() - 1, y + bitmap.Height() - 1};
  blt.XDest = x;
  blt.YDest = y;
  blt.CxDest = blt.CxSrc = bitmap.Width();
  blt.CyDest = blt.CySrc = bitmap.Height();
  blt.Dib = EmfDibFromBitmap(bitmap);
  Append(MakeEmfBitmapBlt(blt));
}

void TEmfRecorder::PatBlt(const TEmfRectL& rect) {
  Append(MakeEmfBitBltWithoutBits(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, EmfRopPatCopy));
}

void TEmfRecorder::BeginPath() { Append(MakeEmfEmpty(TEmfRecordType::BeginPath)); }
void TEmfRecorder::EndPath() { Append(MakeEmfEmpty(TEmfRecordType::EndPath)); }
void TEmfRecorder::AbortPath() { Append(MakeEmfEmpty(TEmfRecordType::AbortPath)); }
void TEmfRecorder::CloseFigure() { Append(MakeEmfEmpty(TEmfRecordType::CloseFigure)); }
// The extent of the path isn't tracked while recording, so the three path-drawing calls give the
// picture's bounds.
void TEmfRecorder::FillPath() { Append(MakeEmfRect(TEmfRecordType::FillPath, FHeader.Bounds)); }
void TEmfRecorder::StrokePath() { Append(MakeEmfRect(TEmfRecordType::StrokePath, FHeader.Bounds)); }
void TEmfRecorder::StrokeAndFillPath() { Append(MakeEmfRect(TEmfRecordType::StrokeAndFillPath, FHeader.Bounds)); }
void TEmfRecorder::SelectClipPath(TEmfRegionMode mode) {
  Append(MakeEmfValue(TEmfRecordType::SelectClipPath, static_cast<std::uint32_t>(mode)));
}

void TEmfRecorder::IntersectClipRect(const TEmfRectL& rect) { Append(MakeEmfRect(TEmfRecordType::IntersectClipRect, rect)); }
void TEmfRecorder::ExcludeClipRect(const TEmfRectL& rect) { Append(MakeEmfRect(TEmfRecordType::ExcludeClipRect, rect)); }
void TEmfRecorder::SelectClipRects(std::span<const TEmfRectL> rects, TEmfRegionMode mode) {
  Append(MakeEmfClipRegion({static_cast<std::uint32_t>(mode), {rects.begin(), rects.end()}}));
}

void TEmfRecorder::Comment(std::span<const std::uint8_t> data) { Append(MakeEmfComment(data)); }
// Goes into the header and not the record list, so a later call replaces the text and its place
// among the drawing calls doesn't matter.
void TEmfRecorder::SetDescription(std::u16string_view description) { FHeader.Description = description; }
// The one way into FRecords. A creating record passed in directly isn't entered in FUsed, so
// TakeIndex doesn't know its index is taken.
void TEmfRecorder::Append(TEmfRecord record) { FRecords.push_back(std::move(record)); }

TEmfMetafile TEmfRecorder::Metafile() const {
  TEmfHeader header = FHeader;
  // Counts entry 0 and doesn't shrink on deletion: three pens made and one deleted still give 4,
  // room for the highest index used. The limit in TakeIndex makes the cast lossless.
  header.Handles = static_cast<std::uint16_t>(FUsed.size());
  return TEmfMetafile(header, FRecords);
}

}  // namespace platform
