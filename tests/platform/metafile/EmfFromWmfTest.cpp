// Windows metafiles turned into enhanced ones: the frame from the placeable
// header, the window or the picture size; the object table's numbering;
// parameters in their stored order; hostile files refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/metafile/EmfBytes.h"
#include "platform/metafile/EmfFromWmf.h"
#include "platform/metafile/EmfRasterizer.h"
#include "platform/metafile/EmfRecordData.h"

namespace {

using namespace platform;

// Writes WMF records: each its size in words, its function and its words.
class TWmfWriter {
 public:
  TWmfWriter& Record(std::uint16_t function, std::vector<std::uint16_t> words) {
    // The size counts itself, two words, and the function, one word: a record with two parameters
    // has size 5.
    FRecords.U32(static_cast<std::uint32_t>(3 + words.size())).U16(function);
    for (const std::uint16_t word : words) FRecords.U16(word);
    return *this;
  }
  // The file, with a placeable header of `box` (left, top, right, bottom) when given.
  std::vector<std::uint8_t> Bytes(std::optional<std::array<std::int16_t, 4>> box = std::nullopt, std::uint16_t inch = 1440) const {
    TEmfDataWriter file;
    if (box) {
      file.U32(0x9AC6CDD7).U16(0);
      for (const std::int16_t side : *box) file.I16(side);
      // The last word is the checksum, left at 0 and not computed from the fields, so these tests
      // depend on a reader that does not insist on it.
      file.U16(inch).U32(0).U16(0);
    }
    // The size in words covers the 9 words of the header, the records and the 6 bytes of the end
    // record, but not the placeable header.
    const auto words = static_cast<std::uint32_t>((FRecords.Size() + 6) / 2 + 9);
    file.U16(1).U16(9).U16(0x300).U32(words).U16(4).U32(100).U16(0);
    // A record of three words with function 0 ends the file.
    file.Bytes(FRecords.Data()).U32(3).U16(0);
    return {file.Data().begin(), file.Data().end()};
  }

