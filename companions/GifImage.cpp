// GIF files through giflib, record by record: only the selected frame is
// decoded, every other one is skipped code block by code block, so that no
// frame's declared size is allocated unless it is the one asked for and
// within a bitmap's limits.

#include "companions/GifImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/Bitmap.h"

namespace quib::companions {
namespace {

constexpr int GraphicControlExtension = 0xF9;
constexpr int NoTransparency = -1;
// Pixels one byte of a GIF file can stand for, with a margin: a code of at
// least 9 bits after the first ones stands for at most 4096 pixels, and a
// run of codes that long takes the table thousands of codes to build.
constexpr std::int64_t MostPixelsPerByte = 2048;

struct TGifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using TGif = std::unique_ptr<GifFileType, TGifCloser>;

// The rows of an interlaced frame in the order they are stored: every 8th
// from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  constexpr int Starts[] = {0, 4, 2, 1};
  constexpr int Steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = Starts[pass]; y < height; y += Steps[pass]) rows.push_back(y);
  }
  return rows;
}

// Skips the code blocks of a frame not asked for.
bool SkipFrame(GifFileType* gif) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
  while (block != nullptr) {
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// The transparent index a graphic control extension sets for the next
// frame, or NoTransparency.
int TransparentIndex(std::span<const GifByteType> extension) {
  // Length byte 4, then flags, delay (2 bytes), index.
  if (extension.size() < 5 || extension[0] < 4) return NoTransparency;
  return (extension[1] & 0x01) != 0 ? extension[4] : NoTransparency;
}

// Where the frame's top left pixel goes on the picture.
struct TPlace {
  int Left = 0;
  int Top = 0;
};

// The frame's indices drawn onto the screen bitmap through its colours.
bool DrawFrame(GifFileType* gif, int transparent, TPlace place, platform::TBitmap& screen) {
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  const int width = desc.Width;
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  for (const int y : RowOrder(desc.Height, desc.Interlace)) {
    if (DGifGetLine(gif, line.data(), width) == GIF_ERROR) return false;
    for (int x = 0; x < width; ++x) {
      const int index = line[static_cast<std::size_t>(x)];
      if (index == transparent) continue;  // stays as the screen was made
      platform::TColor colour = platform::clBlack;
      if (colours != nullptr && index < colours->ColorCount) {
        const GifColorType& c = colours->Colors[index];
        colour = c.Red | static_cast<platform::TColor>(c.Green) << 8 | static_cast<platform::TColor>(c.Blue) << 16;
      }
      screen.SetPixel(place.Left + x, place.Top + y, colour, 255);
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadGifFrame(const char* fileName, std::int32_t frameIndex, bool wantAlpha,
                                                      std::int32_t& frameCount) {
  frameCount = 0;
  if (fileName == nullptr) return std::nullopt;
  std::error_code sizeError;
  const std::uintmax_t fileSize = std::filesystem::file_size(fileName, sizeError);
  if (sizeError) return std::nullopt;
  // The most pixels the file's codes can stand for.
  const std::int64_t mostPixels =
      static_cast<std::int64_t>(std::min<std::uintmax_t>(fileSize, platform::TBitmap::MaxPixels)) * MostPixelsPerByte;
  int error = 0;
  const TGif gif(DGifOpenFileName(fileName, &error));
  if (!gif) return std::nullopt;
  std::optional<platform::TBitmap> picked;
  int transparent = NoTransparency;
  std::int32_t frames = 0;
  bool damaged = false;
  bool drawn = false;
  for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE && !damaged;) {
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) break;
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) == GIF_ERROR) break;
      const GifImageDesc& desc = gif->Image;
      if (frames == frameIndex) {
        // The screen holds the frame; a frame reaching past a screen that
        // says it is smaller widens it.
        const std::int64_t frameWidth = desc.Width;
        const std::int64_t frameHeight = desc.Height;
        if (frameWidth < 1 || frameHeight < 1 || desc.Left < 0 || desc.Top < 0 ||
            frameWidth * frameHeight > mostPixels) {
          return std::nullopt;
        }
        std::int64_t width = std::max<std::int64_t>(gif->SWidth, desc.Left + frameWidth);
        std::int64_t height = std::max<std::int64_t>(gif->SHeight, desc.Top + frameHeight);
        TPlace place{desc.Left, desc.Top};
        // A screen far larger than its data could fill is not made: the
        // frame alone is the picture.
        if (width * height > mostPixels) {
          width = frameWidth;
          height = frameHeight;
          place = {0, 0};
        }
        if (!platform::TBitmap::SizeAllowed(width, height)) return std::nullopt;
        picked = platform::TBitmap(static_cast<int>(width), static_cast<int>(height),
                                   platform::TPixelFormat::pf32bit);
        drawn = DrawFrame(gif.get(), transparent, place, *picked);
        damaged = !drawn;
      } else {
        damaged = !SkipFrame(gif.get());
      }
      ++frames;
      transparent = NoTransparency;
    } else if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) break;
      if (code == GraphicControlExtension && block != nullptr) {
        transparent = TransparentIndex(std::span<const GifByteType>(block, std::size_t{block[0]} + 1));
      }
      while (block != nullptr && !damaged) damaged = DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR;
    }
  }
  // Damage after the frame asked for leaves that frame as it is and the
  // frames before the damage counted.
  frameCount = frames;
  if (!picked || !drawn) return std::nullopt;
  // Pixels no frame pixel covered are transparent white.
  if (!wantAlpha) {
    platform::TBitmap opaque(picked->Width(), picked->Height(), platform::TPixelFormat::pf24bit);
    for (int y = 0; y < picked->Height(); ++y) {
      for (int x = 0; x < picked->Width(); ++x) {
        if (picked->Alpha(x, y) != 0) opaque.SetPixel(x, y, picked->Pixel(x, y));
      }
    }
    return opaque.ToBmp();
  }
  return picked->ToBmp();
}

}  // namespace quib::companions
