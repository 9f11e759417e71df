// CCITT Group 4 encoding of a black-and-white bitmap, through libtiff
// writing a one-strip TIFF file in memory whose strip is then taken out.

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <memory>

#include "companions/ImageEncoders.h"
#include "platform/images/BmpImage.h"

namespace quib::companions {
namespace {

using platform::TBmpImage;
using platform::TRgb;

// A file of libtiff's in memory: the bytes and where reading or writing stands.
struct TMemoryFile {
  // Grows only in WriteProc, so its size is the file's length as SizeProc reports it.
  std::vector<std::uint8_t> Bytes;
  // May stand past the end after a seek: a read there gives 0 bytes, and a write fills the gap
  // with zeros.
  std::uint64_t Position = 0;
};

// The handle is the address OpenMemory gave libtiff, so the TMemoryFile must outlive the TIFF
// opened on it.
TMemoryFile& FileOf(thandle_t handle) { return *static_cast<TMemoryFile*>(handle); }

// Gives what is left when less than size remains, and 0 at or past the end. Testing the position
// first keeps the subtraction below from wrapping.
tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
  TMemoryFile& file = FileOf(handle);
  if (size < 0 || file.Position >= file.Bytes.size()) return 0;
  const auto count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), file.Bytes.size() - file.Position);
  std::memcpy(buffer, file.Bytes.data() + file.Position, count);
  file.Position += count;
  return static_cast<tmsize_t>(count);
}

// Writes may land inside the bytes already there, as when libtiff goes back to put the directory's
// offset in the header, so the file grows only when the end passes its size.
tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t size) {
  TMemoryFile& file = FileOf(handle);
  if (size < 0) return -1;
  const std::uint64_t end = file.Position + static_cast<std::uint64_t>(size);
  if (end > std::numeric_limits<std::uint32_t>::max()) return -1;  // beyond a classic TIFF file
  if (end > file.Bytes.size()) file.Bytes.resize(end);
  std::memcpy(file.Bytes.data() + file.Position, buffer, static_cast<std::size_t>(size));
  file.Position = end;
  return size;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  TMemoryFile& file = FileOf(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = file.Position;
  if (whence == SEEK_END) base = file.Bytes.size();
  file.Position = base + offset;
  return file.Position;
}

// Nothing is released here: the bytes belong to EncodeCcittG4, and ReadStrip opens them again
// after WriteStrip has closed its TIFF.
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return FileOf(handle).Bytes.size(); }
// Answering 0 declines memory mapping, which makes libtiff read through ReadProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff reports through these handlers instead of writing to the
// process's error output; the result says what happened.
int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

using TTiff = std::unique_ptr<TIFF, void (*)(TIFF*)>;

// The handlers are set for this one TIFF, not for the process. The options can be freed right
// after the open, and a failed open gives an empty pointer on which TIFFClose is not called.
TTiff OpenMemory(TMemoryFile& file, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return {nullptr, TIFFClose};
  TIFFOpenOptionsSetErrorHandlerExtR(options, IgnoreMessage, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreMessage, nullptr);
  TIFF* tif = TIFFClientOpenExt("memory", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                UnmapProc, options);
  TIFFOpenOptionsFree(options);
  return {tif, TIFFClose};
}

// The weights add up to 1000, so the limit is a brightness of 128: a grey of 127 gives 127000 and
// is dark, a grey of 128 gives 128000 and is light.
bool IsDark(const TRgb& colour) {
  return colour.Red * 299 + colour.Green * 587 + colour.Blue * 114 < 128 * 1000;
}

// The rows packed one bit a pixel, 1 for a light pixel, each row on whole
// bytes.
std::vector<std::uint8_t> LightBits(const TBmpImage& image) {
  // Rounds up to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
  const auto rowBytes = (static_cast<std::size_t>(image.Width()) + 7) / 8;
  std::vector<std::uint8_t> bits(rowBytes * static_cast<std::size_t>(image.Height()));
  std::vector<TRgb> colours(static_cast<std::size_t>(image.Width()));
  for (int y = 0; y < image.Height(); ++y) {
    image.RowColors(y, colours);
    std::uint8_t* row = bits.data() + rowBytes * static_cast<std::size_t>(y);
    for (std::size_t x = 0; x < colours.size(); ++x) {
      // The leftmost pixel is the highest bit: pixel 9 sets 0x40 in byte 1. Dark pixels and the
      // padding at the row's end keep the zero they start with.
      if (!IsDark(colours[x])) row[x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
    }
  }
  return bits;
}

bool WriteStrip(TMemoryFile& file, const TBmpImage& image, std::vector<std::uint8_t>& bits) {
  const TTiff tif = OpenMemory(file, "w");
  if (!tif) return false;
  // TIFFSetField takes variable arguments without converting them, so the sizes must already have
  // the 32-bit type libtiff reads.
  const auto width = static_cast<std::uint32_t>(image.Width());
  const auto height = static_cast<std::uint32_t>(image.Height());
  // ROWSPERSTRIP equal to the height puts the whole image in strip 0, the one strip that is
  // written here and read by ReadStrip.
  const bool fields = TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, width) == 1 &&
                      TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, height) == 1 &&
                      TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, 1) == 1 &&
                      TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, 1) == 1 &&
                      TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) == 1 &&
                      TIFFSetField(tif.get(), TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) == 1 &&
                      TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4) == 1 &&
                      TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, height) == 1;
  if (!fields) return false;
  if (TIFFWriteEncodedStrip(tif.get(), 0, bits.data(), static_cast<tmsize_t>(bits.size())) < 0) return false;
  // The directory records where the strip lies and how long it is; without it ReadStrip could not
  // find the strip.
  return TIFFWriteDirectory(tif.get()) == 1;
}

// Takes the strip's bytes as they are stored, still compressed, so the result is the bare Group 4
// data without the TIFF header and directory.
std::optional<std::vector<std::uint8_t>> ReadStrip(TMemoryFile& file) {
  file.Position = 0;
  const TTiff tif = OpenMemory(file, "r");
  if (!tif) return std::nullopt;
  const tmsize_t size = TIFFRawStripSize(tif.get(), 0);
  if (size <= 0) return std::nullopt;
  std::vector<std::uint8_t> strip(static_cast<std::size_t>(size));
  if (TIFFReadRawStrip(tif.get(), 0, strip.data(), size) != size) return std::nullopt;
  return strip;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeCcittG4(std::span<const std::uint8_t> bmpFile) {
  const std::optional<TBmpImage> image = TBmpImage::Read(bmpFile);
  // Sizes above zero keep the casts to unsigned types in LightBits and WriteStrip from wrapping.
  if (!image || image->Width() <= 0 || image->Height() <= 0) return std::nullopt;
  std::vector<std::uint8_t> bits = LightBits(*image);
  TMemoryFile file;
  if (!WriteStrip(file, *image, bits)) return std::nullopt;
  return ReadStrip(file);
}

}  // namespace quib::companions
