/*
 * Parses the bytes of a BMP file into an image that refers to the pixels in place and turns them
 * into colours on request. Read settles everything the later calls rely on: sizes, row order,
 * colour channels, a full palette and a pixel range that fits the file. RowBytes then finds a row,
 * and RowColors passes it pixel by pixel to PixelColor, which goes through the palette, the
 * channels or the plain bytes according to the bit count. These calls do not check their row or
 * column, so callers must stay within the width and height.
 */
#include "platform/images/BmpImage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/text/LittleEndianReader.h"

namespace platform {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
// Headers from this size on hold the three colour masks themselves.
constexpr std::uint32_t MasksInHeaderSize = 52;
constexpr std::uint32_t LargestHeaderSize = 124;

enum : std::uint32_t { BI_RGB = 0, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

// Resolutions are stored per metre: 3780 pixels per metre times 0.0254 gives about 96 per inch.
constexpr double InchesPerMetre = 0.0254;


bool ValidBitCount(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

}  // namespace

// Works through the file in its stored order: file header, info header, masks, palette, pixels.
// afterHeader moves past each variable part before the pixels except the palette, and any failed
// check ends the read with nullopt.
std::optional<TBmpImage> TBmpImage::Read(std::span<const std::uint8_t> file) {
  const TLittleEndianReader in(file);
  // The 4 extra bytes are the header size field, read just below.
  if (!in.Has(0, FileHeaderSize + 4) || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const std::uint32_t pixelOffset = in.U32(10);
  const std::uint32_t headerSize = in.U32(FileHeaderSize);
  if (!in.Has(FileHeaderSize, headerSize)) return std::nullopt;

  TBmpImage image;
  std::uint32_t compression = BI_RGB;
  std::uint32_t colorsUsed = 0;
  std::size_t paletteEntrySize = 4;
  std::size_t afterHeader = FileHeaderSize + headerSize;
  std::array<std::uint32_t, 3> masks{};
  // The core header has unsigned 16-bit sides and no compression, resolution or colour count, so
  // the defaults above stand, and its palette entries have no fourth byte.
  if (headerSize == CoreHeaderSize) {
    image.FWidth = in.U16(FileHeaderSize + 4);
    image.FHeight = in.U16(FileHeaderSize + 6);
    if (in.U16(FileHeaderSize + 8) != 1) return std::nullopt;
    image.FBitCount = in.U16(FileHeaderSize + 10);
    paletteEntrySize = 3;
  } else if (headerSize >= InfoHeaderSize && headerSize <= LargestHeaderSize) {
    const std::int32_t width = in.I32(FileHeaderSize + 4);
    const std::int32_t height = in.I32(FileHeaderSize + 8);
    if (in.U16(FileHeaderSize + 12) != 1) return std::nullopt;
    image.FBitCount = in.U16(FileHeaderSize + 14);
    compression = in.U32(FileHeaderSize + 16);
    const std::int32_t xPixelsPerMetre = in.I32(FileHeaderSize + 24);
    const std::int32_t yPixelsPerMetre = in.I32(FileHeaderSize + 28);
    colorsUsed = in.U32(FileHeaderSize + 32);
    // The smallest 32-bit value has no positive counterpart, so negating it below would overflow.
    if (height == std::numeric_limits<std::int32_t>::min()) return std::nullopt;
    image.FWidth = width;
    // A negative height marks rows stored from the top; otherwise the bottom row comes first.
    image.FTopDown = height < 0;
    image.FHeight = height < 0 ? -height : height;
    if (xPixelsPerMetre > 0) image.FXPixelsPerInch = xPixelsPerMetre * InchesPerMetre;
    if (yPixelsPerMetre > 0) image.FYPixelsPerInch = yPixelsPerMetre * InchesPerMetre;
    if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
      if (image.FBitCount != 16 && image.FBitCount != 32) return std::nullopt;
      std::size_t masksAt = FileHeaderSize + InfoHeaderSize;
      if (headerSize < MasksInHeaderSize) {
        // The masks follow a plain info header.
        const std::size_t maskCount = compression == BI_ALPHABITFIELDS ? 4 : 3;
        // A fourth mask, for alpha, is only stepped over: the loop below reads three.
        if (!in.Has(afterHeader, maskCount * 4)) return std::nullopt;
        afterHeader += maskCount * 4;
      }
      for (std::size_t i = 0; i < masks.size(); ++i, masksAt += 4) masks[i] = in.U32(masksAt);
    } else if (compression != BI_RGB) {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  if (!ValidBitCount(image.FBitCount) || image.FWidth <= 0 || image.FHeight <= 0) return std::nullopt;

  // Without masks in the file, 16-bit pixels hold five bits per colour and 32-bit pixels one byte
  // per colour.
  if (compression == BI_RGB) {
    if (image.FBitCount == 16) masks = {0x7C00, 0x03E0, 0x001F};
    if (image.FBitCount == 32) masks = {0xFF0000, 0x00FF00, 0x0000FF};
  }
  for (std::size_t i = 0; i < masks.size(); ++i) image.FChannels[i] = MakeChannel(masks[i]);

  if (image.HasPalette()) {
    const std::size_t maxColors = std::size_t{1} << image.FBitCount;
    std::size_t count = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
    // A palette never reaches into the pixels; some writers give fewer
    // entries than the bit count allows and say so only by the pixel offset.
    if (pixelOffset > afterHeader) {
      // An 8-bit file with 54 bytes of headers and pixels at 118 has room for (118 - 54) / 4 = 16
      // entries, even if its colour count is 0.
      count = std::min(count, (pixelOffset - afterHeader) / paletteEntrySize);
    }
    if (count == 0 || !in.Has(afterHeader, count * paletteEntrySize)) return std::nullopt;
    // Sized for every index the pixel bits can form, so PixelColor can look one up without a range
    // check.
    image.FPalette.assign(maxColors, TRgb{});
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = afterHeader + i * paletteEntrySize;
      image.FPalette[i] = TRgb{file[at + 2], file[at + 1], file[at]};
    }
  }

  // Rows are padded to whole 32-bit words.
  const std::uint64_t stride = (static_cast<std::uint64_t>(image.FWidth) * image.FBitCount + 31) / 32 * 4;
  // With both sides below 2^31 and at most 4 bytes per pixel, the product still fits in 64 bits. A
  // row of 5 pixels at 24 bits has 120 bits and takes 16 bytes.
  const std::uint64_t pixelBytes = stride * static_cast<std::uint64_t>(image.FHeight);
  if (pixelOffset < afterHeader || !in.Has(pixelOffset, pixelBytes)) return std::nullopt;
  image.FStride = static_cast<std::size_t>(stride);
  // A view, not a copy: the caller's bytes must outlive the image.
  image.FPixels = file.subspan(pixelOffset, static_cast<std::size_t>(pixelBytes));
  return image;
}

// Mask 0x03E0 gives shift 5 and maximum 31. A zero mask returns early, since its shift would be
// 32, the full width of the type.
TBmpImage::TChannel TBmpImage::MakeChannel(std::uint32_t mask) {
  if (mask == 0) return {};
  const int shift = std::countr_zero(mask);
  return {mask, shift, mask >> shift};
}

// Scales a channel to 0..255, rounding to nearest: 16 of 31 gives (16 * 255 + 15) / 31 = 132. The
// 64-bit value leaves room for the product when a mask is wide; an absent channel gives 0 instead
// of dividing by zero.
std::uint8_t TBmpImage::ChannelValue(const TChannel& channel, std::uint32_t pixel) {
  if (channel.Max == 0) return 0;
  const std::uint64_t value = (pixel & channel.Mask) >> channel.Shift;
  return static_cast<std::uint8_t>((value * 255 + channel.Max / 2) / channel.Max);
}

std::span<const std::uint8_t> TBmpImage::RowBytes(int y) const {
  const int stored = FTopDown ? y : FHeight - 1 - y;
  return FPixels.subspan(static_cast<std::size_t>(stored) * FStride, FStride);
}

TRgb TBmpImage::PixelColor(std::span<const std::uint8_t> row, int x) const {
  const auto at = static_cast<std::size_t>(x);
  switch (FBitCount) {
    case 1:
      // The leftmost pixel is the highest bit: x 10 is bit 5 of byte 1.
      return FPalette[(row[at / 8] >> (7 - at % 8)) & 1];
    case 4:
      // Even columns sit in the high half of the byte.
      return FPalette[(row[at / 2] >> (at % 2 == 0 ? 4 : 0)) & 0xF];
    case 8:
      return FPalette[row[at]];
    case 24:
      return TRgb{row[at * 3 + 2], row[at * 3 + 1], row[at * 3]};
    case 16: {
      const std::uint32_t pixel = row[at * 2] | static_cast<std::uint32_t>(row[at * 2 + 1]) << 8;
      return TRgb{ChannelValue(FChannels[0], pixel), ChannelValue(FChannels[1], pixel),
                  ChannelValue(FChannels[2], pixel)};
    }
    // Only 32 bits is left here, as Read refuses other counts.
    default: {
      const std::uint32_t pixel = row[at * 4] | static_cast<std::uint32_t>(row[at * 4 + 1]) << 8 |
                                  static_cast<std::uint32_t>(row[at * 4 + 2]) << 16 |
                                  static_cast<std::uint32_t>(row[at * 4 + 3]) << 24;
      return TRgb{ChannelValue(FChannels[0], pixel), ChannelValue(FChannels[1], pixel),
                  ChannelValue(FChannels[2], pixel)};
    }
  }
}

// Holds for files without masks too, because Read fills in these same values for them.
bool TBmpImage::StoredAsBgra() const {
  return FBitCount == 32 && FChannels[0].Mask == 0xFF0000 && FChannels[1].Mask == 0x00FF00 &&
         FChannels[2].Mask == 0x0000FF;
}

void TBmpImage::RowColors(int y, std::span<TRgb> out) const {
  const std::span<const std::uint8_t> row = RowBytes(y);
  for (int x = 0; x < FWidth; ++x) out[static_cast<std::size_t>(x)] = PixelColor(row, x);
}

}  // namespace platform
