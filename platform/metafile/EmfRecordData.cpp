// Reading and making the data of metafile records, each offset and count
// checked against the record's own bytes.

#include "platform/metafile/EmfRecordData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/text/CodePageText.h"
#include "platform/metafile/EmfBytes.h"

namespace platform {

namespace {

// Turns metafile records into plain structures and back. The readers take fields at fixed offsets
// counted from the start of the record, whose first 8 bytes are its type and size; the writers put
// down the data after those 8 bytes, so the order of their calls is the layout and must agree with
// the reader's offsets. Counts and offsets found in a record are checked against its length before
// the items are read. Bitmaps travel as separate header and pixel bytes and become a TBitmap by
// way of a BMP file in memory.
constexpr int AnsiCodePage = 1252;
constexpr std::size_t LogFontFaceChars = 32;

// A type without a known name is given by its number, as in "type 200 record".
std::string RecordName(const TEmfRecord& record) {
  const std::string_view name = EmfRecordTypeName(record.Type());
  return (name.empty() ? "type " + std::to_string(record.Type()) : std::string(name)) + " record";
}

struct TNamedRecord {
  std::string FName;
};

// A reader over the record's bytes, which must be at least `minimumSize`;
// its errors name the record. The name is a base so that it is made before
// the reader that views it.
class TRecordReader : private TNamedRecord, public TEmfDataReader {
 public:
  TRecordReader(const TEmfRecord& record, std::size_t minimumSize)
      : TNamedRecord{RecordName(record)}, TEmfDataReader(record.Bytes(), FName) {
    // After this check fixed fields below the minimum are known to be present; what lies beyond
    // needs a check of its own.
    Need(0, minimumSize);
  }
  // A copy would go on viewing the name held by the original reader, so copying is ruled out.
  TRecordReader(const TRecordReader&) = delete;
  TRecordReader& operator=(const TRecordReader&) = delete;
};

// Tells the point size from the record type. A 16-bit type absent from this list would have its
// points read and written at 8 bytes instead of 4.
bool Is16Bit(std::uint32_t type) {
  switch (static_cast<TEmfRecordType>(type)) {
    case TEmfRecordType::PolyBezier16:
    case TEmfRecordType::Polygon16:
    case TEmfRecordType::Polyline16:
    case TEmfRecordType::PolyBezierTo16:
    case TEmfRecordType::PolylineTo16:
    case TEmfRecordType::PolyPolyline16:
    case TEmfRecordType::PolyPolygon16:
      return true;
    default:
      return false;
  }
}

std::vector<TEmfPointL> ReadPoints(const TEmfDataReader& reader, std::size_t offset, std::uint32_t count,
                                   bool sixteenBit) {
  const std::size_t pointSize = sixteenBit ? 4 : 8;
  // Checked before the reserve, so a damaged count fails as an error and does not ask for
  // gigabytes.
  reader.NeedItems(offset, count, pointSize);
  std::vector<TEmfPointL> points;
  points.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // With 4-byte points from offset 28, the point at index 3 is at 28 + 3 * 4 = 40.
    const std::size_t at = offset + i * pointSize;
    points.push_back(sixteenBit ? TEmfPointL{reader.I16(at), reader.I16(at + 2)} : reader.PointL(at));
  }
  return points;
}

// Throws partway when a point does not fit; the half-filled writer is then discarded with the
// caller's frame.
void WritePoints(TEmfDataWriter& out, std::span<const TEmfPointL> points, bool sixteenBit) {
  for (const TEmfPointL& point : points) {
    if (!sixteenBit) {
      out.PointL(point);
      continue;
    }
    constexpr auto low = std::numeric_limits<std::int16_t>::min();
    constexpr auto high = std::numeric_limits<std::int16_t>::max();
    // The range is -32768 to 32767. Without the check the cast would turn 32768 into -32768 and
    // move the point across the drawing.
    if (point.X < low || point.X > high || point.Y < low || point.Y > high) {
      throw EmfError("a point beyond 16 bits cannot go into a 16-bit record");
    }
    out.I16(static_cast<std::int16_t>(point.X)).I16(static_cast<std::int16_t>(point.Y));
  }
}

// The right and bottom edges are inclusive: (5, 9) and (2, 12) give {2, 9, 5, 12}. For no points
// the right edge lies before the left, which marks the rectangle as empty, while zeros would mean
// one point.
TEmfRectL BoundsOf(std::span<const TEmfPointL> points) {
  if (points.empty()) return {0, 0, -1, -1};
  TEmfRectL bounds{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const TEmfPointL& point : points) {
    bounds.Left = std::min(bounds.Left, point.X);
    bounds.Top = std::min(bounds.Top, point.Y);
    bounds.Right = std::max(bounds.Right, point.X);
    bounds.Bottom = std::max(bounds.Bottom, point.Y);
  }
  return bounds;
}

// A DIB that a record carries at (offset, size) pairs; none when both sizes are 0.
TEmfDib ReadDib(const TEmfDataReader& reader, std::size_t infoOffsetAt) {
  const std::uint32_t infoOffset = reader.U32(infoOffsetAt);
  const std::uint32_t infoSize = reader.U32(infoOffsetAt + 4);
  const std::uint32_t bitsOffset = reader.U32(infoOffsetAt + 8);
  const std::uint32_t bitsSize = reader.U32(infoOffsetAt + 12);
  TEmfDib dib;
  // One size of 0 is enough for an empty DIB, and the offsets are not looked at then.
  if (infoSize == 0 || bitsSize == 0) return dib;
  // The offsets count from the start of the record. The bytes are copied, so the DIB does not
  // depend on the record afterwards.
  const std::span<const std::uint8_t> info = reader.Span(infoOffset, infoSize);
  const std::span<const std::uint8_t> bits = reader.Span(bitsOffset, bitsSize);
  dib.Info.assign(info.begin(), info.end());
  dib.Bits.assign(bits.begin(), bits.end());
  return dib;
}

// Writes the four offset and size fields of a DIB placed after `fixedSize`
// bytes of record (its type and size included).
void WriteDibFields(TEmfDataWriter& out, const TEmfDib& dib, std::uint32_t fixedSize) {
  if (dib.Empty()) {
    out.U32(0).U32(0).U32(0).U32(0);
    return;
  }
  const auto infoSize = static_cast<std::uint32_t>(dib.Info.size());
  // The pixel bytes begin on a multiple of four. With 80 fixed bytes and 42 of header the padded
  // length is 44, so they start at 124; the size field keeps the true 42.
  const std::uint32_t infoPadded = (infoSize + 3) / 4 * 4;
  out.U32(fixedSize).U32(infoSize).U32(fixedSize + infoPadded).U32(static_cast<std::uint32_t>(dib.Bits.size()));
}

// Pads after the header just as WriteDibFields counted it. This works because the fixed parts of
// the records using it are multiples of four themselves.
void WriteDibBytes(TEmfDataWriter& out, const TEmfDib& dib) {
  if (dib.Empty()) return;
  out.Bytes(dib.Info).PadTo4().Bytes(dib.Bits).PadTo4();
}

}  // namespace

