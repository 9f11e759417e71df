// Enhanced metafiles: recordings written, read back and written again byte
// for byte; every record's data read back as recorded; hostile files and
// records refused with a clear error and nothing kept.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/metafile/EmfBytes.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRecordData.h"
#include "platform/metafile/EmfRecorder.h"

namespace {

using namespace platform;

// Four different colours, so a bitmap that comes back with its rows flipped, its columns mirrored
// or its red and blue bytes swapped no longer equals this one.
TBitmap TwoByTwo() {
  TBitmap bitmap(2, 2, TPixelFormat::pf24bit);
  bitmap.SetPixel(0, 0, 0x0000FF);
  bitmap.SetPixel(1, 0, 0x00FF00);
  bitmap.SetPixel(0, 1, 0xFF0000);
  bitmap.SetPixel(1, 1, 0xFFFFFF);
  return bitmap;
}

// The tests compare the font read back as a whole with a second call of this helper, so the fields
// set here need fixed values; the height is the caller's.
TEmfLogFont ArialOf(std::int32_t height) {
  TEmfLogFont font;
  font.Height = height;
  font.Weight = 700;
  font.Italic = 1;
  font.CharSet = 0;
  font.FaceName = u"Arial";
  return font;
}

// A recording with a record of each kind the recorder makes.
TEmfMetafile RecordingOfEveryKind() {
  TEmfRecorder rec(200, 100);
  // The length is given because the text holds NULs: 6 + 1 for the author, 7 + 1 for the title and
  // the closing NUL make 16. Built from the pointer alone, the string would end after "Tester".
  rec.SetDescription(std::u16string(u"Tester\0Drawing\0\0", 16));
  // The order of the creations matters to the tests: the objects take the indices 1 to 5 in turn,
  // with the extended pen at 5, and the tests check those numbers.
  const std::uint32_t pen = rec.CreatePen(TEmfPenStyle::Dash, 3, 0x112233);
  const std::uint32_t brush = rec.CreateHatchBrush(TEmfHatchStyle::Cross, 0x445566);
  const std::uint32_t font = rec.CreateFont(ArialOf(-20));
  const std::uint32_t pattern = rec.CreatePatternBrush(TwoByTwo());
  rec.ExtCreatePen({0x00010000 | 0x2200, 5, 0, 0x778899, 0, {4, 2}});
  rec.SelectObject(pen);
  rec.SelectObject(brush);
  rec.SelectObject(font);
  // This is the fourth SelectObject record, after pen, brush and font; the data test finds it by
  // that position and expects the stock bit in its value.
  rec.SelectStockObject(TEmfStockObject::NullBrush);
  // Frees index 4, which the solid brush on the next line takes again. The handle count therefore
  // stays at 6 although six objects are created.
  rec.DeleteObject(pattern);
  rec.CreateSolidBrush(0x010203);
  rec.SetMapMode(TEmfMapMode::Anisotropic);
  rec.SetWindowOrg(-5, 7);
  rec.SetWindowExt(1000, 500);
  rec.SetViewportOrg(3, 4);
  rec.SetViewportExt(200, 100);
  rec.SetWorldTransform({1, 0.5f, 0, 1, 10, 20});
  rec.ModifyWorldTransform({2, 0, 0, 2, 0, 0}, TEmfTransformMode::LeftMultiply);
  rec.SetTextColor(0x0000FF);
  rec.SetBkColor(0x00FF00);
  rec.SetBkMode(TEmfBkMode::Transparent);
  rec.SetTextAlign(EmfTaBaseline | EmfTaRight);
  rec.SetPolyFillMode(TEmfPolyFillMode::Winding);
  rec.SetRop2(7);
  rec.SetStretchBltMode(3);
  rec.SaveDC();
  rec.MoveTo(1, 2);
  rec.LineTo(30, 40);
  const std::vector<TEmfPointL> small{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // 100000 and -70000 do not fit into 16 bits, so shapes with these points go into the 32-bit
  // record types, while the small square goes into the 16-bit ones.
  const std::vector<TEmfPointL> large{{0, 0}, {100000, 0}, {100000, 100000}, {-70000, 5}};
  rec.Polygon(small);
  rec.Polygon(large);
  rec.Polyline(small);
  rec.PolylineTo(large);
  rec.PolyBezier(small);
  // The first point is left out because a "To" curve starts at the current position: it needs
  // three points for a curve where PolyBezier needs four.
  rec.PolyBezierTo({small.begin() + 1, small.end()});
  rec.PolyPolygon(std::vector<std::vector<TEmfPointL>>{small, {{5, 5}, {6, 6}, {7, 5}}});
  // One large polyline is enough to put the whole record into the 32-bit form, the small one
  // included.
  rec.PolyPolyline(std::vector<std::vector<TEmfPointL>>{large, small});
  rec.Rectangle({1, 2, 30, 40});
  rec.Ellipse({-1, -2, 3, 4});
  rec.RoundRect({0, 0, 50, 60}, 7, 8);
  rec.Arc({0, 0, 40, 40}, {40, 20}, {20, 0});
  rec.Chord({0, 0, 40, 40}, {40, 20}, {20, 0});
  rec.Pie({0, 0, 40, 40}, {40, 20}, {20, 0});
  // One advance for a character, five for "Hello". The second text is drawn without advances, so
  // that both forms are read back.
  const std::vector<std::int32_t> dx{10, 11, 12, 13, 14};
  rec.TextOut(12, 34, u"Hello", dx);
  rec.TextOut(12, 50, u"Bye");
  rec.StretchDraw({10, 10, 50, 30}, TwoByTwo());
  // Recorded as a BitBlt record without a bitmap, and so the first BitBlt of the recording; the
  // one with a bitmap on the next line is the second.
  rec.PatBlt({0, 0, 20, 20});
  rec.BitBlt(5, 6, TwoByTwo());
  // Filled in field by field and appended as a finished record. Source and destination differ in
  // size, 2 by 2 against 8 by 8, so that a reader mixing them up is noticed.
  TEmfBlt alpha;
  alpha.Type = static_cast<std::uint32_t>(TEmfRecordType::AlphaBlend);
  alpha.XDest = 1;
  alpha.CxDest = alpha.CyDest = 8;
  alpha.CxSrc = alpha.CySrc = 2;
  alpha.Rop = 0x01FF0000;
  alpha.Dib = EmfDibFromBitmap(TwoByTwo());
  rec.Append(MakeEmfBitmapBlt(alpha));
  // The path records come in brackets: a path has to be begun and ended before it is filled,
  // stroked or made a clip, and using it consumes it, so a new bracket is opened for the next use.
  rec.BeginPath();
  rec.Rectangle({0, 0, 9, 9});
  rec.CloseFigure();
  rec.EndPath();
  rec.FillPath();
  rec.BeginPath();
  rec.AbortPath();
  rec.BeginPath();
  rec.EndPath();
  rec.StrokePath();
  rec.BeginPath();
  rec.EndPath();
  rec.StrokeAndFillPath();
  rec.BeginPath();
  rec.Ellipse({0, 0, 9, 9});
  rec.EndPath();
  rec.SelectClipPath(TEmfRegionMode::And);
  rec.IntersectClipRect({1, 1, 90, 90});
  rec.ExcludeClipRect({5, 5, 6, 6});
  const std::vector<TEmfRectL> rects{{0, 0, 10, 10}, {20, 0, 30, 10}};
  rec.SelectClipRects(rects, TEmfRegionMode::Or);
  // No rectangles with the Copy mode stands for no clip region at all; the data test expects an
  // empty list for this second region record.
  rec.SelectClipRects({}, TEmfRegionMode::Copy);
  // Undoes the SaveDC made before the drawing. The negative number also shows that a signed value
  // survives being stored in an unsigned field.
  rec.RestoreDC(-1);
  // Five bytes, not a multiple of 4, so the record is padded; reading has to give back the five
  // bytes without the padding.
  const std::vector<std::uint8_t> comment{1, 2, 3, 4, 5};
  rec.Comment(comment);
  return rec.Metafile();
}

TEST(EmfMetafile, RecordingReadsBackAndWritesTheSameBytes) {
  const TEmfMetafile recorded = RecordingOfEveryKind();
  const std::vector<std::uint8_t> bytes = recorded.Write();
  ASSERT_TRUE(TEmfMetafile::LooksLikeEmf(bytes));
  const TEmfMetafile read = TEmfMetafile::Read(bytes);
  // The records are compared before the bytes, so that a failure tells a reading error from a
  // writing one.
  EXPECT_EQ(read.Records(), recorded.Records());
  EXPECT_EQ(read.Header().Description, recorded.Header().Description);
  EXPECT_EQ(read.Header().Author(), u"Tester");
  EXPECT_EQ(read.Header().Title(), u"Drawing");
  EXPECT_EQ(read.Header().Frame, recorded.Header().Frame);
  // Five indices are in use at most, and index 0, the metafile's own, is counted too.
  EXPECT_EQ(read.Header().Handles, 6);
  EXPECT_EQ(read.Write(), bytes);

  // The header counts what is there.
  const TEmfDataReader file(bytes, "file");
  EXPECT_EQ(file.U32(48), bytes.size());
  // Records() holds neither the header nor the end-of-file record, but the count in the file
  // includes both, hence the 2.
  EXPECT_EQ(file.U32(52), recorded.Records().size() + 2);
}

TEST(EmfMetafile, RecordsHaveTheirFileBytes) {
  using Bytes = std::vector<std::uint8_t>;
  // Copies the record's bytes into a vector, so they can be compared with the literal lists below
  // and printed when they differ.
  const auto bytesOf = [](const TEmfRecord& record) { return Bytes(record.Bytes().begin(), record.Bytes().end()); };
  // The size 24 is 8 bytes of type and size plus four 4-byte coordinates. Numbers are
  // little-endian two's complement, so -2 becomes FE FF FF FF.
  EXPECT_EQ(bytesOf(MakeEmfRect(TEmfRecordType::Rectangle, {1, -2, 3, 4})),
            (Bytes{43, 0, 0, 0, 24, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 4, 0, 0, 0}));
  // The bounds are worked out from the points: left -1, top 2, right 1, bottom 300, the last
  // stored as 44, 1 since 44 + 256 = 300. The size 36 is 8 + 16 for the bounds + 4 for the count +
  // two points of 4 bytes.
  const std::vector<TEmfPointL> points{{1, 2}, {-1, 300}};
  EXPECT_EQ(bytesOf(MakeEmfPoly(TEmfRecordType::Polyline16, points)),
            (Bytes{87, 0, 0, 0, 36, 0, 0, 0,                                         // type, size
                   0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 1, 0, 0, 0, 44, 1, 0, 0,       // bounds
                   2, 0, 0, 0, 1, 0, 2, 0, 0xFF, 0xFF, 44, 1}));                      // count, points
  EXPECT_EQ(bytesOf(MakeEmfEmpty(TEmfRecordType::SaveDC)), (Bytes{33, 0, 0, 0, 8, 0, 0, 0}));
  // The data count stays 1, the true length, while the record size 16 includes the three padding
  // bytes; a reader needs the count to drop them.
  EXPECT_EQ(bytesOf(MakeEmfComment(Bytes{7})), (Bytes{70, 0, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0}))
      << "data padded to a multiple of 4";

  // The file ends with the end-of-file record: no palette, its offset 16, its size 20.
  const Bytes file = TEmfRecorder(10, 10).Bytes();
  EXPECT_EQ(Bytes(file.end() - 20, file.end()),
            (Bytes{14, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0}));
}

TEST(EmfMetafile, FrameIsTheRecordingSizeInHundredthsOfAMillimetre) {
  const TEmfMetafile metafile = TEmfRecorder(960, 480, 96).Metafile();
  // 960 pixels at 96 to the inch are 10 inches, or 254 mm, which gives 25400 hundredths; 480
  // pixels give half of that. FrameInPixels goes the same way back.
  EXPECT_EQ(metafile.Header().Frame, (TEmfRectL{0, 0, 25400, 12700}));
  const TEmfRectD frame = metafile.FrameInPixels();
  EXPECT_DOUBLE_EQ(frame.Width(), 960);
  EXPECT_DOUBLE_EQ(frame.Height(), 480);
}

// Finds the n-th record of a type.
const TEmfRecord& Nth(const TEmfMetafile& metafile, TEmfRecordType type, int n = 0) {
  // The count goes down only on a record of the wanted type, because && skips n-- for the others;
  // n = 0 is the first match. The result is a reference, so callers pass a metafile that outlives
  // its use.
  for (const TEmfRecord& record : metafile.Records()) {
    if (record.Is(type) && n-- == 0) return record;
  }
  // A missing record ends the test with an exception, so no caller goes on with a wrong record.
  throw std::runtime_error("no such record");
}

TEST(EmfMetafile, RecordDataReadBackAsRecorded) {
  // The recording goes through its file bytes first, so the checks below cover writing and reading
  // together. Records are found by type and position, which ties the numbers here to the order of
  // calls in RecordingOfEveryKind.
  const TEmfMetafile m = TEmfMetafile::Read(RecordingOfEveryKind().Write());
  using T = TEmfRecordType;

  const TEmfCreatePen pen = ReadEmfCreatePen(Nth(m, T::CreatePen));
  EXPECT_EQ(pen.Index, 1u);
  EXPECT_EQ(pen.Pen.Style, 1u);
  EXPECT_EQ(pen.Pen.Width, 3);
  EXPECT_EQ(pen.Pen.Color, 0x112233u);
  // The first brush record is the hatched one; the solid brush, created later, is the second and
  // is looked up with n = 1.
  const TEmfCreateBrush brush = ReadEmfCreateBrush(Nth(m, T::CreateBrushIndirect));
  EXPECT_EQ(brush.Index, 2u);
  EXPECT_EQ(brush.Brush.Style, 2u);
  EXPECT_EQ(brush.Brush.Hatch, 4u);
  const TEmfCreateFont font = ReadEmfCreateFont(Nth(m, T::ExtCreateFontIndirectW));
  EXPECT_EQ(font.Font, ArialOf(-20));
  const TEmfCreateDibPatternBrush pattern = ReadEmfCreateDibPatternBrush(Nth(m, T::CreateDIBPatternBrushPt));
  EXPECT_EQ(EmfDibToBitmap(pattern.Dib), TwoByTwo());
  const TEmfExtCreatePen extPen = ReadEmfExtCreatePen(Nth(m, T::ExtCreatePen));
  EXPECT_EQ(extPen.Index, 5u);
  EXPECT_EQ(ReadEmfCreateBrush(Nth(m, T::CreateBrushIndirect, 1)).Index, 4u) << "a deleted object's index is taken again";
  EXPECT_EQ(extPen.Pen.Width, 5u);
  EXPECT_EQ(extPen.Pen.StyleEntries, (std::vector<std::uint32_t>{4, 2}));
  // Stock objects have no create record: the value is the stock bit together with the object's
  // number, here 5 for the null brush.
  EXPECT_EQ(ReadEmfValue(Nth(m, T::SelectObject, 3)), EmfStockObjectBit | 5);

  EXPECT_EQ(ReadEmfPoint(Nth(m, T::SetWindowOrgEx)), (TEmfPointL{-5, 7}));
  EXPECT_EQ(ReadEmfSize(Nth(m, T::SetViewportExtEx)), (TEmfSizeL{200, 100}));
  EXPECT_EQ(ReadEmfXForm(Nth(m, T::SetWorldTransform)), (TEmfXForm{1, 0.5f, 0, 1, 10, 20}));
  const TEmfModifyWorldTransform modify = ReadEmfModifyWorldTransform(Nth(m, T::ModifyWorldTransform));
  EXPECT_EQ(modify.Mode, 2u);
  EXPECT_EQ(modify.Form.M11, 2);
  // The value is read as unsigned, so it is cast back to compare with the -1 that was recorded.
  EXPECT_EQ(static_cast<std::int32_t>(ReadEmfValue(Nth(m, T::RestoreDC))), -1);

  // Points that fit go into 16-bit records, the others into 32-bit ones.
  const std::vector<TEmfPointL> small{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<TEmfPointL> large{{0, 0}, {100000, 0}, {100000, 100000}, {-70000, 5}};
  EXPECT_EQ(ReadEmfPoly(Nth(m, T::Polygon16)).Points, small);
  EXPECT_EQ(ReadEmfPoly(Nth(m, T::Polygon)).Points, large);
  // The bounds enclose the points: x runs from -70000 to 100000 and y from 0 to 100000. They are
  // kept in 32 bits in both forms of the record.
  EXPECT_EQ(ReadEmfPoly(Nth(m, T::Polygon)).Bounds, (TEmfRectL{-70000, 0, 100000, 100000}));
  EXPECT_EQ(ReadEmfPoly(Nth(m, T::PolylineTo)).Points, large);
  const TEmfPolyPoly polyPolygon = ReadEmfPolyPoly(Nth(m, T::PolyPolygon16));
  // The counts divide one run of points: the first four belong to the square and the last three to
  // the triangle, whose final point is checked next.
  EXPECT_EQ(polyPolygon.Counts, (std::vector<std::uint32_t>{4, 3}));
  EXPECT_EQ(polyPolygon.Points.back(), (TEmfPointL{7, 5}));
  EXPECT_EQ(ReadEmfPolyPoly(Nth(m, T::PolyPolyline)).Counts, (std::vector<std::uint32_t>{4, 4}));
  EXPECT_EQ(ReadEmfRect(Nth(m, T::Ellipse)), (TEmfRectL{-1, -2, 3, 4}));
  EXPECT_EQ(ReadEmfRoundRect(Nth(m, T::RoundRect)).Corner, (TEmfSizeL{7, 8}));
  const TEmfArc pie = ReadEmfArc(Nth(m, T::Pie));
  EXPECT_EQ(pie.Start, (TEmfPointL{40, 20}));
  EXPECT_EQ(pie.End, (TEmfPointL{20, 0}));

  const TEmfText hello = ReadEmfText(Nth(m, T::ExtTextOutW));
  EXPECT_EQ(hello.Chars, u"Hello");
  EXPECT_EQ(hello.Reference, (TEmfPointL{12, 34}));
  EXPECT_EQ(hello.Dx, (std::vector<std::int32_t>{10, 11, 12, 13, 14}));
  const TEmfText bye = ReadEmfText(Nth(m, T::ExtTextOutW, 1));
  EXPECT_EQ(bye.Chars, u"Bye");
  EXPECT_TRUE(bye.Dx.empty());

  const TEmfBlt stretch = ReadEmfBlt(Nth(m, T::StretchDIBits));
  // The record keeps a size, not the far corner: 50 - 10 = 40 wide and 30 - 10 = 20 high. The
  // source size is the bitmap's own 2 by 2.
  EXPECT_EQ(stretch.CxDest, 40);
  EXPECT_EQ(stretch.CyDest, 20);
  EXPECT_EQ(stretch.CxSrc, 2);
  EXPECT_EQ(stretch.Rop, EmfRopSrcCopy);
  EXPECT_EQ(EmfDibToBitmap(stretch.Dib), TwoByTwo());
  const TEmfBlt pat = ReadEmfBlt(Nth(m, T::BitBlt));
  EXPECT_EQ(pat.Rop, EmfRopPatCopy);
  // An empty bitmap is how a pattern fill differs from a copy, as both use the same record type.
  EXPECT_TRUE(pat.Dib.Empty());
  EXPECT_EQ(pat.CxSrc, 20) << "a BitBlt's source is the destination's size";
  const TEmfBlt bitBlt = ReadEmfBlt(Nth(m, T::BitBlt, 1));
  EXPECT_EQ(bitBlt.XDest, 5);
  // BitBlt was given a position without a size, so the destination takes the bitmap's height of 2.
  EXPECT_EQ(bitBlt.CyDest, 2);
  EXPECT_EQ(EmfDibToBitmap(bitBlt.Dib), TwoByTwo());
  const TEmfBlt alpha = ReadEmfBlt(Nth(m, T::AlphaBlend));
  EXPECT_EQ(alpha.CxDest, 8);
  EXPECT_EQ(alpha.CySrc, 2);
  EXPECT_EQ(alpha.Rop, 0x01FF0000u);
  EXPECT_EQ(EmfDibToBitmap(alpha.Dib), TwoByTwo());

  // The rectangle clips of the recording have record types of their own, so the region with two
  // rectangles is the first of this type. Its mode 2 is Or.
  const TEmfClipRegion region = ReadEmfClipRegion(Nth(m, T::ExtSelectClipRgn));
  EXPECT_EQ(region.Mode, 2u);
  EXPECT_EQ(region.Rects, (std::vector<TEmfRectL>{{0, 0, 10, 10}, {20, 0, 30, 10}}));
  EXPECT_TRUE(ReadEmfClipRegion(Nth(m, T::ExtSelectClipRgn, 1)).Rects.empty());
  EXPECT_EQ(ReadEmfComment(Nth(m, T::GdiComment)), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
}

TEST(EmfMetafile, AnsiTextIsTakenAsWindows1252) {
  TEmfDataWriter data;
  // The text offset counts from the start of the record: 8 bytes of type and size plus 68 bytes of
  // fixed fields written here make 76, where the characters follow. The last 0 is the offset of
  // the advances, meaning there are none.
  data.RectL({}).U32(1).F32(0).F32(0).PointL({3, 4}).U32(2).U32(76).U32(0).RectL({}).U32(0);
  // Byte 0x80 tells the code pages apart: it is the euro sign, U+20AC, in Windows-1252 but a
  // control character in Latin-1.
  data.U8(0x80).U8('A').PadTo4();
  const TEmfText text = ReadEmfText(data.Record(TEmfRecordType::ExtTextOutA));
  EXPECT_EQ(text.Chars, u"\u20ACA");
  // The literal is split because A is a hex digit: written together, \x80A would be read as one
  // escape.
  EXPECT_EQ(text.AnsiChars, "\x80" "A");
}

// A small valid file to break.
std::vector<std::uint8_t> SmallFile() {
  // The result is a 108-byte header, a 24-byte rectangle and the 20-byte end record, 152 bytes in
  // all. The cases below rely on this layout for their offsets.
  TEmfRecorder rec(10, 10);
  rec.Rectangle({1, 1, 5, 5});
  return rec.Bytes();
}

// Overwrites four bytes in place, lowest byte first as the file stores them. There is no bounds
// check, so at + 4 must not exceed the size.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(EmfMetafile, HostileFilesAreRefusedWithAClearError) {
  // The rectangle record begins right after the header, so its type is at 108 and its size at 112.
  const std::size_t header = 108;
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> breakIt;
    const char* message;
  };
  // Each case breaks one thing. Offsets 0 and 4 are the header's type and size, 40 the signature,
  // 48 the byte count, 60 and 64 the length and offset of the description. The two cut files also
  // get a corrected byte count, or they would be refused for the count before the cut is noticed.
  // The overflowing description has 0x80000001 characters of 2 bytes, which is 2 in 32-bit
  // arithmetic and would seem to fit.
  const std::vector<Case> cases{
      {"empty", [](auto& b) { b.clear(); }, "shorter than its header"},
      {"not a header", [](auto& b) { Put32(b, 0, 2); }, "does not begin with a header"},
      {"no signature", [](auto& b) { Put32(b, 40, 0x12345678); }, "signature"},
      {"header size beyond the file", [](auto& b) { Put32(b, 4, 0x7FFFFFF0); }, "bad size"},
      {"header size not a multiple of 4", [](auto& b) { Put32(b, 4, 90); }, "bad size"},
      {"byte count beyond the file", [](auto& b) { Put32(b, 48, static_cast<std::uint32_t>(b.size() + 4)); }, "counts"},
      {"record size zero", [](auto& b) { Put32(b, header + 4, 0); }, "bad size"},
      {"record size beyond the file", [](auto& b) { Put32(b, header + 4, 0xFFFFFFF0); }, "bad size"},
      {"record size not a multiple of 4", [](auto& b) { Put32(b, header + 4, 26); }, "bad size"},
      {"second header", [](auto& b) { Put32(b, header, 1); }, "second header"},
      {"cut before the end record", [](auto& b) { b.resize(b.size() - 20); Put32(b, 48, static_cast<std::uint32_t>(b.size())); }, "no end-of-file"},
      {"cut inside a record", [](auto& b) { b.resize(header + 4); Put32(b, 48, static_cast<std::uint32_t>(b.size())); }, "cut off"},
      {"description beyond the header", [](auto& b) { Put32(b, 60, 1000); Put32(b, 64, 88); }, "EMF header record"},
      {"description count overflowing", [](auto& b) { Put32(b, 60, 0x80000001); Put32(b, 64, 88); }, "cannot hold"},
      {"description over the fixed fields", [](auto& b) { Put32(b, 60, 2); Put32(b, 64, 8); }, "fixed fields"},
  };
  for (const Case& c : cases) {
    // A fresh file for each case, since the change is made in place.
    std::vector<std::uint8_t> bytes = SmallFile();
    c.breakIt(bytes);
    try {
      (void)TEmfMetafile::Read(bytes);
      // Reached only when Read accepts the broken file. An exception other than EmfError is not
      // caught here and fails the test as well.
      ADD_FAILURE() << c.name << ": read";
    } catch (const EmfError& error) {
      // Looks for a part of the message, so the case must be refused for its own reason and not
      // for some other check that happens to fail first.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
    }
  }
}

TEST(EmfMetafile, BytesAfterTheEndRecordAreIgnored) {
  std::vector<std::uint8_t> bytes = SmallFile();
  const TEmfMetafile plain = TEmfMetafile::Read(bytes);
  // The byte count in the header is left as it was and is now 12 less than the buffer. That is
  // accepted, whereas a count larger than the file is refused.
  bytes.insert(bytes.end(), 12, 0xEE);
  EXPECT_EQ(TEmfMetafile::Read(bytes), plain);
}

TEST(EmfMetafile, HostileRecordDataIsRefusedNamingTheRecord) {
  struct Case {
    const char* name;
    TEmfRecord record;
    std::function<void(const TEmfRecord&)> read;
    const char* message;
  };
  // Runs the given function on a new writer and returns it, so a case can list its fields in one
  // expression and then turn them into a record of the type it needs.
  const auto data = [](auto build) {
    TEmfDataWriter out;
    build(out);
    return out;
  };
  // Several cases hold numbers that look right once they wrap at 32 bits. The polygon counts
  // 0xFFFFFFFF + 2 give 1, the stated total; 0xFFFFFFFC + 8 gives 4, inside the record; 0x40000000
  // pen entries of 4 bytes give 0. Others miss narrowly: two characters at 76 end at 80, where two
  // advances need 8 bytes but 4 are left. The last case reads a type without a name, so the
  // message has to give its number.
  const std::vector<Case> cases{
      {"polygon counting more points than it has",
       data([](auto& o) { o.RectL({}).U32(1000); }).Record(TEmfRecordType::Polygon),
       [](const TEmfRecord& r) { (void)ReadEmfPoly(r); }, "Polygon record"},
      {"polygon count overflowing a size",
       data([](auto& o) { o.RectL({}).U32(0xFFFFFFFF).U32(0).U32(0); }).Record(TEmfRecordType::Polygon16),
       [](const TEmfRecord& r) { (void)ReadEmfPoly(r); }, "cannot hold"},
      {"poly-polygon counts not adding up",
       data([](auto& o) { o.RectL({}).U32(2).U32(3).U32(1).U32(1).PointL({}).PointL({}).PointL({}); })
           .Record(TEmfRecordType::PolyPolygon),
       [](const TEmfRecord& r) { (void)ReadEmfPolyPoly(r); }, "counts 3"},
      {"poly-polygon counts overflowing 32 bits",
       data([](auto& o) { o.RectL({}).U32(2).U32(1).U32(0xFFFFFFFF).U32(2).PointL({}); })
           .Record(TEmfRecordType::PolyPolygon),
       [](const TEmfRecord& r) { (void)ReadEmfPolyPoly(r); }, "PolyPolygon record"},
      {"short rectangle", data([](auto& o) { o.U32(1).U32(2); }).Record(TEmfRecordType::Rectangle),
       [](const TEmfRecord& r) { (void)ReadEmfRect(r); }, "Rectangle record needs"},
      {"text offset beyond the record",
       data([](auto& o) { o.RectL({}).U32(1).F32(0).F32(0).PointL({}).U32(4).U32(5000).U32(0).RectL({}).U32(0); })
           .Record(TEmfRecordType::ExtTextOutW),
       [](const TEmfRecord& r) { (void)ReadEmfText(r); }, "ExtTextOutW record"},
      {"text advances beyond the record",
       data([](auto& o) { o.RectL({}).U32(1).F32(0).F32(0).PointL({}).U32(2).U32(76).U32(0).RectL({}).U32(80).U32(0); })
           .Record(TEmfRecordType::ExtTextOutW),
       [](const TEmfRecord& r) { (void)ReadEmfText(r); }, "needs 8 bytes at offset 80"},
      {"bitmap bits beyond the record",
       data([](auto& o) { o.RectL({}).Zeros(24).U32(80).U32(40).U32(120).U32(0x7FFFFFFF).Zeros(16); })
           .Record(TEmfRecordType::StretchDIBits),
       [](const TEmfRecord& r) { (void)ReadEmfBlt(r); }, "StretchDIBits record"},
      {"bitmap info offset wrapping", data([](auto& o) { o.RectL({}).Zeros(24).U32(0xFFFFFFFC).U32(8).U32(80).U32(4).Zeros(16); })
           .Record(TEmfRecordType::StretchDIBits),
       [](const TEmfRecord& r) { (void)ReadEmfBlt(r); }, "StretchDIBits record"},
      {"clip region counting more rectangles than it has",
       data([](auto& o) { o.U32(32).U32(5).U32(32).U32(1).U32(99).U32(0).RectL({}); }).Record(TEmfRecordType::ExtSelectClipRgn),
       [](const TEmfRecord& r) { (void)ReadEmfClipRegion(r); }, "region data"},
      {"clip region data beyond the record",
       data([](auto& o) { o.U32(4096).U32(5); }).Record(TEmfRecordType::ExtSelectClipRgn),
       [](const TEmfRecord& r) { (void)ReadEmfClipRegion(r); }, "ExtSelectClipRgn record"},
      {"comment longer than its record", data([](auto& o) { o.U32(100); }).Record(TEmfRecordType::GdiComment),
       [](const TEmfRecord& r) { (void)ReadEmfComment(r); }, "GdiComment record"},
      {"short font", data([](auto& o) { o.U32(1).Zeros(40); }).Record(TEmfRecordType::ExtCreateFontIndirectW),
       [](const TEmfRecord& r) { (void)ReadEmfCreateFont(r); }, "ExtCreateFontIndirectW record"},
      {"pen style entries beyond the record",
       data([](auto& o) { o.U32(1).Zeros(16).U32(0).U32(1).U32(0).U32(0).U32(0).U32(0x40000000); })
           .Record(TEmfRecordType::ExtCreatePen),
       [](const TEmfRecord& r) { (void)ReadEmfExtCreatePen(r); }, "ExtCreatePen record"},
      {"palette of more entries than it has", data([](auto& o) { o.U32(1).U16(0x300).U16(500); }).Record(TEmfRecordType::CreatePalette),
       [](const TEmfRecord& r) { (void)ReadEmfCreatePalette(r); }, "CreatePalette record"},
      {"unknown type names its number", data([](auto& o) { o.U32(1); }).Record(static_cast<TEmfRecordType>(4000)),
       [](const TEmfRecord& r) { (void)ReadEmfRect(r); }, "type 4000 record"},
  };
  for (const Case& c : cases) {
    try {
      // Building the record does not check its data; the refusal is expected from the reader of
      // its type.
      c.read(c.record);
      ADD_FAILURE() << c.name << ": read";
    } catch (const EmfError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
    }
  }
}

TEST(EmfMetafile, SixteenBitRecordsRefuseLargePoints) {
  // A signed 16-bit coordinate ends at 32767. The point has to be refused, because cutting 40000
  // down to 16 bits would turn it into -25536.
  const std::vector<TEmfPointL> points{{0, 40000}};
  EXPECT_THROW((void)MakeEmfPoly(TEmfRecordType::Polyline16, points), EmfError);
}

}  // namespace
