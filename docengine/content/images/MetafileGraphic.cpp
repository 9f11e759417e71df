// The metafile graphic: reading, its size, its author and its pixels.

#include "docengine/content/images/MetafileGraphic.h"

#include <algorithm>
#include <cmath>

#include "platform/metafile/EmfFromWmf.h"
#include "platform/metafile/EmfRasterizer.h"

namespace quib {
namespace {

// The frame is in hundredths of a millimetre; the screen has 96 pixels to
// the inch.
int FramePixels(std::int32_t aLow, std::int32_t aHigh) {
  // The subtraction is done in double, so two far-apart 32-bit edges cannot overflow, and the
  // absolute value accepts a frame whose edges are swapped. An inch is 2540 hundredths: a frame
  // from 0 to 1000 gives 37.8, rounded to 38 pixels.
  const double hundredths = std::abs(static_cast<double>(aHigh) - static_cast<double>(aLow));
  return static_cast<int>(std::nearbyint(hundredths * 96.0 / 2540.0));
}

}  // namespace

bool TMetafile::LoadFromBytes(std::span<const std::uint8_t> aBytes) {
  try {
    // Parsing goes into a local model first; an EmfError thrown here or by Write leaves the
    // members as they were.
    platform::TEmfMetafile model = platform::ReadMetafileBytes(aBytes);
    // An enhanced metafile keeps its own bytes; a Windows metafile is kept
    // as the enhanced one made of it.
    if (platform::TEmfMetafile::LooksLikeEmf(aBytes)) {
      FBytes.assign(aBytes.begin(), aBytes.end());
    } else {
      FBytes = model.Write();
    }
    // The frame is a reference into the local model, so both sizes must be taken before the model
    // is moved away.
    const platform::TEmfRectL& frame = model.Header().Frame;
    FWidth = FramePixels(frame.Left, frame.Right);
    FHeight = FramePixels(frame.Top, frame.Bottom);
    FModel = std::move(model);
    return true;
  } catch (const platform::EmfError&) {
    return false;
  }
}

std::unique_ptr<TMetafile> TMetafile::FromData(std::span<const std::byte> aData) {
  auto metafile = std::make_unique<TMetafile>();
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(aData.data()), aData.size());
  // Empty data is refused before the parser sees it.
  if (bytes.empty() || !metafile->LoadFromBytes(bytes)) return nullptr;
  return metafile;
}

std::unique_ptr<TGraphic> TMetafile::Clone() const {
  auto copy = std::make_unique<TMetafile>();
  copy->FBytes = FBytes;
  copy->FModel = FModel;
  copy->FWidth = FWidth;
  copy->FHeight = FHeight;
  return copy;
}

std::u16string TMetafile::Author() const {
  const std::u16string& description = FModel.Header().Description;
  // Without a null character find gives npos and substr returns the whole description;
  // "Draw\0Chart\0\0" gives "Draw".
  return description.substr(0, description.find(u'\0'));
}


platform::TBitmap TMetafile::Pixels() const {
  if (Empty()) return {};
  // A flat frame can round to 0 pixels, a size Rendered refuses, so each side is at least 1.
  double width = std::max(FWidth, 1);
  double height = std::max(FHeight, 1);
  const double pixels = width * height;
  if (pixels > static_cast<double>(MaxRasterPixels)) {
    // The square root spreads the reduction over both sides: 4000 by 4000 is 16 million pixels,
    // the scale is 0.5 and the result 2000 by 2000.
    const double scale = std::sqrt(static_cast<double>(MaxRasterPixels) / pixels);
    width = std::max(1.0, std::floor(width * scale));
    height = std::max(1.0, std::floor(height * scale));
  }
  return Rendered(static_cast<int>(width), static_cast<int>(height), false);
}

platform::TBitmap TMetafile::Rendered(int aWidth, int aHeight, bool WithAlpha) const {
  // The product is formed in 64 bits, since two int sides can exceed 32 bits; a refused size gives
  // an empty bitmap.
  if (Empty() || aWidth < 1 || aHeight < 1 ||
      std::int64_t{aWidth} * aHeight > std::max<std::int64_t>(MaxRasterPixels, platform::MaxMetafileRenderPixels)) {
    return {};
  }
  if (!WithAlpha) {
    platform::TBitmap opaque = platform::RasterizeEmf(FModel, aWidth, aHeight, platform::clWhite);
    return opaque.Converted(platform::TPixelFormat::pf24bit);
  }
  platform::TBitmap bitmap(aWidth, aHeight, platform::TPixelFormat::pf32bit);
  for (int y = 0; y < aHeight; ++y) {
    // White with zero alpha is the ground that stays where the replay draws nothing.
    for (int x = 0; x < aWidth; ++x) bitmap.SetPixel(x, y, platform::clWhite, 0);
  }
  // The target rectangle is the whole bitmap, so the picture is stretched and its proportions are
  // not kept.
  platform::RasterizeEmf(FModel, bitmap,
                         platform::TEmfRectD{0, 0, static_cast<double>(aWidth), static_cast<double>(aHeight)});
  return bitmap;
}

}  // namespace quib
