// Converting Windows metafile records to enhanced-metafile records: the
// object table's lowest-free-slot numbering made explicit, 16-bit
// parameters (stored in reverse order) widened, texts taken as
// Windows-1252, and a frame chosen from the placeable header or the window.

#include "platform/metafile/EmfFromWmf.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/text/CodePageText.h"
#include "platform/metafile/EmfBytes.h"
#include "platform/metafile/EmfRecordData.h"
#include "platform/text/FontCharsets.h"
#include "platform/metafile/WmfRecordTypes.h"

namespace platform {

namespace {

constexpr int AnsiCodePage = 1252;
// The most SaveDC levels whose character set is kept.
constexpr std::size_t MaxSavedLevels = 4096;

// One WMF record's parameters: 16-bit words after the size and function.
class TWmfParams {
 public:
  // FReader keeps a view of FName, not a copy, so FName has to be declared, and thus built, before
  // it. A copy of this object would still view the first one's name; pass it by reference.
  TWmfParams(std::span<const std::uint8_t> bytes, std::string name) : FName(std::move(name)), FReader(bytes, FName) {}
  std::size_t Words() const { return FReader.Size() / 2; }
  std::int16_t I16(std::size_t word) const { return FReader.I16(2 * word); }
  std::uint16_t U16(std::size_t word) const { return FReader.U16(2 * word); }
  std::uint32_t U32(std::size_t word) const { return FReader.U32(2 * word); }
  std::span<const std::uint8_t> Bytes(std::size_t word, std::size_t count) const { return FReader.Span(2 * word, count); }
  std::span<const std::uint8_t> Rest(std::size_t word) const {
    // Fails when the start lies past the end, before the subtraction below could wrap round to a
    // huge count. A start exactly at the end is allowed and gives an empty span.
    FReader.Need(2 * word, 0);
    return FReader.Span(2 * word, FReader.Size() - 2 * word);
  }
  void NeedWords(std::size_t word, std::uint64_t count) const { FReader.NeedItems(2 * word, count, 2); }
  [[noreturn]] void Fail(std::string_view problem) const { FReader.Fail(problem); }

 private:
  std::string FName;
  TEmfDataReader FReader;
};

// The size of a DIB's info header with its colour table; nullopt when the
// bytes do not hold one.
std::optional<std::size_t> DibInfoSize(std::span<const std::uint8_t> dib, std::uint32_t usage) {
  const TEmfDataReader reader(dib, "bitmap");
  if (!reader.Has(0, 4)) return std::nullopt;
  const std::uint32_t headerSize = reader.U32(0);
  // Summed in 64 bits, as the colour count comes from the file and may be near 2^32; four times
  // that would wrap in 32 bits and pass the size check below.
  std::uint64_t size = headerSize;
  // The 12-byte header has its bit count at offset 10 and three-byte colours: 8 bits a pixel make
  // 12 + 3 * 256 = 780 bytes.
  if (headerSize == 12) {
    if (!reader.Has(0, 12)) return std::nullopt;
    const std::uint16_t bits = reader.U16(10);
    if (bits <= 8) size += 3 * (std::uint64_t{1} << bits);
  } else {
    if (headerSize < 40 || !reader.Has(0, 40)) return std::nullopt;
    const std::uint16_t bits = reader.U16(14);
    const std::uint32_t compression = reader.U32(16);
    const std::uint32_t used = reader.U32(32);
    // A count of zero means the full table for the depth: 8 bits a pixel give 256 colours, so 40 +
    // 1024 = 1064 bytes with RGB entries. Above 8 bits it means no table.
    const std::uint64_t colours = used != 0 ? used : bits <= 8 ? std::uint64_t{1} << bits : 0;
    // With palette colours the table holds 16-bit palette indexes instead of four-byte colours.
    size += colours * (usage == EmfDibPalColors ? 2 : 4);
    // Colour masks follow the header separately only when it is 40 bytes long; longer headers have
    // room for them inside and already count them in their size.
    if (headerSize == 40 && (compression == 3 || compression == 6)) size += compression == 3 ? 12 : 16;
  }
  if (size > dib.size()) return std::nullopt;
  return static_cast<std::size_t>(size);
}

// Cuts the rest of the record in two at the size DibInfoSize finds: header and colours go to Info,
// everything after them to Bits. A bitmap whose header does not fit ends the conversion with an
// EmfError naming the record.
TEmfDib SplitDib(const TWmfParams& params, std::size_t word, std::uint32_t usage) {
  const std::span<const std::uint8_t> bytes = params.Rest(word);
  const std::optional<std::size_t> infoSize = DibInfoSize(bytes, usage);
  if (!infoSize) params.Fail("carries a bitmap whose header does not fit");
  TEmfDib dib;
  dib.Info.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*infoSize));
  dib.Bits.assign(bytes.begin() + static_cast<std::ptrdiff_t>(*infoSize), bytes.end());
  return dib;
}

