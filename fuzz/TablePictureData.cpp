// Fuzz target over the raw bytes of a table's picture field (a database's
// binary field): the picture found in them must be whole, of pixels of the
// size it reports, and is drawn into a PDF document the writer finishes.
// Bytes without a picture give none; nothing may fail but a JPEG whose
// header reads and whose pixels do not.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/TablePictureData.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/FuzzRequire.h"

namespace {

constexpr std::int64_t MostPixelsDrawn = std::int64_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quib;
  RegisterContentClasses();
  const std::unique_ptr<TGraphic> graphic = LoadGraphicFromData(std::span(data, size));
  if (graphic == nullptr) return 0;
  fuzz::Require(!graphic->Empty() && graphic->Width() > 0 && graphic->Height() > 0,
                "a picture found has pixels");
  if (std::int64_t{graphic->Width()} * graphic->Height() > MostPixelsDrawn) return 0;
  const platform::TBitmap pixels = graphic->Pixels();
  if (graphic->GraphicType() != TQuibGraphicType::grJpeg || !pixels.Empty()) {
    fuzz::Require(pixels.Width() == graphic->Width() && pixels.Height() == graphic->Height(),
                  "the pixels are of the size the picture reports");
  }

  std::ostringstream out;
  fuzzing::TMemoryPdfQuib quib(out);
  try {
    quib.BeginDoc();
    // At its natural size, which always holds pixels, and stretched, which
    // a picture of an extreme shape may leave without any.
    quib.Canvas().Draw(10, 10, *graphic);
    quib.Canvas().StretchDraw(TRect{10, 200, 260, 450}, *graphic);
    quib.EndDoc();
  } catch (const EQuibError& error) {
    fuzz::Require(error.ErrorNo() == 32, std::string("a picture found is drawn: ") + error.what());
    fuzzing::AbortIfActive(quib);
    return 0;
  }
  fuzz::Require(out.str().find("/Subtype/Image") != std::string::npos, "the document holds the picture");
  return 0;
}