// Bounds take bytes 8 to 23, the count follows at 24 and the points begin at 28, in the width the
// record type calls for.
TEmfPoly ReadEmfPoly(const TEmfRecord& record) {
  const TRecordReader reader(record, 28);
  TEmfPoly poly;
  poly.Bounds = reader.RectL(8);
  poly.Points = ReadPoints(reader, 28, reader.U32(24), Is16Bit(record.Type()));
  return poly;
}

// The bounds are worked out from the points, so a caller cannot pass ones that disagree with them.
// Throws EmfError when a 16-bit type is given a point outside its range.
TEmfRecord MakeEmfPoly(TEmfRecordType type, std::span<const TEmfPointL> points) {
  TEmfDataWriter out;
  out.RectL(BoundsOf(points)).U32(static_cast<std::uint32_t>(points.size()));
  WritePoints(out, points, Is16Bit(static_cast<std::uint32_t>(type)));
  return out.Record(type);
}

// The points of the figures lie in one run after a table of counts, and stay that way in the
// result: a figure is found by adding up the counts before it.
TEmfPolyPoly ReadEmfPolyPoly(const TEmfRecord& record) {
  const TRecordReader reader(record, 32);
  TEmfPolyPoly poly;
  poly.Bounds = reader.RectL(8);
  const std::uint32_t figures = reader.U32(24);
  const std::uint32_t total = reader.U32(28);
  reader.NeedItems(32, figures, 4);
  // 64 bits keep the sum from wrapping: counts of 0xFFFFFFFF and 2 would add up to 1 in 32 bits
  // and could match a total of 1.
  std::uint64_t sum = 0;
  poly.Counts.reserve(figures);
  for (std::uint32_t i = 0; i < figures; ++i) {
    poly.Counts.push_back(reader.U32(32 + 4 * std::size_t{i}));
    sum += poly.Counts.back();
  }
  // Whoever splits the points by the counts relies on this equality; a larger sum would lead past
  // the end of the points.
  if (sum != total) {
    reader.Fail("has figures of " + std::to_string(sum) + " points but counts " + std::to_string(total));
  }
  // The points start behind the table: for two figures at 32 + 2 * 4 = 40.
  poly.Points = ReadPoints(reader, 32 + 4 * std::size_t{figures}, total, Is16Bit(record.Type()));
  return poly;
}

