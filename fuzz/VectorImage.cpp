// Fuzz target over metafile bytes as a vector image takes them: the first
// byte picks the client rectangle's size; the rest is the file. Bytes the
// metafile graphic takes are put as a vector image into a PDF document,
// whose replay must leave the canvas's saved graphic states as it found
// them and the document finished; an error the engine raises (a replay
// ended by a canvas call's check) must leave the component able to go on.

#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/pdf/PdfCanvas.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/MemoryPdfQuib.h"

using namespace quib;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  RegisterContentClasses();
  TMetafile metafile;
  if (!metafile.LoadFromBytes(std::span(data + 1, size - 1))) return 0;
  const std::int32_t side = 50 + (data[0] % 8) * 100;

  std::ostringstream out;
  fuzzing::TMemoryPdfQuib quib(out);
  try {
    quib.BeginDoc();
    auto& pdf = static_cast<TPdfCanvas&>(quib.Canvas());
    const int states = pdf.GraphicStateCount();
    const std::size_t styles = pdf.StyleHistoryDepth();
    TQuibVectorImage& image = pdf.CreateVectorImage();
    image.Assign(metafile);
    try {
      image.Put(TRect{20, 20, 20 + side, 20 + side});
    } catch (const EQuibError&) {
      // A canvas call refused a record (a path ended outside one, a
      // coordinate beyond the page's numbers): the picture ends there.
    }
    fuzz::Require(pdf.GraphicStateCount() == states, "the replay ends the graphic states it began");
    fuzz::Require(pdf.StyleHistoryDepth() == styles, "the replay gives the canvas style back");
    quib.EndDoc();
  } catch (const EQuibError& error) {
    fuzzing::AbortIfActive(quib);
    fuzz::Require(false, std::string("a metafile that was read is drawn: ") + error.what());
  }
  return 0;
}
