#pragma once
// A bitmap read from the bytes of a BMP file, as the engine saves page
// bitmaps: core, info and later headers; 1, 4 and 8 bits with a palette; 16
// and 32 bits plain or with bit-field masks; 24 bits. Compressed (run-length)
// bitmaps are not taken. Every size, offset and count of the file is checked
// against the bytes that are there; the pixels are read in place, so the
// image is valid only while those bytes are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct TRgb {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend constexpr bool operator==(const TRgb&, const TRgb&) = default;
};

class TBmpImage {
 public:
  // nullopt for bytes that are no complete BMP file of the kinds above.
  static std::optional<TBmpImage> Read(std::span<const std::uint8_t> file);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // 1, 4, 8, 16, 24 or 32.
  int BitCount() const { return FBitCount; }
  bool HasPalette() const { return FBitCount <= 8; }
  // 2^BitCount colours for a bitmap with a palette (entries the file does
  // not give are black); empty otherwise.
  const std::vector<TRgb>& Palette() const { return FPalette; }
  // Pixels per inch; 0 when the file does not say.
  double XPixelsPerInch() const { return FXPixelsPerInch; }
  double YPixelsPerInch() const { return FYPixelsPerInch; }

  // The bytes of row y counted from the top, as stored: BitCount bits per
  // pixel, the first pixel in the high bits of the first byte. At least
  // (Width × BitCount + 7) / 8 bytes.
  std::span<const std::uint8_t> RowBytes(int y) const;
  // The colours of row y counted from the top; `out` holds Width entries.
  void RowColors(int y, std::span<TRgb> out) const;
  // True for 32-bit pixels stored as blue, green, red and a fourth byte,
  // each colour a whole byte: the rows are the colours as they stand.
  bool StoredAsBgra() const;

 private:
  struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint32_t Max = 0;
  };

  TRgb PixelColor(std::span<const std::uint8_t> row, int x) const;
  static TChannel MakeChannel(std::uint32_t mask);
  static std::uint8_t ChannelValue(const TChannel& channel, std::uint32_t pixel);

  int FWidth = 0;
  int FHeight = 0;
  int FBitCount = 0;
  bool FTopDown = false;
  std::size_t FStride = 0;
  std::span<const std::uint8_t> FPixels;
  std::vector<TRgb> FPalette;
  std::array<TChannel, 3> FChannels{};  // red, green, blue of 16- and 32-bit pixels
  double FXPixelsPerInch = 0;
  double FYPixelsPerInch = 0;
};

}  // namespace platform