// The counts are written in the same order as the points are joined, which is what lets the
// reader's result be split again. An empty figure is kept as a count of 0.
TEmfRecord MakeEmfPolyPoly(TEmfRecordType type, std::span<const std::vector<TEmfPointL>> figures) {
  std::vector<TEmfPointL> all;
  for (const auto& figure : figures) all.insert(all.end(), figure.begin(), figure.end());
  TEmfDataWriter out;
  out.RectL(BoundsOf(all)).U32(static_cast<std::uint32_t>(figures.size())).U32(static_cast<std::uint32_t>(all.size()));
  for (const auto& figure : figures) out.U32(static_cast<std::uint32_t>(figure.size()));
  WritePoints(out, all, Is16Bit(static_cast<std::uint32_t>(type)));
  return out.Record(type);
}

// The minimum of 24 is the 8 bytes of type and size plus four 32-bit edges.
TEmfRectL ReadEmfRect(const TEmfRecord& record) { return TRecordReader(record, 24).RectL(8); }

TEmfRecord MakeEmfRect(TEmfRecordType type, const TEmfRectL& rect) {
  TEmfDataWriter out;
  out.RectL(rect);
  return out.Record(type);
}

// The corner size follows the box at 24, which makes 32 bytes in all.
TEmfRoundRect ReadEmfRoundRect(const TEmfRecord& record) {
  const TRecordReader reader(record, 32);
  return {reader.RectL(8), reader.SizeL(24)};
}

TEmfRecord MakeEmfRoundRect(const TEmfRoundRect& data) {
  TEmfDataWriter out;
  out.RectL(data.Box).SizeL(data.Corner);
  return out.Record(TEmfRecordType::RoundRect);
}

// The two points after the box are passed on as stored, not moved onto the ellipse.
TEmfArc ReadEmfArc(const TEmfRecord& record) {
  const TRecordReader reader(record, 40);
  return {reader.RectL(8), reader.PointL(24), reader.PointL(32)};
}

TEmfRecord MakeEmfArc(TEmfRecordType type, const TEmfArc& data) {
  TEmfDataWriter out;
  out.RectL(data.Box).PointL(data.Start).PointL(data.End);
  return out.Record(type);
}

TEmfPointL ReadEmfPoint(const TEmfRecord& record) { return TRecordReader(record, 16).PointL(8); }

TEmfRecord MakeEmfPoint(TEmfRecordType type, TEmfPointL point) {
  TEmfDataWriter out;
  out.PointL(point);
  return out.Record(type);
}

// Reads the same 8 bytes as ReadEmfPoint, but as a width and height.
TEmfSizeL ReadEmfSize(const TEmfRecord& record) { return TRecordReader(record, 16).SizeL(8); }

TEmfRecord MakeEmfSize(TEmfRecordType type, TEmfSizeL size) {
  TEmfDataWriter out;
  out.SizeL(size);
  return out.Record(type);
}

// The numbers come as numerator and denominator for x, then for y. A denominator of 0 is passed
// on, so a caller has to check before dividing.
TEmfScaleExt ReadEmfScaleExt(const TEmfRecord& record) {
  const TRecordReader reader(record, 24);
  return {reader.I32(8), reader.I32(12), reader.I32(16), reader.I32(20)};
}

TEmfRecord MakeEmfScaleExt(TEmfRecordType type, const TEmfScaleExt& data) {
  TEmfDataWriter out;
  out.I32(data.XNum).I32(data.XDenom).I32(data.YNum).I32(data.YDenom);
  return out.Record(type);
}

// Serves record types whose data is a single 32-bit value; what it means depends on the type.
std::uint32_t ReadEmfValue(const TEmfRecord& record) { return TRecordReader(record, 12).U32(8); }

TEmfRecord MakeEmfValue(TEmfRecordType type, std::uint32_t value) {
  TEmfDataWriter out;
  out.U32(value);
  return out.Record(type);
}

// The record has no data of its own, and its type says everything.
TEmfRecord MakeEmfEmpty(TEmfRecordType type) { return TEmfRecord(type, {}); }

TEmfXForm ReadEmfXForm(const TEmfRecord& record) { return TRecordReader(record, 32).XForm(8); }

