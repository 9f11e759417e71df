// Fuzz target over database files as a table reads them: the input is the
// file, its table "records" is read through a record set (every column
// typed by its declared type, date texts read, pictures looked for in
// binary fields) and drawn with the default layout into a PDF document the
// writer finishes. A file SQLite refuses, or whose pages fail while they
// are read (085), is no table; a table of no columns is refused (070);
// nothing else may fail.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TableRecordSetDriver.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/ScratchFile.h"
#include "platform/office/Sqlite.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quib;
  static const fuzz::TScratchFile file("records.db");
  RegisterContentClasses();
  file.Write(std::span(data, size));
  std::unique_ptr<platform::RecordSet> records;
  try {
    records = std::make_unique<platform::SqliteRecordSet>(file.Path().string(), "SELECT * FROM records");
  } catch (const platform::SqliteError&) {
    return 0;
  }

  std::ostringstream out;
  fuzzing::TMemoryPdfQuib quib(out);
  try {
    quib.BeginDoc();
    TQuibTable& table = quib.Canvas().CreateTable();
    table.Assign(RecordSetValue(std::move(records)));
    fuzz::Require(table.Driver() != nullptr && table.Driver()->Class().Name == "TQuibTableDriver_ADO",
                  "a record set takes the record-set driver");
    table.Put(true);
    quib.EndDoc();
  } catch (const EQuibError& error) {
    fuzz::Require(error.ErrorNo() == 85 || error.ErrorNo() == 70,
                  std::string("a database that opens is read: ") + error.what());
    fuzzing::AbortIfActive(quib);
    return 0;
  }
  fuzz::Require(out.str().ends_with("%%EOF\n") || out.str().ends_with("%%EOF"), "the document is finished");
  return 0;
}