// The part of the drawing to show and the scale that gives it a physical size: 1440 units at 1440
// to the inch are 2540 hundredths of a millimetre. Convert takes it from the placeable header, the
// window records or a default, in that order.
struct TFrameChoice {
  TEmfRectL Box;        // logical units
  double UnitsPerInch;  // of those units
};

// Converts one file, once: Convert reads the headers, looks ahead for the window, then passes the
// records in file order to ConvertRecord, which appends to FRecords. The order matters because
// object slots, the selected character set and the origins depend on the records before. Convert
// moves FRecords out at the end, so an instance is not to be used again. The file's bytes are
// viewed, not copied, and must outlive it.
class TWmfConverter {
 public:
  TWmfConverter(std::span<const std::uint8_t> bytes, const std::optional<TWmfPictureSize>& picture)
      : FBytes(bytes), FPicture(picture) {}

  TEmfMetafile Convert();

 private:
  void ReadHeaders();
  std::optional<TFrameChoice> WindowOfRecords() const;
  void ConvertRecord(std::uint16_t function, const TWmfParams& p);
  std::uint32_t NewObject(bool isRegion);
  std::optional<std::uint32_t> EmfIndex(std::uint16_t slot, bool selectable) const;
  void Emit(TEmfRecord record) { FRecords.push_back(std::move(record)); }
  void Text(std::int16_t x, std::int16_t y, std::span<const std::uint8_t> chars, std::uint32_t options,
            const TEmfRectL& rect, std::vector<std::int32_t> dx);
  void StretchBits(std::uint32_t rop, TEmfDib dib, std::int32_t xDest, std::int32_t yDest,
                   std::int32_t cxDest, std::int32_t cyDest, std::int32_t xSrc, std::int32_t ySrc, std::int32_t cxSrc,
                   std::int32_t cySrc);

  std::span<const std::uint8_t> FBytes;
  std::optional<TWmfPictureSize> FPicture;
  std::optional<TFrameChoice> FPlaceable;
  // Byte offset of the first record after the headers. WindowOfRecords and Convert both start
  // here, so ReadHeaders has to run before them.
  std::size_t FRecordsStart = 0;
  std::vector<TEmfRecord> FRecords;
  // Each slot of the WMF object table: free, an object (its EMF index is
  // the slot + 1), or a region (no EMF counterpart).
  enum class TSlot : std::uint8_t { Free, Object, Region };
  // Deleting an object marks its slot free but never removes it, so the length at the end is the
  // most slots the file needed and gives the header's handle count.
  std::vector<TSlot> FSlots;
  // Texts are in the code page of the selected font's character set: the
  // fonts' sets by slot, the selected one, and those SaveDC kept.
  std::map<std::uint16_t, TFontCharset> FFontCharsets;
  // Holds until a font is selected; selecting a pen or a brush leaves it alone.
  TFontCharset FCharset = DEFAULT_CHARSET;
  // Entry i is the set in force when SaveDC number i + 1 was met.
  std::vector<TFontCharset> FSavedCharsets;
  // The origins as last set or moved. The offset records give relative steps but are written out
  // as absolute origins, which takes a running sum.
  TEmfPointL FWindowOrg;
  TEmfPointL FViewportOrg;
};

// Accepts an optional placeable header followed by the standard one, and leaves the start of the
// records in FRecordsStart. A file too short for either header, or with a wrong type or header
// length, is an EmfError.
void TWmfConverter::ReadHeaders() {
  const TEmfDataReader file(FBytes, "WMF file");
  std::size_t at = 0;
  if (file.Has(0, 4) && file.U32(0) == WmfPlaceableKey) {
    file.Need(0, WmfPlaceableSize);
    const TEmfRectL box{file.I16(6), file.I16(8), file.I16(10), file.I16(12)};
    const std::uint16_t inch = file.U16(14);
    // A zero resolution would later mean dividing by nothing, so 1440 units to the inch, one unit
    // a twip, stands in for it.
    FPlaceable = TFrameChoice{box, inch == 0 ? 1440.0 : inch};
    at = WmfPlaceableSize;
  }
  file.Need(at, WmfMetaHeaderSize);
  const std::uint16_t type = file.U16(at);
  const std::uint16_t headerWords = file.U16(at + 2);
  if ((type != 1 && type != 2) || headerWords != WmfMetaHeaderWords) throw EmfError("WMF file has no metafile header");
  FSlots.assign(std::min<std::size_t>(file.U16(at + 12), 0xFFFE), TSlot::Free);
  FRecordsStart = at + WmfMetaHeaderSize;
}