TEmfRecord MakeEmfSetWorldTransform(const TEmfXForm& form) {
  TEmfDataWriter out;
  out.XForm(form);
  return out.Record(TEmfRecordType::SetWorldTransform);
}

// The transform's six values fill bytes 8 to 31, so the mode comes at 32.
TEmfModifyWorldTransform ReadEmfModifyWorldTransform(const TEmfRecord& record) {
  const TRecordReader reader(record, 36);
  return {reader.XForm(8), reader.U32(32)};
}

TEmfRecord MakeEmfModifyWorldTransform(const TEmfModifyWorldTransform& data) {
  TEmfDataWriter out;
  out.XForm(data.Form).U32(data.Mode);
  return out.Record(TEmfRecordType::ModifyWorldTransform);
}

// The width is stored as a pair of values; the second, at 20, is passed over, and the writer puts
// a 0 there.
TEmfCreatePen ReadEmfCreatePen(const TEmfRecord& record) {
  const TRecordReader reader(record, 28);
  return {reader.U32(8), {reader.U32(12), reader.I32(16), reader.U32(24)}};
}

TEmfRecord MakeEmfCreatePen(const TEmfCreatePen& data) {
  TEmfDataWriter out;
  out.U32(data.Index).U32(data.Pen.Style).I32(data.Pen.Width).I32(0).U32(data.Pen.Color);
  return out.Record(TEmfRecordType::CreatePen);
}

// The four fields from 12 to 27 are passed over, and so the pen's own values begin at 28.
// MakeEmfExtCreatePen fills the gap with zeros.
TEmfExtCreatePen ReadEmfExtCreatePen(const TEmfRecord& record) {
  const TRecordReader reader(record, 52);
  TEmfExtCreatePen data;
  data.Index = reader.U32(8);
  data.Pen.Style = reader.U32(28);
  data.Pen.Width = reader.U32(32);
  data.Pen.BrushStyle = reader.U32(36);
  data.Pen.Color = reader.U32(40);
  data.Pen.Hatch = reader.U32(44);
  const std::uint32_t entries = reader.U32(48);
  // The dash entries follow the fixed 52 bytes, and their count is tested against the record
  // before the first is read.
  reader.NeedItems(52, entries, 4);
  for (std::uint32_t i = 0; i < entries; ++i) data.Pen.StyleEntries.push_back(reader.U32(52 + 4 * std::size_t{i}));
  return data;
}

// The index comes first, then four zeros in the place the reader skips. Leaving them out would
// shift the pen's values by 16 bytes.
TEmfRecord MakeEmfExtCreatePen(const TEmfExtCreatePen& data) {
  TEmfDataWriter out;
  out.U32(data.Index).U32(0).U32(0).U32(0).U32(0);
  out.U32(data.Pen.Style).U32(data.Pen.Width).U32(data.Pen.BrushStyle).U32(data.Pen.Color).U32(data.Pen.Hatch);
  out.U32(static_cast<std::uint32_t>(data.Pen.StyleEntries.size()));
  for (const std::uint32_t entry : data.Pen.StyleEntries) out.U32(entry);
  return out.Record(TEmfRecordType::ExtCreatePen);
}

// Style, colour and hatch are taken over unchecked; the style decides later whether the other two
// matter.
TEmfCreateBrush ReadEmfCreateBrush(const TEmfRecord& record) {
  const TRecordReader reader(record, 24);
  return {reader.U32(8), {reader.U32(12), reader.U32(16), reader.U32(20)}};
}

TEmfRecord MakeEmfCreateBrush(const TEmfCreateBrush& data) {
  TEmfDataWriter out;
  out.U32(data.Index).U32(data.Brush.Style).U32(data.Brush.Color).U32(data.Brush.Hatch);
  return out.Record(TEmfRecordType::CreateBrushIndirect);
}

