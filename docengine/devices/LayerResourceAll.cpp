// TQuibLayerResource_All: a layer's metafile on the metafile canvases, its
// 32-bit bitmap with transparency, mask and shadow, and its blending onto
// a page.

#include "docengine/devices/LayerResourceAll.h"

#include <cmath>
#include <utility>

#include "docengine/content/images/ImageResources.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/devices/BlendBitmaps.h"
#include "docengine/devices/TovrelCanvas.h"
#include "docengine/devices/TovrelPage.h"
#include "platform/metafile/EmfRasterizer.h"

namespace quib {
namespace {

// How far a drop shadow's edge is softened, in pixels.
constexpr int ShadowSoftness = 2;

// Turns a percentage into an alpha byte: 100 gives 255, 25 gives 63.75 and so 64. Callers must
// stay within 0 to 100, as the result is narrowed to eight bits without a clamp.
std::uint8_t OpacityByte(std::int32_t aPercent) {
  return static_cast<std::uint8_t>(std::nearbyint(aPercent * 255.0 / 100.0));
}

}  // namespace

// ---- TQuibLayerImageMask -------------------------------------------------------------------

const platform::TBitmap& TQuibLayerImageMask::MakeBitmap() {
  // An image that yields nothing leaves the bitmap empty, so the next call tries again instead of
  // remembering the failure.
  if (!FBitmap.Empty()) return FBitmap;
  const std::unique_ptr<TGraphic> graphic = FResource->MakeGraphic();
  if (graphic == nullptr || graphic->Empty()) return FBitmap;
  // A metafile has no pixel size of its own to keep, so it is drawn at the size it takes on the
  // page. One too large for that falls through to its general pixel form below.
  if (const auto* metafile = dynamic_cast<const TMetafile*>(graphic.get())) {
    const int width = FPixelRect.Right - FPixelRect.Left;
    const int height = FPixelRect.Bottom - FPixelRect.Top;
    // The product is formed in 64 bits because two permitted sides can overflow an int.
    if (platform::TBitmap::SizeAllowed(width, height) && std::int64_t{width} * height <= TMetafile::MaxRasterPixels) {
      FBitmap = metafile->Rendered(width, height, true);
      return FBitmap;
    }
  }
  FBitmap = graphic->Pixels().Converted(platform::TPixelFormat::pf32bit);
  return FBitmap;
}

// ---- TQuibLayerResource_All ------------------------------------------------------------------

TQuibLayerResource_All::TQuibLayerResource_All(TDocumentHost& aQuib, TQuibLayer& aLayer, std::u16string aDescription,
                                               TTovrelCanvas& aCanvas)
    : TQuibLayerResource(aQuib, aLayer, std::move(aDescription)),
      FPageWidth(aCanvas.PagePixelWidth()),
      FPageHeight(aCanvas.PagePixelHeight()),
      FRecorder(std::make_unique<TPageRecorder>(FPageWidth, FPageHeight, aCanvas.ResX())) {}

TQuibLayerResource_All::~TQuibLayerResource_All() = default;

void TQuibLayerResource_All::Complete() {
  if (FRecorder != nullptr) {
    // The metafile is taken before the recorder goes, since Metafile() has nothing else to return
    // afterwards. A second call finds no recorder and leaves the stored metafile alone.
    FMetafile = FRecorder->Metafile();
    FRecorder.reset();
  }
  TQuibLayerResource::Complete();
}

const platform::TEmfMetafile& TQuibLayerResource_All::Metafile() {
  // While recording, each call replaces the stored copy, so a reference from an earlier call then
  // shows the newer drawing.
  if (FRecorder != nullptr) FMetafile = FRecorder->Metafile();
  return *FMetafile;
}

void TQuibLayerResource_All::AddImageMask(const TQuibCustomImageResource& aResource,
                                          const platform::TPixelRect& aPixelRect) {
  // Only the resource's address is kept, so the resource must outlive this layer. The cached
  // bitmap is dropped because it lacks the new image's alpha.
  FImageMasks.emplace_back(aResource, aPixelRect);
  FBitmap = {};
}

void TQuibLayerResource_All::FreeBitmap() { FBitmap = {}; }

const platform::TBitmap& TQuibLayerResource_All::MakeBitmap(int aWidth, int aHeight) {
  if (!FBitmap.Empty() && FBitmap.Width() == aWidth && FBitmap.Height() == aHeight) return FBitmap;
  FBitmap = MakeFilledBitmap(aWidth, aHeight, KeyColor);
  if (FBitmap.Empty()) return FBitmap;
  const double scaleX = static_cast<double>(aWidth) / FPageWidth;
  const double scaleY = static_cast<double>(aHeight) / FPageHeight;
  // The drawing goes onto a ground of the key colour, and the next step tells drawn pixels from
  // untouched ones by that colour. The image alphas must follow, or that step would overwrite
  // them.
  platform::RasterizeEmf(Metafile(), FBitmap, {0, 0, static_cast<double>(aWidth), static_cast<double>(aHeight)});
  MakeOpaqueExceptForColor(FBitmap, KeyColor);
  for (TQuibLayerImageMask& mask : FImageMasks) {
    const platform::TPixelRect& r = mask.PixelRect();
    const platform::TPixelRect scaled{
        static_cast<int>(std::nearbyint(r.Left * scaleX)), static_cast<int>(std::nearbyint(r.Top * scaleY)),
        static_cast<int>(std::nearbyint(r.Right * scaleX)), static_cast<int>(std::nearbyint(r.Bottom * scaleY))};
    DrawBitmapTo(mask.MakeBitmap(), FBitmap, scaled, 255, TBitmapDrawMode::dmMaskAlpha);
  }
  // A mask that is this layer, or that masks it back, is not followed.
  auto* mask = dynamic_cast<TQuibLayerResource_All*>(Mask());
  if (mask != nullptr && mask != this && mask->Mask() != this) {
    // This is a copy, because turning luminosity into alpha changes the pixels and the mask
    // layer's own cache must survive.
    platform::TBitmap luminosity = mask->MakeBitmap(aWidth, aHeight);
    MakeAlphaFromLuminosity(luminosity);
    DrawBitmapTo(luminosity, FBitmap, {0, 0, aWidth, aHeight}, 255, TBitmapDrawMode::dmMaskAlpha);
  }
  if (auto* shadow = dynamic_cast<TQuibLayerResource_All*>(Shadow())) {
    // The shadow takes its shape from this layer's finished alpha, mask included, and not from its
    // own recording.
    shadow->FBitmap = CreateAlphaShadow(FBitmap, ShadowSoftness);
  }
  return FBitmap;
}

void TQuibLayerResource_All::Blend(const TTovrelPage& aPage, platform::TBitmap& aPageBitmap,
                                   const platform::TPixelRect& aPageRect, TPoint aPosition) {
  if (Opacity() == 0) return;
  // This call also fills the shadow's bitmap, so it has to precede the drawing of the shadow.
  MakeBitmap(aPageBitmap.Width(), aPageBitmap.Height());
  if (auto* shadow = dynamic_cast<TQuibLayerResource_All*>(Shadow())) {
    const TPoint offset = ShadowOffset();
    // The offset is added in document units, before conversion to pixels: position (100, 50) with
    // offset (20, 20) puts the shadow at (120, 70).
    const TPoint at{aPosition.X + offset.X, aPosition.Y + offset.Y};
    DrawBitmapTo(shadow->FBitmap, aPageBitmap, aPage.LayerRect(aPageRect, at), OpacityByte(shadow->Opacity()),
                 TBitmapDrawMode::dmBlend);
  }
  DrawBitmapTo(FBitmap, aPageBitmap, aPage.LayerRect(aPageRect, aPosition), OpacityByte(Opacity()),
               TBitmapDrawMode::dmBlend);
}

}  // namespace quib