// Looks through the records for the first window origin and the first window extent, without
// converting anything. A bad record just ends the search; Convert meets the same record later and
// reports it. Without a usable extent there is no choice, while a missing origin counts as 0, 0.
std::optional<TFrameChoice> TWmfConverter::WindowOfRecords() const {
  const TEmfDataReader file(FBytes, "WMF file");
  std::optional<TEmfPointL> origin;
  std::optional<TEmfPointL> extent;
  for (std::size_t at = FRecordsStart; file.Has(at, 6);) {
    // The size is in 16-bit words and includes the size and function fields; doubled in 64 bits it
    // cannot wrap.
    const std::uint64_t size = std::uint64_t{file.U32(at)} * 2;
    const auto function = static_cast<TWmfFunction>(file.U16(at + 4));
    // A size under 6 bytes is less than the record's own fields, and a size of zero would keep the
    // loop on the same record for ever.
    if (size < 6 || !file.Has(at, size) || function == TWmfFunction::Eof) break;
    // Ten bytes are the six of size and function plus two words, y before x.
    if (size >= 10 && function == TWmfFunction::SetWindowOrg && !origin) origin = TEmfPointL{file.I16(at + 8), file.I16(at + 6)};
    if (size >= 10 && function == TWmfFunction::SetWindowExt && !extent) extent = TEmfPointL{file.I16(at + 8), file.I16(at + 6)};
    at += static_cast<std::size_t>(size);
  }
  // A window with no width or no height cannot be scaled to a frame.
  if (!extent || extent->X == 0 || extent->Y == 0) return std::nullopt;
  const TEmfPointL o = origin.value_or(TEmfPointL{});
  // A negative extent runs backwards from the origin, so the corners are sorted: origin 1000 with
  // extent -400 gives 600 to 1000.
  return TFrameChoice{{std::min(o.X, o.X + extent->X), std::min(o.Y, o.Y + extent->Y), std::max(o.X, o.X + extent->X),
                       std::max(o.Y, o.Y + extent->Y)},
                      96};
}

// Takes the lowest free slot, as playing a WMF does, because later records name objects by that
// number alone. With slots used, free, used it takes slot 1 and returns EMF index 2. The table
// grows by a slot when none is free. Each creating record must call this exactly once, or the
// numbers of later objects shift.
std::uint32_t TWmfConverter::NewObject(bool isRegion) {
  auto free = std::find(FSlots.begin(), FSlots.end(), TSlot::Free);
  if (free == FSlots.end()) {
    // Keeps the highest index at 0xFFFE, so that the handle count, one more than the slots, still
    // fits in 16 bits.
    if (FSlots.size() >= 0xFFFE) throw EmfError("WMF file creates more objects than a table holds");
    FSlots.push_back(TSlot::Free);
    free = FSlots.end() - 1;
  }
  *free = isRegion ? TSlot::Region : TSlot::Object;
  // One above the slot, since index 0 in an enhanced metafile stands for the metafile itself.
  return static_cast<std::uint32_t>(free - FSlots.begin()) + 1;
}

// Turns a WMF slot into its EMF index, or nullopt when the slot is beyond the table or free;
// callers then write no record. With `selectable` a region gives nullopt too, because no EMF
// record ever created it.
std::optional<std::uint32_t> TWmfConverter::EmfIndex(std::uint16_t slot, bool selectable) const {
  if (slot >= FSlots.size() || FSlots[slot] == TSlot::Free) return std::nullopt;
  if (selectable && FSlots[slot] == TSlot::Region) return std::nullopt;
  return std::uint32_t{slot} + 1;
}

// Decodes the bytes by the character set selected at this point in the file, so it must run in
// record order, after the SelectObject and RestoreDC records before it.
void TWmfConverter::Text(std::int16_t x, std::int16_t y, std::span<const std::uint8_t> chars, std::uint32_t options,
                         const TEmfRectL& rect, std::vector<std::int32_t> dx) {
  TEmfText text;
  text.Reference = {x, y};
  // Other option bits are dropped, so they cannot change how the EMF record is read.
  text.Options = options & (EmfEtoOpaque | EmfEtoClipped);
  text.Rect = rect;
  text.Chars = CodePageToUtf16(std::string(chars.begin(), chars.end()), CharsetCodePage(FCharset, AnsiCodePage));
  // Spacings are one for each byte. Where two bytes make one character, 4 bytes become 2
  // characters and the 4 spacings no longer match, so they are left out.
  if (dx.size() == text.Chars.size()) text.Dx = std::move(dx);
  Emit(MakeEmfTextW(text));
}

