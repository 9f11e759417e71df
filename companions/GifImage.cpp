// GIF files through giflib, record by record: the frames up to the one
// asked for are decoded onto the file's screen one over the other, each
// leaving the screen as its disposal method says, and the frames after it
// are skipped code block by code block, so that nothing is allocated
// beyond the screen, one frame and a saved area, each within a bitmap's
// limits.

#include "companions/GifImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <utility>

#include "platform/images/Bitmap.h"

namespace quib::companions {
namespace {

constexpr int GraphicControlExtension = 0xF9;
constexpr int NoTransparency = -1;
// Pixels one byte of a GIF file can stand for, with a margin: a code of at
// least 9 bits after the first ones stands for at most 4096 pixels, and a
// run of codes that long takes the table thousands of codes to build.
constexpr std::int64_t MostPixelsPerByte = 2048;

// What a frame leaves on the screen for the next one (the graphic control
// extension's disposal method; 0 and the unassigned 4 to 7 keep it too).
enum class TDisposal : std::uint8_t { Keep, ClearToBackground, RestorePrevious };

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

// Skips the code blocks of a frame not drawn.
bool SkipFrame(GifFileType* gif) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
  while (block != nullptr) {
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// What a graphic control extension says of the next frame.
struct TFrameControl {
  int Transparent = NoTransparency;
  TDisposal Disposal = TDisposal::Keep;
};

TFrameControl FrameControl(std::span<const GifByteType> extension) {
  // Length byte 4, then flags, delay (2 bytes), index.
  TFrameControl control;
  if (extension.size() < 5 || extension[0] < 4) return control;
  const int flags = extension[1];
  if ((flags & 0x01) != 0) control.Transparent = extension[4];
  switch ((flags >> 2) & 0x07) {
    case 2:
      control.Disposal = TDisposal::ClearToBackground;
      break;
    case 3:
      control.Disposal = TDisposal::RestorePrevious;
      break;
    default:
      break;
  }
  return control;
}

// Where the frame's top left pixel goes on the picture.
struct TPlace {
  int Left = 0;
  int Top = 0;
};

// The frame's indices drawn onto the screen bitmap through its colours;
// its transparent pixels leave what the screen holds there.
bool DrawFrame(GifFileType* gif, int transparent, TPlace place, platform::TBitmap& screen) {
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  const int width = desc.Width;
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  for (const int y : RowOrder(desc.Height, desc.Interlace)) {
    if (DGifGetLine(gif, line.data(), width) == GIF_ERROR) return false;
    for (int x = 0; x < width; ++x) {
      const int index = line[static_cast<std::size_t>(x)];
      if (index == transparent) continue;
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

// The screen a bitmap of at least aWidth by aHeight, keeping what it holds;
// new pixels are clear. False, and the screen as it was, when the screen
// would grow past the largest bitmap: a frame reaching wide on one screen
// and one reaching far down on another make a screen bigger than either.
bool Widen(platform::TBitmap& screen, int aWidth, int aHeight) {
  if (!screen.Empty() && screen.Width() >= aWidth && screen.Height() >= aHeight) return true;
  const int width = std::max(aWidth, screen.Width());
  const int height = std::max(aHeight, screen.Height());
  if (!platform::TBitmap::SizeAllowed(width, height)) return false;
  platform::TBitmap wider(width, height, platform::TPixelFormat::pf32bit);
  for (int y = 0; y < screen.Height(); ++y) {
    const std::span<const std::uint8_t> from = screen.ScanLine(y);
    std::copy(from.begin(), from.end(), wider.ScanLine(y).begin());
  }
  screen = std::move(wider);
  return true;
}

// The pixels of the rectangle cleared, as no frame had covered them: the
// browsers' reading of "restore to background", which leaves the picture
// behind the animation showing.
void Clear(platform::TBitmap& screen, const platform::TPixelRect& area) {
  for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, screen.Height()); ++y) {
    for (int x = std::max(area.Left, 0); x < std::min(area.Right, screen.Width()); ++x) {
      screen.SetPixel(x, y, platform::clWhite, 0);
    }
  }
}

// The saved pixels put back at the rectangle's place.
void Restore(platform::TBitmap& screen, const platform::TBitmap& saved, const platform::TPixelRect& area) {
  for (int y = 0; y < saved.Height() && area.Top + y < screen.Height(); ++y) {
    for (int x = 0; x < saved.Width() && area.Left + x < screen.Width(); ++x) {
      screen.SetPixel(area.Left + x, area.Top + y, saved.Pixel(x, y), saved.Alpha(x, y));
    }
  }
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
  // The frames drawn so far, one over the other; a frame reaching past a
  // screen that says it is smaller widens it.
  platform::TBitmap screen;
  std::optional<platform::TBitmap> picked;
  TFrameControl control;
  std::int32_t frames = 0;
  bool damaged = false;
  for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE && !damaged;) {
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) break;
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) == GIF_ERROR) break;
      const GifImageDesc& desc = gif->Image;
      if (frames <= frameIndex) {
        const std::int64_t frameWidth = desc.Width;
        const std::int64_t frameHeight = desc.Height;
        if (frameWidth < 1 || frameHeight < 1 || desc.Left < 0 || desc.Top < 0 ||
            frameWidth * frameHeight > mostPixels) {
          return std::nullopt;
        }
        // The screen as it would be with this frame: what the frames before
        // made it too, or a frame reaching far down and the next reaching
        // far to the right would make one no data could fill.
        const std::int64_t width = std::max<std::int64_t>({gif->SWidth, screen.Width(), desc.Left + frameWidth});
        const std::int64_t height = std::max<std::int64_t>({gif->SHeight, screen.Height(), desc.Top + frameHeight});
        if (width * height > mostPixels) {
          // A screen far larger than its data could fill is not made: the
          // frame asked for alone is the picture, the ones before it are
          // passed over.
          if (frames < frameIndex) {
            damaged = !SkipFrame(gif.get());
          } else {
            if (!platform::TBitmap::SizeAllowed(frameWidth, frameHeight)) return std::nullopt;
            picked = platform::TBitmap(static_cast<int>(frameWidth), static_cast<int>(frameHeight),
                                       platform::TPixelFormat::pf32bit);
            damaged = !DrawFrame(gif.get(), control.Transparent, {}, *picked);
          }
        } else {
          if (!platform::TBitmap::SizeAllowed(width, height)) return std::nullopt;
          if (!Widen(screen, static_cast<int>(width), static_cast<int>(height))) return std::nullopt;
          const platform::TPixelRect area{desc.Left, desc.Top, desc.Left + desc.Width, desc.Top + desc.Height};
          platform::TBitmap saved;
          if (control.Disposal == TDisposal::RestorePrevious && frames < frameIndex) saved = screen.Copied(area);
          damaged = !DrawFrame(gif.get(), control.Transparent, {desc.Left, desc.Top}, screen);
          if (frames == frameIndex) {
            // The frames after this one are skipped, never drawn: the screen
            // is this frame's picture.
            picked = std::move(screen);
          } else if (control.Disposal == TDisposal::ClearToBackground) {
            Clear(screen, area);
          } else if (control.Disposal == TDisposal::RestorePrevious) {
            Restore(screen, saved, area);
          }
        }
        if (damaged) picked.reset();
      } else {
        damaged = !SkipFrame(gif.get());
      }
      ++frames;
      control = {};
    } else if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) break;
      if (code == GraphicControlExtension && block != nullptr) {
        control = FrameControl(std::span<const GifByteType>(block, std::size_t{block[0]} + 1));
      }
      while (block != nullptr && !damaged) damaged = DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR;
    }
  }
  // Damage after the frame asked for leaves that frame as it is and the
  // frames before the damage counted.
  frameCount = frames;
  if (!picked) return std::nullopt;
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
