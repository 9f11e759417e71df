// The BIFF8 record reader: the workbook globals (fonts, formats, cell
// formats, palette, sheet list) and each worksheet's look (cell formats,
// rows, columns, hyperlinks, page breaks); and the counted texts of every
// substream and the shared strings, each checked to lie within its records.

#include "platform/office/XlsWorkbook.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "platform/office/CompoundFile.h"
#include "platform/text/LittleEndianReader.h"

namespace platform {
namespace {

// Record types.
enum TRecordType : std::uint16_t {
  rtFormula = 0x0006,
  rtEof = 0x000A,
  rtHorizontalPageBreaks = 0x001B,
  rtDateMode = 0x0022,
  rtFilePass = 0x002F,
  rtFont = 0x0031,
  rtContinue = 0x003C,
  rtCodePage = 0x0042,
  rtDefColWidth = 0x0055,
  rtColInfo = 0x007D,
  rtBoundSheet = 0x0085,
  rtPalette = 0x0092,
  rtStandardWidth = 0x0099,
  rtMulRk = 0x00BD,
  rtMulBlank = 0x00BE,
  rtRString = 0x00D6,
  rtXf = 0x00E0,
  rtSharedStrings = 0x00FC,
  rtLabelSst = 0x00FD,
  rtHyperlink = 0x01B8,
  rtDimensions = 0x0200,
  rtBlank = 0x0201,
  rtNumber = 0x0203,
  rtLabel = 0x0204,
  rtBoolErr = 0x0205,
  rtRow = 0x0208,
  rtDefaultRowHeight = 0x0225,
  rtRk = 0x027E,
  rtFormat = 0x041E,
  rtBof = 0x0809,
};

constexpr std::uint16_t Biff8Version = 0x0600;

// The colours of indexes 0 to 7, then the default palette of 8 to 63.
constexpr std::array<std::uint32_t, 8> FixedColors{0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                                   0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
constexpr std::array<std::uint32_t, 56> DefaultPalette{
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080,
    0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080,
    0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF,
    0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00,
    0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399,
    0x333333};
// The tables above are 0xRRGGBB; colours are handed out as 0xBBGGRR.
constexpr std::uint32_t SwappedRedBlue(std::uint32_t rgb) {
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

struct TBuiltInFormat {
  std::uint16_t Index;
  std::u16string_view Code;
};
constexpr std::array<TBuiltInFormat, 36> BuiltInFormats{{
    {0, u"General"},
    {1, u"0"},
    {2, u"0.00"},
    {3, u"#,##0"},
    {4, u"#,##0.00"},
    {5, u"\"$\"#,##0_);(\"$\"#,##0)"},
    {6, u"\"$\"#,##0_);[Red](\"$\"#,##0)"},
    {7, u"\"$\"#,##0.00_);(\"$\"#,##0.00)"},
    {8, u"\"$\"#,##0.00_);[Red](\"$\"#,##0.00)"},
    {9, u"0%"},
    {10, u"0.00%"},
    {11, u"0.00E+00"},
    {12, u"# ?/?"},
    {13, u"# ?\?/?\?"},
    {14, u"m/d/yy"},
    {15, u"d-mmm-yy"},
    {16, u"d-mmm"},
    {17, u"mmm-yy"},
    {18, u"h:mm AM/PM"},
    {19, u"h:mm:ss AM/PM"},
    {20, u"h:mm"},
    {21, u"h:mm:ss"},
    {22, u"m/d/yy h:mm"},
    {37, u"#,##0_);(#,##0)"},
    {38, u"#,##0_);[Red](#,##0)"},
    {39, u"#,##0.00_);(#,##0.00)"},
    {40, u"#,##0.00_);[Red](#,##0.00)"},
    {41, u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
    {42, u"_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)"},
    {43, u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)"},
    {44, u"_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"?\?_);_(@_)"},
    {45, u"mm:ss"},
    {46, u"[h]:mm:ss"},
    {47, u"mm:ss.0"},
    {48, u"##0.0E+0"},
    {49, u"@"},
}};

// The digits of the default font are this many pixels wide, and the
// spreadsheet counts 96 pixels an inch.
constexpr double DigitWidthPixels = 7;
constexpr double PointsPerPixel = 0.75;

// Hyperlink flags and the two monikers whose targets are read.
constexpr std::uint32_t LinkHasMoniker = 0x01;
constexpr std::uint32_t LinkHasLocation = 0x08;
constexpr std::uint32_t LinkHasDisplayName = 0x10;
constexpr std::uint32_t LinkHasFrameName = 0x80;
constexpr std::uint32_t LinkMonikerSavedAsString = 0x100;
constexpr std::array<std::uint8_t, 16> UrlMonikerId{0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                                    0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr std::array<std::uint8_t, 16> FileMonikerId{0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

[[noreturn]] void Fail(const std::string& aReason) { throw EXlsWorkbookError(aReason); }

// Reads a record's body front to back; a read past its end fails.
class TBodyReader {
 public:
  TBodyReader(std::span<const std::uint8_t> aBody, std::string_view aWhat) : FBody(aBody), FWhat(aWhat) {}

  std::size_t Left() const { return FBody.size() - FAt; }
  void Need(std::size_t aCount) const {
    if (aCount > Left()) Fail(std::string(FWhat) + " record cut short");
  }
  std::uint8_t U8() {
    Need(1);
    return FBody[FAt++];
  }
  std::uint16_t U16() {
    Need(2);
    const std::uint16_t value = TLittleEndianReader(FBody).U16(FAt);
    FAt += 2;
    return value;
  }
  std::uint32_t U32() {
    Need(4);
    const std::uint32_t value = TLittleEndianReader(FBody).U32(FAt);
    FAt += 4;
    return value;
  }
  std::span<const std::uint8_t> Bytes(std::size_t aCount) {
    Need(aCount);
    const auto bytes = FBody.subspan(FAt, aCount);
    FAt += aCount;
    return bytes;
  }
  void Skip(std::size_t aCount) { Bytes(aCount); }
  // aCount characters, one byte each (the high bytes left out) or two.
  std::u16string Characters(std::size_t aCount, bool aWide) {
    const auto bytes = Bytes(aWide ? 2 * aCount : aCount);
    std::u16string text;
    text.reserve(aCount);
    for (std::size_t i = 0; i < aCount; ++i) {
      text += aWide ? static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8) : static_cast<char16_t>(bytes[i]);
    }
    return text;
  }
  // A text of a one-byte length and a flags byte.
  std::u16string ShortString() {
    const std::uint8_t count = U8();
    return Characters(count, (U8() & 1) != 0);
  }
  // A text of a two-byte length and a flags byte.
  std::u16string String() {
    const std::uint16_t count = U16();
    return Characters(count, (U8() & 1) != 0);
  }
  // A hyperlink's text: a four-byte count of UTF-16 characters, the last
  // of them the terminating zero.
  std::u16string LinkString() {
    const std::uint32_t count = U32();
    if (count > Left() / 2) Fail(std::string(FWhat) + " text longer than its record");
    std::u16string text = Characters(count, true);
    if (const auto end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
    return text;
  }

 private:
  std::span<const std::uint8_t> FBody;
  std::size_t FAt = 0;
  std::string_view FWhat;
};

struct TRecord {
  std::uint16_t Type;
  std::span<const std::uint8_t> Body;
};

// Walks the records of a stream from an offset.
class TRecordWalker {
 public:
  TRecordWalker(std::span<const std::uint8_t> aStream, std::size_t aOffset) : FStream(aStream), FAt(aOffset) {
    if (aOffset > aStream.size()) Fail("a sheet beyond the workbook stream");
  }
  // False at the end of the stream.
  bool Next(TRecord& aRecord) {
    const TLittleEndianReader reader(FStream);
    if (!reader.Has(FAt, 4)) return false;
    const std::uint16_t type = reader.U16(FAt);
    const std::uint16_t length = reader.U16(FAt + 2);
    if (!reader.Has(FAt + 4, length)) Fail("a record longer than the stream");
    aRecord = {type, FStream.subspan(FAt + 4, length)};
    FAt += 4 + std::size_t{length};
    return true;
  }

 private:
  std::span<const std::uint8_t> FStream;
  std::size_t FAt;
};

// The flags byte of a counted text.
constexpr std::uint8_t TextWide = 0x01;
constexpr std::uint8_t TextHasPhonetic = 0x04;
constexpr std::uint8_t TextHasRuns = 0x08;

// The head of a counted text, laid out alike wherever BIFF8 counts one: the
// number of characters (one byte or two), a flags byte, then the number of
// formatting runs and the size of the phonetic data when the flags announce
// them. The characters follow (two bytes each, or one with the high bytes
// left out), then the runs (four bytes each) and the phonetic data.
struct TTextHead {
  std::size_t Characters = 0;
  std::uint8_t Flags = 0;
  bool Wide = false;
  std::uint64_t TrailingBytes = 0;
};

TTextHead ReadTextHead(TBodyReader& aBody, bool aByteCount) {
  TTextHead head;
  head.Characters = aByteCount ? aBody.U8() : aBody.U16();
  head.Flags = aBody.U8();
  head.Wide = (head.Flags & TextWide) != 0;
  if ((head.Flags & TextHasRuns) != 0) head.TrailingBytes += std::uint64_t{aBody.U16()} * 4;
  if ((head.Flags & TextHasPhonetic) != 0) head.TrailingBytes += aBody.U32();
  return head;
}

// The records that hold a text behind its count: where in the body the
// text starts, whether its count is one byte or two, and whether its flags
// may say no more than its width (a reader takes a sheet's name right
// behind its flags, wide for any flags but 0). The format caps these texts
// at 255 characters, so that none goes on in a CONTINUE record.
struct TCountedText {
  std::uint16_t Type;
  std::string_view Name;
  std::size_t Offset;
  bool ByteCount;
  bool WidthFlagOnly;
};
constexpr std::array<TCountedText, 5> CountedTexts{{
    {rtFont, "FONT", 14, true, false},
    {rtFormat, "FORMAT", 2, false, false},
    {rtBoundSheet, "BOUNDSHEET", 6, true, true},
    {rtRString, "RSTRING", 6, false, false},
    {rtLabel, "LABEL", 6, false, false},
}};

void CheckCountedText(const TRecord& aRecord, const TCountedText& aText) {
  TBodyReader body(aRecord.Body, aText.Name);
  body.Skip(aText.Offset);
  const TTextHead head = ReadTextHead(body, aText.ByteCount);
  if (aText.WidthFlagOnly && (head.Flags & ~TextWide) != 0) Fail(std::string(aText.Name) + " text of unknown flags");
  const std::uint64_t bytes = (head.Wide ? 2 * std::uint64_t{head.Characters} : head.Characters) + head.TrailingBytes;
  if (bytes > body.Left()) Fail(std::string(aText.Name) + " text longer than its record");
}

// The records a reader takes fields from at fixed places whatever their
// length, and how far into the body those places go; from a shorter
// record it would take what the record before left in its buffer.
struct TFixedFields {
  std::uint16_t Type;
  std::string_view Name;
  std::size_t Size;
};
constexpr std::array<TFixedFields, 10> FixedFields{{
    {rtBof, "BOF", 4},
    {rtCodePage, "CODEPAGE", 2},
    {rtDateMode, "DATEMODE", 2},
    {rtDimensions, "DIMENSION", 12},
    {rtXf, "XF", 4},
    {rtNumber, "NUMBER", 14},
    {rtBoolErr, "BOOLERR", 7},
    {rtRk, "RK", 10},
    {rtMulRk, "MULRK", 4},
    {rtLabelSst, "LABELSST", 10},
}};

// A reader keeps the number formats of this many cell formats (XF
// records) but counts every one, and looks a cell's format up among all it
// counted; the format allows some 4,000.
constexpr std::size_t CellFormatsKept = 8192;

// A number as an RK value packs it: the high 30 bits of a double, or a
// 30-bit integer, either perhaps in hundredths.
double RkValue(std::uint32_t aRk) {
  double value = (aRk & 0x02) != 0 ? static_cast<double>(static_cast<std::int32_t>(aRk) >> 2)
                                   : std::bit_cast<double>(std::uint64_t{aRk & 0xFFFFFFFC} << 32);
  return (aRk & 0x01) != 0 ? value / 100 : value;
}

// A reader writes a date cell out by counting its days one by one from
// 1900, so that a date far in the future keeps it counting for seconds; the
// format's dates end on 31 December 9999, day 2,958,465. It takes a cell for
// a date when its cell format (the XF records counted in their order) names
// a built-in date format, or one of the workbook's own whose code has months
// with years or days.
class TDateCells {
 public:
  void Take(const TRecord& aRecord) {
    TBodyReader body(aRecord.Body, "cell");
    switch (aRecord.Type) {
      case rtXf:
        body.Skip(2);
        FNumberFormats.push_back(body.U16());
        break;
      case rtFormat: {
        const std::uint16_t index = body.U16();
        const TTextHead head = ReadTextHead(body, false);
        const std::u16string code = body.Characters(head.Characters, head.Wide);
        const auto has = [&code](char16_t aLower) {
          return code.find(aLower) != code.npos || code.find(static_cast<char16_t>(aLower - u'a' + u'A')) != code.npos;
        };
        if (has(u'm') && (has(u'y') || has(u'd'))) FDateFormats.insert(index);
        break;
      }
      case rtNumber: {
        body.Skip(4);
        const std::uint16_t format = body.U16();
        const std::uint64_t low = body.U32();
        Value(format, std::bit_cast<double>(low | std::uint64_t{body.U32()} << 32));
        break;
      }
      case rtRk:
      case rtMulRk: {
        // Format and value pairs from the fifth byte: one, or in a MULRK
        // record as many as end before its last byte (the last two give
        // the last column).
        const auto pair = [&] {
          const std::uint16_t format = body.U16();
          Value(format, RkValue(body.U32()));
        };
        body.Skip(4);
        if (aRecord.Type == rtRk) pair();
        while (aRecord.Type == rtMulRk && body.Left() > 6) pair();
        break;
      }
      default:
        break;
    }
  }
  void Check() const {
    for (const auto& [format, largest] : FLargest) {
      if (format < FNumberFormats.size() && FDateFormats.contains(FNumberFormats[format]) && std::floor(largest) > LastDay) {
        Fail("a date cell past the year 9999");
      }
    }
  }

 private:
  static constexpr double LastDay = 2958465;
  void Value(std::uint16_t aFormat, double aValue) {
    double& largest = FLargest.try_emplace(aFormat, std::numeric_limits<double>::lowest()).first->second;
    if (aValue > largest) largest = aValue;
  }

  std::vector<std::uint16_t> FNumberFormats;
  std::set<std::uint16_t> FDateFormats{14, 15, 16, 17, 22};
  // The largest value of a cell, by its cell format.
  std::map<std::uint16_t, double> FLargest;
};

// A reader makes a sheet's cells, 16 bytes each, when a DIMENSION record
// sizes it: the sheet of the first entry that names the offset of a BOF
// record after an EOF one (an entry it read before), by the records from
// there to the next EOF record, embedded charts' too. It makes them anew at
// every further DIMENSION record, taking the new size before it knows it
// can make that many (at most 16,777,216 cells, 256 MB), and failing, frees
// the cells it made by the size it took: so those records hold one
// DIMENSION record at most. Then, for every sheet entry that got none, it
// makes the cells of the last sheet it read once more, losing those it made
// before: those entries, times the largest sheet, take no more cells than
// one sheet may. A sheet without a DIMENSION record has the last row and
// column its cells name, and a row and a column more the second time: so
// such a sheet's cells stay within a sheet's at that size too. And all the
// cells made stay within a budget of four sheets' (1 GB), so that a few
// bytes of entries and sizes cannot have gigabytes made.
class TSheetSizes {
 public:
  explicit TSheetSizes(std::span<const std::uint8_t> aStream) : FStream(aStream) {}

  void Take(const TRecord& aRecord) {
    TBodyReader body(aRecord.Body, "cell");
    switch (aRecord.Type) {
      case rtBof:
        if (FAfterEof) {
          const auto offset = static_cast<std::uint32_t>(aRecord.Body.data() - FStream.data() - 4);
          if (const auto entry = FFirstEntries.find(offset); entry != FFirstEntries.end()) FSheet.Entry = entry->second;
        }
        FAfterEof = false;
        break;
      case rtEof:
        EndSheet();
        FAfterEof = true;
        break;
      case rtBoundSheet:
        FFirstEntries.try_emplace(body.U32(), FEntriesSized.size());
        FEntriesSized.push_back(false);
        break;
      case rtDimensions: {
        if (FSheet.Sized) Fail("a second DIMENSION record for one sheet");
        FSheet.Sized = true;
        body.Skip(4);
        const std::uint64_t rows = body.U32();
        body.Skip(2);
        FSheet.Cells = rows * body.U16();
        break;
      }
      case rtNumber:
      case rtBoolErr:
      case rtRk:
      case rtMulRk:
      case rtLabel:
      case rtLabelSst:
        FSheet.LastRow = std::max<std::uint64_t>(FSheet.LastRow, body.U16());
        FSheet.LastColumn = std::max<std::uint64_t>(FSheet.LastColumn, body.U16());
        break;
      default:
        break;
    }
  }
  void Check() {
    EndSheet();
    const auto unsized = static_cast<std::uint64_t>(std::count(FEntriesSized.begin(), FEntriesSized.end(), false));
    if (FLargest != 0 && unsized > SheetCells / FLargest) {
      Fail("sheet entries without a DIMENSION record, times the largest sheet, past one sheet's cells");
    }
    if (FSized > CellsBudget - unsized * FLargest) Fail("more sheet cells than a reader should make");
  }

 private:
  static constexpr std::uint64_t SheetCells = 16777216;
  static constexpr std::uint64_t CellsBudget = 4 * SheetCells;
  struct TSheet {
    std::optional<std::size_t> Entry;
    bool Sized = false;
    std::uint64_t Cells = 0;
    std::uint64_t LastRow = 0;
    std::uint64_t LastColumn = 0;
  };
  void EndSheet() {
    std::uint64_t cells = FSheet.Cells;
    if (!FSheet.Sized) {
      cells = (FSheet.LastRow + 1) * (FSheet.LastColumn + 1);
      if (cells > SheetCells) Fail("cells of a sheet without a DIMENSION record past those a reader makes");
    } else if (FSheet.Entry) {
      FEntriesSized[*FSheet.Entry] = true;
      FSized += std::min(cells, SheetCells + 1);
    }
    FLargest = std::max(FLargest, cells);
    FSheet = {};
  }

  std::span<const std::uint8_t> FStream;
  bool FAfterEof = false;
  TSheet FSheet;
  // The first entry naming each offset, whether each entry's sheet got a
  // DIMENSION record, the cells those records make, and the largest sheet.
  std::map<std::uint32_t, std::size_t> FFirstEntries;
  std::vector<bool> FEntriesSized;
  std::uint64_t FSized = 0;
  std::uint64_t FLargest = 0;
};

// The shared-string table, the SST record and the CONTINUE records after
// it, as the format splits a table over records: a string's head lies in
// one record; its characters may go on in the next one, behind a flags
// byte of their own that gives their width there; its runs and phonetic
// data go on as they are. Every string lies within the table's records;
// the table may count more strings than it holds.
//
// A reader takes a table more simply, and reads past a record where the two
// ways part: it copies the rest of a split string from the next record alone
// (the format lets a string longer than a record fill several; refused,
// safety first); once a split string is done, it forgets runs and phonetic
// data going on in a further record; and it skips another string's runs and
// phonetic data into the next record only, taking the next head there even
// when they fill it. Where a string follows, these are refused.
void CheckSharedStrings(const std::vector<std::span<const std::uint8_t>>& aRecords) {
  std::size_t record = 0;
  TBodyReader body(aRecords.front(), "SST");
  body.Skip(4);  // the number of cells that name a string
  const std::uint32_t count = body.U32();
  const auto lastRecord = [&] { return record + 1 == aRecords.size(); };
  const auto nextRecord = [&] {
    if (lastRecord()) Fail("a shared string longer than its table");
    body = TBodyReader(aRecords[++record], "CONTINUE");
  };
  const auto charactersBytes = [](std::size_t aCount, bool aWide) { return aWide ? 2 * aCount : aCount; };
  for (std::uint32_t i = 0; i < count; ++i) {
    if (body.Left() == 0) {
      if (lastRecord()) return;
      nextRecord();
    }
    const TTextHead head = ReadTextHead(body, false);
    const std::size_t here = std::min(head.Characters, body.Left() / (head.Wide ? 2 : 1));
    body.Skip(charactersBytes(here, head.Wide));
    const bool split = here < head.Characters;
    if (split) {
      nextRecord();
      const bool wide = (body.U8() & TextWide) != 0;
      const std::size_t rest = charactersBytes(head.Characters - here, wide);
      if (rest > body.Left()) {
        Fail(lastRecord() ? "a shared string longer than its table" : "a shared string over more than two records");
      }
      body.Skip(rest);
    }
    std::size_t recordsEntered = 0;
    for (std::uint64_t left = head.TrailingBytes; left > 0;) {
      if (body.Left() == 0) {
        nextRecord();
        ++recordsEntered;
      }
      const std::size_t skipped = static_cast<std::size_t>(std::min<std::uint64_t>(left, body.Left()));
      body.Skip(skipped);
      left -= skipped;
    }
    if (i + 1 == count || recordsEntered == 0) continue;
    if (split) Fail("a split shared string whose runs or phonetic data go on in a further record");
    if (recordsEntered > 1 || body.Left() == 0) Fail("a shared string whose runs or phonetic data fill the next record");
  }
}

// Every record of the stream as a reader that walks it front to back
// takes it, in every substream, charts' and those no sheet entry names too:
// each counted text within its records (a count beyond the record has it
// read beyond the record), the fields it takes at fixed places within
// theirs, no more cell formats than it keeps, sheets it makes the cells
// of as often as it frees them, and no date it counts long.
void CheckEveryRecord(std::span<const std::uint8_t> aStream) {
  TRecordWalker walker(aStream, 0);
  TRecord record{};
  bool sharedStringsSeen = false;
  std::size_t cellFormats = 0;
  TSheetSizes sheets(aStream);
  TDateCells dates;
  std::vector<std::span<const std::uint8_t>> sharedStrings;
  while (walker.Next(record)) {
    if (record.Type == rtContinue && !sharedStrings.empty()) {
      sharedStrings.push_back(record.Body);
      continue;
    }
    if (!sharedStrings.empty()) {
      CheckSharedStrings(sharedStrings);
      sharedStrings.clear();
    }
    if (record.Type == rtSharedStrings) {
      // The format keeps one table, in the globals; a reader that meets a
      // second one takes it for more of the first.
      if (sharedStringsSeen) Fail("a second shared-string table");
      sharedStringsSeen = true;
      sharedStrings.push_back(record.Body);
    }
    const auto text = std::find_if(CountedTexts.begin(), CountedTexts.end(),
                                   [&](const TCountedText& t) { return t.Type == record.Type; });
    if (text != CountedTexts.end()) CheckCountedText(record, *text);
    const auto fixed = std::find_if(FixedFields.begin(), FixedFields.end(),
                                    [&](const TFixedFields& f) { return f.Type == record.Type; });
    if (fixed != FixedFields.end()) TBodyReader(record.Body, fixed->Name).Need(fixed->Size);
    if (record.Type == rtXf && ++cellFormats > CellFormatsKept) Fail("more cell formats than a reader keeps");
    sheets.Take(record);
    dates.Take(record);
  }
  if (!sharedStrings.empty()) CheckSharedStrings(sharedStrings);
  sheets.Check();
  dates.Check();
}

void CheckBof(const TRecord& aRecord) {
  if (aRecord.Type != rtBof) Fail("a substream that does not begin with BOF");
  TBodyReader body(aRecord.Body, "BOF");
  if (body.U16() != Biff8Version) Fail("not a BIFF8 workbook");
}

TXlsFont ReadFont(std::span<const std::uint8_t> aBody) {
  TBodyReader body(aBody, "FONT");
  TXlsFont font;
  font.Height = body.U16();
  const std::uint16_t flags = body.U16();
  font.Italic = (flags & 0x02) != 0;
  font.StrikeOut = (flags & 0x08) != 0;
  font.ColorIndex = body.U16();
  font.Weight = body.U16();
  body.Skip(2);  // super- and subscript
  font.Underline = body.U8();
  body.Skip(3);  // family, character set, reserved
  font.Name = body.ShortString();
  return font;
}

TXlsCellFormat ReadCellFormat(std::span<const std::uint8_t> aBody) {
  TBodyReader body(aBody, "XF");
  TXlsCellFormat format;
  format.FontIndex = body.U16();
  format.NumberFormat = body.U16();
  body.Skip(2);  // protection, style and parent
  const std::uint8_t alignment = body.U8();
  format.HorizontalAlignment = alignment & 0x07;
  format.VerticalAlignment = (alignment >> 4) & 0x07;
  body.Skip(1);  // rotation
  format.ReadingOrder = (body.U8() >> 6) & 0x03;
  body.Skip(1);  // which attributes the format sets
  const std::uint32_t lines = body.U32();
  const std::uint32_t more = body.U32();
  const std::uint16_t colors = body.U16();
  auto& borders = format.Borders;
  borders[static_cast<std::size_t>(TXlsEdge::Left)] = {static_cast<std::uint8_t>(lines & 0x0F),
                                                       static_cast<std::uint16_t>((lines >> 16) & 0x7F)};
  borders[static_cast<std::size_t>(TXlsEdge::Right)] = {static_cast<std::uint8_t>((lines >> 4) & 0x0F),
                                                        static_cast<std::uint16_t>((lines >> 23) & 0x7F)};
  borders[static_cast<std::size_t>(TXlsEdge::Top)] = {static_cast<std::uint8_t>((lines >> 8) & 0x0F),
                                                      static_cast<std::uint16_t>(more & 0x7F)};
  borders[static_cast<std::size_t>(TXlsEdge::Bottom)] = {static_cast<std::uint8_t>((lines >> 12) & 0x0F),
                                                         static_cast<std::uint16_t>((more >> 7) & 0x7F)};
  format.FillPattern = static_cast<std::uint8_t>((more >> 26) & 0x3F);
  format.FillForeColor = colors & 0x7F;
  format.FillBackColor = (colors >> 7) & 0x7F;
  return format;
}

// The target of a moniker of the two kinds a link names files and
// addresses with; empty for another kind.
std::u16string ReadMoniker(TBodyReader& aBody) {
  const auto id = aBody.Bytes(16);
  if (std::equal(id.begin(), id.end(), UrlMonikerId.begin())) {
    const std::uint32_t length = aBody.U32();
    if (length > aBody.Left()) Fail("HLINK address longer than its record");
    std::u16string address = aBody.Characters(length / 2, true);
    if (const auto end = address.find(u'\0'); end != std::u16string::npos) address.resize(end);
    return address;
  }
  if (std::equal(id.begin(), id.end(), FileMonikerId.begin())) {
    const std::uint16_t parentSteps = aBody.U16();
    const std::uint32_t ansiLength = aBody.U32();
    if (ansiLength > aBody.Left()) Fail("HLINK path longer than its record");
    std::u16string path = aBody.Characters(ansiLength, false);
    if (const auto end = path.find(u'\0'); end != std::u16string::npos) path.resize(end);
    aBody.Skip(2 + 2 + 16 + 4);  // server, version, reserved
    const std::uint32_t unicodeSize = aBody.U32();
    if (unicodeSize > 0) {
      const std::uint32_t unicodeBytes = aBody.U32();
      aBody.Skip(2);
      if (unicodeBytes > aBody.Left()) Fail("HLINK path longer than its record");
      path = aBody.Characters(unicodeBytes / 2, true);
    }
    std::u16string up;
    for (std::uint16_t i = 0; i < parentSteps && i < 256; ++i) up += u"..\\";
    return up + path;
  }
  return {};
}

TXlsHyperlink ReadHyperlink(std::span<const std::uint8_t> aBody) {
  TBodyReader body(aBody, "HLINK");
  TXlsHyperlink link;
  link.FirstRow = body.U16();
  link.LastRow = body.U16();
  link.FirstColumn = body.U16();
  link.LastColumn = body.U16();
  body.Skip(16 + 4);  // the link's class, the stream version
  const std::uint32_t flags = body.U32();
  if ((flags & LinkHasDisplayName) != 0) body.LinkString();
  if ((flags & LinkHasFrameName) != 0) body.LinkString();
  if ((flags & LinkHasMoniker) != 0) {
    if ((flags & LinkMonikerSavedAsString) != 0) {
      link.Address = body.LinkString();
    } else {
      link.Address = ReadMoniker(body);
      // Past a moniker of another kind nothing more can be found.
      if (link.Address.empty()) return link;
    }
  }
  if ((flags & LinkHasLocation) != 0) link.Location = body.LinkString();
  return link;
}

void ReadCellFormatRefs(const TRecord& aRecord, TXlsSheet& aSheet) {
  TBodyReader body(aRecord.Body, "cell");
  const std::uint32_t row = body.U16();
  std::uint32_t column = body.U16();
  switch (aRecord.Type) {
    case rtMulRk:
      // Format and value pairs, then the last column.
      for (std::size_t count = aRecord.Body.size() < 6 ? 0 : (aRecord.Body.size() - 6) / 6; count > 0;
           --count, ++column) {
        aSheet.CellFormats[row << 16 | (column & 0xFFFF)] = body.U16();
        body.Skip(4);
      }
      break;
    case rtMulBlank:
      for (std::size_t count = aRecord.Body.size() < 6 ? 0 : (aRecord.Body.size() - 6) / 2; count > 0;
           --count, ++column) {
        aSheet.CellFormats[row << 16 | (column & 0xFFFF)] = body.U16();
      }
      break;
    default:
      aSheet.CellFormats[row << 16 | column] = body.U16();
      break;
  }
}

void ReadRow(std::span<const std::uint8_t> aBody, TXlsSheet& aSheet) {
  TBodyReader body(aBody, "ROW");
  const std::uint16_t index = body.U16();
  body.Skip(4);  // the first and last column
  TXlsRow row;
  row.Height = body.U16() & 0x7FFF;
  body.Skip(4);
  const std::uint16_t flags = body.U16();
  const std::uint16_t format = body.U16() & 0x0FFF;
  row.Hidden = (flags & 0x20) != 0;
  if ((flags & 0x80) != 0) row.Format = format;
  aSheet.Rows[index] = row;
}

void ReadPageBreaks(std::span<const std::uint8_t> aBody, TXlsSheet& aSheet) {
  TBodyReader body(aBody, "HORIZONTALPAGEBREAKS");
  const std::uint16_t count = body.U16();
  body.Need(std::size_t{count} * 6);
  for (std::uint16_t i = 0; i < count; ++i) {
    aSheet.PageBreakRows.push_back(body.U16());
    body.Skip(4);
  }
}

void ReadSheet(std::span<const std::uint8_t> aStream, std::size_t aOffset, TXlsSheet& aSheet) {
  TRecordWalker walker(aStream, aOffset);
  TRecord record{};
  if (!walker.Next(record)) Fail("a sheet without records");
  CheckBof(record);
  // Charts embedded in the sheet bring substreams of their own.
  int depth = 1;
  while (depth > 0 && walker.Next(record)) {
    if (record.Type == rtBof) {
      ++depth;
      continue;
    }
    if (record.Type == rtEof) {
      --depth;
      continue;
    }
    if (depth > 1) continue;
    switch (record.Type) {
      case rtFormula:
      case rtBlank:
      case rtNumber:
      case rtLabel:
      case rtBoolErr:
      case rtRk:
      case rtLabelSst:
      case rtRString:
      case rtMulRk:
      case rtMulBlank:
        ReadCellFormatRefs(record, aSheet);
        break;
      case rtRow:
        ReadRow(record.Body, aSheet);
        break;
      case rtColInfo: {
        TBodyReader body(record.Body, "COLINFO");
        TXlsColumns columns;
        columns.First = body.U16();
        columns.Last = body.U16();
        columns.Width = body.U16();
        columns.Format = body.U16();
        columns.Hidden = (body.U16() & 0x01) != 0;
        aSheet.Columns.push_back(columns);
        break;
      }
      case rtDefColWidth:
        aSheet.DefaultColumnWidth = TBodyReader(record.Body, "DEFCOLWIDTH").U16();
        break;
      case rtStandardWidth:
        aSheet.StandardWidth = TBodyReader(record.Body, "STANDARDWIDTH").U16();
        break;
      case rtDefaultRowHeight: {
        TBodyReader body(record.Body, "DEFAULTROWHEIGHT");
        body.Skip(2);
        aSheet.DefaultRowHeight = body.U16();
        break;
      }
      case rtHyperlink:
        try {
          aSheet.Hyperlinks.push_back(ReadHyperlink(record.Body));
        } catch (const EXlsWorkbookError&) {
          // A link that cannot be read is left out; the sheet is not lost.
        }
        break;
      case rtHorizontalPageBreaks:
        ReadPageBreaks(record.Body, aSheet);
        break;
      default:
        break;
    }
  }
}

}  // namespace

TXlsWorkbook TXlsWorkbook::FromFile(std::span<const std::uint8_t> aFile) {
  std::vector<std::uint8_t> stream;
  try {
    const TCompoundFile file(aFile);
    // Older files name the stream "Book"; whichever name a reader looks
    // for, and wherever it finds a stream's bytes, it reads these.
    const TCompoundFile::TEntry& workbook = file.SoleStream({u"Workbook", u"Book"});
    stream = file.ReadStream(workbook);
    file.CheckPlainlyPlaced(workbook);
  } catch (const ECompoundFileError& error) {
    Fail(std::string("compound file: ") + error.what());
  }
  return FromStream(stream);
}

TXlsWorkbook TXlsWorkbook::FromStream(std::span<const std::uint8_t> aStream) {
  TXlsWorkbook book;
  book.FPalette = DefaultPalette;
  TRecordWalker walker(aStream, 0);
  TRecord record{};
  if (!walker.Next(record)) Fail("an empty workbook stream");
  CheckBof(record);
  std::vector<std::uint32_t> sheetOffsets;
  while (walker.Next(record) && record.Type != rtEof) {
    switch (record.Type) {
      case rtFilePass:
        Fail("an encrypted workbook");
      case rtFont:
        book.FFonts.push_back(ReadFont(record.Body));
        break;
      case rtXf:
        book.FCellFormats.push_back(ReadCellFormat(record.Body));
        break;
      case rtFormat: {
        TBodyReader body(record.Body, "FORMAT");
        const std::uint16_t index = body.U16();
        book.FNumberFormats[index] = body.String();
        break;
      }
      case rtPalette: {
        TBodyReader body(record.Body, "PALETTE");
        const std::uint16_t count = body.U16();
        body.Need(std::size_t{count} * 4);
        for (std::uint16_t i = 0; i < count; ++i) {
          const auto rgb = body.Bytes(4);
          if (i < book.FPalette.size()) book.FPalette[i] = std::uint32_t{rgb[0]} << 16 | rgb[1] << 8 | rgb[2];
        }
        break;
      }
      case rtBoundSheet: {
        TBodyReader body(record.Body, "BOUNDSHEET");
        sheetOffsets.push_back(body.U32());
        body.Skip(1);  // visibility
        TXlsSheet sheet;
        sheet.Kind = body.U8();
        sheet.Name = body.ShortString();
        book.FSheets.push_back(std::move(sheet));
        break;
      }
      default:
        break;
    }
  }
  CheckEveryRecord(aStream);
  for (std::size_t i = 0; i < book.FSheets.size(); ++i) {
    if (book.FSheets[i].Kind == 0) ReadSheet(aStream, sheetOffsets[i], book.FSheets[i]);
  }
  return book;
}

const TXlsSheet* TXlsWorkbook::FindSheet(std::u16string_view aName) const {
  const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  for (const TXlsSheet& sheet : FSheets) {
    if (sheet.Name.size() == aName.size() &&
        std::equal(aName.begin(), aName.end(), sheet.Name.begin(),
                   [&](char16_t a, char16_t b) { return upper(a) == upper(b); })) {
      return &sheet;
    }
  }
  return nullptr;
}

const TXlsCellFormat& TXlsWorkbook::CellFormat(std::uint16_t aIndex) const {
  static const TXlsCellFormat standard;
  if (aIndex < FCellFormats.size()) return FCellFormats[aIndex];
  return DefaultCellFormat < FCellFormats.size() ? FCellFormats[DefaultCellFormat] : standard;
}

const TXlsCellFormat& TXlsWorkbook::CellFormatAt(const TXlsSheet& aSheet, std::uint32_t aRow,
                                                 std::uint32_t aColumn) const {
  if (aRow <= 0xFFFF && aColumn <= 0xFFFF) {
    if (const auto cell = aSheet.CellFormats.find(aRow << 16 | aColumn); cell != aSheet.CellFormats.end()) {
      return CellFormat(cell->second);
    }
    if (const auto row = aSheet.Rows.find(static_cast<std::uint16_t>(aRow));
        row != aSheet.Rows.end() && row->second.Format) {
      return CellFormat(*row->second.Format);
    }
  }
  for (const TXlsColumns& columns : aSheet.Columns) {
    if (aColumn >= columns.First && aColumn <= columns.Last) return CellFormat(columns.Format);
  }
  return CellFormat(DefaultCellFormat);
}

const TXlsFont& TXlsWorkbook::FontOf(const TXlsCellFormat& aFormat) const {
  static const TXlsFont standard;
  // The font list has no entry 4: index 5 is the fifth record.
  const std::size_t index = aFormat.FontIndex >= 4 ? aFormat.FontIndex - 1u : aFormat.FontIndex;
  if (index < FFonts.size()) return FFonts[index];
  return FFonts.empty() ? standard : FFonts.front();
}

std::u16string TXlsWorkbook::NumberFormatCode(std::uint16_t aIndex) const {
  if (const auto own = FNumberFormats.find(aIndex); own != FNumberFormats.end()) return own->second;
  for (const TBuiltInFormat& format : BuiltInFormats) {
    if (format.Index == aIndex) return std::u16string(format.Code);
  }
  return {};
}

std::uint32_t TXlsWorkbook::Color(std::uint16_t aIndex) const {
  if (aIndex < FixedColors.size()) return SwappedRedBlue(FixedColors[aIndex]);
  if (aIndex < FixedColors.size() + FPalette.size()) return SwappedRedBlue(FPalette[aIndex - FixedColors.size()]);
  // The system's window background; text, lines and the rest automatic.
  return aIndex == 65 ? 0xFFFFFF : 0x000000;
}

std::uint16_t TXlsWorkbook::RowHeight(const TXlsSheet& aSheet, std::uint32_t aRow) const {
  if (aRow <= 0xFFFF) {
    if (const auto row = aSheet.Rows.find(static_cast<std::uint16_t>(aRow)); row != aSheet.Rows.end()) {
      return row->second.Hidden ? 0 : row->second.Height;
    }
  }
  return aSheet.DefaultRowHeight;
}

double TXlsWorkbook::ColumnWidthPoints(const TXlsSheet& aSheet, std::uint32_t aColumn) const {
  const auto points = [](double widthIn256ths) {
    return std::floor(widthIn256ths / 256 * DigitWidthPixels + 0.5) * PointsPerPixel;
  };
  for (const TXlsColumns& columns : aSheet.Columns) {
    if (aColumn >= columns.First && aColumn <= columns.Last) return columns.Hidden ? 0 : points(columns.Width);
  }
  if (aSheet.StandardWidth) return points(*aSheet.StandardWidth);
  // A default width counts characters without the cell's padding, which
  // rounds the column up to whole steps of 8 pixels.
  const double pixels = aSheet.DefaultColumnWidth * DigitWidthPixels + 5;
  return std::ceil(pixels / 8) * 8 * PointsPerPixel;
}

const TXlsHyperlink* TXlsWorkbook::HyperlinkAt(const TXlsSheet& aSheet, std::uint32_t aRow, std::uint32_t aColumn) {
  for (const TXlsHyperlink& link : aSheet.Hyperlinks) {
    if (aRow >= link.FirstRow && aRow <= link.LastRow && aColumn >= link.FirstColumn && aColumn <= link.LastColumn) {
      return &link;
    }
  }
  return nullptr;
}

bool TXlsWorkbook::PageBreakBefore(const TXlsSheet& aSheet, std::uint32_t aRow) {
  return std::find(aSheet.PageBreakRows.begin(), aSheet.PageBreakRows.end(), aRow) != aSheet.PageBreakRows.end();
}

}  // namespace platform
