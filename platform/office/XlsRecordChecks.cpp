#include "platform/office/XlsRecordChecks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/XlsRecords.h"

namespace platform::xls {
namespace {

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

}  // namespace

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

}  // namespace platform::xls
