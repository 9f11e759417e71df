// Placeable Windows metafiles of a bitmap: the headers, the window set-up
// and a StretchDIB record, little-endian as the format has them.

#include "platform/WmfPicture.h"

#include <limits>

namespace platform {
namespace {

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::uint16_t MemoryMetafile = 1;
constexpr std::uint16_t HeaderWords = 9;
constexpr std::uint16_t Windows30 = 0x0300;
constexpr std::uint16_t MetaSetWindowOrg = 0x020B;
constexpr std::uint16_t MetaSetWindowExt = 0x020C;
constexpr std::uint16_t MetaStretchDib = 0x0F43;
constexpr std::uint16_t MetaEof = 0x0000;
constexpr std::uint32_t SrcCopy = 0x00CC0020;
constexpr std::uint16_t DibRgbColors = 0;
// The BMP file header that precedes the DIB in a BMP file.
constexpr std::size_t BmpFileHeaderSize = 14;

class TWords {
 public:
  void U16(std::uint32_t v) {
    Bytes.push_back(static_cast<std::uint8_t>(v));
    Bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  std::vector<std::uint8_t> Bytes;
};

}  // namespace

std::vector<std::uint8_t> PlaceableWmfOfBitmap(const TBitmap& bitmap, int pixelsPerInch) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  if (bitmap.Empty() || width > std::numeric_limits<std::int16_t>::max() ||
      height > std::numeric_limits<std::int16_t>::max()) {
    return {};
  }
  const std::vector<std::uint8_t> bmp = bitmap.Converted(TPixelFormat::pf24bit).ToBmp();
  if (bmp.size() <= BmpFileHeaderSize) return {};
  const std::size_t dibSize = bmp.size() - BmpFileHeaderSize;
  // Rows are padded to 4 bytes and the headers are whole words: the DIB
  // has an even size.
  const std::size_t stretchWords = (4 + 2 + 4 + 2 + 8 * 2 + dibSize) / 2;
  const std::size_t bodyWords = HeaderWords + 5 + 5 + stretchWords + 3;
  if (stretchWords > std::numeric_limits<std::uint32_t>::max()) return {};

  TWords out;
  // Placeable header: key, handle, bounds, units per inch, reserved,
  // checksum of the ten words before it.
  out.U32(PlaceableKey);
  out.U16(0);
  out.U16(0);
  out.U16(0);
  out.U16(static_cast<std::uint32_t>(width));
  out.U16(static_cast<std::uint32_t>(height));
  out.U16(static_cast<std::uint32_t>(pixelsPerInch));
  out.U32(0);
  std::uint16_t checksum = 0;
  for (std::size_t i = 0; i < 20; i += 2) {
    checksum ^= static_cast<std::uint16_t>(out.Bytes[i] | out.Bytes[i + 1] << 8);
  }
  out.U16(checksum);
  // Metafile header.
  out.U16(MemoryMetafile);
  out.U16(HeaderWords);
  out.U16(Windows30);
  out.U32(static_cast<std::uint32_t>(bodyWords));
  out.U16(0);
  out.U32(static_cast<std::uint32_t>(stretchWords));
  out.U16(0);
  // The window: one logical unit per pixel.
  out.U32(5);
  out.U16(MetaSetWindowOrg);
  out.U16(0);
  out.U16(0);
  out.U32(5);
  out.U16(MetaSetWindowExt);
  out.U16(static_cast<std::uint32_t>(height));
  out.U16(static_cast<std::uint32_t>(width));
  // The pixels over the whole window.
  out.U32(static_cast<std::uint32_t>(stretchWords));
  out.U16(MetaStretchDib);
  out.U32(SrcCopy);
  out.U16(DibRgbColors);
  out.U16(static_cast<std::uint32_t>(height));  // source height, width, y, x
  out.U16(static_cast<std::uint32_t>(width));
  out.U16(0);
  out.U16(0);
  out.U16(static_cast<std::uint32_t>(height));  // destination height, width, y, x
  out.U16(static_cast<std::uint32_t>(width));
  out.U16(0);
  out.U16(0);
  out.Bytes.insert(out.Bytes.end(), bmp.begin() + BmpFileHeaderSize, bmp.end());
  out.U32(3);
  out.U16(MetaEof);
  return std::move(out.Bytes);
}

}  // namespace platform
