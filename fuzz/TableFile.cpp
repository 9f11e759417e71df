// Fuzz target over the text files a table reads its records from: the
// first byte picks the format (tab-separated or comma-separated), the rest
// is the file. The table takes the file with its default layout and is put
// into a PDF document the writer finishes. A file whose records give no
// field at all is refused (070), a file with a byte-order mark under Ansi
// text cannot be read (012), and a row higher than a page (a long word in
// a narrow column wraps a character a line) cannot be placed (072), rather
// than being left out; nothing else may fail, and a table of records draws
// its body header.

#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TableFileDrivers.h"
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
  static const fuzz::TScratchFile tsv("table-file.tsv");
  static const fuzz::TScratchFile csv("table-file.csv");
  if (size < 1) return 0;
  RegisterContentClasses();
  const bool commas = (data[0] & 1) != 0;
  const fuzz::TScratchFile& file = commas ? csv : tsv;
  file.Write(std::span(data + 1, size - 1));

  std::ostringstream out;
  fuzzing::TMemoryPdfQuib quib(out);
  quib.SetTextEncoding((data[0] & 2) != 0 ? TTextEncoding::tcUnicode : TTextEncoding::tcAnsi);
  std::int32_t records = 0;
  try {
    quib.BeginDoc();
    TQuibTable& table = quib.Canvas().CreateTable();
    table.Assign(TQuibVariant::UString(Utf8ToUnicode(file.Path().string())));
    fuzz::Require(table.Driver() != nullptr &&
                      table.Driver()->Class().Name == (commas ? "TQuibTableDriver_CSV" : "TQuibTableDriver_TXT"),
                  "the file's extension picks the driver");
    records = table.ItemCount();
    table.Put(true);
    fuzz::Require(records == 0 || table.FindBand(TBandRole::rlBodyHeader) != nullptr,
                  "a table of records has a body header");
    quib.EndDoc();
  } catch (const EQuibError& error) {
    fuzz::Require(error.ErrorNo() == 70 || error.ErrorNo() == 12 || error.ErrorNo() == 72,
                  std::string("a text file is read: ") + error.what());
    fuzzing::AbortIfActive(quib);
    return 0;
  }
  fuzz::Require(out.str().ends_with("%%EOF\n") || out.str().ends_with("%%EOF\r\n") || out.str().ends_with("%%EOF"),
                "the document is finished");
  return 0;
}
