// Fuzz target over the player: the input is a recorded call stream, decoded
// record by record and then replayed, as a loaded document is, onto a
// component whose PDF canvas writes the document into memory and which
// records the replay afresh. A damaged stream may end only in one of the
// engine's own errors; a crash, a sanitizer report or any other exception
// is a fault.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <sstream>

#include "docengine/core/document/Quib.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "fuzz/MemoryPdfQuib.h"
#include "platform/HeadlessUi.h"
#include "platform/Locale.h"

namespace {

using namespace quib;

// What every replay shares: an A4 locale, a user interface without a
// screen, and the companion libraries of the build.
struct TPlaySetting {
  TPlaySetting() {
    platform::LocaleInfo info;
    info.PaperSize = 9;
    info.TempDirectory = "/tmp/";
    locale = std::make_unique<platform::ScopedLocale>(info);
    QuibEnvironment().LibraryPath = DZ_FUZZ_COMPANION_DIR;
  }
  std::unique_ptr<platform::ScopedLocale> locale;
};

void WalkRecords(std::span<const std::byte> code) {
  TRecordDecoder decoder(code, CurrentFormatVersion);
  try {
    while (!decoder.AtEnd()) decoder.Next();
  } catch (const EQuibError&) {
  }
}

void Replay(std::span<const std::byte> code) {
  // Warnings are shown and answered at once; the interface lives as long as
  // the component, whose end may still report.
  platform::HeadlessUi ui("Dezozoro");
  const platform::ScopedUi installed(ui);
  std::ostringstream output;
  fuzzing::TMemoryPdfQuib quib(output);
  quib.CreateRecorder();

  // A loaded document: the component it replays onto is its own.
  TQuibDocument document(&quib);
  document.AssignCode(code);
  try {
    document.Play(quib, 1, std::numeric_limits<std::int32_t>::max(), /*ResetPlayer=*/true, /*ResetRecorder=*/false,
                  /*ResetPageCounters=*/true, /*DoEndDoc=*/true);
  } catch (const EQuibError&) {
  }
  try {
    if (quib.Active()) quib.Abort();
  } catch (const EQuibError&) {
  }
  quib.FreePlayer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TPlaySetting setting;
  const std::span<const std::byte> code = std::as_bytes(std::span(data, size));
  WalkRecords(code);
  if (!code.empty()) Replay(code);
  return 0;
}
