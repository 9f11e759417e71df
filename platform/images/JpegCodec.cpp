// JPEG decoding and encoding over libjpeg-turbo. The library reports a fatal
// error by calling back; the callback jumps back to the call that started
// the work, so each such call holds only plain data, and every buffer it
// fills is made before it.

#include "platform/images/JpegCodec.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace platform {
namespace {

// Pixels one byte of a JPEG file can stand for, with a wide margin: a block
// of 64 pixels takes at least about 4 bits.
constexpr std::uint64_t MostPixelsPerByte = 1024;

struct TJpegError {
  jpeg_error_mgr Manager;  // first, so that the library's pointer is ours
  std::jmp_buf Jump;
};

[[noreturn]] void JumpBack(j_common_ptr aInfo) {
  std::longjmp(reinterpret_cast<TJpegError*>(aInfo->err)->Jump, 1);
}

void Quiet(j_common_ptr /*aInfo*/) {}

void SetUpErrors(TJpegError& aError) {
  jpeg_std_error(&aError.Manager);
  aError.Manager.error_exit = JumpBack;
  aError.Manager.output_message = Quiet;
}

// The decompressor over the file, its header read.
class TDecompressor {
 public:
  explicit TDecompressor(std::span<const std::uint8_t> aFile) {
    SetUpErrors(FError);
    FInfo.err = &FError.Manager;
    jpeg_create_decompress(&FInfo);
    FCreated = true;
    FHeaderRead = ReadHeader(aFile);
  }
  ~TDecompressor() {
    if (FCreated) jpeg_destroy_decompress(&FInfo);
  }
  TDecompressor(const TDecompressor&) = delete;
  TDecompressor& operator=(const TDecompressor&) = delete;

  bool HeaderRead() const { return FHeaderRead; }
  const jpeg_decompress_struct& Info() const { return FInfo; }

  // Decodes into rows of aStride bytes: blue, green and red per pixel, or
  // the four inks of a CMYK file when Inks.
  bool DecodeInto(std::uint8_t* aPixels, std::size_t aStride, bool Inks) {
    if (setjmp(FError.Jump)) return false;
    FInfo.out_color_space = Inks ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&FInfo);
    while (FInfo.output_scanline < FInfo.output_height) {
      JSAMPROW row = aPixels + static_cast<std::size_t>(FInfo.output_scanline) * aStride;
      jpeg_read_scanlines(&FInfo, &row, 1);
    }
    jpeg_finish_decompress(&FInfo);
    return true;
  }

 private:
  bool ReadHeader(std::span<const std::uint8_t> aFile) {
    if (setjmp(FError.Jump)) return false;
    jpeg_mem_src(&FInfo, aFile.data(), static_cast<unsigned long>(aFile.size()));
    return jpeg_read_header(&FInfo, TRUE) == JPEG_HEADER_OK;
  }

  TJpegError FError{};
  jpeg_decompress_struct FInfo{};
  bool FCreated = false;
  bool FHeaderRead = false;
};

// Rows of the bitmap as the encoder reads them: blue, green, red, or one
// grey byte per pixel.
std::vector<std::uint8_t> EncoderRows(const TBitmap& aBitmap, bool Grey, std::size_t& aStride) {
  const auto width = static_cast<std::size_t>(aBitmap.Width());
  aStride = Grey ? width : width * 3;
  std::vector<std::uint8_t> rows(aStride * static_cast<std::size_t>(aBitmap.Height()));
  for (int y = 0; y < aBitmap.Height(); ++y) {
    std::uint8_t* row = rows.data() + static_cast<std::size_t>(y) * aStride;
    for (std::size_t x = 0; x < width; ++x) {
      const TColor c = aBitmap.Pixel(static_cast<int>(x), y);
      const std::uint32_t r = c & 0xFF;
      const std::uint32_t g = (c >> 8) & 0xFF;
      const std::uint32_t b = (c >> 16) & 0xFF;
      if (Grey) {
        row[x] = static_cast<std::uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
      } else {
        row[x * 3] = static_cast<std::uint8_t>(b);
        row[x * 3 + 1] = static_cast<std::uint8_t>(g);
        row[x * 3 + 2] = static_cast<std::uint8_t>(r);
      }
    }
  }
  return rows;
}

