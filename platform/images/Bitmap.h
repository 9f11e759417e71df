#pragma once
// Device-independent bitmaps, as the engine holds raster graphics: 1, 4 and
// 8 bits per pixel with a palette, 24-bit colour, and 32-bit colour with an
// alpha byte; rows stored from the top, each padded to 4 bytes as in a BMP
// file; read from and written as the bytes of a BMP file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/GraphicObjects.h"

namespace platform {

enum class TPixelFormat : std::uint8_t { pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

// Bits of one pixel: 1, 4, 8, 24 or 32.
int BitsPerPixel(TPixelFormat format);

// A pixel rectangle: left and top inside, right and bottom outside.
struct TPixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

class TBitmap {
 public:
  // The largest side, and the most pixels, a bitmap is made with: beyond
  // them a size read from a file is refused rather than allocated.
  static constexpr int MaxSide = 32767;
  static constexpr std::int64_t MaxPixels = std::int64_t{1} << 28;
  // Whether a picture of that size may be made; any 64-bit sides.
  static bool SizeAllowed(std::int64_t aWidth, std::int64_t aHeight) {
    return aWidth >= 1 && aHeight >= 1 && aWidth <= MaxSide && aHeight <= MaxSide && aWidth * aHeight <= MaxPixels;
  }

  // An empty bitmap (no pixels).
  TBitmap() = default;
  // All pixels white, pf32bit ones also fully transparent; an indexed
  // format gets a grey ramp, so that pf1bit is black and white. Sides below
  // 1 or beyond the limits give an empty bitmap.
  TBitmap(int aWidth, int aHeight, TPixelFormat aFormat);

  // The bitmap of a BMP file; nullopt for bytes that are not one (16-bit
  // pixels become 24-bit, 32-bit pixels keep their fourth byte as alpha).
  static std::optional<TBitmap> FromBmp(std::span<const std::uint8_t> aFile);
  // The BMP file of the bitmap (info header, palette, rows from the bottom);
  // empty for an empty bitmap.
  std::vector<std::uint8_t> ToBmp() const;

  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TPixelFormat PixelFormat() const { return FFormat; }
  // pf1bit with a black and a white entry.
  bool Monochrome() const;
  // 2^bits entries for an indexed format, none otherwise.
  std::span<const TColor> Palette() const { return FPalette; }
  // Takes as many entries as the format has.
  void SetPalette(std::span<const TColor> aColors);
  // Bytes from one row to the next.
  std::size_t Stride() const { return FStride; }
  // Row aY counted from the top.
  std::span<std::uint8_t> ScanLine(int aY);
  std::span<const std::uint8_t> ScanLine(int aY) const;

  // The colour of a pixel (through the palette for indexed formats); its
  // alpha, 255 for formats without one.
  TColor Pixel(int aX, int aY) const;
  std::uint8_t Alpha(int aX, int aY) const;
  // Stores a colour into a 24- or 32-bit pixel; indexed formats take the
  // nearest palette entry.
  void SetPixel(int aX, int aY, TColor aColor, std::uint8_t aAlpha = 255);

  // The bitmap in another format (colours through the palette; alpha 255
  // when the source has none; to an indexed format the nearest entry of the
  // grey ramp).
  TBitmap Converted(TPixelFormat aFormat) const;
  // The pixels of aRect (clipped to the bitmap) in a bitmap of the rect's
  // size; pixels outside the bitmap are blank as in a new bitmap (the
  // palette entry nearest to white for an indexed format).
  TBitmap Copied(const TPixelRect& aRect) const;

  friend bool operator==(const TBitmap&, const TBitmap&) = default;

 private:
  // White, or transparent white for pf32bit, in every pixel.
  void FillBlank();

  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FFormat = TPixelFormat::pf24bit;
  std::size_t FStride = 0;
  std::vector<TColor> FPalette;
  std::vector<std::uint8_t> FPixels;
};

}  // namespace platform
