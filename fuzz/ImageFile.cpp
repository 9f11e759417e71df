// Fuzz target over image files as an image object reads them: the first
// byte picks the kind (bitmap, icon, JPEG picture), the second the
// component's image compression; the rest is the file. A file the graphic
// takes must give pixels of the size it reports, and is then drawn in a PDF
// document at its natural size and stretched, through the canvas's image
// calls, into a document the writer finishes. Graphics of more pixels than
// a page needs are read but not drawn, so that a run stays within memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "docengine/content/ContentClasses.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/FuzzRequire.h"

namespace {

using namespace quib;

constexpr std::int64_t MostPixelsDrawn = std::int64_t{1} << 20;

std::unique_ptr<TGraphic> GraphicOfKind(std::uint8_t aByte) {
  switch (aByte % 3) {
    case 0:
      return std::make_unique<TBitmap>();
    case 1:
      return std::make_unique<TIcon>();
    default:
      return std::make_unique<TJPEGImage>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::TDocumentSetting setting;
  if (size < 2) return 0;
  RegisterContentClasses();
  std::unique_ptr<TGraphic> graphic = GraphicOfKind(data[0]);
  const auto mode = static_cast<TPdfCompressMode>(data[1] % 3);
  if (!graphic->LoadFromBytes(std::span(data + 2, size - 2))) return 0;
  fuzz::Require(!graphic->Empty(), "a graphic that was read has pixels");
  if (std::int64_t{graphic->Width()} * graphic->Height() > MostPixelsDrawn) return 0;
  const platform::TBitmap pixels = graphic->Pixels();
  if (graphic->GraphicType() != TQuibGraphicType::grJpeg || !pixels.Empty()) {
    fuzz::Require(pixels.Width() == graphic->Width() && pixels.Height() == graphic->Height(),
                  "the pixels are of the size the graphic reports");
  }

  std::ostringstream out;
  fuzzing::TMemoryPdfQuib quib(out);
  quib.SetImageCompressMode(mode);
  try {
    quib.BeginDoc();
    quib.Canvas().Draw(10, 10, *graphic);
    quib.Canvas().StretchDraw(TRect{10, 200, 300, 400}, *graphic);
    quib.EndDoc();
  } catch (const EQuibError& error) {
    // A JPEG whose header reads but whose pixels do not is refused when it
    // is encoded again (032), and a greyscale one asked to go out without
    // JPEG compression is refused (073); nothing else may fail.
    fuzz::Require(error.ErrorNo() == 32 || error.ErrorNo() == 73,
                  std::string("an image that was read is drawn: ") + error.what());
    fuzzing::AbortIfActive(quib);
    return 0;
  }
  fuzz::Require(out.str().find("/Subtype/Image") != std::string::npos, "the document holds the image");
  return 0;
}
