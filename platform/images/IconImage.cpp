// Icon files: the first image of the file, its colours and its mask.

#include "platform/images/IconImage.h"

#include <algorithm>
#include <vector>

#include "platform/text/LittleEndianReader.h"

namespace platform {
namespace {

constexpr std::size_t IconDirSize = 6;
constexpr std::size_t IconEntrySize = 16;
constexpr std::size_t BmpFileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

// Writes the low byte first; the four bytes from `at` must already exist in the vector.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// Wraps the first image in a BMP file header so that TBitmap::FromBmp can decode its colours, then
// works out the alpha for each pixel and stores both in a 32-bit copy.
std::optional<TBitmap> ReadIconImage(std::span<const std::uint8_t> aFile) {
  const TLittleEndianReader file(aFile);
  // The words are a reserved 0, type 1 for icons, and the image count.
  if (!file.Has(0, IconDirSize) || file.U16(0) != 0 || file.U16(2) != 1 || file.U16(4) == 0) {
    return std::nullopt;
  }
  if (!file.Has(IconDirSize, IconEntrySize)) return std::nullopt;
  const std::uint32_t size = file.U32(IconDirSize + 8);
  const std::uint32_t offset = file.U32(IconDirSize + 12);
  if (!file.Has(offset, size) || size < InfoHeaderSize) return std::nullopt;
  const std::span<const std::uint8_t> dibBytes = aFile.subspan(offset, size);
  const TLittleEndianReader dib(dibBytes);
  const std::uint32_t headerSize = dib.U32(0);
  // A PNG image fails here: its signature, read as a header size, is over a billion.
  if (headerSize < InfoHeaderSize || headerSize > size) return std::nullopt;
  const auto width = static_cast<std::int32_t>(dib.U32(4));
  const auto doubledHeight = static_cast<std::int32_t>(dib.U32(8));
  const std::uint16_t bitCount = dib.U16(14);
  // The stored height counts the colour rows and the mask rows together, so it must be even and at
  // least 2.
  if (width <= 0 || doubledHeight <= 1 || doubledHeight % 2 != 0) return std::nullopt;
  const std::int32_t height = doubledHeight / 2;
  std::uint32_t colors = dib.U32(32);
  if (bitCount <= 8 && (colors == 0 || colors > (1U << bitCount))) colors = 1U << bitCount;
  if (bitCount > 8) colors = 0;

  // The image as a BMP file of half the stored height: the colours come
  // first, the mask rows follow them.
  std::vector<std::uint8_t> bmp(BmpFileHeaderSize + dibBytes.size());
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutU32(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
  // A 4-bit image with a 40-byte header and 16 colours has its pixels at 14 + 40 + 64 = 118.
  const std::uint64_t pixelOffset = BmpFileHeaderSize + std::uint64_t{headerSize} + std::uint64_t{colors} * 4;
  if (pixelOffset > bmp.size()) return std::nullopt;
  PutU32(bmp, 10, static_cast<std::uint32_t>(pixelOffset));
  std::copy(dibBytes.begin(), dibBytes.end(), bmp.begin() + BmpFileHeaderSize);
  // Only the copy gets the halved height, after the image bytes have been copied in, which would
  // otherwise overwrite it.
  PutU32(bmp, BmpFileHeaderSize + 8, static_cast<std::uint32_t>(height));
  const std::optional<TBitmap> colours = TBitmap::FromBmp(bmp);
  if (!colours) return std::nullopt;

  TBitmap image = colours->Converted(TPixelFormat::pf32bit);
  const std::uint64_t colourStride = (std::uint64_t{static_cast<std::uint32_t>(width)} * bitCount + 31) / 32 * 4;
  const std::uint64_t maskOffset = pixelOffset + colourStride * static_cast<std::uint64_t>(height);
  // Mask rows have one bit per pixel and the same 4-byte padding: 48 pixels take 8 bytes.
  const std::uint64_t maskStride = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
  bool anyAlpha = false;
  // Fourth bytes that are all 0 count as no alpha, or the whole icon would vanish; the mask
  // decides instead.
  if (bitCount == 32) {
    for (int y = 0; y < height && !anyAlpha; ++y) {
      for (int x = 0; x < width && !anyAlpha; ++x) anyAlpha = colours->Alpha(x, y) != 0;
    }
  }
  // If the mask is cut short, it is ignored and the pixels stay opaque.
  const bool hasMask = maskOffset + maskStride * static_cast<std::uint64_t>(height) <= bmp.size();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t alpha = 255;
      if (anyAlpha) {
        alpha = colours->Alpha(x, y);
      } else if (hasMask) {
        // Mask rows are stored from the bottom, so the top row is the last.
        const std::uint64_t row = maskOffset + maskStride * static_cast<std::uint64_t>(height - 1 - y);
        const std::uint8_t bits = bmp[static_cast<std::size_t>(row + static_cast<std::uint64_t>(x) / 8)];
        if (((bits >> (7 - x % 8)) & 1) != 0) alpha = 0;
      }
      image.SetPixel(x, y, colours->Pixel(x, y), alpha);
    }
  }
  return image;
}

}  // namespace platform
