#pragma once
// A small ".xls" workbook written by the tests themselves: a compound file
// holding a BIFF8 "Workbook" stream with one or more worksheets of numbers
// and shared texts, enough for a workbook reader to open.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace quib::testing {

struct TinySheet {
  std::string Name;  // ASCII
  // Rows of cells: a number or an ASCII text.
  std::vector<std::vector<std::variant<double, std::string>>> Rows;
};

class TinyWorkbookWriter {
 public:
  static void Write(const std::filesystem::path& file, const std::vector<TinySheet>& sheets) {
    const std::string stream = WorkbookStream(sheets);
    std::ofstream(file, std::ios::binary) << CompoundFile(stream);
  }

 private:
  static void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
  }
  static void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
  }
  static void Record(std::string& out, std::uint16_t type, const std::string& body) {
    Put16(out, type);
    Put16(out, static_cast<std::uint32_t>(body.size()));
    out += body;
  }
  static std::string Bof(std::uint16_t kind) {
    std::string body;
    Put16(body, 0x0600);
    Put16(body, kind);
    Put16(body, 0x0DBB);
    Put16(body, 0x07CC);
    Put32(body, 0);
    Put32(body, 0x06);
    return body;
  }

  static std::string WorkbookStream(const std::vector<TinySheet>& sheets) {
    std::vector<std::string> texts;
    const auto textIndex = [&](const std::string& text) {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == text) return static_cast<std::uint32_t>(i);
      }
      texts.push_back(text);
      return static_cast<std::uint32_t>(texts.size() - 1);
    };
    // The worksheets first, to know the shared texts and their sizes.
    std::vector<std::string> sheetStreams;
    for (const TinySheet& sheet : sheets) {
      std::string out;
      Record(out, 0x0809, Bof(0x0010));
      std::string dimensions;
      std::uint32_t columns = 0;
      for (const auto& row : sheet.Rows) columns = std::max(columns, static_cast<std::uint32_t>(row.size()));
      Put32(dimensions, 0);
      Put32(dimensions, static_cast<std::uint32_t>(sheet.Rows.size()));
      Put16(dimensions, 0);
      Put16(dimensions, columns);
      Put16(dimensions, 0);
      Record(out, 0x0200, dimensions);
      for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
        for (std::size_t c = 0; c < sheet.Rows[r].size(); ++c) {
          std::string cell;
          Put16(cell, static_cast<std::uint32_t>(r));
          Put16(cell, static_cast<std::uint32_t>(c));
          Put16(cell, 0);
          if (const double* number = std::get_if<double>(&sheet.Rows[r][c])) {
            char bytes[8];
            std::memcpy(bytes, number, 8);
            cell.append(bytes, 8);
            Record(out, 0x0203, cell);
          } else {
            Put32(cell, textIndex(std::get<std::string>(sheet.Rows[r][c])));
            Record(out, 0x00FD, cell);
          }
        }
      }
      Record(out, 0x000A, {});
      sheetStreams.push_back(out);
    }

    std::string globals;
    Record(globals, 0x0809, Bof(0x0005));
    std::string codePage;
    Put16(codePage, 1200);
    Record(globals, 0x0042, codePage);
    // A cell format of "General", which every cell refers to.
    Record(globals, 0x00E0, std::string(20, '\0'));
    std::vector<std::size_t> positionFields;
    for (const TinySheet& sheet : sheets) {
      std::string body;
      Put32(body, 0);  // the sheet's position, filled in below
      Put16(body, 0);
      body += static_cast<char>(sheet.Name.size());
      body += '\0';
      body += sheet.Name;
      positionFields.push_back(globals.size() + 4);
      Record(globals, 0x0085, body);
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
      const auto position = static_cast<std::uint32_t>(stream.size());
      for (int b = 0; b < 4; ++b) stream[positionFields[i] + b] = static_cast<char>((position >> (8 * b)) & 0xFF);
      stream += sheetStreams[i];
    }
    return stream;
  }

  // The stream as the one stream of a compound file with 512-byte sectors:
  // the allocation table, the directory, then the stream, which is padded
  // to 4096 bytes so that it lives in ordinary sectors.
  static std::string CompoundFile(std::string stream) {
    constexpr std::uint32_t Free = 0xFFFFFFFF, EndOfChain = 0xFFFFFFFE, FatSector = 0xFFFFFFFD;
    const auto streamSize = static_cast<std::uint32_t>(std::max<std::size_t>(stream.size(), 4096));
    stream.resize((streamSize + 511) / 512 * 512, '\0');
    const auto streamSectors = static_cast<std::uint32_t>(stream.size() / 512);

    std::string header;
    header += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header += std::string(16, '\0');
    Put16(header, 0x003E);
    Put16(header, 0x0003);
    Put16(header, 0xFFFE);
    Put16(header, 9);
    Put16(header, 6);
    header += std::string(6, '\0');
    Put32(header, 0);           // directory sectors (none counted in version 3)
    Put32(header, 1);           // allocation table sectors
    Put32(header, 1);           // first directory sector
    Put32(header, 0);           // transaction signature
    Put32(header, 4096);        // mini stream cutoff
    Put32(header, EndOfChain);  // no mini allocation table
    Put32(header, 0);
    Put32(header, EndOfChain);  // no further allocation table list
    Put32(header, 0);
    Put32(header, 0);  // the allocation table's sector
    for (int i = 1; i < 109; ++i) Put32(header, Free);

    std::string fat;
    Put32(fat, FatSector);
    Put32(fat, EndOfChain);
    for (std::uint32_t i = 0; i < streamSectors; ++i) Put32(fat, i + 1 < streamSectors ? 3 + i : EndOfChain);
    fat.resize(512, '\xFF');

    const auto entry = [&](std::u16string_view name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                           std::uint32_t size) {
      std::string out;
      for (const char16_t c : name) Put16(out, c);
      out.resize(64, '\0');
      Put16(out, name.empty() ? 0 : static_cast<std::uint32_t>((name.size() + 1) * 2));
      out += static_cast<char>(type);
      out += static_cast<char>(1);  // black
      Put32(out, Free);
      Put32(out, Free);
      Put32(out, child);
      out += std::string(16 + 4 + 16, '\0');
      Put32(out, start);
      Put32(out, size);
      Put32(out, 0);
      return out;
    };
    std::string directory = entry(u"Root Entry", 5, 1, EndOfChain, 0);
    directory += entry(u"Workbook", 2, Free, 2, streamSize);
    directory += entry(u"", 0, Free, 0, 0);
    directory += entry(u"", 0, Free, 0, 0);
    return header + fat + directory + stream;
  }
};

}  // namespace quib::testing
