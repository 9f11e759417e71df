// The graphics an image shows, read from and saved as the bytes of their
// files.

#include "docengine/core/resources/QuibGraphics.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace quib {
namespace {

constexpr std::size_t IconDirSize = 6;
constexpr std::size_t IconEntrySize = 16;
constexpr std::size_t BmpFileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

// Reads low byte first, as icon and BMP files store numbers. There is no bounds check here, so
// callers test the range with Has or a size comparison first.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
// Overwrites four bytes in place, low byte first; b must already reach at + 4.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Subtracting instead of adding at and count keeps huge values read from a file from wrapping
// round and passing the test.
bool Has(std::span<const std::uint8_t> b, std::size_t at, std::size_t count) {
  return at <= b.size() && count <= b.size() - at;
}

// The first image of an icon file as a 32-bit bitmap: its colours from the
// image's bitmap, its alpha from its own fourth bytes (32-bit images) or
// from the mask that follows the colours (0 where the mask bit is set).
std::optional<platform::TBitmap> ReadFirstIconImage(std::span<const std::uint8_t> aFile) {
  // The directory starts with a zero word, then type 1 for icons (a cursor file has 2 and is
  // refused), then the number of images, of which at least one is needed.
  if (!Has(aFile, 0, IconDirSize) || U16(aFile, 0) != 0 || U16(aFile, 2) != 1 || U16(aFile, 4) == 0) {
    return std::nullopt;
  }
  if (!Has(aFile, IconDirSize, IconEntrySize)) return std::nullopt;
  // The entry holds the byte size of its image at 8 and its position from the start of the file at
  // 12.
  const std::uint32_t size = U32(aFile, IconDirSize + 8);
  const std::uint32_t offset = U32(aFile, IconDirSize + 12);
  if (!Has(aFile, offset, size) || size < InfoHeaderSize) return std::nullopt;
  const std::span<const std::uint8_t> dib = aFile.subspan(offset, size);
  const std::uint32_t headerSize = U32(dib, 0);
  if (headerSize < InfoHeaderSize || headerSize > size) return std::nullopt;
  const auto width = static_cast<std::int32_t>(U32(dib, 4));
  const auto doubledHeight = static_cast<std::int32_t>(U32(dib, 8));
  const std::uint16_t bitCount = U16(dib, 14);
  // The stored height counts the colour rows and the mask rows together, so a 32-pixel icon says
  // 64. Odd, zero and negative heights are refused.
  if (width <= 0 || doubledHeight <= 1 || doubledHeight % 2 != 0) return std::nullopt;
  const std::int32_t height = doubledHeight / 2;
  std::uint32_t colors = U32(dib, 32);
  // A count of 0 means a full table, and one too large is cut to that: 16 entries for 4 bits per
  // pixel.
  if (bitCount <= 8 && (colors == 0 || colors > (1U << bitCount))) colors = 1U << bitCount;
  if (bitCount > 8) colors = 0;

  // The image as a BMP file of half the stored height: the colours come
  // first, the mask rows follow them.
  std::vector<std::uint8_t> bmp(BmpFileHeaderSize + dib.size());
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutU32(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
  // For a 4-bit image with a 40-byte header and 16 colours this is 14 + 40 + 64 = 118. The sum is
  // made in 64 bits so that a large header size cannot wrap it.
  const std::uint64_t pixelOffset = BmpFileHeaderSize + std::uint64_t{headerSize} + std::uint64_t{colors} * 4;
  if (pixelOffset > bmp.size()) return std::nullopt;
  PutU32(bmp, 10, static_cast<std::uint32_t>(pixelOffset));
  std::copy(dib.begin(), dib.end(), bmp.begin() + BmpFileHeaderSize);
  // Must follow the copy, which brings the doubled height along. Only the temporary file is
  // changed, not the caller's bytes.
  PutU32(bmp, BmpFileHeaderSize + 8, static_cast<std::uint32_t>(height));
  const std::optional<platform::TBitmap> colours = platform::TBitmap::FromBmp(bmp);
  if (!colours) return std::nullopt;

  platform::TBitmap image = colours->Converted(platform::TPixelFormat::pf32bit);
  // Rows are padded to whole 4-byte units: 17 pixels of 24 bits are 408 bits, which take 52 bytes,
  // and the mask row of the same image takes 4.
  const std::uint64_t colourStride = (std::uint64_t{static_cast<std::uint32_t>(width)} * bitCount + 31) / 32 * 4;
  const std::uint64_t maskOffset = pixelOffset + colourStride * static_cast<std::uint64_t>(height);
  const std::uint64_t maskStride = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
  // A 32-bit image whose fourth bytes are all 0 is taken to have no alpha of its own and falls
  // back to the mask; otherwise it would be wholly transparent.
  bool anyAlpha = false;
  if (bitCount == 32) {
    for (int y = 0; y < height && !anyAlpha; ++y) {
      for (int x = 0; x < width && !anyAlpha; ++x) anyAlpha = colours->Alpha(x, y) != 0;
    }
  }
  // Without room for all the mask rows the mask is ignored, and the pixels stay opaque unless the
  // image has its own alpha.
  const bool hasMask = maskOffset + maskStride * static_cast<std::uint64_t>(height) <= bmp.size();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t alpha = 255;
      if (anyAlpha) {
        alpha = colours->Alpha(x, y);
      } else if (hasMask) {
        // The mask is stored bottom row first, so y = 0 reads the last row.
        const std::uint64_t row = maskOffset + maskStride * static_cast<std::uint64_t>(height - 1 - y);
        const std::uint8_t bits = bmp[static_cast<std::size_t>(row + static_cast<std::uint64_t>(x) / 8)];
        // The highest bit is the leftmost pixel: x = 10 tests bit 5 of the row's second byte.
        if (((bits >> (7 - x % 8)) & 1) != 0) alpha = 0;
      }
      image.SetPixel(x, y, colours->Pixel(x, y), alpha);
    }
  }
  return image;
}

}  // namespace

