// Fuzz target over the TIFF pages of the imaging companion: the input is a
// compression scheme, a BMP file and the TIFF file the page is added to
// (none when that part is empty), laid out as
//   scheme (1 byte) | BMP length (4 bytes, little-endian) | BMP | TIFF.
// The existing file's chain of pages is read before libtiff appends to it.
// A page that is not added leaves the file as it was, byte for byte.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "companions/QuibCompanionApi.h"
#include "companions/TiffPages.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t HeadSize = 5;
  if (size < HeadSize) return 0;
  const std::span input(data, size);
  // The schemes there are, and one past them.
  const auto scheme = static_cast<std::int32_t>(input[0] % (QUIB_COMPRESSION_CCITT + 2));
  const std::size_t bitmapSize = std::min<std::size_t>(
      size - HeadSize, input[1] | input[2] << 8 | input[3] << 16 | static_cast<std::size_t>(input[4]) << 24);
  const std::span bitmap = input.subspan(HeadSize, bitmapSize);
  const std::span tiff = input.subspan(HeadSize + bitmapSize);

  static const fuzz::TScratchFile file("pages.tif");
  if (tiff.empty()) {
    file.Remove();
  } else {
    file.Write(tiff);
  }
  const bool added = quib::companions::AddBitmapToTiff(bitmap, file.Path().c_str(), scheme, -1);
  if (!added) {
    const std::vector<std::uint8_t> after = file.Read();
    fuzz::Require(std::ranges::equal(after, tiff), "a page not added leaves the file as it was");
    fuzz::Require(!tiff.empty() || !file.Exists(), "a page not added makes no file");
  }
  return 0;
}
