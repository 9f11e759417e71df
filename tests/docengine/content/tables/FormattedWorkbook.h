/*
 * Turns plain structs describing sheets, fonts and cell formats into the bytes of a BIFF8 workbook
 * inside a compound file. Stream builds the sheets first, since writing their cells collects the
 * shared texts that the workbook-wide part must list, and then puts that part in front of them.
 * Sheet positions are known only once that part is complete, so they are patched in at the end.
 * CompoundFile wraps the result in fixed sectors, and Write saves it. Structs refer to one another
 * by index, and FontIndex and CellFormatIndex shift those indexes past the standard entries that
 * Stream writes first.
 */
#pragma once
// ".xls" workbooks with a look, written by the tests themselves: BIFF8
// records for fonts, number formats, cell formats (borders, fills,
// alignment), the palette, the date system, row heights, column widths,
// hyperlinks and page breaks, in a compound file that keeps a stream under 4096 bytes in its
// mini stream, as the spreadsheet does.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace quib::testing {

// A default-constructed font doubles as the standard font, which Stream writes four times ahead of
// the caller's fonts.
struct TWorkbookFont {
  std::string Name = "Arial";
  std::uint16_t Height = 200;  // twentieths of a point
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  std::uint16_t Color = 0x7FFF;
};

struct TWorkbookCellFormat {
  // An index into TFormattedWorkbook::Fonts, or -1 for the default font.
  int Font = -1;
  // Goes into the file unshifted, so a format from TFormattedWorkbook::NumberFormats is named by
  // its map key.
  std::uint16_t NumberFormat = 0;
  std::uint8_t HorizontalAlignment = 0;
  std::uint8_t VerticalAlignment = 2;
  std::uint8_t ReadingOrder = 0;
  // Line styles of the left, top, right and bottom edges, and their colours.
  std::array<std::uint8_t, 4> Borders{};
  // CellFormat packs each colour into seven bits, so values must stay below 128.
  std::array<std::uint8_t, 4> BorderColors{64, 64, 64, 64};
  std::uint8_t Pattern = 0;
  std::uint8_t ForeColor = 64;
  std::uint8_t BackColor = 65;
};

struct TWorkbookCell {
  std::uint16_t Row = 0;
  std::uint16_t Column = 0;
  // A number, a text, or nothing (a formatted blank cell).
  std::variant<double, std::string, std::monostate> Value;
  // An index into TFormattedWorkbook::CellFormats, or -1 for the default.
  int Format = -1;
};

struct TWorkbookRow {
  std::uint16_t Height = 255;
  int Format = -1;
};

// First and Last are both part of the range, counted from 0.
struct TWorkbookColumns {
  std::uint16_t First = 0;
  std::uint16_t Last = 0;
  // The default is 2340 / 256, a little over nine digits.
  std::uint16_t Width = 2340;  // 256ths of a digit
};

// The rows and columns are inclusive, so a link on one cell has equal first and last values.
struct TWorkbookLink {
  std::uint16_t FirstRow = 0;
  std::uint16_t LastRow = 0;
  std::uint16_t FirstColumn = 0;
  std::uint16_t LastColumn = 0;
  std::u16string Url;
};

struct TWorkbookSheet {
  std::string Name;
  std::vector<TWorkbookCell> Cells;
  // Keyed by row number, which makes the row records come out in ascending order whatever order
  // they were added in.
  std::map<std::uint16_t, TWorkbookRow> Rows;
  std::vector<TWorkbookColumns> Columns;
  std::vector<TWorkbookLink> Links;
  std::vector<std::uint16_t> PageBreakRows;
};

struct TFormattedWorkbook {
  std::vector<TWorkbookFont> Fonts;
  std::map<std::uint16_t, std::string> NumberFormats;
  std::vector<TWorkbookCellFormat> CellFormats;
  // Palette entries 8 onwards as 0xRRGGBB; empty for the default palette.
  std::vector<std::uint32_t> Palette;
  // Dates count from 1904 rather than from 1900.
  bool Date1904 = false;
  std::vector<TWorkbookSheet> Sheets;

