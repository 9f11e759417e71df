// Fuzz target over image files as an image object reads them: the first
// byte picks the kind (bitmap, icon, JPEG picture, or a file of the imaging
// library's readers: GIF, JPEG 2000, PNG, TIFF and the GraphicsMagick
// formats), the second the component's image compression and, for the
// library's files, the extension, the page and the alpha wish; the rest is
// the file. A file the graphic
// takes must give pixels of the size it reports, and is then drawn in a PDF
// document at its natural size and stretched, through the canvas's image
// calls, into a document the writer finishes. Graphics of more pixels than
// a page needs are read but not drawn, so that a run stays within memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "companions/ImageFiles.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/ScratchFile.h"

namespace {

using namespace quib;

constexpr std::int64_t MostPixelsDrawn = std::int64_t{1} << 20;

constexpr std::uint8_t LibraryFileKind = 3;

std::unique_ptr<TGraphic> GraphicOfKind(std::uint8_t aByte) {
  switch (aByte % 4) {
    case 0:
      return std::make_unique<TBitmap>();
    case 1:
      return std::make_unique<TIcon>();
    case 2:
      return std::make_unique<TJPEGImage>();
    default:
      // The library hands bitmaps.
      return std::make_unique<TBitmap>();
  }
}

// The bitmap the imaging library reads from the file, as the external
// image driver takes it; false when the library gives none.
bool LoadLibraryFile(std::span<const std::uint8_t> aFile, std::uint8_t aChoice, TGraphic& aGraphic) {
  // Formats known by their content whatever the name, then formats the
  // library knows by the extension alone.
  static constexpr std::array<const char*, 8> Extensions{".gif", ".jp2", ".png", ".tga", ".pcx", ".sgi", ".psd", ".ppm"};
  static const std::array<fuzz::TScratchFile, Extensions.size()> files{
      fuzz::TScratchFile("picture.gif"), fuzz::TScratchFile("picture.jp2"), fuzz::TScratchFile("picture.png"),
      fuzz::TScratchFile("picture.tga"), fuzz::TScratchFile("picture.pcx"), fuzz::TScratchFile("picture.sgi"),
      fuzz::TScratchFile("picture.psd"), fuzz::TScratchFile("picture.ppm")};
  const fuzz::TScratchFile& file = files[(aChoice >> 2) % Extensions.size()];
  file.Write(aFile);
  const std::int32_t page = aChoice >> 7;
  std::int32_t pages = 0;
  const std::optional<std::vector<std::uint8_t>> bitmap =
      companions::ReadImageFile(file.Path().c_str(), page, (aChoice & 0x02) != 0, pages);
  fuzz::Require(pages >= 0, "a page count is never negative");
  if (!bitmap) return false;
  fuzz::Require(page < pages, "a page given is one the file has");
  fuzz::Require(aGraphic.LoadFromBytes(*bitmap), "the library's bitmap is one the engine reads");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  RegisterContentClasses();
  std::unique_ptr<TGraphic> graphic = GraphicOfKind(data[0]);
  const auto mode = static_cast<TPdfCompressMode>(data[1] % 3);
  const std::span file(data + 2, size - 2);
  if (data[0] % 4 == LibraryFileKind) {
    if (!LoadLibraryFile(file, data[1], *graphic)) return 0;
  } else if (!graphic->LoadFromBytes(file)) {
    return 0;
  }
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