// Puts a 14-byte BMP file header before the DIB's header and pixels and lets the bitmap class read
// the result. Nothing comes back for an empty DIB or one too large for the file's 32-bit size.
std::optional<TBitmap> EmfDibToBitmap(const TEmfDib& dib) {
  // Four bytes are the least that can hold the size field a DIB header starts with.
  if (dib.Empty() || dib.Info.size() < 4) return std::nullopt;
  const std::size_t fileSize = 14 + dib.Info.size() + dib.Bits.size();
  if (fileSize > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  TEmfDataWriter file;
  // The fields are the BMP signature, the file size, 4 reserved bytes and the offset of the
  // pixels. For a 40-byte header with no palette that offset is 14 + 40 = 54.
  file.U16(0x4D42).U32(static_cast<std::uint32_t>(fileSize)).U32(0).U32(static_cast<std::uint32_t>(14 + dib.Info.size()));
  file.Bytes(dib.Info).Bytes(dib.Bits);
  return TBitmap::FromBmp(file.Data());
}

// The reverse way: the bitmap is written as a BMP file, the 14-byte file header dropped and the
// rest cut where the pixels begin. A palette stays with the header part.
TEmfDib EmfDibFromBitmap(const TBitmap& bitmap) {
  const std::vector<std::uint8_t> file = bitmap.ToBmp();
  TEmfDib dib;
  if (file.size() < 14) return dib;
  const std::uint32_t bitsOffset = TEmfDataReader(file, "bitmap").U32(10);
  // The offset is used for the iterators below, so one before the DIB header or past the end gives
  // an empty DIB.
  if (bitsOffset < 14 || bitsOffset > file.size()) return dib;
  dib.Info.assign(file.begin() + 14, file.begin() + bitsOffset);
  dib.Bits.assign(file.begin() + bitsOffset, file.end());
  return dib;
}

// The bitmap's offset and size fields take bytes 16 to 31, which makes the fixed part 32 bytes.
TEmfCreateDibPatternBrush ReadEmfCreateDibPatternBrush(const TEmfRecord& record) {
  const TRecordReader reader(record, 32);
  return {reader.U32(8), reader.U32(12), ReadDib(reader, 16)};
}

TEmfRecord MakeEmfCreateDibPatternBrush(const TEmfCreateDibPatternBrush& data) {
  TEmfDataWriter out;
  out.U32(data.Index).U32(data.Usage);
  // 32 is the 8 bytes of type and size, index and usage, and the four DIB fields themselves.
  WriteDibFields(out, data.Dib, 32);
  WriteDibBytes(out, data.Dib);
  return out.Record(TEmfRecordType::CreateDIBPatternBrushPt);
}

// The fixed fields end at 40 and the face name takes 32 units of 2 bytes, hence the minimum of
// 104. Longer records are accepted and the rest is not read.
TEmfCreateFont ReadEmfCreateFont(const TEmfRecord& record) {
  const TRecordReader reader(record, 104);
  TEmfCreateFont data;
  data.Index = reader.U32(8);
  TEmfLogFont& font = data.Font;
  font.Height = reader.I32(12);
  font.Width = reader.I32(16);
  font.Escapement = reader.I32(20);
  font.Orientation = reader.I32(24);
  font.Weight = reader.I32(28);
  font.Italic = reader.U8(32);
  font.Underline = reader.U8(33);
  font.StrikeOut = reader.U8(34);
  font.CharSet = reader.U8(35);
  font.OutPrecision = reader.U8(36);
  font.ClipPrecision = reader.U8(37);
  font.Quality = reader.U8(38);
  font.PitchAndFamily = reader.U8(39);
  for (std::size_t i = 0; i < LogFontFaceChars; ++i) {
    const auto unit = static_cast<char16_t>(reader.U16(40 + 2 * i));
    // The name ends at the first zero or at the end of its field, so a name filling all 32 units
    // is read without a terminator.
    if (unit == 0) break;
    font.FaceName.push_back(unit);
  }
  return data;
}

TEmfRecord MakeEmfCreateFont(const TEmfCreateFont& data) {
  const TEmfLogFont& font = data.Font;
  TEmfDataWriter out;
  out.U32(data.Index).I32(font.Height).I32(font.Width).I32(font.Escapement).I32(font.Orientation).I32(font.Weight);
  out.U8(font.Italic).U8(font.Underline).U8(font.StrikeOut).U8(font.CharSet);
  out.U8(font.OutPrecision).U8(font.ClipPrecision).U8(font.Quality).U8(font.PitchAndFamily);
  for (std::size_t i = 0; i < LogFontFaceChars; ++i) {
    // The last of the 32 units is written as 0, so a longer name is cut to 31 and still ends
    // properly. Unused units are zeroed too.
    out.U16(i + 1 < LogFontFaceChars && i < font.FaceName.size() ? static_cast<std::uint16_t>(font.FaceName[i]) : 0);
  }
  return out.Record(TEmfRecordType::ExtCreateFontIndirectW);
}

// The count is the 16-bit value at 14; the one before it, at 12, is passed over.
TEmfCreatePalette ReadEmfCreatePalette(const TEmfRecord& record) {
  const TRecordReader reader(record, 16);
  TEmfCreatePalette data;
  data.Index = reader.U32(8);
  const std::uint16_t count = reader.U16(14);
  reader.NeedItems(16, count, 4);
  for (std::uint16_t i = 0; i < count; ++i) data.Entries.push_back(reader.U32(16 + 4 * std::size_t{i}));
  return data;
}

TEmfRecord MakeEmfCreatePalette(const TEmfCreatePalette& data) {
  // The count field has 16 bits: 65536 entries would be written as a count of 0.
  if (data.Entries.size() > 0xFFFF) throw EmfError("a palette of more than 65535 entries cannot be written");
  TEmfDataWriter out;
  out.U32(data.Index).U16(0x300).U16(static_cast<std::uint16_t>(data.Entries.size()));
  for (const std::uint32_t entry : data.Entries) out.U32(entry);
  return out.Record(TEmfRecordType::CreatePalette);
}

// Reads both the ANSI and the wide form. Chars holds UTF-16 in either case, so a caller need not
// tell them apart.
TEmfText ReadEmfText(const TEmfRecord& record) {
  const TRecordReader reader(record, 76);
  TEmfText text;
  text.Bounds = reader.RectL(8);
  text.GraphicsMode = reader.U32(24);
  text.XScale = reader.F32(28);
  text.YScale = reader.F32(32);
  text.Reference = reader.PointL(36);
  const std::uint32_t count = reader.U32(44);
  const std::uint32_t stringOffset = reader.U32(48);
  text.Options = reader.U32(52);
  text.Rect = reader.RectL(56);
  const std::uint32_t dxOffset = reader.U32(72);
  // The options and the rectangle are already filled, which DrawText needs for a record that just
  // paints its background. The string and advance offsets are not looked at.
  if (count == 0) return text;
  if (record.Is(TEmfRecordType::ExtTextOutA)) {
    const std::span<const std::uint8_t> chars = reader.Span(stringOffset, count);
    // The raw bytes are kept beside the converted text.
    text.AnsiChars.assign(chars.begin(), chars.end());
    text.Chars = CodePageToUtf16(text.AnsiChars, AnsiCodePage);
  } else {
    reader.NeedItems(stringOffset, count, 2);
    text.Chars.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      text.Chars.push_back(static_cast<char16_t>(reader.U16(stringOffset + 2 * std::size_t{i})));
    }
  }
  // An offset of 0 means the record gives no advances, and Dx stays empty.
  if (dxOffset != 0) {
    // With EmfEtoPdy there are two values per character, so 3 characters need 6. Doubling in 64
    // bits keeps a large count from wrapping and passing the check.
    const std::uint64_t values = (text.Options & EmfEtoPdy) != 0 ? std::uint64_t{count} * 2 : count;
    reader.NeedItems(dxOffset, values, 4);
    text.Dx.reserve(static_cast<std::size_t>(values));
    for (std::uint64_t i = 0; i < values; ++i) text.Dx.push_back(reader.I32(dxOffset + 4 * static_cast<std::size_t>(i)));
  }
  return text;
}