// Fills one StretchDIBits record from the three bitmap functions. Coordinates arrive widened to 32
// bits, so the sums for the bounds cannot overflow: 32767 + 32767 is 65534.
void TWmfConverter::StretchBits(std::uint32_t rop, TEmfDib dib, std::int32_t xDest, std::int32_t yDest,
                                std::int32_t cxDest, std::int32_t cyDest, std::int32_t xSrc, std::int32_t ySrc,
                                std::int32_t cxSrc, std::int32_t cySrc) {
  TEmfBlt blt;
  blt.XDest = xDest;
  blt.YDest = yDest;
  blt.CxDest = cxDest;
  blt.CyDest = cyDest;
  blt.XSrc = xSrc;
  blt.YSrc = ySrc;
  blt.CxSrc = cxSrc;
  blt.CySrc = cySrc;
  blt.Rop = rop;
  blt.Bounds = {xDest, yDest, xDest + cxDest, yDest + cyDest};
  blt.Dib = std::move(dib);
  Emit(MakeEmfStretchDIBits(blt));
}

// Translates one record into at most one EMF record, appended to FRecords, and updates slots,
// character sets and origins on the way. Parameters lie last argument first, which is why most
// word numbers below run downwards. Reading past the end throws an EmfError through `p`, which
// ends the whole conversion.
void TWmfConverter::ConvertRecord(std::uint16_t function, const TWmfParams& p) {
  using F = TWmfFunction;
  using T = TEmfRecordType;
  // y comes first, x after it.
  const auto point = [&](std::size_t word) { return TEmfPointL{p.I16(word + 1), p.I16(word)}; };
  // Rectangles are stored bottom, right, top, left.
  const auto rect = [&](std::size_t word) { return TEmfRectL{p.I16(word + 3), p.I16(word + 2), p.I16(word + 1), p.I16(word)}; };
  // Points in a list are stored x before y, the opposite of `point`. The count is checked against
  // the record before space is reserved for it.
  const auto points = [&](std::size_t word, std::size_t count) {
    p.NeedWords(word, std::uint64_t{count} * 2);
    std::vector<TEmfPointL> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) list.push_back({p.I16(word + 2 * i), p.I16(word + 2 * i + 1)});
    return list;
  };
  switch (static_cast<F>(function)) {
    case F::SaveDC:
      Emit(MakeEmfEmpty(T::SaveDC));
      if (FSavedCharsets.size() < MaxSavedLevels) FSavedCharsets.push_back(FCharset);
      break;
    case F::RestoreDC: {
      const std::int16_t level = p.I16(0);
      // Widened with its sign, so that -1 becomes 0xFFFFFFFF and not 65535.
      Emit(MakeEmfValue(T::RestoreDC, static_cast<std::uint32_t>(static_cast<std::int32_t>(level))));
      // Negative: that many levels back; positive: the level of that number.
      const std::size_t saved = FSavedCharsets.size();
      // The number of saved sets left afterwards. Staying at `saved` means nothing is restored, as
      // for level 0 or a level that was never saved.
      std::size_t keep = saved;
      // With three sets saved, level -1 keeps 2 and restores the third; level -5 is cut to three
      // steps and restores the first.
      if (level < 0) keep = saved - std::min<std::size_t>(saved, static_cast<std::size_t>(-level));
      // Levels count from 1: level 1 keeps none and restores the first set, level 3 keeps two and
      // restores the third.
      if (level > 0) keep = std::min<std::size_t>(saved, static_cast<std::size_t>(level) - 1);
      if (keep < FSavedCharsets.size()) {
        FCharset = FSavedCharsets[keep];
        FSavedCharsets.resize(keep);
      }
      break;
    }
    case F::RealizePalette:
      Emit(MakeEmfEmpty(T::RealizePalette));
      break;
    case F::SetBkMode:
      Emit(MakeEmfValue(T::SetBkMode, p.U16(0)));
      break;
    case F::SetMapMode:
      Emit(MakeEmfValue(T::SetMapMode, p.U16(0)));
      break;
    case F::SetRop2:
      Emit(MakeEmfValue(T::SetRop2, p.U16(0)));
      break;
    case F::SetPolyFillMode:
      Emit(MakeEmfValue(T::SetPolyFillMode, p.U16(0)));
      break;
    case F::SetStretchBltMode:
      Emit(MakeEmfValue(T::SetStretchBltMode, p.U16(0)));
      break;
    case F::SetTextAlign:
      Emit(MakeEmfValue(T::SetTextAlign, p.U16(0)));
      break;
    case F::SetBkColor:
      Emit(MakeEmfValue(T::SetBkColor, p.U32(0)));
      break;
    case F::SetTextColor:
      Emit(MakeEmfValue(T::SetTextColor, p.U32(0)));
      break;
    case F::SetWindowOrg:
      FWindowOrg = point(0);
      Emit(MakeEmfPoint(T::SetWindowOrgEx, FWindowOrg));
      break;
    case F::SetViewportOrg:
      FViewportOrg = point(0);
      Emit(MakeEmfPoint(T::SetViewportOrgEx, FViewportOrg));
      break;
    case F::OffsetWindowOrg: {
      const TEmfPointL by = point(0);
      // The step is added to the running origin and the sum written as an absolute origin.
      FWindowOrg = {FWindowOrg.X + by.X, FWindowOrg.Y + by.Y};
      Emit(MakeEmfPoint(T::SetWindowOrgEx, FWindowOrg));
      break;
    }
    case F::OffsetViewportOrg: {
      const TEmfPointL by = point(0);
      FViewportOrg = {FViewportOrg.X + by.X, FViewportOrg.Y + by.Y};
      Emit(MakeEmfPoint(T::SetViewportOrgEx, FViewportOrg));
      break;
    }
    case F::SetWindowExt:
    case F::SetViewportExt: {
      const TEmfPointL ext = point(0);
      Emit(MakeEmfSize(function == static_cast<std::uint16_t>(F::SetWindowExt) ? T::SetWindowExtEx : T::SetViewportExtEx,
                       {ext.X, ext.Y}));
      break;
    }
    case F::ScaleWindowExt:
    case F::ScaleViewportExt:
      // Read from the last word to the first: numerator and denominator for x, then the same for
      // y.
      Emit(MakeEmfScaleExt(function == static_cast<std::uint16_t>(F::ScaleWindowExt) ? T::ScaleWindowExtEx : T::ScaleViewportExtEx,
                           {p.I16(3), p.I16(2), p.I16(1), p.I16(0)}));
      break;
    case F::MoveTo:
      Emit(MakeEmfPoint(T::MoveToEx, point(0)));
      break;
    case F::LineTo:
      Emit(MakeEmfPoint(T::LineTo, point(0)));
      break;
    case F::Rectangle:
      Emit(MakeEmfRect(T::Rectangle, rect(0)));
      break;
    case F::Ellipse:
      Emit(MakeEmfRect(T::Ellipse, rect(0)));
      break;
    case F::IntersectClipRect:
      Emit(MakeEmfRect(T::IntersectClipRect, rect(0)));
      break;
    case F::ExcludeClipRect:
      Emit(MakeEmfRect(T::ExcludeClipRect, rect(0)));
      break;
    case F::RoundRect:
      // The corner ellipse's height and width come first, so the rectangle starts at word 2.
      Emit(MakeEmfRoundRect({rect(2), {p.I16(1), p.I16(0)}}));
      break;
    case F::Arc:
    case F::Pie:
    case F::Chord: {
      const T type = function == static_cast<std::uint16_t>(F::Arc) ? T::Arc
                     : function == static_cast<std::uint16_t>(F::Pie) ? T::Pie : T::Chord;
      // The end point is at word 0, the start point at 2 and the rectangle at 4.
      Emit(MakeEmfArc(type, {rect(4), point(2), point(0)}));
      break;
    }
    case F::Polygon:
    case F::Polyline: {
      const std::vector<TEmfPointL> list = points(1, p.U16(0));
      Emit(MakeEmfPoly(function == static_cast<std::uint16_t>(F::Polygon) ? T::Polygon16 : T::Polyline16, list));
      break;
    }
    case F::PolyPolygon: {
      const std::uint16_t figures = p.U16(0);
      // Checks the whole list of counts before the points behind it are located.
      p.NeedWords(1, figures);
      std::vector<std::vector<TEmfPointL>> all;
      // The points follow all the counts. Two figures of 3 and 4 points have counts at words 1 and
      // 2, points from word 3 and from word 9.
      std::size_t word = 1 + std::size_t{figures};
      for (std::uint16_t i = 0; i < figures; ++i) {
        const std::uint16_t count = p.U16(1 + std::size_t{i});
        all.push_back(points(word, count));
        word += 2 * std::size_t{count};
      }
      Emit(MakeEmfPolyPoly(T::PolyPolygon16, all));
      break;
    }
    case F::SelectObject:
      // A region slot yields no record here.
      if (const auto index = EmfIndex(p.U16(0), true)) Emit(MakeEmfValue(T::SelectObject, *index));
      // Slots without an entry hold no font, so the current character set stays.
      if (const auto font = FFontCharsets.find(p.U16(0)); font != FFontCharsets.end()) FCharset = font->second;
      break;
    case F::SelectPalette:
      if (const auto index = EmfIndex(p.U16(0), true)) Emit(MakeEmfValue(T::SelectPalette, *index));
      break;
    case F::DeleteObject: {
      const std::uint16_t slot = p.U16(0);
      if (const auto index = EmfIndex(slot, true)) Emit(MakeEmfValue(T::DeleteObject, *index));
      // Regions are freed as well, though no EMF record is written for them; otherwise the next
      // object would get a higher number than the file expects.
      if (slot < FSlots.size()) FSlots[slot] = TSlot::Free;
      // The slot may next hold a pen, whose selection must not bring back the old font's character
      // set.
      FFontCharsets.erase(slot);
      break;
    }
    case F::CreatePenIndirect: {
      // The width is a point of which x alone is used; its y, word 2, is skipped, so the colour
      // starts at word 3.
      const TEmfLogPen pen{p.U16(0), p.I16(1), p.U32(3)};
      Emit(MakeEmfCreatePen({NewObject(false), pen}));
      break;
    }
    case F::CreateBrushIndirect: {
      const TEmfLogBrush brush{p.U16(0), p.U32(1), p.U16(3)};
      Emit(MakeEmfCreateBrush({NewObject(false), brush}));
      break;
    }
    case F::CreatePatternBrush:
      // An old device-dependent pattern: kept as a hollow brush so that
      // the object numbers after it stay right.
      p.NeedWords(0, 1);
      Emit(MakeEmfCreateBrush({NewObject(false), {static_cast<std::uint32_t>(TEmfBrushStyle::Null), 0, 0}}));
      break;
    case F::DibCreatePatternBrush: {
      const std::uint16_t usage = p.U16(1);
      // The bitmap follows the style and usage words.
      TEmfDib dib = SplitDib(p, 2, usage);
      Emit(MakeEmfCreateDibPatternBrush({NewObject(false), usage, std::move(dib)}));
      break;
    }
    case F::CreateFontIndirect: {
      TEmfLogFont font;
      font.Height = p.I16(0);
      font.Width = p.I16(1);
      font.Escapement = p.I16(2);
      font.Orientation = p.I16(3);
      font.Weight = p.I16(4);
      // Eight one-byte fields fill words 5 to 8, and the face name begins at word 9.
      const std::span<const std::uint8_t> flags = p.Bytes(5, 8);
      font.Italic = flags[0];
      font.Underline = flags[1];
      font.StrikeOut = flags[2];
      font.CharSet = flags[3];
      font.OutPrecision = flags[4];
      font.ClipPrecision = flags[5];
      font.Quality = flags[6];
      font.PitchAndFamily = flags[7];
      const std::span<const std::uint8_t> face = p.Rest(9);
      std::string name;
      // The name ends at a zero byte, at the record's end or after 31 characters, which leaves
      // room for the terminator in a 32-character face name.
      for (std::size_t i = 0; i < face.size() && i < 31 && face[i] != 0; ++i) name.push_back(static_cast<char>(face[i]));
      font.FaceName = CodePageToUtf16(name, AnsiCodePage);
      const std::uint32_t index = NewObject(false);
      // Keyed by the WMF slot, one below the EMF index, because SelectObject and DeleteObject look
      // it up by slot.
      FFontCharsets[static_cast<std::uint16_t>(index - 1)] = font.CharSet;
      Emit(MakeEmfCreateFont({index, font}));
      break;
    }
    case F::CreatePalette: {
      const std::uint16_t count = p.U16(1);
      // Word 0 is not used, the count is word 1, and the entries of two words each start at word
      // 2.
      p.NeedWords(2, std::uint64_t{count} * 2);
      TEmfCreatePalette palette{NewObject(false), {}};
      for (std::uint16_t i = 0; i < count; ++i) palette.Entries.push_back(p.U32(2 + 2 * std::size_t{i}));
      Emit(MakeEmfCreatePalette(palette));
      break;
    }
    case F::CreateRegion:
      // Writes nothing, but the slot has to be taken so that objects created later keep their
      // numbers.
      NewObject(true);
      break;
    case F::TextOut: {
      const std::uint16_t count = p.U16(0);
      // The string is padded to whole words: 5 characters take 3, so y is at word 4 and x at word
      // 5.
      const std::size_t stringWords = (std::size_t{count} + 1) / 2;
      const std::span<const std::uint8_t> chars = p.Bytes(1, count);
      Text(p.I16(2 + stringWords), p.I16(1 + stringWords), chars, 0, {}, {});
      break;
    }
    case F::ExtTextOut: {
      const std::int16_t y = p.I16(0);
      const std::int16_t x = p.I16(1);
      const std::uint16_t count = p.U16(2);
      const std::uint16_t options = p.U16(3);
      std::size_t word = 4;
      TEmfRectL box;
      // The rectangle is in the record only when one of these options is set; without them the
      // string starts at word 4.
      if ((options & (EmfEtoOpaque | EmfEtoClipped)) != 0) {
        // Unlike other rectangles, this one is stored left, top, right, bottom.
        box = {p.I16(4), p.I16(5), p.I16(6), p.I16(7)};
        word += 4;
      }
      const std::span<const std::uint8_t> chars = p.Bytes(word, count);
      word += (std::size_t{count} + 1) / 2;
      std::vector<std::int32_t> dx;
      // Spacings are optional, and their presence shows only in the record's length. Three
      // characters without a rectangle fill words 4 and 5, so spacings need at least 9 words in
      // all.
      if (p.Words() >= word + count) {
        for (std::size_t i = 0; i < count; ++i) dx.push_back(p.I16(word + i));
      }
      Text(x, y, chars, options, box, std::move(dx));
      break;
    }
    case F::PatBlt: {
      const std::uint32_t rop = p.U32(0);
      Emit(MakeEmfBitBltWithoutBits(p.I16(5), p.I16(4), p.I16(3), p.I16(2), rop));
      break;
    }
    case F::StretchDib: {
      const std::uint32_t rop = p.U32(0);
      const std::uint16_t usage = p.U16(2);
      // Two words of raster operation, one of usage and eight of coordinates come before the
      // bitmap.
      TEmfDib dib = SplitDib(p, 11, usage);
      StretchBits(rop, std::move(dib), p.I16(10), p.I16(9), p.I16(8), p.I16(7), p.I16(6), p.I16(5), p.I16(4), p.I16(3));
      break;
    }
    case F::DibStretchBlt: {
      const std::uint32_t rop = p.U32(0);
      // The form without a bitmap has an unused word 6, which moves the destination up by one: it
      // sits at words 7 to 10, against 6 to 9 with a bitmap.
      if (p.Words() <= 11) {  // no bitmap: a pattern over the destination
        Emit(MakeEmfBitBltWithoutBits(p.I16(10), p.I16(9), p.I16(8), p.I16(7), rop));
        break;
      }
      TEmfDib dib = SplitDib(p, 10, EmfDibRgbColors);
      StretchBits(rop, std::move(dib), p.I16(9), p.I16(8), p.I16(7), p.I16(6), p.I16(5), p.I16(4), p.I16(3), p.I16(2));
      break;
    }
    case F::DibBitBlt: {
      const std::uint32_t rop = p.U32(0);
      // Here too the short form has an unused word, at 4, so its destination is at words 5 to 8
      // and not 4 to 7.
      if (p.Words() <= 9) {
        Emit(MakeEmfBitBltWithoutBits(p.I16(8), p.I16(7), p.I16(6), p.I16(5), rop));
        break;
      }
      TEmfDib dib = SplitDib(p, 8, EmfDibRgbColors);
      const std::int16_t cx = p.I16(5);
      const std::int16_t cy = p.I16(4);
      // One width and height serve both source and destination, so nothing is scaled.
      StretchBits(rop, std::move(dib), p.I16(7), p.I16(6), cx, cy, p.I16(3), p.I16(2), cx, cy);
      break;
    }
    // Functions without a case leave no trace in the result, and the conversion goes on.
    default:
      break;
  }
}

