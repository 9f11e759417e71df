// Device-independent bitmaps: their pixels, formats and palettes, and their
// BMP file form.

#include "platform/images/Bitmap.h"

#include <algorithm>
#include <limits>

#include "platform/images/BmpImage.h"

namespace platform {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
// The metres in one inch: 96 / 0.0254 is 3779.53, which the added half rounds to 3780 pixels per
// metre.
constexpr double InchesPerMetre = 0.0254;
// What a BMP file says of its resolution: the screen's 96 pixels per inch.
constexpr std::int32_t PixelsPerMetre = static_cast<std::int32_t>(96 / InchesPerMetre + 0.5);

constexpr std::uint8_t Red(TColor c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t Green(TColor c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t Blue(TColor c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
// Puts red in the lowest byte, the reverse of the blue, green, red byte order of the pixel rows.
// Arguments must not exceed 255, or they spill into the next channel.
constexpr TColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

// Little-endian whatever the host's byte order. The vector must already reach past the written
// bytes; nothing is appended.
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The starting palette of an indexed format, black to white in even steps: 0 and 255 for 1 bit,
// multiples of 17 for 4 bits, the index itself for 8 bits. Empty for the direct-colour formats,
// which is how other methods find no palette to work on.
std::vector<TColor> GreyRamp(TPixelFormat aFormat) {
  const int bits = BitsPerPixel(aFormat);
  if (bits > 8) return {};
  const std::size_t count = std::size_t{1} << bits;
  std::vector<TColor> ramp(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto level = static_cast<std::uint32_t>(i * 255 / (count - 1));
    ramp[i] = Rgb(level, level, level);
  }
  return ramp;
}

// Squared distance, enough for comparing and at most 3 * 255 * 255 = 195075. The high byte of a
// TColor plays no part.
int ColorDistance(TColor a, TColor b) {
  const int dr = Red(a) - Red(b);
  const int dg = Green(a) - Green(b);
  const int db = Blue(a) - Blue(b);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

int BitsPerPixel(TPixelFormat format) {
  switch (format) {
    case TPixelFormat::pf1bit:
      return 1;
    case TPixelFormat::pf4bit:
      return 4;
    case TPixelFormat::pf8bit:
      return 8;
    case TPixelFormat::pf24bit:
      return 24;
    case TPixelFormat::pf32bit:
      return 32;
  }
  return 24;
}

TBitmap::TBitmap(int aWidth, int aHeight, TPixelFormat aFormat) : FFormat(aFormat) {
  // A refused size leaves before any pixels are allocated; FromBmp checks Empty for this.
  if (!SizeAllowed(aWidth, aHeight)) return;
  FWidth = aWidth;
  FHeight = aHeight;
  // Rows are padded to a multiple of 4 bytes, as BMP files store them, so rows can be copied
  // whole: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16 bytes.
  FStride = (static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(BitsPerPixel(aFormat)) + 31) / 32 * 4;
  // The palette must be in place before FillBlank, which searches it for white.
  FPalette = GreyRamp(aFormat);
  FPixels.resize(FStride * static_cast<std::size_t>(aHeight));
  FillBlank();
}

void TBitmap::FillBlank() {
  if (FFormat == TPixelFormat::pf24bit) {
    std::fill(FPixels.begin(), FPixels.end(), std::uint8_t{0xFF});
    return;
  }
  if (FFormat == TPixelFormat::pf32bit) {
    // One blank row, copied to the others.
    if (FHeight == 0) return;
    const std::span<std::uint8_t> first = ScanLine(0);
    for (std::size_t x = 0; x < static_cast<std::size_t>(FWidth); ++x) {
      first[x * 4] = first[x * 4 + 1] = first[x * 4 + 2] = 0xFF;
      // Blank 32-bit pixels are white with alpha 0, so an untouched area can be told from one that
      // was painted opaque.
      first[x * 4 + 3] = 0;
    }
    for (int y = 1; y < FHeight; ++y) std::copy(first.begin(), first.end(), ScanLine(y).begin());
    return;
  }
  // Every pixel the entry nearest to white: the index repeated over each
  // byte (padding bytes too, which nothing reads).
  std::size_t white = 0;
  // The strict comparison keeps the lowest index when entries are equally near.
  for (std::size_t i = 1; i < FPalette.size(); ++i) {
    if (ColorDistance(FPalette[i], clWhite) < ColorDistance(FPalette[white], clWhite)) white = i;
  }
  const int bits = BitsPerPixel(FFormat);
  std::uint32_t byte = 0;
  // Packs the index into each pixel position of a byte: index 3 at 4 bits gives 0x33, index 1 at 1
  // bit gives 0xFF, and at 8 bits the loop runs once.
  for (int at = 0; at < 8; at += bits) byte = byte << bits | static_cast<std::uint32_t>(white);
  std::fill(FPixels.begin(), FPixels.end(), static_cast<std::uint8_t>(byte));
}

std::optional<TBitmap> TBitmap::FromBmp(std::span<const std::uint8_t> aFile) {
  const std::optional<TBmpImage> image = TBmpImage::Read(aFile);
  if (!image || image->Width() > MaxSide || image->Height() > MaxSide) return std::nullopt;
  // Depths without a case below, such as 16 bits, are widened to 24.
  TPixelFormat format = TPixelFormat::pf24bit;
  switch (image->BitCount()) {
    case 1:
      format = TPixelFormat::pf1bit;
      break;
    case 4:
      format = TPixelFormat::pf4bit;
      break;
    case 8:
      format = TPixelFormat::pf8bit;
      break;
    case 32:
      format = TPixelFormat::pf32bit;
      break;
    default:
      break;
  }
  TBitmap bitmap(image->Width(), image->Height(), format);
  if (bitmap.Empty()) return std::nullopt;
  // A file palette shorter than the format's replaces only the first entries; the rest keep the
  // grey ramp.
  if (image->HasPalette()) {
    std::vector<TColor> palette;
    for (const TRgb& entry : image->Palette()) palette.push_back(Rgb(entry.Red, entry.Green, entry.Blue));
    bitmap.SetPalette(palette);
  }
  std::vector<TRgb> colours(static_cast<std::size_t>(image->Width()));
  for (int y = 0; y < image->Height(); ++y) {
    const std::span<const std::uint8_t> stored = image->RowBytes(y);
    const std::span<std::uint8_t> row = bitmap.ScanLine(y);
    if (image->StoredAsBgra()) {
      std::copy_n(stored.begin(), row.size(), row.begin());
    } else if (image->BitCount() == 16 || image->BitCount() == 32) {
      // These pixels are not laid out as the bitmap keeps them, so their colours are decoded first
      // and written back as blue, green, red. A 16-bit source takes 3 bytes per pixel here, a
      // 32-bit one 4.
      image->RowColors(y, colours);
      const std::size_t step = image->BitCount() == 32 ? 4 : 3;
      for (std::size_t x = 0; x < colours.size(); ++x) {
        row[x * step] = colours[x].Blue;
        row[x * step + 1] = colours[x].Green;
        row[x * step + 2] = colours[x].Red;
        if (step == 4) row[x * 4 + 3] = stored[x * 4 + 3];
      }
    } else {
      // Palette indices are copied undecoded, which is right only because the file's palette was
      // loaded above.
      std::copy_n(stored.begin(), row.size(), row.begin());
    }
  }
  return bitmap;
}

std::vector<std::uint8_t> TBitmap::ToBmp() const {
  if (Empty()) return {};
  const std::size_t paletteBytes = FPalette.size() * 4;
  // 54 bytes of headers plus 4 per palette entry: pixels start at 62 for 1 bit, 1078 for 8 bits
  // and 54 without a palette.
  const std::size_t pixelOffset = FileHeaderSize + InfoHeaderSize + paletteBytes;
  // Zero-filled, so header fields not written below stay 0, among them the compression field,
  // where 0 means uncompressed, and the fourth byte of each palette entry.
  std::vector<std::uint8_t> out(pixelOffset + FPixels.size(), 0);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<std::uint32_t>(out.size()));
  PutU32(out, 10, static_cast<std::uint32_t>(pixelOffset));
  PutU32(out, FileHeaderSize, InfoHeaderSize);
  PutU32(out, FileHeaderSize + 4, static_cast<std::uint32_t>(FWidth));
  // A positive height declares the rows bottom-up, which the row loop at the end must match.
  PutU32(out, FileHeaderSize + 8, static_cast<std::uint32_t>(FHeight));
  PutU16(out, FileHeaderSize + 12, 1);
  PutU16(out, FileHeaderSize + 14, static_cast<std::uint32_t>(BitsPerPixel(FFormat)));
  PutU32(out, FileHeaderSize + 20, static_cast<std::uint32_t>(FPixels.size()));
  PutU32(out, FileHeaderSize + 24, PixelsPerMetre);
  PutU32(out, FileHeaderSize + 28, PixelsPerMetre);
  PutU32(out, FileHeaderSize + 32, static_cast<std::uint32_t>(FPalette.size()));
  for (std::size_t i = 0; i < FPalette.size(); ++i) {
    const std::size_t at = FileHeaderSize + InfoHeaderSize + i * 4;
    out[at] = Blue(FPalette[i]);
    out[at + 1] = Green(FPalette[i]);
    out[at + 2] = Red(FPalette[i]);
  }
  // Row 0 is the top one in memory and goes last in the file: with 3 rows it lands 2 strides after
  // the pixel offset.
  for (int y = 0; y < FHeight; ++y) {
    const std::span<const std::uint8_t> row = ScanLine(y);
    std::copy(row.begin(), row.end(),
              out.begin() + static_cast<std::ptrdiff_t>(pixelOffset + static_cast<std::size_t>(FHeight - 1 - y) * FStride));
  }
  return out;
}

// Both palette orders count, so a caller cannot assume that index 1 is white.
bool TBitmap::Monochrome() const {
  return FFormat == TPixelFormat::pf1bit && FPalette.size() == 2 &&
         ((FPalette[0] == clBlack && FPalette[1] == clWhite) || (FPalette[0] == clWhite && FPalette[1] == clBlack));
}

// Pixels keep their indices, so what they show changes with the palette. Surplus colours are
// dropped, and a direct-colour bitmap ignores the call.
void TBitmap::SetPalette(std::span<const TColor> aColors) {
  const std::size_t count = std::min(aColors.size(), FPalette.size());
  std::copy_n(aColors.begin(), count, FPalette.begin());
}

// The whole stride, padding included. The row is not checked and must lie in 0 to FHeight - 1;
// Pixel, Alpha and SetPixel rely on the same precondition.
std::span<std::uint8_t> TBitmap::ScanLine(int aY) {
  return std::span(FPixels).subspan(static_cast<std::size_t>(aY) * FStride, FStride);
}

std::span<const std::uint8_t> TBitmap::ScanLine(int aY) const {
  return std::span(FPixels).subspan(static_cast<std::size_t>(aY) * FStride, FStride);
}

TColor TBitmap::Pixel(int aX, int aY) const {
  const std::span<const std::uint8_t> row = ScanLine(aY);
  const auto x = static_cast<std::size_t>(aX);
  switch (FFormat) {
    case TPixelFormat::pf1bit:
      // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, shifted right by 7 - 2 =
      // 5.
      return FPalette[(row[x / 8] >> (7 - x % 8)) & 1];
    case TPixelFormat::pf4bit:
      return FPalette[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
    case TPixelFormat::pf8bit:
      return FPalette[row[x]];
    case TPixelFormat::pf24bit:
      return Rgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    case TPixelFormat::pf32bit:
      return Rgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
  }
  return clBlack;
}

std::uint8_t TBitmap::Alpha(int aX, int aY) const {
  // Formats without alpha count as opaque, so converting them to 32 bits yields alpha 255.
  if (FFormat != TPixelFormat::pf32bit) return 255;
  return ScanLine(aY)[static_cast<std::size_t>(aX) * 4 + 3];
}

void TBitmap::SetPixel(int aX, int aY, TColor aColor, std::uint8_t aAlpha) {
  const std::span<std::uint8_t> row = ScanLine(aY);
  const auto x = static_cast<std::size_t>(aX);
  if (FFormat == TPixelFormat::pf24bit || FFormat == TPixelFormat::pf32bit) {
    const std::size_t step = FFormat == TPixelFormat::pf32bit ? 4 : 3;
    row[x * step] = Blue(aColor);
    row[x * step + 1] = Green(aColor);
    row[x * step + 2] = Red(aColor);
    if (step == 4) row[x * 4 + 3] = aAlpha;
    return;
  }
  // Indexed formats store the nearest palette entry, the lower index on a tie, and drop the alpha.
  // The search covers the whole palette for each pixel, up to 256 entries.
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < FPalette.size(); ++i) {
    if (ColorDistance(FPalette[i], aColor) < ColorDistance(FPalette[nearest], aColor)) nearest = i;
  }
  const auto index = static_cast<std::uint8_t>(nearest);
  switch (FFormat) {
    case TPixelFormat::pf1bit: {
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      row[x / 8] = static_cast<std::uint8_t>(index != 0 ? row[x / 8] | bit : row[x / 8] & ~bit);
      break;
    }
    case TPixelFormat::pf4bit:
      // Only this pixel's half of the byte is replaced, the high half for even x; the neighbour's
      // half is masked through.
      row[x / 2] = static_cast<std::uint8_t>(x % 2 == 0 ? (row[x / 2] & 0x0F) | index << 4
                                                        : (row[x / 2] & 0xF0) | index);
      break;
    default:
      row[x] = index;
      break;
  }
}

// An indexed result has the grey ramp, not the source's palette, so colours turn to greys: (200,
// 30, 30) becomes entry 87 at 8 bits. Going from 32 to 24 bits drops the alpha without blending.
TBitmap TBitmap::Converted(TPixelFormat aFormat) const {
  TBitmap result(FWidth, FHeight, aFormat);
  for (int y = 0; y < FHeight; ++y) {
    for (int x = 0; x < FWidth; ++x) result.SetPixel(x, y, Pixel(x, y), Alpha(x, y));
  }
  return result;
}

TBitmap TBitmap::Copied(const TPixelRect& aRect) const {
  // Subtracted in 64 bits because the edges may be far enough apart to overflow an int; the limits
  // checked next make the casts back to int exact.
  const std::int64_t width = std::int64_t{aRect.Right} - aRect.Left;
  const std::int64_t height = std::int64_t{aRect.Bottom} - aRect.Top;
  if (width < 1 || height < 1 || width > MaxSide || height > MaxSide) return {};
  TBitmap result(static_cast<int>(width), static_cast<int>(height), FFormat);
  result.FPalette = FPalette;
  // The constructor filled the pixels for the grey ramp, so they are filled again for the copied
  // palette: with white at 0 and black at 1, the ramp's white index 1 would show black.
  result.FillBlank();
  // Only the overlap with the source is copied and the rest stays blank. Left -5 and Right 10 on a
  // source 8 wide gives 15 columns, with the source in columns 5 to 12. Without an overlap the
  // loops do not run.
  const int left = std::max(aRect.Left, 0);
  const int right = std::min(aRect.Right, FWidth);
  const int top = std::max(aRect.Top, 0);
  const int bottom = std::min(aRect.Bottom, FHeight);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (FFormat == TPixelFormat::pf24bit || FFormat == TPixelFormat::pf32bit) {
        result.SetPixel(x - aRect.Left, y - aRect.Top, Pixel(x, y), Alpha(x, y));
      } else {
        // Indices are copied as they are: the palette is the same.
        const std::span<const std::uint8_t> from = ScanLine(y);
        const std::span<std::uint8_t> to = result.ScanLine(y - aRect.Top);
        const int bits = BitsPerPixel(FFormat);
        const auto sx = static_cast<std::size_t>(x);
        const auto dx = static_cast<std::size_t>(x - aRect.Left);
        const int perByte = 8 / bits;
        const int mask = (1 << bits) - 1;
        // The pixel's place within its byte can differ between source and target, so each has its
        // own shift. At 4 bits, source x = 3 is the low half of byte 1 (shift 0), while target x =
        // 2 is the high half of byte 1 (shift 4).
        const int value = (from[sx / static_cast<std::size_t>(perByte)] >>
                           ((perByte - 1 - static_cast<int>(sx % static_cast<std::size_t>(perByte))) * bits)) & mask;
        const int shift = (perByte - 1 - static_cast<int>(dx % static_cast<std::size_t>(perByte))) * bits;
        std::uint8_t& byte = to[dx / static_cast<std::size_t>(perByte)];
        // The old bits are cleared first, since the blank fill has usually set some and an OR
        // alone would mix the two indices.
        byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | value << shift);
      }
    }
  }
  return result;
}

}  // namespace platform
