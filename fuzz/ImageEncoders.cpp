// Fuzz target over the imaging companion's encoders of PDF image streams:
// the input is a BMP file, encoded as CCITT Group 4 and as JPEG 2000, and
// its bytes as LZW. Each encoder must either refuse or give a stream; the
// sanitizers watch that none reads outside the bitmap.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "companions/ImageEncoders.h"
#include "fuzz/FuzzRequire.h"
#include "platform/images/BmpImage.h"

namespace {

// JPEG 2000 of large pictures is slow without finding more: the fuzzer
// spends its time on the reading of the bitmap's fields instead.
constexpr std::int64_t MaxJpeg2000Pixels = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::vector<std::uint8_t> lzw = quib::companions::EncodeLzw(bytes);
  fuzz::Require(lzw.size() >= 3, "an LZW stream holds its clear and end codes");
  const std::optional<platform::TBmpImage> image = platform::TBmpImage::Read(bytes);
  const std::optional<std::vector<std::uint8_t>> ccitt = quib::companions::EncodeCcittG4(bytes);
  fuzz::Require(ccitt.has_value() == image.has_value(), "every bitmap, and only a bitmap, is encoded");
  if (image && static_cast<std::int64_t>(image->Width()) * image->Height() <= MaxJpeg2000Pixels) {
    const std::int32_t parameter = size > 0 ? data[size - 1] : 0;
    const std::optional<std::vector<std::uint8_t>> jpx = quib::companions::EncodeJpeg2000(bytes, parameter);
    fuzz::Require(jpx.has_value() && !jpx->empty(), "a small bitmap is encoded as JPEG 2000");
  }
  return 0;
}
