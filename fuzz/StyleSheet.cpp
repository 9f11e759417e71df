// Fuzz target over style sheets: the input is an INI file whose sections
// are named styles, loaded into the canvas of an open document as a
// program loads its sheet. A sheet the engine cannot take ends in its own
// error. The styles of a sheet it takes are each drawn with, and the
// recording of the document, which the engine wrote, must be read by the
// player, as long as the canvas style its pages record is carried by its
// definition text (see fuzzing::DefinitionTextCarries).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/styles/StyleContext.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/ScratchFile.h"

namespace {

using namespace quib;

// A sheet may name thousands of styles; these are enough to draw with.
constexpr std::size_t StylesDrawn = 24;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::TScratchFile sheet("styles.ini");
  sheet.Write(std::span(data, size));

  fuzzing::TMemoryDocument document;
  TQuib& quib = document.Quib();
  TQuibCanvas& canvas = quib.Canvas();
  bool ended = false;
  bool carried = true;
  try {
    quib.BeginDoc();
    canvas.LoadStyleSheet(sheet.Path().string());
    TNamedStyles& styles = quib.StyleContext().NamedStyles();
    for (std::size_t i = 0; i < std::min(styles.Count(), StylesDrawn); ++i) {
      canvas.SetStyle(styles[i].Name());
      fuzzing::DrawWithStyle(canvas, styles[i], static_cast<std::int32_t>(100 + 350 * (i % 8)));
      if (i % 8 == 7) {
        // A new page records the canvas style by its definition text.
        carried = carried && fuzzing::DefinitionTextCarries(canvas.RenderingManager());
        quib.NewPage();
      }
    }
    quib.EndDoc();
    ended = true;
  } catch (const EQuibError&) {
  }
  fuzzing::AbortIfActive(quib);
  if (ended && carried) fuzzing::RequireRecordingReads(quib);
  return 0;
}