// Writes the wide form whatever the text was read from; AnsiChars plays no part. The string and
// then the advances follow the fixed part.
TEmfRecord MakeEmfTextW(const TEmfText& text) {
  const auto count = static_cast<std::uint32_t>(text.Chars.size());
  const std::size_t dxValues = (text.Options & EmfEtoPdy) != 0 ? std::size_t{count} * 2 : count;
  // The record stores no count for the advances; the reader derives it from the characters and the
  // options. A list of another length would be read wrongly.
  if (!text.Dx.empty() && text.Dx.size() != dxValues) {
    throw EmfError("a text record needs one advance per character");
  }
  const std::uint32_t fixedSize = 76;
  // Three characters take 6 bytes, padded to 8, which puts the advances at 76 + 8 = 84.
  const std::uint32_t stringBytes = (count * 2 + 3) / 4 * 4;
  TEmfDataWriter out;
  out.RectL(text.Bounds).U32(text.GraphicsMode).F32(text.XScale).F32(text.YScale);
  out.PointL(text.Reference).U32(count).U32(count == 0 ? 0 : fixedSize).U32(text.Options).RectL(text.Rect);
  out.U32(text.Dx.empty() ? 0 : fixedSize + stringBytes);
  for (const char16_t unit : text.Chars) out.U16(static_cast<std::uint16_t>(unit));
  // Has to add the same padding as `stringBytes` counts, or the advance offset misses its target.
  out.PadTo4();
  for (const std::int32_t dx : text.Dx) out.I32(dx);
  return out.Record(TEmfRecordType::ExtTextOutW);
}

