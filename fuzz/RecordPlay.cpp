// Fuzz target over the player: the input is a recorded call stream, decoded
// record by record and then replayed, as a loaded document is, onto a
// component whose PDF canvas writes the document into memory and which
// records the replay afresh. A damaged stream may end only in one of the
// engine's own errors; a crash, a sanitizer report or any other exception
// is a fault.

#include <cstddef>
#include <cstdint>
#include <span>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "fuzz/DocumentFuzzing.h"

namespace {

using namespace quib;

void WalkRecords(std::span<const std::byte> code) {
  TRecordDecoder decoder(code, CurrentFormatVersion);
  try {
    while (!decoder.AtEnd()) decoder.Next();
  } catch (const EQuibError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program's own content classes, so that the records of texts,
  // images, bands, grids, layers and the rest replay as they do there.
  static const bool registered = (RegisterContentClasses(), true);
  (void)registered;
  const std::span<const std::byte> code = std::as_bytes(std::span(data, size));
  WalkRecords(code);
  if (code.empty()) return 0;
  try {
    fuzzing::PlayRecording(code);
  } catch (const EQuibError&) {
  }
  return 0;
}