// Settles frame and scale first, writes four records that map the frame's box onto the device,
// then converts the file's own records behind them. Those may replace the mapping again. A file
// may end with an Eof record or simply stop after a whole record; anything cut off is an EmfError.
TEmfMetafile TWmfConverter::Convert() {
  ReadHeaders();
  // The logical box the frame shows, and the frame's size in hundredths
  // of a millimetre.
  const std::optional<TFrameChoice> window = WindowOfRecords();
  // The placeable header wins over the window found in the records, and 1024 by 768 at 96 to the
  // inch serves when neither is there.
  TFrameChoice frame = FPlaceable.value_or(window.value_or(TFrameChoice{{0, 0, 1024, 768}, 96}));
  const auto extent = [](std::int32_t low, std::int32_t high) {
    // Subtracted in 64 bits and never below 1, so an empty or reversed box cannot give a zero
    // size.
    return static_cast<double>(std::max<std::int64_t>(1, std::int64_t{high} - low));
  };
  double width = extent(frame.Box.Left, frame.Box.Right);
  double height = extent(frame.Box.Top, frame.Box.Bottom);
  double unitsPerInch = std::clamp(frame.UnitsPerInch, 1.0, 10000.0);
  // 2540 hundredths of a millimetre make an inch: 960 units at 96 to the inch are 25400.
  double frameWidth = width * 2540 / unitsPerInch;
  double frameHeight = height * 2540 / unitsPerInch;
  // The caller's size changes how large the picture is, not which part of the drawing it shows. It
  // is used just for the two mapping modes with free extents, and never over a placeable header.
  if (!FPlaceable && FPicture && FPicture->XExt > 0 && FPicture->YExt > 0 &&
      (FPicture->MapMode == TEmfMapMode::Anisotropic || FPicture->MapMode == TEmfMapMode::Isotropic)) {
    frameWidth = FPicture->XExt;
    frameHeight = FPicture->YExt;
    unitsPerInch = 96;
  }

  // A reference device of whole pixels per inch, the viewport the frame's
  // size in its pixels.
  TEmfHeader header;
  const auto perInch = static_cast<std::int32_t>(std::lround(unitsPerInch));
  // Ten inches of device, 254 mm: at 96 to the inch that is 960 pixels.
  header.Device = {perInch * 10, perInch * 10};
  header.Millimeters = {254, 254};
  const auto pixels = [perInch](double hundredths) {
    // Clamped while still a double, as converting one beyond the 32-bit range would be undefined.
    return static_cast<std::int32_t>(std::clamp<double>(std::nearbyint(hundredths * perInch / 2540), 1, INT32_MAX / 2));
  };
  const auto whole = [](double value) { return static_cast<std::int32_t>(std::clamp<double>(std::nearbyint(value), 1, INT32_MAX / 2)); };
  header.Frame = {0, 0, whole(frameWidth), whole(frameHeight)};
  // Bounds include their last pixel, so a frame 96 pixels wide runs from 0 to 95.
  header.Bounds = {0, 0, pixels(frameWidth) - 1, pixels(frameHeight) - 1};
  // Has to come before the extents, which are ignored in mapping modes with fixed scales.
  Emit(MakeEmfValue(TEmfRecordType::SetMapMode, static_cast<std::uint32_t>(TEmfMapMode::Anisotropic)));
  Emit(MakeEmfPoint(TEmfRecordType::SetWindowOrgEx, {frame.Box.Left, frame.Box.Top}));
  Emit(MakeEmfSize(TEmfRecordType::SetWindowExtEx, {whole(width), whole(height)}));
  Emit(MakeEmfSize(TEmfRecordType::SetViewportExtEx, {pixels(frameWidth), pixels(frameHeight)}));
  // An OffsetWindowOrg before any SetWindowOrg moves the origin written just above.
  FWindowOrg = {frame.Box.Left, frame.Box.Top};

  const TEmfDataReader file(FBytes, "WMF file");
  std::size_t at = FRecordsStart;
  while (at < FBytes.size()) {
    if (!file.Has(at, 6)) throw EmfError("WMF record at byte " + std::to_string(at) + " is cut off");
    const std::uint64_t size = std::uint64_t{file.U32(at)} * 2;
    const std::uint16_t function = file.U16(at + 4);
    // Guarantees progress through the file and that the subtraction of 6 below cannot wrap.
    if (size < 6 || !file.Has(at, size)) {
      throw EmfError("WMF record " + std::to_string(function) + " at byte " + std::to_string(at) + " has a bad size " +
                     std::to_string(size));
    }
    if (function == static_cast<std::uint16_t>(TWmfFunction::Eof)) break;
    // Word 0 of the parameters is the first one after the size and function fields.
    const TWmfParams params(FBytes.subspan(at + 6, static_cast<std::size_t>(size) - 6),
                            "WMF record " + std::to_string(function) + " at byte " + std::to_string(at));
    ConvertRecord(function, params);
    at += static_cast<std::size_t>(size);
  }
  // One more than the slots, for the reserved index 0.
  header.Handles = static_cast<std::uint16_t>(std::min<std::size_t>(FSlots.size() + 1, 0xFFFF));
  return TEmfMetafile(std::move(header), std::move(FRecords));
}

}  // namespace