// Copies by saving the source and loading the bytes again. The kinds must match, and an empty
// source is refused, except that assigning a graphic to itself succeeds even when empty.
bool TGraphic::Assign(const TGraphic& aSource) {
  if (aSource.GraphicType() != GraphicType()) return false;
  if (&aSource == this) return true;
  if (aSource.Empty()) return false;
  return LoadFromBytes(aSource.SaveToBytes());
}

bool TGraphic::LoadFromFile(const std::filesystem::path& aFileName) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(aFileName, error);
  // Tested before the buffer is allocated, so that the file's size cannot demand more than
  // MaxFileSize.
  if (error || size > MaxFileSize) return false;
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that yields fewer bytes than its reported size is refused, not loaded in part.
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) return false;
  return LoadFromBytes(bytes);
}

bool TBitmap::LoadFromBytes(std::span<const std::uint8_t> aBytes) {
  std::optional<platform::TBitmap> bitmap = platform::TBitmap::FromBmp(aBytes);
  // Parsing into a local first leaves the present bitmap untouched when the bytes are refused.
  if (!bitmap) return false;
  FBitmap = std::move(*bitmap);
  return true;
}

bool TIcon::LoadFromBytes(std::span<const std::uint8_t> aBytes) {
  std::optional<platform::TBitmap> image = ReadFirstIconImage(aBytes);
  if (!image) return false;
  FImage = std::move(*image);
  // The whole file is kept beside the decoded first image, so the icon's other images are not
  // lost.
  FFile.assign(aBytes.begin(), aBytes.end());
  return true;
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
  auto copy = std::make_unique<TIcon>();
  copy->FFile = FFile;
  copy->FImage = FImage;
  return copy;
}

// Reads only the image's properties and keeps the file's bytes; the pixels are decoded when Pixels
// is called.
bool TJPEGImage::LoadFromBytes(std::span<const std::uint8_t> aBytes) {
  const std::optional<platform::TJpegInfo> info = platform::ReadJpegInfo(aBytes);
  if (!info || info->Width <= 0 || info->Height <= 0) return false;
  FInfo = *info;
  FFile.assign(aBytes.begin(), aBytes.end());
  return true;
}

// Decodes anew on each call, so callers needing the pixels repeatedly should hold on to the
// result. A file that fails to decode gives a default-constructed bitmap.
platform::TBitmap TJPEGImage::Pixels() const {
  std::optional<platform::TBitmap> bitmap = platform::DecodeJpeg(FFile);
  return bitmap ? std::move(*bitmap) : platform::TBitmap();
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
  auto copy = std::make_unique<TJPEGImage>();
  copy->FFile = FFile;
  copy->FInfo = FInfo;
  copy->FCompressionQuality = FCompressionQuality;
  return copy;
}

bool TJPEGImage::AssignBitmap(const platform::TBitmap& aBitmap, int aQuality, bool Grey) {
  std::vector<std::uint8_t> file = platform::EncodeJpeg(aBitmap, aQuality, Grey);
  // Loading the encoded bytes sets the file and its properties together. The quality is stored
  // only after that succeeds, so a failure changes nothing.
  if (file.empty() || !LoadFromBytes(file)) return false;
  FCompressionQuality = aQuality;
  return true;
}

std::unique_ptr<TGraphic> NewGraphic(TQuibGraphicType aType) {
  switch (aType) {
    case TQuibGraphicType::grBitmap:
      return std::make_unique<TBitmap>();
    case TQuibGraphicType::grIcon:
      return std::make_unique<TIcon>();
    case TQuibGraphicType::grJpeg:
      return std::make_unique<TJPEGImage>();
    // Unknown and metafile kinds have no class here, so callers must be ready for nullptr.
    default:
      return nullptr;
  }
}

}  // namespace quib
