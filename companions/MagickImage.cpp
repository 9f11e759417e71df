// GraphicsMagick reading from memory: the file's bytes are read here (so
// that no part of a file name is taken as a format prefix, a frame range
// or a command), the format is settled here and affirmed (so that no other
// coder, and no helper program, is ever run), the images are pinged and
// their sizes checked before one is decoded, under the library's own
// limits of width, height and pixels.

#include "companions/MagickImage.h"

#include <magick/api.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "platform/images/Bitmap.h"

namespace quib::companions {
namespace {

// A larger file is not read into memory.
constexpr std::uintmax_t MostFileBytes = std::uintmax_t{256} << 20;
// The library's pixel cache: four bytes of a bitmap's largest picture.
constexpr magick_int64_t MostCacheBytes = platform::TBitmap::MaxPixels * 4;

struct TExtensionFormat {
  std::string_view Extension;
  std::string_view Format;
};
constexpr std::array ExtensionFormats{
    TExtensionFormat{".psd", "PSD"}, TExtensionFormat{".pdd", "PSD"},  TExtensionFormat{".ppm", "PPM"},
    TExtensionFormat{".pgm", "PGM"}, TExtensionFormat{".pbm", "PBM"},  TExtensionFormat{".rla", "RLA"},
    TExtensionFormat{".rpf", "RLA"}, TExtensionFormat{".sgi", "SGI"},  TExtensionFormat{".bw", "SGI"},
    TExtensionFormat{".rgb", "SGI"}, TExtensionFormat{".rgba", "SGI"}, TExtensionFormat{".pcd", "PCD"},
    TExtensionFormat{".pcx", "PCX"}, TExtensionFormat{".pcc", "PCX"},  TExtensionFormat{".tga", "TGA"},
    TExtensionFormat{".vst", "TGA"}, TExtensionFormat{".icb", "TGA"},  TExtensionFormat{".vda", "TGA"},
    TExtensionFormat{".win", "TGA"},
};

// Formats whose first bytes tell them apart, as GraphicsMagick names them.
constexpr std::array<std::string_view, 9> ContentFormats{"PSD", "PBM", "PGM", "PPM", "PNM", "SGI", "PCD", "PCX", "DCX"};

struct TExceptions {
  ExceptionInfo Info{};
  TExceptions() { GetExceptionInfo(&Info); }
  ~TExceptions() { DestroyExceptionInfo(&Info); }
  TExceptions(const TExceptions&) = delete;
  TExceptions& operator=(const TExceptions&) = delete;
};
struct TInfoDeleter {
  void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
};
struct TImageDeleter {
  void operator()(Image* image) const { DestroyImageList(image); }
};
using TImages = std::unique_ptr<Image, TImageDeleter>;

void Quiet(const ExceptionType, const char*, const char*) {}

std::mutex StateLock;
bool Running = false;

void StartMagick() {
  const std::lock_guard lock(StateLock);
  if (Running) return;
  // The program keeps its own signal handlers.
  TExceptions exceptions;
  InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &exceptions.Info);
  SetErrorHandler(Quiet);
  SetWarningHandler(Quiet);
  SetMagickResourceLimit(WidthResource, platform::TBitmap::MaxSide);
  SetMagickResourceLimit(HeightResource, platform::TBitmap::MaxSide);
  SetMagickResourceLimit(PixelsResource, platform::TBitmap::MaxPixels);
  SetMagickResourceLimit(ThreadsResource, 1);
  // The pixels of a picture are held in memory only: no cache on disk,
  // and no more memory than a bitmap of the largest size takes.
  SetMagickResourceLimit(DiskResource, 0);
  SetMagickResourceLimit(MemoryResource, MostCacheBytes);
  SetMagickResourceLimit(MapResource, MostCacheBytes);
  Running = true;
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const char* fileName) {
  std::error_code error;
  const std::filesystem::path path(fileName);
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > MostFileBytes) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream file(path, std::ios::binary);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

std::unique_ptr<ImageInfo, TInfoDeleter> InfoFor(std::string_view format) {
  std::unique_ptr<ImageInfo, TInfoDeleter> info(CloneImageInfo(nullptr));
  if (!info) return info;
  const std::size_t length = std::min(format.size(), sizeof info->magick - 1);
  std::memcpy(info->magick, format.data(), length);
  info->magick[length] = '\0';
  info->affirm = MagickTrue;
  info->filename[0] = '\0';
  return info;
}

}  // namespace