// Brings two record layouts into one structure. In the first the destination comes before the
// source, in the second the source comes first and the destination size, if stored, last.
TEmfBlt ReadEmfBlt(const TEmfRecord& record) {
  TEmfBlt blt;
  blt.Type = record.Type();
  switch (static_cast<TEmfRecordType>(record.Type())) {
    case TEmfRecordType::BitBlt:
    case TEmfRecordType::StretchBlt:
    case TEmfRecordType::AlphaBlend:
    case TEmfRecordType::TransparentBlt: {
      const bool stretch = !record.Is(TEmfRecordType::BitBlt);
      // The source size is what the extra 8 bytes hold; BitBlt has none.
      const TRecordReader reader(record, stretch ? 108 : 100);
      blt.Bounds = reader.RectL(8);
      blt.XDest = reader.I32(24);
      blt.YDest = reader.I32(28);
      blt.CxDest = reader.I32(32);
      blt.CyDest = reader.I32(36);
      blt.Rop = reader.U32(40);
      blt.XSrc = reader.I32(44);
      blt.YSrc = reader.I32(48);
      blt.SrcTransform = reader.XForm(52);
      blt.BkColorSrc = reader.U32(76);
      blt.Usage = reader.U32(80);
      blt.Dib = ReadDib(reader, 84);
      // BitBlt copies at the same size, so the destination's size stands in for the source's and
      // the drawing scale becomes 1.
      blt.CxSrc = stretch ? reader.I32(100) : blt.CxDest;
      blt.CySrc = stretch ? reader.I32(104) : blt.CyDest;
      return blt;
    }
    case TEmfRecordType::StretchDIBits:
    case TEmfRecordType::SetDIBitsToDevice: {
      const bool stretch = record.Is(TEmfRecordType::StretchDIBits);
      const TRecordReader reader(record, stretch ? 80 : 76);
      blt.Bounds = reader.RectL(8);
      blt.XDest = reader.I32(24);
      blt.YDest = reader.I32(28);
      blt.XSrc = reader.I32(32);
      blt.YSrc = reader.I32(36);
      blt.CxSrc = reader.I32(40);
      blt.CySrc = reader.I32(44);
      blt.Dib = ReadDib(reader, 48);
      blt.Usage = reader.U32(64);
      if (stretch) {
        blt.Rop = reader.U32(68);
        blt.CxDest = reader.I32(72);
        blt.CyDest = reader.I32(76);
      } else {
        // SetDIBitsToDevice stores neither a raster operation nor a destination size: Rop keeps
        // its initial value and the size is that of the source.
        blt.StartScan = reader.U32(68);
        blt.Scans = reader.U32(72);
        blt.CxDest = blt.CxSrc;
        blt.CyDest = blt.CySrc;
      }
      return blt;
    }
    default:
      throw EmfError(RecordName(record) + " is no bitmap record");
  }
}

// The scan fields are not written, as this layout has no place for them.
TEmfRecord MakeEmfStretchDIBits(const TEmfBlt& blt) {
  TEmfDataWriter out;
  out.RectL(blt.Bounds).I32(blt.XDest).I32(blt.YDest).I32(blt.XSrc).I32(blt.YSrc).I32(blt.CxSrc).I32(blt.CySrc);
  // 80 counts type and size, bounds, six coordinates, the DIB fields and the four values that
  // follow them: 8 + 16 + 24 + 16 + 16.
  WriteDibFields(out, blt.Dib, 80);
  out.U32(blt.Usage).U32(blt.Rop).I32(blt.CxDest).I32(blt.CyDest);
  WriteDibBytes(out, blt.Dib);
  return out.Record(TEmfRecordType::StretchDIBits);
}

// Takes the record type from `blt.Type`, so a blt that was read can be written back as the same
// type. Types of the other layout are refused with EmfError.
TEmfRecord MakeEmfBitmapBlt(const TEmfBlt& blt) {
  const auto type = static_cast<TEmfRecordType>(blt.Type);
  const bool stretch = type != TEmfRecordType::BitBlt;
  if (stretch && type != TEmfRecordType::StretchBlt && type != TEmfRecordType::AlphaBlend &&
      type != TEmfRecordType::TransparentBlt) {
    throw EmfError("type " + std::to_string(blt.Type) + " is no blt record");
  }
  TEmfDataWriter out;
  out.RectL(blt.Bounds).I32(blt.XDest).I32(blt.YDest).I32(blt.CxDest).I32(blt.CyDest).U32(blt.Rop);
  out.I32(blt.XSrc).I32(blt.YSrc).XForm(blt.SrcTransform).U32(blt.BkColorSrc).U32(blt.Usage);
  WriteDibFields(out, blt.Dib, stretch ? 108 : 100);
  // The source size comes after the DIB fields but before the bitmap's bytes, so it belongs to the
  // fixed 108.
  if (stretch) out.I32(blt.CxSrc).I32(blt.CySrc);
  WriteDibBytes(out, blt.Dib);
  return out.Record(type);
}