// Looks at the opening bytes and no further, so a file accepted here can still fail in the
// conversion. Too few bytes give false, not an error.
bool LooksLikeWmf(std::span<const std::uint8_t> bytes) {
  const TEmfDataReader reader(bytes, "metafile");
  if (reader.Has(0, 4) && reader.U32(0) == WmfPlaceableKey) return true;
  return reader.Has(0, WmfMetaHeaderSize) && (reader.U16(0) == 1 || reader.U16(0) == 2) && reader.U16(2) == WmfMetaHeaderWords;
}

// Refuses files above the size limit for enhanced metafiles before any work is done. Errors in the
// file come out as EmfError.
TEmfMetafile ConvertWmfToEmf(std::span<const std::uint8_t> bytes, const std::optional<TWmfPictureSize>& picture) {
  if (bytes.size() > TEmfMetafile::MaxBytes) throw EmfError("WMF file of " + std::to_string(bytes.size()) + " bytes is too large");
  return TWmfConverter(bytes, picture).Convert();
}

// Tells the two formats apart by their first bytes, trying the enhanced one first, and returns an
// enhanced metafile in both cases. Bytes of neither kind, empty input among them, end in the
// EmfError below.
TEmfMetafile ReadMetafileBytes(std::span<const std::uint8_t> bytes) {
  if (TEmfMetafile::LooksLikeEmf(bytes)) return TEmfMetafile::Read(bytes);
  if (LooksLikeWmf(bytes)) return ConvertWmfToEmf(bytes);
  throw EmfError("the bytes are neither an enhanced nor a Windows metafile");
}

}  // namespace platform