  // The index cell formats name for a font of Fonts (the font list has no
  // index 4, and four standard fonts come first).
  static std::uint16_t FontIndex(int aFont) { return aFont < 0 ? 0 : static_cast<std::uint16_t>(5 + aFont); }
  // The index cells name for a format of CellFormats (sixteen standard
  // formats come first).
  static std::uint16_t CellFormatIndex(int aFormat) { return aFormat < 0 ? 15 : static_cast<std::uint16_t>(16 + aFormat); }

  std::string Stream() const;
  std::string File() const { return CompoundFile(Stream()); }
  void Write(const std::filesystem::path& aPath) const { std::ofstream(aPath, std::ios::binary) << File(); }
  // A compound file of one stream named "Workbook".
  static std::string CompoundFile(const std::string& aStream);
};

namespace workbook_bytes {

// Low byte first, as the file formats want it: 0x0600 becomes 00 06. Bits above the sixteenth are
// dropped.
inline void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
// The length field has 16 bits and long bodies are not split into continuation records, so a body
// has to fit in one record.
inline void Record(std::string& out, std::uint16_t type, const std::string& body) {
  Put16(out, type);
  Put16(out, static_cast<std::uint32_t>(body.size()));
  out += body;
}
inline std::string Bof(std::uint16_t kind) {
  std::string body;
  Put16(body, 0x0600);
  Put16(body, kind);
  Put16(body, 0x0DBB);
  Put16(body, 0x07CC);
  Put32(body, 0);
  Put32(body, 0x06);
  return body;
}
// One length byte, a zero flag for one byte per character, then the text. The text can have at
// most 255 bytes, and each byte counts as a character of its own.
inline std::string ShortString(const std::string& text) {
  std::string out;
  out += static_cast<char>(text.size());
  out += '\0';
  return out + text;
}
inline std::string Font(const TWorkbookFont& font) {
  std::string body;
  Put16(body, font.Height);
  // Italic and strikeout share one set of flags, 0x0A when both are on; bold is a weight and
  // underline has a byte of its own further down.
  Put16(body, (font.Italic ? 0x02 : 0) | (font.StrikeOut ? 0x08 : 0));
  Put16(body, font.Color);
  Put16(body, font.Bold ? 700 : 400);
  Put16(body, 0);
  body += static_cast<char>(font.Underline ? 1 : 0);
  body += std::string(3, '\0');
  return body + ShortString(font.Name);
}
inline std::string CellFormat(const TWorkbookCellFormat& format, bool style) {
  std::string body;
  Put16(body, TFormattedWorkbook::FontIndex(format.Font));
  Put16(body, format.NumberFormat);
  Put16(body, style ? 0xFFF5 : 0x0001);
  // Horizontal alignment takes the low four bits and vertical the bits from the fourth up, so the
  // defaults 0 and 2 give 0x20.
  body += static_cast<char>(format.HorizontalAlignment | format.VerticalAlignment << 4);
  body += '\0';
  body += static_cast<char>(format.ReadingOrder << 6);
  body += static_cast<char>(style ? 0 : 0xFC);
  const auto& b = format.Borders;
  const auto& c = format.BorderColors;
  // The file orders the edges left, right, top, bottom, while the arrays hold left, top, right,
  // bottom; hence index 2 before index 1. Four bits go to each style, seven to each colour. Style
  // 1 on all edges with colour 64 gives 0x20401111.
  Put32(body, b[0] | b[2] << 4 | b[1] << 8 | b[3] << 12 | std::uint32_t{c[0]} << 16 | std::uint32_t{c[2]} << 23);
  // The top and bottom colours did not fit above and start this field, with the fill pattern from
  // bit 26.
  Put32(body, c[1] | c[3] << 7 | std::uint32_t{format.Pattern} << 26);
  // Seven bits for each colour: the defaults 64 and 65 give 64 + 65 * 128 = 0x20C0.
  Put16(body, format.ForeColor | format.BackColor << 7);
  return body;
}
inline std::string Link(const TWorkbookLink& link) {
  std::string body;
  Put16(body, link.FirstRow);
  Put16(body, link.LastRow);
  Put16(body, link.FirstColumn);
  Put16(body, link.LastColumn);
  // The explicit length matters: the bytes include zeros, at which a plain C string would end.
  body += std::string("\xD0\xC9\xEA\x79\xF9\xBA\xCE\x11\x8C\x82\x00\xAA\x00\x4B\xA9\x0B", 16);
  Put32(body, 2);
  Put32(body, 0x03);  // a moniker, absolute
  body += std::string("\xE0\xC9\xEA\x79\xF9\xBA\xCE\x11\x8C\x82\x00\xAA\x00\x4B\xA9\x0B", 16);
  // A size in bytes that counts the closing zero: a URL of 10 UTF-16 units gives 22.
  Put32(body, static_cast<std::uint32_t>((link.Url.size() + 1) * 2));
  for (const char16_t ch : link.Url) Put16(body, ch);
  Put16(body, 0);
  return body;
}

}  // namespace workbook_bytes

