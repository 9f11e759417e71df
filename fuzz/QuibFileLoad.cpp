// Fuzz target over recorded-document files: the input is a ".quib" file,
// loaded into a concrete component whose PDF canvas writes into memory, so
// that the file is read, checked and replayed with its images and embedded
// files served from it; a loaded document is then saved and edited. A
// damaged file may end only in one of the engine's own errors; a crash, a
// sanitizer report or any other exception is a fault.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/devices/Tovrel.h"
#include "fuzz/DocumentFuzzing.h"
#include "platform/ui/HeadlessUi.h"

namespace {

using namespace quib;

// What a program does with a document it has loaded: saves it, and deletes
// its first page when it has more than one.
void UseLoadedDocument(TTovrel& aTovrel) {
  std::ostringstream saved;
  aTovrel.SaveDocToStream(saved);
  if (aTovrel.PageCount() > 1) aTovrel.DeletePages(1, 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (RegisterContentClasses(), true);
  (void)registered;
  static platform::HeadlessUi ui("Dezozoro");
  static const platform::ScopedUi installed(ui);

  std::ostringstream output;
  TTovrel tovrel;
  tovrel.SetChannel(TOutputChannel::chPDF);
  tovrel.SetOutStream(&output);
  tovrel.SetFileName("fuzz.quib");
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  try {
    tovrel.LoadDocFromStream(file);
    UseLoadedDocument(tovrel);
  } catch (const EQuibError&) {
  }
  fuzzing::AbortIfActive(tovrel);
  return 0;
}
