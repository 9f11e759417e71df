// Image files of the imaging library: the format by the file's first bytes,
// then the reader of that format.

#include "companions/ImageFiles.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "companions/PngImage.h"
#include "companions/TiffPages.h"

namespace quib::companions {
namespace {

enum class TImageFormat { Unknown, Tiff, Png };

TImageFormat FormatOf(const char* fileName) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName, "rb"), std::fclose);
  if (!file) return TImageFormat::Unknown;
  std::array<unsigned char, 8> head{};
  if (std::fread(head.data(), 1, head.size(), file.get()) != head.size()) return TImageFormat::Unknown;
  constexpr std::array<unsigned char, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (head == png) return TImageFormat::Png;
  // Classic and big TIFF, either byte order.
  if ((head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
      (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43))) {
    return TImageFormat::Tiff;
  }
  return TImageFormat::Unknown;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadImageFile(const char* fileName, std::int32_t pageIndex, bool wantAlpha,
                                                       std::int32_t& pageCount) {
  pageCount = 0;
  if (fileName == nullptr) return std::nullopt;
  switch (FormatOf(fileName)) {
    case TImageFormat::Tiff:
      return ReadTiffPage(fileName, pageIndex, wantAlpha, pageCount);
    case TImageFormat::Png: {
      std::optional<std::vector<std::uint8_t>> image = ReadPngImage(fileName, wantAlpha);
      if (!image) return std::nullopt;
      pageCount = 1;
      if (pageIndex != 0) return std::nullopt;
      return image;
    }
    case TImageFormat::Unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace quib::companions