inline std::string TFormattedWorkbook::Stream() const {
  using namespace workbook_bytes;
  std::vector<std::string> texts;
  // Returns a text's place in the shared table, adding it at its first use, so equal texts share
  // an entry: "a", "b", "a" give 0, 1, 0.
  const auto textIndex = [&](const std::string& text) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i] == text) return static_cast<std::uint32_t>(i);
    }
    texts.push_back(text);
    return static_cast<std::uint32_t>(texts.size() - 1);
  };
  std::vector<std::string> sheetStreams;
  for (const TWorkbookSheet& sheet : Sheets) {
    std::string out;
    Record(out, 0x0809, Bof(0x0010));
    if (!sheet.PageBreakRows.empty()) {
      std::string breaks;
      Put16(breaks, static_cast<std::uint32_t>(sheet.PageBreakRows.size()));
      for (const std::uint16_t row : sheet.PageBreakRows) {
        Put16(breaks, row);
        Put16(breaks, 0);
        Put16(breaks, 255);
      }
      Record(out, 0x001B, breaks);
    }
    std::string defaultWidth;
    Put16(defaultWidth, 8);
    Record(out, 0x0055, defaultWidth);
    for (const TWorkbookColumns& columns : sheet.Columns) {
      std::string body;
      Put16(body, columns.First);
      Put16(body, columns.Last);
      Put16(body, columns.Width);
      // The default cell format, the same index CellFormatIndex gives for -1.
      Put16(body, 15);
      Put16(body, 0);
      Put16(body, 0);
      Record(out, 0x007D, body);
    }
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    for (const TWorkbookCell& cell : sheet.Cells) {
      // The used range ends one past the last cell: a cell at row 4, column 2 makes it 5 by 3, and
      // a sheet without cells leaves 0 by 0. Entries of Rows alone do not widen it.
      rows = std::max<std::uint32_t>(rows, cell.Row + 1u);
      columns = std::max<std::uint32_t>(columns, cell.Column + 1u);
    }
    std::string dimensions;
    Put32(dimensions, 0);
    Put32(dimensions, rows);
    Put16(dimensions, 0);
    Put16(dimensions, columns);
    Put16(dimensions, 0);
    Record(out, 0x0200, dimensions);
    for (const auto& [index, row] : sheet.Rows) {
      std::string body;
      Put16(body, index);
      Put16(body, 0);
      Put16(body, columns);
      Put16(body, row.Height);
      Put32(body, 0);
      // A height of its own, and a format of its own when it has one.
      Put16(body, 0x0140 | (row.Format >= 0 ? 0x80 : 0));
      Put16(body, CellFormatIndex(row.Format));
      Record(out, 0x0208, body);
    }
    for (const TWorkbookCell& cell : sheet.Cells) {
      std::string body;
      Put16(body, cell.Row);
      Put16(body, cell.Column);
      Put16(body, CellFormatIndex(cell.Format));
      if (const double* number = std::get_if<double>(&cell.Value)) {
        char bytes[8];
        // The number's eight bytes are copied in the machine's own order, which matches the file's
        // on a little-endian machine.
        std::memcpy(bytes, number, 8);
        body.append(bytes, 8);
        Record(out, 0x0203, body);
      } else if (const std::string* text = std::get_if<std::string>(&cell.Value)) {
        // The cell holds only an index; the text itself goes into the table written with the
        // globals.
        Put32(body, textIndex(*text));
        Record(out, 0x00FD, body);
      } else {
        // A blank cell is just its position and format, with no value after them.
        Record(out, 0x0201, body);
      }
    }
    for (const TWorkbookLink& link : sheet.Links) Record(out, 0x01B8, Link(link));
    Record(out, 0x000A, {});
    sheetStreams.push_back(out);
  }

  std::string globals;
  Record(globals, 0x0809, Bof(0x0005));
  std::string codePage;
  Put16(codePage, 1200);
  Record(globals, 0x0042, codePage);
  if (Date1904) {
    std::string dateMode;
    Put16(dateMode, 1);
    Record(globals, 0x0022, dateMode);
  }
  // These take font indexes 0 to 3. Index 4 does not exist, so the first font of Fonts, written
  // next, is number 5, as FontIndex has it.
  for (int i = 0; i < 4; ++i) Record(globals, 0x0031, Font(TWorkbookFont{}));
  for (const TWorkbookFont& font : Fonts) Record(globals, 0x0031, Font(font));
  for (const auto& [index, code] : NumberFormats) {
    std::string body;
    Put16(body, index);
    // The length takes two bytes here, so ShortString, with its single length byte, does not
    // serve.
    Put16(body, static_cast<std::uint32_t>(code.size()));
    body += '\0';
    Record(globals, 0x041E, body + code);
  }
  // Fifteen style formats, 0 to 14, then the default cell format at 15. CellFormatIndex relies on
  // this count, so the caller's formats begin at 16.
  for (int i = 0; i < 16; ++i) Record(globals, 0x00E0, CellFormat(TWorkbookCellFormat{}, i < 15));
  for (const TWorkbookCellFormat& format : CellFormats) Record(globals, 0x00E0, CellFormat(format, false));
  if (!Palette.empty()) {
    std::string body;
    Put16(body, static_cast<std::uint32_t>(Palette.size()));
    for (const std::uint32_t rgb : Palette) {
      // The casts keep only the low byte, so 0x336699 is written as 33 66 99 and a zero.
      body += static_cast<char>(rgb >> 16);
      body += static_cast<char>(rgb >> 8);
      body += static_cast<char>(rgb);
      body += '\0';
    }
    Record(globals, 0x0092, body);
  }
  std::vector<std::size_t> positionFields;
  for (const TWorkbookSheet& sheet : Sheets) {
    std::string body;
    Put32(body, 0);  // the sheet's position, filled in below
    Put16(body, 0);
    // Taken before the record is appended: the 4 skips its type and length, which leads to the
    // position at the start of its body.
    positionFields.push_back(globals.size() + 4);
    Record(globals, 0x0085, body + ShortString(sheet.Name));
  }
  std::string sst;
  Put32(sst, static_cast<std::uint32_t>(texts.size()));
  Put32(sst, static_cast<std::uint32_t>(texts.size()));
  for (const std::string& text : texts) {
    Put16(sst, static_cast<std::uint32_t>(text.size()));
    sst += '\0';
    sst += text;
  }
  Record(globals, 0x00FC, sst);
  Record(globals, 0x000A, {});

  std::string stream = globals;
  for (std::size_t i = 0; i < sheetStreams.size(); ++i) {
    // Positions count from the start of the stream. With globals of 1000 bytes and a first sheet
    // of 300, the sheets are at 1000 and 1300. Overwriting the four bytes in place moves nothing.
    const auto position = static_cast<std::uint32_t>(stream.size());
    for (int b = 0; b < 4; ++b) stream[positionFields[i] + b] = static_cast<char>((position >> (8 * b)) & 0xFF);
    stream += sheetStreams[i];
  }
  return stream;
}