// The encoder's work between its making and its end; false on a failure.
bool Compress(jpeg_compress_struct& aInfo, TJpegError& aError, const std::uint8_t* aRows, std::size_t aStride,
              int aWidth, int aHeight, int aQuality, bool Grey, unsigned char** aOut, unsigned long* aOutSize) {
  if (setjmp(aError.Jump)) return false;
  jpeg_mem_dest(&aInfo, aOut, aOutSize);
  aInfo.image_width = static_cast<JDIMENSION>(aWidth);
  aInfo.image_height = static_cast<JDIMENSION>(aHeight);
  aInfo.input_components = Grey ? 1 : 3;
  aInfo.in_color_space = Grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_set_defaults(&aInfo);
  jpeg_set_quality(&aInfo, aQuality, TRUE);
  jpeg_start_compress(&aInfo, TRUE);
  while (aInfo.next_scanline < aInfo.image_height) {
    auto row = const_cast<JSAMPROW>(aRows + static_cast<std::size_t>(aInfo.next_scanline) * aStride);
    jpeg_write_scanlines(&aInfo, &row, 1);
  }
  jpeg_finish_compress(&aInfo);
  return true;
}

bool IsCmyk(const jpeg_decompress_struct& aInfo) {
  return aInfo.jpeg_color_space == JCS_CMYK || aInfo.jpeg_color_space == JCS_YCCK;
}

// Rows of CMYK inks into the bitmap's blue, green and red: each light is
// its ink's complement dimmed by the black ink.
void InksToLight(std::span<const std::uint8_t> aInks, bool Inverted, TBitmap& aBitmap) {
  const auto width = static_cast<std::size_t>(aBitmap.Width());
  for (int y = 0; y < aBitmap.Height(); ++y) {
    const std::span<const std::uint8_t> inks = aInks.subspan(static_cast<std::size_t>(y) * width * 4, width * 4);
    const std::span<std::uint8_t> row = aBitmap.ScanLine(y);
    for (std::size_t x = 0; x < width; ++x) {
      const auto ink = [&](std::size_t i) -> std::uint32_t {
        const std::uint8_t stored = inks[x * 4 + i];
        return Inverted ? 255U - stored : stored;
      };
      const std::uint32_t paper = 255 - ink(3);
      for (std::size_t i = 0; i < 3; ++i) {
        // Cyan takes red, magenta green, yellow blue; stored blue first.
        row[x * 3 + 2 - i] = static_cast<std::uint8_t>(((255 - ink(i)) * paper + 127) / 255);
      }
    }
  }
}

}  // namespace

std::optional<TJpegInfo> ReadJpegInfo(std::span<const std::uint8_t> aFile) {
  if (aFile.empty()) return std::nullopt;
  const TDecompressor decompressor(aFile);
  if (!decompressor.HeaderRead()) return std::nullopt;
  const jpeg_decompress_struct& info = decompressor.Info();
  return TJpegInfo{static_cast<int>(info.image_width), static_cast<int>(info.image_height), info.num_components,
                   IsCmyk(info) && info.saw_Adobe_marker != 0};
}

std::optional<TBitmap> DecodeJpeg(std::span<const std::uint8_t> aFile) {
  if (aFile.empty()) return std::nullopt;
  TDecompressor decompressor(aFile);
  if (!decompressor.HeaderRead()) return std::nullopt;
  const jpeg_decompress_struct& info = decompressor.Info();
  if (info.image_width > static_cast<JDIMENSION>(TBitmap::MaxSide) ||
      info.image_height > static_cast<JDIMENSION>(TBitmap::MaxSide)) {
    return std::nullopt;
  }
  // Even a picture of one flat colour takes some bits for every block of 8
  // by 8 pixels; a file far smaller than its size says is broken off or
  // made up, and is not given the memory its size asks for.
  if (std::uint64_t{info.image_width} * info.image_height > aFile.size() * MostPixelsPerByte) return std::nullopt;
  TBitmap bitmap(static_cast<int>(info.image_width), static_cast<int>(info.image_height), TPixelFormat::pf24bit);
  if (bitmap.Empty()) return std::nullopt;
  if (IsCmyk(info)) {
    const bool inverted = info.saw_Adobe_marker != 0;
    std::vector<std::uint8_t> inks(std::size_t{info.image_width} * info.image_height * 4);
    if (!decompressor.DecodeInto(inks.data(), std::size_t{info.image_width} * 4, true)) return std::nullopt;
    InksToLight(inks, inverted, bitmap);
    return bitmap;
  }
  if (!decompressor.DecodeInto(bitmap.ScanLine(0).data(), bitmap.Stride(), false)) return std::nullopt;
  return bitmap;
}

std::vector<std::uint8_t> EncodeJpeg(const TBitmap& aBitmap, int aQuality, bool Grey) {
  if (aBitmap.Empty()) return {};
  std::size_t stride = 0;
  const std::vector<std::uint8_t> rows = EncoderRows(aBitmap, Grey, stride);
  TJpegError error{};
  SetUpErrors(error);
  jpeg_compress_struct info{};
  info.err = &error.Manager;
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  const bool done = Compress(info, error, rows.data(), stride, aBitmap.Width(), aBitmap.Height(), aQuality, Grey,
                             &out, &outSize);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> result;
  if (done && out != nullptr) result.assign(out, out + outSize);
  std::free(out);
  return result;
}

}  // namespace platform
