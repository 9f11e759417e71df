// Fuzz target over ".xls" workbooks as a table reads them: the first byte
// picks the worksheet (its low bits, from 1) and whether the worksheet's
// look is ignored, the rest is the file. The table takes the worksheet with
// its default layout and is put into a PDF document the writer finishes.
// A worksheet whose used cells would fill hundreds of pages (a few bytes
// can declare 65,536 rows) is taken by name with its first rows only: the
// reader still reads all of it, and the input stays a table of some pages. A
// file that is no workbook either reader can read is refused (012), a
// worksheet it does not have too (075), one whose rows give no field at all
// (070), and a row taller than a page cannot be placed (072); nothing else
// may fail.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <sstream>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Table.h"
#include "docengine/core/text/AnsiText.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/ScratchFile.h"
#include "platform/office/XlsWorkbook.h"

namespace {

constexpr std::uint64_t CellBudget = 4096;

// How far a worksheet goes as the spreadsheet library sizes it: as its
// DIMENSION record says, else as far as its cells go.
platform::TXlsExtent Extent(const platform::TXlsSheet& aSheet) {
  if (aSheet.DeclaredExtent) return *aSheet.DeclaredExtent;
  platform::TXlsExtent extent;
  for (const auto& cell : aSheet.CellFormats) {
    extent.Rows = std::max<std::uint32_t>(extent.Rows, (cell.first >> 16) + 1);
    extent.Columns = std::max<std::uint16_t>(extent.Columns, static_cast<std::uint16_t>((cell.first & 0xFFFF) + 1));
  }
  return extent;
}

// The worksheet by its number, or by its name with as many of its first
// rows as the budget allows. The checked reader, which the table follows
// before it opens a workbook, gives the sheet's name and size: the
// spreadsheet library, which makes every sheet's cells as it opens a file,
// opens it once, for the table.
quib::TQuibVariant Selection(std::span<const std::uint8_t> aFile, int aSheet) {
  using namespace quib;
  const TQuibVariant byNumber = TQuibVariant::Integer(aSheet + 1);
  std::optional<platform::TXlsWorkbook> book;
  try {
    book = platform::TXlsWorkbook::FromFile(aFile);
  } catch (const platform::EXlsWorkbookError&) {
    return byNumber;
  }
  if (static_cast<std::size_t>(aSheet) >= book->Sheets().size()) return byNumber;
  const platform::TXlsSheet& sheet = book->Sheets()[static_cast<std::size_t>(aSheet)];
  const platform::TXlsExtent extent = Extent(sheet);
  const std::uint64_t columns = std::max<std::uint16_t>(extent.Columns, 1);
  if (extent.Rows * columns <= CellBudget) return byNumber;
  std::u16string name = u"'";
  for (const char16_t c : sheet.Name) name += c == u'\'' ? u"''" : std::u16string(1, c);
  name += u"'!1:" + Utf8ToUnicode(std::to_string(std::max<std::uint64_t>(CellBudget / columns, 1)));
  return TQuibVariant::UString(name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quib;
  static const fuzz::TScratchFile file("table-spreadsheet.xls");
  if (size < 1) return 0;
  RegisterContentClasses();
  const std::span<const std::uint8_t> workbook(data + 1, size - 1);
  file.Write(workbook);

  std::ostringstream out;
  fuzzing::TMemoryPdfQuib quib(out);
  try {
    quib.BeginDoc();
    TQuibTable& table = quib.Canvas().CreateTable();
    table.Assign(TQuibVariant::UString(Utf8ToUnicode(file.Path().string())),
                 Selection(workbook, data[0] & 3));
    fuzz::Require(table.Driver() != nullptr && table.Driver()->Class().Name == "TQuibTableDriver_XLS",
                  "the file's extension picks the driver");
    if ((data[0] & 4) != 0) table.IgnoreRichInfo();
    table.Put(true);
    quib.EndDoc();
  } catch (const EQuibError& error) {
    fuzz::Require(error.ErrorNo() == 12 || error.ErrorNo() == 75 || error.ErrorNo() == 70 || error.ErrorNo() == 72,
                  std::string("a workbook is read: ") + error.what());
    fuzzing::AbortIfActive(quib);
    return 0;
  }
  fuzz::Require(out.str().find("%%EOF") != std::string::npos, "the document is finished");
  return 0;
}