std::string_view MagickFormatOf(std::span<const std::uint8_t> head, std::string_view extension) {
  StartMagick();
  if (const char* found = GetImageMagick(head.data(), head.size()); found != nullptr) {
    const std::string_view format(found);
    if (std::find(ContentFormats.begin(), ContentFormats.end(), format) != ContentFormats.end()) {
      return *std::find(ContentFormats.begin(), ContentFormats.end(), format);
    }
  }
  std::string lower(extension);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const TExtensionFormat& entry : ExtensionFormats) {
    if (entry.Extension == lower) return entry.Format;
  }
  return {};
}

std::optional<std::vector<std::uint8_t>> ReadMagickImage(const char* fileName, std::int32_t imageIndex, bool wantAlpha,
                                                         std::int32_t& imageCount) {
  imageCount = 0;
  if (fileName == nullptr) return std::nullopt;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(fileName);
  if (!bytes) return std::nullopt;
  const std::string_view format =
      MagickFormatOf(*bytes, std::filesystem::path(fileName).extension().string());
  if (format.empty()) return std::nullopt;
  const std::unique_ptr<ImageInfo, TInfoDeleter> info = InfoFor(format);
  if (!info) return std::nullopt;

  TExceptions exceptions;
  const TImages pinged(PingBlob(info.get(), bytes->data(), bytes->size(), &exceptions.Info));
  if (!pinged) return std::nullopt;
  const auto count = static_cast<std::int32_t>(std::min<unsigned long>(GetImageListLength(pinged.get()), INT32_MAX));
  imageCount = count;
  if (imageIndex < 0 || imageIndex >= count) return std::nullopt;
  const Image* header = GetImageFromList(pinged.get(), imageIndex);
  if (header == nullptr || !platform::TBitmap::SizeAllowed(static_cast<std::int64_t>(header->columns),
                                                            static_cast<std::int64_t>(header->rows))) {
    return std::nullopt;
  }

  info->subimage = static_cast<unsigned long>(imageIndex);
  info->subrange = 1;
  const TImages read(BlobToImage(info.get(), bytes->data(), bytes->size(), &exceptions.Info));
  if (!read) return std::nullopt;
  // Formats that do not select images themselves hand all of them.
  const Image* image = GetImageListLength(read.get()) == 1 ? read.get() : GetImageFromList(read.get(), imageIndex);
  if (image == nullptr ||
      !platform::TBitmap::SizeAllowed(static_cast<std::int64_t>(image->columns), static_cast<std::int64_t>(image->rows))) {
    return std::nullopt;
  }
  platform::TBitmap bitmap(static_cast<int>(image->columns), static_cast<int>(image->rows),
                           platform::TPixelFormat::pf32bit);
  // Rows of 32-bit pixels have no padding: the whole picture in one go.
  if (DispatchImage(image, 0, 0, image->columns, image->rows, "BGRA", CharPixel, bitmap.ScanLine(0).data(),
                    &exceptions.Info) != MagickPass) {
    return std::nullopt;
  }
  if (!wantAlpha) return bitmap.Converted(platform::TPixelFormat::pf24bit).ToBmp();
  return bitmap.ToBmp();
}

void CloseMagick() {
  const std::lock_guard lock(StateLock);
  if (Running) DestroyMagick();
  Running = false;
}

}  // namespace quib::companions
