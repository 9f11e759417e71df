// Fuzz target over the platform's BMP reader (also the imaging companion's): the input is a
// BMP file. A file the reader takes must give every row with the bytes its
// width and bit count need, and a colour for every pixel; the sanitizers
// watch that no read leaves the file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/images/BmpImage.h"
#include "fuzz/FuzzRequire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::TBmpImage;
  const std::optional<TBmpImage> image = TBmpImage::Read(std::span(data, size));
  if (!image) return 0;
  fuzz::Require(image->Width() > 0 && image->Height() > 0, "a read bitmap has pixels");
  const std::size_t rowBytes = (static_cast<std::size_t>(image->Width()) * image->BitCount() + 7) / 8;
  std::vector<platform::TRgb> colours(static_cast<std::size_t>(image->Width()));
  for (int y = 0; y < image->Height(); ++y) {
    fuzz::Require(image->RowBytes(y).size() >= rowBytes, "a row holds its pixels");
    image->RowColors(y, colours);
  }
  return 0;
}
