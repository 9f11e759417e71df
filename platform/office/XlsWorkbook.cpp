// The BIFF8 record reader: the workbook globals (fonts, formats, cell
// formats, palette, sheet list) and each worksheet's look (cell formats,
// rows, columns, hyperlinks, page breaks), after the stream's records were
// checked for what the spreadsheet library trusts (XlsRecordChecks).

#include "platform/office/XlsWorkbook.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <string>

#include "platform/office/CompoundFile.h"
#include "platform/office/XlsRecordChecks.h"
#include "platform/office/XlsRecords.h"

namespace platform {
namespace {

using namespace xls;


// The colours of indexes 0 to 7, then the default palette of 8 to 63.
constexpr std::array<std::uint32_t, 8> FixedColors{0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                                   0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
// FromStream copies these into the workbook's own palette before it reads any record, and a
// PALETTE record then overwrites entries from the first on. Entry 0 answers to colour index 8, so
// index 10 gives entry 2, 0xFF0000.
constexpr std::array<std::uint32_t, 56> DefaultPalette{
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080,
    0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080,
    0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF,
    0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00,
    0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399,
    0x333333};
// The tables above are 0xRRGGBB; colours are handed out as 0xBBGGRR.
constexpr std::uint32_t SwappedRedBlue(std::uint32_t rgb) {
  // Only the outer bytes trade places and green stays: 0xFF9900 becomes 0x0099FF.
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

struct TBuiltInFormat {
  std::uint16_t Index;
  std::u16string_view Code;
};
// Looked up by Index, not by position, since the indexes jump from 22 to 37. The backslash in
// "?\?" keeps two question marks and the character after them from being read as a trigraph; the
// code itself holds plain question marks.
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
// An inch has 72 points, and 72 / 96 is 0.75.
constexpr double PointsPerPixel = 0.75;

// Hyperlink flags and the two monikers whose targets are read.
constexpr std::uint32_t LinkHasMoniker = 0x01;
constexpr std::uint32_t LinkHasLocation = 0x08;
constexpr std::uint32_t LinkHasDisplayName = 0x10;
constexpr std::uint32_t LinkHasFrameName = 0x80;
constexpr std::uint32_t LinkMonikerSavedAsString = 0x100;
// Compared byte for byte with what the record holds, so the bytes stand in the order the file
// stores them.
constexpr std::array<std::uint8_t, 16> UrlMonikerId{0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                                    0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr std::array<std::uint8_t, 16> FileMonikerId{0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Run on the first record of the globals and of every sheet read, so that an offset leading
// elsewhere, or a substream of another BIFF version, fails before its records are taken for BIFF8
// ones.
void CheckBof(const TRecord& aRecord) {
  if (aRecord.Type != rtBof) Fail("a substream that does not begin with BOF");
  TBodyReader body(aRecord.Body, "BOF");
  if (body.U16() != Biff8Version) Fail("not a BIFF8 workbook");
}

// The fields are taken strictly in the order they lie in, so each Skip is needed to bring the next
// read to its place: the name's length byte comes at offset 14. A body that ends early fails in
// TBodyReader.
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

// Takes 20 bytes in all and fails on a shorter body. The borders and the fill are packed across
// two 32-bit words and one 16-bit word, and are cut out by shifts and masks below.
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
  // The low 16 bits of the first word hold four line styles of 4 bits each: left, right, top,
  // bottom. Colours take 7 bits: left and right from bits 16 and 23 of this word, top and bottom
  // from bits 0 and 7 of the next. So 0x04080021 gives a left line of style 1 and a right one of
  // style 2, both in colour 8.
  borders[static_cast<std::size_t>(TXlsEdge::Left)] = {static_cast<std::uint8_t>(lines & 0x0F),
                                                       static_cast<std::uint16_t>((lines >> 16) & 0x7F)};
  borders[static_cast<std::size_t>(TXlsEdge::Right)] = {static_cast<std::uint8_t>((lines >> 4) & 0x0F),
                                                        static_cast<std::uint16_t>((lines >> 23) & 0x7F)};
  borders[static_cast<std::size_t>(TXlsEdge::Top)] = {static_cast<std::uint8_t>((lines >> 8) & 0x0F),
                                                      static_cast<std::uint16_t>(more & 0x7F)};
  borders[static_cast<std::size_t>(TXlsEdge::Bottom)] = {static_cast<std::uint8_t>((lines >> 12) & 0x0F),
                                                         static_cast<std::uint16_t>((more >> 7) & 0x7F)};
  format.FillPattern = static_cast<std::uint8_t>((more >> 26) & 0x3F);
  // Two 7-bit colour indexes share the word: 0x20C0 gives 64 for the foreground and 65 for the
  // background, which Color() turns into black and white.
  format.FillForeColor = colors & 0x7F;
  format.FillBackColor = (colors >> 7) & 0x7F;
  return format;
}

// The target of a moniker of the two kinds a link names files and
// addresses with; empty for another kind.
std::u16string ReadMoniker(TBodyReader& aBody) {
  const auto id = aBody.Bytes(16);
  if (std::equal(id.begin(), id.end(), UrlMonikerId.begin())) {
    // This length counts bytes, not characters: 24 means 12 characters. It is checked here so that
    // the failure names the address.
    const std::uint32_t length = aBody.U32();
    if (length > aBody.Left()) Fail("HLINK address longer than its record");
    std::u16string address = aBody.Characters(length / 2, true);
    // The counted bytes may go on behind the terminating zero. Characters has moved past them
    // already, so cutting the text here does not shift what is read next.
    if (const auto end = address.find(u'\0'); end != std::u16string::npos) address.resize(end);
    return address;
  }
  if (std::equal(id.begin(), id.end(), FileMonikerId.begin())) {
    const std::uint16_t parentSteps = aBody.U16();
    const std::uint32_t ansiLength = aBody.U32();
    if (ansiLength > aBody.Left()) Fail("HLINK path longer than its record");
    // Each byte becomes the character of the same number, with no code page applied; the two-byte
    // path further on, when there is one, takes its place.
    std::u16string path = aBody.Characters(ansiLength, false);
    if (const auto end = path.find(u'\0'); end != std::u16string::npos) path.resize(end);
    aBody.Skip(2 + 2 + 16 + 4);  // server, version, reserved
    const std::uint32_t unicodeSize = aBody.U32();
    // A size of 0 means that no two-byte path follows, and the one-byte path stands. Otherwise a
    // second size, in bytes, and two more bytes come before the characters.
    if (unicodeSize > 0) {
      const std::uint32_t unicodeBytes = aBody.U32();
      aBody.Skip(2);
      if (unicodeBytes > aBody.Left()) Fail("HLINK path longer than its record");
      path = aBody.Characters(unicodeBytes / 2, true);
    }
    std::u16string up;
    // The count comes from the file and may be as large as 65,535; the cap holds the prefix to 768
    // characters. Two steps and "a.xls" give "..\..\a.xls".
    for (std::uint16_t i = 0; i < parentSteps && i < 256; ++i) up += u"..\\";
    return up + path;
  }
  return {};
}

// The parts after the flags are optional and lie in a fixed order: display name, frame name,
// moniker, location. None can be found without reading those before it. Any part that runs past
// the record throws, and ReadSheet then drops this link alone.
TXlsHyperlink ReadHyperlink(std::span<const std::uint8_t> aBody) {
  TBodyReader body(aBody, "HLINK");
  TXlsHyperlink link;
  link.FirstRow = body.U16();
  link.LastRow = body.U16();
  link.FirstColumn = body.U16();
  link.LastColumn = body.U16();
  body.Skip(16 + 4);  // the link's class, the stream version
  const std::uint32_t flags = body.U32();
  // Read only to get past it; the text is not kept.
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

// The error values by their codes.
struct TErrorCode {
  std::uint8_t Code;
  std::u16string_view Text;
};
constexpr std::array<TErrorCode, 7> ErrorCodes{{
    {0x00, u"#NULL!"},
    {0x07, u"#DIV/0!"},
    {0x0F, u"#VALUE!"},
    {0x17, u"#REF!"},
    {0x1D, u"#NAME?"},
    {0x24, u"#NUM!"},
    {0x2A, u"#N/A"},
}};

// A code the table does not hold shows as "#N/A" too, so every error cell gets some text.
TXlsError ErrorValue(std::uint8_t aCode) {
  for (const TErrorCode& error : ErrorCodes) {
    if (error.Code == aCode) return {error.Text};
  }
  return {u"#N/A"};
}

// Puts the bytes together lowest first, whatever the byte order of the machine. The loop does not
// check the size: aBytes must hold 8 bytes, as both callers make sure with Bytes(8).
double Float64(std::span<const std::uint8_t> aBytes) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i) bits |= std::uint64_t{aBytes[i]} << (8 * i);
  return std::bit_cast<double>(bits);
}

// A BOOLERR value, or the result a formula keeps: a Boolean or an error by
// its flag.
TXlsCellValue BooleanOrError(std::uint8_t aValue, bool aError) {
  // The same byte means different things by the flag: 7 is "#DIV/0!" with it and true without it,
  // as is every byte but 0.
  if (aError) return ErrorValue(aValue);
  return aValue != 0;
}

// The value a cell record gives that is no text; none for a formula whose
// result is a text or nothing, and for a record too short to hold it (its
// cell then shows what the spreadsheet library reads there).
std::optional<TXlsCellValue> ReadCellValue(std::uint16_t aType, TBodyReader& aBody) {
  // Tested before reading, because a read past the end would throw and lose the whole workbook,
  // not one value. A BOOLERR record of 7 bytes passes CheckEveryRecord, yet has one byte left here
  // where two are needed. For types that hold no value the 8 does not matter: they end in none
  // either way.
  const std::size_t needed = aType == rtRk ? 4 : aType == rtBoolErr ? 2 : 8;
  if (aBody.Left() < needed) return std::nullopt;
  switch (aType) {
    case rtNumber: return Float64(aBody.Bytes(8));
    case rtRk: return RkValue(aBody.U32());
    case rtBoolErr: {
      const std::uint8_t value = aBody.U8();
      return BooleanOrError(value, aBody.U8() != 0);
    }
    case rtFormula: {
      // The result is a number unless its last two bytes are FFFF; then
      // its first byte tells: 0 a text (in the record after), 1 a Boolean,
      // 2 an error, 3 nothing.
      const auto result = aBody.Bytes(8);
      // As a double, these two top bytes would make a NaN, so no ordinary number is mistaken for a
      // marked result. The Boolean or the error code lies in the third byte.
      if (result[6] != 0xFF || result[7] != 0xFF) return Float64(result);
      if (result[0] == 1 || result[0] == 2) return BooleanOrError(result[2], result[0] == 2);
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

// A cell record's format, and its value where it is no text.
void ReadCell(const TRecord& aRecord, TXlsSheet& aSheet) {
  // Cells are kept under one 32-bit key, the row in the high half and the column in the low: row
  // 2, column 3 is 0x00020003. CellFormatAt and CellValueAt build the same key and must change
  // along with it.
  TBodyReader body(aRecord.Body, "cell");
  const std::uint32_t row = body.U16();
  std::uint32_t column = body.U16();
  switch (aRecord.Type) {
    // Each pair takes 6 bytes, between 4 bytes of row and first column and 2 of last column: a
    // body of 18 bytes holds (18 - 6) / 6 = 2 cells. The count comes from the size, not from the
    // last column. Without the test for 6, a shorter body would make the unsigned subtraction wrap
    // to a huge count.
    case rtMulRk:
      // Format and value pairs, then the last column.
      for (std::size_t count = aRecord.Body.size() < 6 ? 0 : (aRecord.Body.size() - 6) / 6; count > 0;
           --count, ++column) {
        // The column counts on in 32 bits; the mask keeps one past 65,535 from spilling into the
        // row's half of the key.
        const std::uint32_t cell = row << 16 | (column & 0xFFFF);
        aSheet.CellFormats[cell] = body.U16();
        aSheet.Values[cell] = RkValue(body.U32());
      }
      break;
    case rtMulBlank:
      for (std::size_t count = aRecord.Body.size() < 6 ? 0 : (aRecord.Body.size() - 6) / 2; count > 0;
           --count, ++column) {
        aSheet.CellFormats[row << 16 | (column & 0xFFFF)] = body.U16();
        // A blank that comes after a value for the same cell takes the value away, as a later
        // record stands.
        aSheet.Values.erase(row << 16 | (column & 0xFFFF));
      }
      break;
    default: {
      const std::uint32_t cell = row << 16 | column;
      aSheet.CellFormats[cell] = body.U16();
      // A later record of the cell stands, a text's too.
      aSheet.Values.erase(cell);
      // When there is no value, as for a LABEL or BLANK record, the cell keeps its format and has
      // no entry in Values, so CellValueAt returns null for it.
      if (const auto value = ReadCellValue(aRecord.Type, body)) aSheet.Values[cell] = *value;
      break;
    }
  }
}

void ReadRow(std::span<const std::uint8_t> aBody, TXlsSheet& aSheet) {
  TBodyReader body(aBody, "ROW");
  const std::uint16_t index = body.U16();
  body.Skip(4);  // the first and last column
  TXlsRow row;
  // The top bit is a flag and no part of the height: 0x80FF is 255.
  row.Height = body.U16() & 0x7FFF;
  body.Skip(4);
  const std::uint16_t flags = body.U16();
  const std::uint16_t format = body.U16() & 0x0FFF;
  row.Hidden = (flags & 0x20) != 0;
  // Without this flag the row has no format of its own, and Format stays empty so that
  // CellFormatAt goes on to the columns.
  if ((flags & 0x80) != 0) row.Format = format;
  aSheet.Rows[index] = row;
}

void ReadPageBreaks(std::span<const std::uint8_t> aBody, TXlsSheet& aSheet) {
  TBodyReader body(aBody, "HORIZONTALPAGEBREAKS");
  const std::uint16_t count = body.U16();
  // The whole list is measured against the body first: a count of 3 needs 18 bytes, 6 for each
  // break.
  body.Need(std::size_t{count} * 6);
  for (std::uint16_t i = 0; i < count; ++i) {
    aSheet.PageBreakRows.push_back(body.U16());
    body.Skip(4);
  }
}

// Walks one sheet's substream from its BOF record to the EOF record that matches it, or to the end
// of the stream. It runs after CheckEveryRecord. Apart from hyperlinks, a record that cannot be
// read fails the whole workbook.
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
    // Records of an embedded chart are passed over, or its cell records would overwrite cells of
    // the sheet with the same row and column.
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
        ReadCell(record, aSheet);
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
        // Kept in file order. Where ranges overlap, the lookups for format and width take the
        // first that holds the column.
        aSheet.Columns.push_back(columns);
        break;
      }
      case rtDimensions: {
        TBodyReader body(record.Body, "DIMENSION");
        // The first row, and below it the first column, are passed over; only the ends of the
        // range make the extent.
        body.Skip(4);
        const std::uint32_t rows = body.U32();
        body.Skip(2);
        aSheet.DeclaredExtent = TXlsExtent{rows, body.U16()};
        break;
      }
      case rtDefColWidth:
        aSheet.DefaultColumnWidth = TBodyReader(record.Body, "DEFCOLWIDTH").U16();
        break;
      case rtStandardWidth:
        // Counts 256ths of a character, where the default column width counts whole ones;
        // ColumnWidthPoints prefers this one when it is there.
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
          // The link is added only once it has been read in full, so a failure leaves no
          // half-filled entry.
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

// Finds the workbook stream in the compound file and hands its bytes to FromStream. Failures of
// the container are turned into EXlsWorkbookError, so that a caller has one kind to catch for both
// layers.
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

// Works in three steps: the globals up to their EOF record, the check of every record in the
// stream, then the sheets at the offsets the globals gave. The globals can be read before the
// check because TBodyReader and TRecordWalker keep to their own bounds.
TXlsWorkbook TXlsWorkbook::FromStream(std::span<const std::uint8_t> aStream) {
  TXlsWorkbook book;
  book.FPalette = DefaultPalette;
  TRecordWalker walker(aStream, 0);
  TRecord record{};
  if (!walker.Next(record)) Fail("an empty workbook stream");
  CheckBof(record);
  // Runs in step with FSheets: each BOUNDSHEET record adds one entry to both, and the last loop
  // pairs them by index.
  std::vector<std::uint32_t> sheetOffsets;
  while (walker.Next(record) && record.Type != rtEof) {
    switch (record.Type) {
      case rtFilePass:
        // Stops here, before the check walks the stream, so that an encrypted workbook is reported
        // as such and not as one with broken records.
        Fail("an encrypted workbook");
      case rtFont:
        book.FFonts.push_back(ReadFont(record.Body));
        break;
      case rtXf:
        book.FCellFormats.push_back(ReadCellFormat(record.Body));
        break;
      case rtDateMode:
        book.FDate1904 = TBodyReader(record.Body, "DATEMODE").U16() == 1;
        break;
      case rtFormat: {
        TBodyReader body(record.Body, "FORMAT");
        const std::uint16_t index = body.U16();
        // A later record for the same index replaces the earlier one. NumberFormatCode asks this
        // map first, so the file may also redefine a built-in index.
        book.FNumberFormats[index] = body.String();
        break;
      }
      case rtPalette: {
        TBodyReader body(record.Body, "PALETTE");
        const std::uint16_t count = body.U16();
        body.Need(std::size_t{count} * 4);
        for (std::uint16_t i = 0; i < count; ++i) {
          const auto rgb = body.Bytes(4);
          // Entries past the 56 the palette has are read but dropped. The fourth byte is not used,
          // and the colour is stored as 0xRRGGBB like the default table, since Color() swaps it on
          // the way out.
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
    // Only kind 0, a worksheet, is read; sheets of other kinds stay in the list with their name
    // and kind.
    if (book.FSheets[i].Kind == 0) ReadSheet(aStream, sheetOffsets[i], book.FSheets[i]);
  }
  return book;
}

const TXlsSheet* TXlsWorkbook::FindSheet(std::u16string_view aName) const {
  // Folds a to z only: "sheet1" finds "SHEET1", but letters with accents must match exactly.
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

// An index beyond the list falls back to the default cell format, and to an empty standard one
// when the file lacks that too. The standard one is static, so the returned reference stays valid.
const TXlsCellFormat& TXlsWorkbook::CellFormat(std::uint16_t aIndex) const {
  static const TXlsCellFormat standard;
  if (aIndex < FCellFormats.size()) return FCellFormats[aIndex];
  return DefaultCellFormat < FCellFormats.size() ? FCellFormats[DefaultCellFormat] : standard;
}

const TXlsCellFormat& TXlsWorkbook::CellFormatAt(const TXlsSheet& aSheet, std::uint32_t aRow,
                                                 std::uint32_t aColumn) const {
  // Beyond 65,535 the shift would lose bits and name another cell: row 65,537 would look up row 1.
  // Such places go straight to the columns. The order is the cell's own format, then the row's,
  // then the column's, then the default.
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

const TXlsCellValue* TXlsWorkbook::CellValueAt(const TXlsSheet& aSheet, std::uint32_t aRow, std::uint32_t aColumn) {
  if (aRow > 0xFFFF || aColumn > 0xFFFF) return nullptr;
  const auto value = aSheet.Values.find(aRow << 16 | aColumn);
  return value != aSheet.Values.end() ? &value->second : nullptr;
}

const TXlsFont& TXlsWorkbook::FontOf(const TXlsCellFormat& aFormat) const {
  static const TXlsFont standard;
  // The font list has no entry 4: index 5 is the fifth record.
  const std::size_t index = aFormat.FontIndex >= 4 ? aFormat.FontIndex - 1u : aFormat.FontIndex;
  // An index past the list takes the first font; the standard one serves only a workbook without
  // fonts.
  if (index < FFonts.size()) return FFonts[index];
  return FFonts.empty() ? standard : FFonts.front();
}

std::u16string TXlsWorkbook::NumberFormatCode(std::uint16_t aIndex) const {
  if (const auto own = FNumberFormats.find(aIndex); own != FNumberFormats.end()) return own->second;
  for (const TBuiltInFormat& format : BuiltInFormats) {
    if (format.Index == aIndex) return std::u16string(format.Code);
  }
  // An index that neither the file nor the table knows, such as 23, gives an empty code.
  return {};
}

std::uint32_t TXlsWorkbook::Color(std::uint16_t aIndex) const {
  if (aIndex < FixedColors.size()) return SwappedRedBlue(FixedColors[aIndex]);
  // Indexes 8 to 63 fall on palette entries 0 to 55.
  if (aIndex < FixedColors.size() + FPalette.size()) return SwappedRedBlue(FPalette[aIndex - FixedColors.size()]);
  // The system's window background; text, lines and the rest automatic.
  return aIndex == 65 ? 0xFFFFFF : 0x000000;
}

std::uint16_t TXlsWorkbook::RowHeight(const TXlsSheet& aSheet, std::uint32_t aRow) const {
  if (aRow <= 0xFFFF) {
    if (const auto row = aSheet.Rows.find(static_cast<std::uint16_t>(aRow)); row != aSheet.Rows.end()) {
      // A hidden row counts as 0 high even though its record keeps a height.
      return row->second.Hidden ? 0 : row->second.Height;
    }
  }
  return aSheet.DefaultRowHeight;
}

double TXlsWorkbook::ColumnWidthPoints(const TXlsSheet& aSheet, std::uint32_t aColumn) const {
  const auto points = [](double widthIn256ths) {
    // Rounds to the nearest whole pixel before going to points: 2,340 is about 9.14 characters or
    // 63.98 pixels, so 64 pixels and 48 points.
    return std::floor(widthIn256ths / 256 * DigitWidthPixels + 0.5) * PointsPerPixel;
  };
  for (const TXlsColumns& columns : aSheet.Columns) {
    if (aColumn >= columns.First && aColumn <= columns.Last) return columns.Hidden ? 0 : points(columns.Width);
  }
  if (aSheet.StandardWidth) return points(*aSheet.StandardWidth);
  // A default width counts characters without the cell's padding, which
  // rounds the column up to whole steps of 8 pixels.
  const double pixels = aSheet.DefaultColumnWidth * DigitWidthPixels + 5;
  // For 8 characters: 8 * 7 + 5 = 61 pixels, rounded up to 64, which is 48 points.
  return std::ceil(pixels / 8) * 8 * PointsPerPixel;
}

const TXlsHyperlink* TXlsWorkbook::HyperlinkAt(const TXlsSheet& aSheet, std::uint32_t aRow, std::uint32_t aColumn) {
  for (const TXlsHyperlink& link : aSheet.Hyperlinks) {
    // Both ends of the range belong to the link; where links overlap, the first one in the file
    // wins.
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
