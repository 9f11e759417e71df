#pragma once
// A small ".xls" workbook written by the tests themselves: a compound file
// holding a BIFF8 "Workbook" stream with one or more worksheets of numbers
// and shared texts, enough for a workbook reader to open.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "tests/docengine/content/tables/FormattedWorkbook.h"

namespace quib::testing {

struct TinySheet {
  std::string Name;  // ASCII
  // Rows of cells: a number or an ASCII text.
  std::vector<std::vector<std::variant<double, std::string>>> Rows;
};

class TinyWorkbookWriter {
 public:
  static void Write(const std::filesystem::path& file, const std::vector<TinySheet>& sheets) {
    TFormattedWorkbook book;
    for (const TinySheet& sheet : sheets) {
      TWorkbookSheet written;
      written.Name = sheet.Name;
      for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
        for (std::size_t c = 0; c < sheet.Rows[r].size(); ++c) {
          TWorkbookCell cell{static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(c), 0.0, -1};
          std::visit([&cell](const auto& value) { cell.Value = value; }, sheet.Rows[r][c]);
          written.Cells.push_back(cell);
        }
      }
      book.Sheets.push_back(written);
    }
    // Padded to 4096 bytes, so that the stream lives in ordinary sectors.
    std::string stream = book.Stream();
    stream.resize(std::max<std::size_t>(stream.size(), 4096), '\0');
    std::ofstream(file, std::ios::binary) << TFormattedWorkbook::CompoundFile(stream);
  }
};

}  // namespace quib::testing
