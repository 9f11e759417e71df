// Image files of the imaging library: the format by the file's first
// bytes (TIFF, PNG, GIF, JPEG 2000 file or code stream), else the formats
// GraphicsMagick reads here by their first bytes or the file's extension;
// then the reader of that format.

#include "companions/ImageFiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

#include "companions/GifImage.h"
#include "companions/Jpeg2000Image.h"
#include "companions/MagickImage.h"
#include "companions/PngImage.h"
#include "companions/TiffPages.h"

namespace quib::companions {
namespace {

enum class TImageFormat { Unknown, Tiff, Png, Gif, Jp2, J2k };

// The first bytes of a file: enough for every signature looked at here.
constexpr std::size_t HeadSize = 64;

std::vector<std::uint8_t> HeadOf(const char* fileName) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName, "rb"), std::fclose);
  if (!file) return {};
  std::vector<std::uint8_t> head(HeadSize);
  head.resize(std::fread(head.data(), 1, head.size(), file.get()));
  return head;
}

bool StartsWith(std::span<const std::uint8_t> head, std::span<const std::uint8_t> signature) {
  return head.size() >= signature.size() && std::equal(signature.begin(), signature.end(), head.begin());
}

TImageFormat FormatOf(std::span<const std::uint8_t> head) {
  constexpr std::array<std::uint8_t, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  constexpr std::array<std::uint8_t, 6> gif87{'G', 'I', 'F', '8', '7', 'a'};
  constexpr std::array<std::uint8_t, 6> gif89{'G', 'I', 'F', '8', '9', 'a'};
  // The signature box of a JP2 file, and the start of a code stream (its
  // first marker, then the size marker).
  constexpr std::array<std::uint8_t, 12> jp2{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  constexpr std::array<std::uint8_t, 4> j2k{0xFF, 0x4F, 0xFF, 0x51};
  if (StartsWith(head, png)) return TImageFormat::Png;
  if (StartsWith(head, gif87) || StartsWith(head, gif89)) return TImageFormat::Gif;
  if (StartsWith(head, jp2)) return TImageFormat::Jp2;
  if (StartsWith(head, j2k)) return TImageFormat::J2k;
  // Classic and big TIFF, either byte order.
  if (head.size() >= 4 && ((head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
                           (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43)))) {
    return TImageFormat::Tiff;
  }
  return TImageFormat::Unknown;
}

// A file of a single picture: one item, and only item 0 is there.
std::optional<std::vector<std::uint8_t>> SinglePicture(std::optional<std::vector<std::uint8_t>> picture,
                                                       std::int32_t pageIndex, std::int32_t& pageCount) {
  if (!picture) return std::nullopt;
  pageCount = 1;
  if (pageIndex != 0) return std::nullopt;
  return picture;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadImageFile(const char* fileName, std::int32_t pageIndex, bool wantAlpha,
                                                       std::int32_t& pageCount) {
  pageCount = 0;
  if (fileName == nullptr) return std::nullopt;
  const std::vector<std::uint8_t> head = HeadOf(fileName);
  switch (FormatOf(head)) {
    case TImageFormat::Tiff:
      return ReadTiffPage(fileName, pageIndex, wantAlpha, pageCount);
    case TImageFormat::Png:
      return SinglePicture(ReadPngImage(fileName, wantAlpha), pageIndex, pageCount);
    case TImageFormat::Gif:
      return ReadGifFrame(fileName, pageIndex, wantAlpha, pageCount);
    case TImageFormat::Jp2:
      return SinglePicture(ReadJpeg2000Image(fileName, TJpeg2000Kind::Jp2, wantAlpha), pageIndex, pageCount);
    case TImageFormat::J2k:
      return SinglePicture(ReadJpeg2000Image(fileName, TJpeg2000Kind::CodeStream, wantAlpha), pageIndex, pageCount);
    case TImageFormat::Unknown:
      break;
  }
  if (head.empty()) return std::nullopt;
  return ReadMagickImage(fileName, pageIndex, wantAlpha, pageCount);
}

}  // namespace quib::companions