// For fills that need no source, such as those DrawBitmap makes with the brush. The bounds are
// inclusive: x = 10 and cx = 5 end at 14.
TEmfRecord MakeEmfBitBltWithoutBits(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t rop) {
  TEmfDataWriter out;
  out.RectL({x, y, x + cx - 1, y + cy - 1}).I32(x).I32(y).I32(cx).I32(cy).U32(rop).I32(0).I32(0);
  // The last four zeros are the DIB's offsets and sizes, which ReadDib takes as no bitmap. They
  // are needed to reach the 100 bytes the reader asks for.
  out.XForm({}).U32(0).U32(EmfDibRgbColors).U32(0).U32(0).U32(0).U32(0);
  return out.Record(TEmfRecordType::BitBlt);
}

TEmfClipRegion ReadEmfClipRegion(const TEmfRecord& record) {
  const TRecordReader reader(record, 16);
  TEmfClipRegion region;
  const std::uint32_t dataSize = reader.U32(8);
  region.Mode = reader.U32(12);
  // No region data is a valid record: the mode comes back with an empty list.
  if (dataSize == 0) return region;
  reader.Need(16, dataSize);
  // Comes before the count is read, since the count at 24 lies within these 32 bytes.
  if (dataSize < 32) reader.Fail("has region data shorter than its header");
  const std::uint32_t count = reader.U32(24);
  // A second reader limited to the region data, with offsets counted from its own start.
  // Rectangles cannot then run on into bytes of the record behind it.
  const TEmfDataReader data(reader.Span(16, dataSize), "ExtSelectClipRgn region data");
  const std::uint32_t headerSize = data.U32(0);
  if (headerSize < 32) data.Fail("has a header size below 32");
  // The rectangles start where the header says it ends, so a header longer than 32 bytes is
  // stepped over.
  data.NeedItems(headerSize, count, 16);
  region.Rects.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) region.Rects.push_back(data.RectL(headerSize + 16 * std::size_t{i}));
  return region;
}

// An empty list is written as a data size of 0 with no region header, the form ReadEmfClipRegion
// answers with an empty list.
TEmfRecord MakeEmfClipRegion(const TEmfClipRegion& data) {
  TEmfDataWriter out;
  if (data.Rects.empty()) {
    out.U32(0).U32(data.Mode);
    return out.Record(TEmfRecordType::ExtSelectClipRgn);
  }
  // Starting from the first rectangle rather than zeros keeps the origin out of the bounds when
  // the region lies elsewhere.
  TEmfRectL bound = data.Rects.front();
  for (const TEmfRectL& rect : data.Rects) {
    bound = {std::min(bound.Left, rect.Left), std::min(bound.Top, rect.Top), std::max(bound.Right, rect.Right),
             std::max(bound.Bottom, rect.Bottom)};
  }
  const auto rectBytes = static_cast<std::uint32_t>(data.Rects.size() * 16);
  // Two rectangles give a data size of 32 + 2 * 16 = 64; the 8 bytes of size and mode are not
  // counted.
  out.U32(32 + rectBytes).U32(data.Mode);
  out.U32(32).U32(1).U32(static_cast<std::uint32_t>(data.Rects.size())).U32(rectBytes).RectL(bound);
  for (const TEmfRectL& rect : data.Rects) out.RectL(rect);
  return out.Record(TEmfRecordType::ExtSelectClipRgn);
}

// The length at 8 decides how many bytes are copied, so padding at the end of the record is left
// out.
std::vector<std::uint8_t> ReadEmfComment(const TEmfRecord& record) {
  const TRecordReader reader(record, 12);
  const std::span<const std::uint8_t> data = reader.Span(12, reader.U32(8));
  return {data.begin(), data.end()};
}

// GCC 12 sees the growth of the empty writer's vector through the inlined
// inserts and warns, falsely, of a write into a region of size 0.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// The size is written as the true number of bytes, without padding, so ReadEmfComment gives back
// the same bytes.
TEmfRecord MakeEmfComment(std::span<const std::uint8_t> data) {
  TEmfDataWriter out;
  out.U32(static_cast<std::uint32_t>(data.size())).Bytes(data);
  return out.Record(TEmfRecordType::GdiComment);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace platform