// Sectors of 512 bytes: 0 the allocation table, 1 the directory, 2 the mini
// allocation table, then the stream itself or, under 4096 bytes, the mini
// stream that holds it in 64-byte sectors.
inline std::string TFormattedWorkbook::CompoundFile(const std::string& aStream) {
  using namespace workbook_bytes;
  constexpr std::uint32_t Free = 0xFFFFFFFF, EndOfChain = 0xFFFFFFFE, FatSector = 0xFFFFFFFD;
  // Exactly 4096 bytes already counts as large, in line with the cutoff the header states.
  const bool small = aStream.size() < 4096;
  const auto streamSize = static_cast<std::uint32_t>(aStream.size());
  std::string data = aStream;
  // Pads to whole sectors, 1000 bytes to 1024, while streamSize keeps the true length for the
  // directory. The same bytes serve as the mini stream, because its 64-byte sectors simply follow
  // one another.
  data.resize((data.size() + 511) / 512 * 512, '\0');
  const auto dataSectors = static_cast<std::uint32_t>(data.size() / 512);
  // One table sector holds 512 / 4 = 128 entries, three of them for the tables and the directory.
  // That leaves 125 data sectors, or 64000 bytes.
  if (dataSectors + 3 > 128) throw std::length_error("a stream too long for one allocation-table sector");

  std::string header;
  header += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header += std::string(16, '\0');
  Put16(header, 0x003E);
  Put16(header, 0x0003);
  Put16(header, 0xFFFE);
  Put16(header, 9);
  Put16(header, 6);
  header += std::string(6, '\0');
  Put32(header, 0);
  Put32(header, 1);     // allocation table sectors
  Put32(header, 1);     // first directory sector
  Put32(header, 0);
  Put32(header, 4096);  // mini stream cutoff
  // A large stream has no mini allocation table. Sector 2 is still written, but marked free, so
  // that data starts at sector 3 either way.
  Put32(header, small ? 2 : EndOfChain);
  Put32(header, small ? 1 : 0);
  Put32(header, EndOfChain);
  Put32(header, 0);
  // The first of 109 slots for allocation table sectors, naming sector 0. The loop marks the other
  // 108 unused and brings the header to 512 bytes.
  Put32(header, 0);
  for (int i = 1; i < 109; ++i) Put32(header, Free);

  std::string fat;
  Put32(fat, FatSector);
  Put32(fat, EndOfChain);
  Put32(fat, small ? EndOfChain : Free);
  // Data sector i is sector 3 + i of the file, so its successor is 4 + i. Three data sectors give
  // entries 4, 5 and the end mark.
  for (std::uint32_t i = 0; i < dataSectors; ++i) Put32(fat, i + 1 < dataSectors ? 4 + i : EndOfChain);
  // Four bytes of 0xFF read as Free, so the padding marks the remaining sectors as unused.
  fat.resize(512, '\xFF');

  std::string miniFat;
  // Rounds up: 1000 bytes need 16 mini sectors. Below the cutoff there are at most 64, which fit
  // the 128 entries of one sector.
  const std::uint32_t miniSectors = (streamSize + 63) / 64;
  if (small) {
    for (std::uint32_t i = 0; i < miniSectors; ++i) Put32(miniFat, i + 1 < miniSectors ? i + 1 : EndOfChain);
  }
  miniFat.resize(512, '\xFF');

  // Builds a directory entry of exactly 128 bytes. Names are padded to 64 bytes, and their stated
  // length includes the closing zero: 18 for "Workbook".
  const auto entry = [&](std::u16string_view name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                         std::uint32_t size) {
    std::string out;
    for (const char16_t c : name) Put16(out, c);
    out.resize(64, '\0');
    Put16(out, name.empty() ? 0 : static_cast<std::uint32_t>((name.size() + 1) * 2));
    out += static_cast<char>(type);
    out += static_cast<char>(1);
    Put32(out, Free);
    Put32(out, Free);
    Put32(out, child);
    out += std::string(16 + 4 + 16, '\0');
    Put32(out, start);
    Put32(out, size);
    Put32(out, 0);
    return out;
  };
  // The root entry locates the mini stream, from sector 3, when there is one. Its child 1 is the
  // "Workbook" entry that follows.
  std::string directory = small ? entry(u"Root Entry", 5, 1, 3, miniSectors * 64) : entry(u"Root Entry", 5, 1, EndOfChain, 0);
  // A small stream starts at 0, counted in mini sectors; a large one at 3, counted in ordinary
  // sectors.
  directory += entry(u"Workbook", 2, Free, small ? 0 : 3, streamSize);
  // Two unused entries fill the directory sector, 4 * 128 = 512; without them the sectors after it
  // would shift.
  directory += entry(u"", 0, Free, 0, 0);
  directory += entry(u"", 0, Free, 0, 0);
  // The order fixes the sector numbers used above: the header has none, so sector n starts at byte
  // 512 * (n + 1).
  return header + fat + directory + miniFat + data;
}

}  // namespace quib::testing