 private:
  TEmfDataWriter FRecords;
};

// Goes through the signed type to keep the 16-bit pattern of a negative coordinate: -10 becomes
// 0xFFF6.
std::uint16_t W(int value) { return static_cast<std::uint16_t>(static_cast<std::int16_t>(value)); }

// Keeps the order of the metafile, so the tests can tell records of one type apart by position.
std::vector<TEmfRecord> OfType(const TEmfMetafile& metafile, TEmfRecordType type) {
  std::vector<TEmfRecord> found;
  for (const TEmfRecord& record : metafile.Records()) {
    if (record.Is(type)) found.push_back(record);
  }
  return found;
}

TEST(EmfFromWmf, PlaceableFileKeepsItsBoxAndObjectNumbers) {
  // A WMF create record does not say which slot it fills: the object takes the lowest free one,
  // and later records refer to it by that number. The converter has to follow the same numbering
  // to know which object is selected.
  TWmfWriter wmf;
  wmf.Record(0x02FC, {0, 0x00FF, 0, 0});                  // CreateBrushIndirect: solid red -> slot 0
  wmf.Record(0x02FA, {5, 0, 0, 0, 0});                    // CreatePenIndirect: null -> slot 1
  wmf.Record(0x012D, {0}).Record(0x012D, {1});            // select both
  wmf.Record(0x041B, {W(720), W(720), 0, 0});             // Rectangle bottom, right, top, left
  wmf.Record(0x01F0, {0});                                // DeleteObject slot 0
  // The region must still occupy the slot just freed. If it were skipped, the blue brush would
  // land in slot 0 and later selections would pick the wrong object.
  wmf.Record(0x06FF, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // CreateRegion -> slot 0, no counterpart
  wmf.Record(0x02FC, {0, 0, 0xFF, 0});                    // a blue brush -> slot 2
  wmf.Record(0x012D, {0});                                // selecting the region is left out
  const TEmfMetafile emf = ReadMetafileBytes(wmf.Bytes(std::array<std::int16_t, 4>{0, 0, 1440, 720}));

  // Frames are in hundredths of a millimetre: 1440 units at 1440 to the inch are 25.4 mm, or 2540,
  // and 720 units are 1270.
  EXPECT_EQ(emf.Header().Frame, (TEmfRectL{0, 0, 2540, 1270}));
  const std::vector<TEmfRecord> brushes = OfType(emf, TEmfRecordType::CreateBrushIndirect);
  ASSERT_EQ(brushes.size(), 2u);
  EXPECT_EQ(ReadEmfCreateBrush(brushes[0]).Index, 1u);
  // An enhanced metafile reserves index 0 for itself, so slot 2 becomes index 3, just as slot 0
  // became 1 above.
  EXPECT_EQ(ReadEmfCreateBrush(brushes[1]).Index, 3u);
  EXPECT_EQ(ReadEmfCreateBrush(brushes[1]).Brush.Color, 0xFF0000u);
  EXPECT_EQ(OfType(emf, TEmfRecordType::SelectObject).size(), 2u);
  EXPECT_EQ(ReadEmfRect(OfType(emf, TEmfRecordType::Rectangle).front()), (TEmfRectL{0, 0, 720, 720}));

  // 1440 units across 200 pixels put the right edge of the rectangle, at 720, on pixel 100; the
  // two samples lie on either side of it.
  const TBitmap bitmap = RasterizeEmf(emf, 200, 100);
  EXPECT_EQ(bitmap.Pixel(50, 50), 0x0000FFu) << "the left half, 720 of 1440 units, is red";
  EXPECT_EQ(bitmap.Pixel(150, 50), clWhite);
}

TEST(EmfFromWmf, WindowGivesTheFrameAndTextsComeOver) {
  TWmfWriter wmf;
  wmf.Record(0x0103, {8});                 // SetMapMode anisotropic
  wmf.Record(0x020B, {W(-10), W(20)});     // SetWindowOrg y, x
  wmf.Record(0x020C, {W(480), W(960)});    // SetWindowExt y, x
  // Text fills whole words, so three characters take two words, and the position comes after them
  // with y before x.
  wmf.Record(0x0521, {3, 'H' | 'i' << 8, 0x80, W(7), W(9)});        // TextOut "Hi\x80" at (9, 7)
  // Here the position comes first. With options of 0 no rectangle stands between them and the
  // text, and the advances follow the text.
  wmf.Record(0x0A32, {W(5), W(6), 2, 0, 'O' | 'K' << 8, 10, 12});   // ExtTextOut "OK" at (6, 5), dx 10, 12
  wmf.Record(0x0324, {3, 0, 0, 10, 0, 10, 10});                     // Polygon of three points
  wmf.Record(0x0817, {1, 2, 3, 4, 40, 30, 20, 10});                 // Arc: end (2, 1), start (4, 3), box 10, 20, 30, 40
  const TEmfMetafile emf = ConvertWmfToEmf(wmf.Bytes());

  // 960 / 96 is 10 inches, or 25400, and 480 / 96 is 5 inches, or 12700. The frame starts at 0
  // although the window origin is (20, -10).
  EXPECT_EQ(emf.Header().Frame, (TEmfRectL{0, 0, 25400, 12700})) << "960 by 480 units at 96 per inch";
  const std::vector<TEmfRecord> texts = OfType(emf, TEmfRecordType::ExtTextOutW);
  ASSERT_EQ(texts.size(), 2u);
  const TEmfText hi = ReadEmfText(texts[0]);
  // Byte 0x80 is the euro sign in Windows-1252, so the text has to go through a code page; merely
  // widening the bytes would give U+0080.
  EXPECT_EQ(hi.Chars, u"Hi\u20AC");
  EXPECT_EQ(hi.Reference, (TEmfPointL{9, 7}));
  const TEmfText ok = ReadEmfText(texts[1]);
  EXPECT_EQ(ok.Chars, u"OK");
  EXPECT_EQ(ok.Reference, (TEmfPointL{6, 5}));
  EXPECT_EQ(ok.Dx, (std::vector<std::int32_t>{10, 12}));
  EXPECT_EQ(ReadEmfPoly(OfType(emf, TEmfRecordType::Polygon16).front()).Points,
            (std::vector<TEmfPointL>{{0, 0}, {10, 0}, {10, 10}}));
  const TEmfArc arc = ReadEmfArc(OfType(emf, TEmfRecordType::Arc).front());
  EXPECT_EQ(arc.Box, (TEmfRectL{10, 20, 30, 40}));
  EXPECT_EQ(arc.Start, (TEmfPointL{4, 3}));
  EXPECT_EQ(arc.End, (TEmfPointL{2, 1}));
}

TEST(EmfFromWmf, PictureSizeGivesTheFrameOfAFileWithoutBox) {
  TWmfWriter wmf;
  wmf.Record(0x020C, {W(100), W(200)});
  // The size passed in takes precedence over the window: 200 units at 96 to the inch would have
  // made a frame about 5292 wide.
  const TEmfMetafile emf = ConvertWmfToEmf(wmf.Bytes(), TWmfPictureSize{TEmfMapMode::Anisotropic, 5000, 2500});
  EXPECT_EQ(emf.Header().Frame, (TEmfRectL{0, 0, 5000, 2500}));
}

TEST(EmfFromWmf, HostileFilesAreRefused) {
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    // Only a part of the expected message, searched for in the error's text.
    const char* message;
  };
  const auto withRecord = [](std::uint16_t function, std::vector<std::uint16_t> words) {
    // Captures by value, because the function it returns is called after the parameters of
    // withRecord are gone.
    return [function, words] { return TWmfWriter().Record(function, words).Bytes(); };
  };
  const std::vector<Case> cases{
      {"placeable header without a metafile header", [] {
         std::vector<std::uint8_t> b = TWmfWriter().Bytes(std::array<std::int16_t, 4>{0, 0, 10, 10});
         // The placeable header takes the first 22 bytes and stays whole; everything after it is
         // cleared.
         std::fill(b.begin() + 22, b.end(), 0);
         return b;
       }, "no metafile header"},
      {"placeable header cut", [] { return std::vector<std::uint8_t>{0xD7, 0xCD, 0xC6, 0x9A, 0}; }, "WMF file needs"},
      {"record of fewer than three words", [] {
         std::vector<std::uint8_t> b = TWmfWriter().Record(0x0213, {1, 2}).Bytes();
         // The first record starts after the 18 bytes of the header, so this lowers its size from
         // 5 words to 2, less than its own size and function need.
         b[18] = 2;
         return b;
       }, "bad size"},
      {"record longer than the file", [] {
         std::vector<std::uint8_t> b = TWmfWriter().Record(0x0213, {1, 2}).Bytes();
         // The third byte of the size: 5 words become 0x100005, far more than the file holds.
         b[20] = 0x10;
         return b;
       }, "bad size"},
      {"polygon counting more points than it has", withRecord(0x0324, {500, 1, 2}), "WMF record 804"},
      {"poly-polygon counts beyond the record", withRecord(0x0538, {2, 1, 400, 0, 0}), "WMF record 1336"},
      {"text longer than its record", withRecord(0x0521, {200, 0}), "WMF record 1313"},
      {"bitmap header beyond the record", withRecord(0x0F43, {0x20, 0xCC, 0, 1, 1, 0, 0, 1, 1, 0, 0, 40, 0}), "bitmap"},
      {"line missing its point", withRecord(0x0213, {1}), "WMF record 531"},
      {"neither kind", [] { return std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'}; }, "neither"},
  };
  // Messages about a record give its function in decimal: 0x0324 is 804, 0x0538 is 1336, 0x0521 is
  // 1313 and 0x0213 is 531.
  for (const Case& c : cases) {
    try {
      (void)ReadMetafileBytes(c.bytes());
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << c.name << ": read";
    } catch (const EmfError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
    }
  }
}

}  // namespace
