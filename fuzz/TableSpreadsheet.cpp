// Fuzz target over ".xls" workbooks as a table reads them: the first byte
// picks the worksheet (its low bits, from 1) and whether the worksheet's
// look is ignored, the rest is the file. The table takes the worksheet with
// its default layout and is put into a PDF document the writer finishes. A
// file that is no workbook either reader can read is refused (012), a
// worksheet it does not have too (075), one whose rows give no field at all
// (070), and a row taller than a page cannot be placed (072); nothing else
// may fail.

#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Table.h"
#include "docengine/core/text/AnsiText.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quib;
  static const fuzz::TScratchFile file("table-spreadsheet.xls");
  if (size < 1) return 0;
  RegisterContentClasses();
  file.Write(std::span(data + 1, size - 1));

  std::ostringstream out;
  fuzzing::TMemoryPdfQuib quib(out);
  try {
    quib.BeginDoc();
    TQuibTable& table = quib.Canvas().CreateTable();
    table.Assign(TQuibVariant::UString(Utf8ToUnicode(file.Path().string())), TQuibVariant::Integer(1 + (data[0] & 3)));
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
