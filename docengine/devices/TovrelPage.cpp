// TTovrelPage: a page's metafile and the layers placed on it, drawn onto a
// device bitmap by stretching or by blending, and saved as a graphic.

#include "docengine/devices/TovrelPage.h"

#include <cmath>
#include <utility>

#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/devices/BlendBitmaps.h"
#include "docengine/devices/LayerResourceAll.h"
#include "docengine/devices/TovrelCanvas.h"
#include "platform/metafile/EmfRasterizer.h"

namespace quib {
namespace {

platform::TEmfRectD ToEmfD(const platform::TPixelRect& aRect) {
  return {static_cast<double>(aRect.Left), static_cast<double>(aRect.Top), static_cast<double>(aRect.Right),
          static_cast<double>(aRect.Bottom)};
}

}  // namespace

// The pixel size is read from the canvas once and kept for the page's life. FWidth and FHeight
// must be declared before FRecorder, whose initialiser reads them.
TTovrelPage::TTovrelPage(TTovrelCanvas& aCanvas)
    : FCanvas(aCanvas),
      FWidth(aCanvas.PagePixelWidth()),
      FHeight(aCanvas.PagePixelHeight()),
      FRecorder(std::make_unique<TPageRecorder>(FWidth, FHeight, aCanvas.ResX())) {}

TTovrelPage::~TTovrelPage() = default;

// Ends recording: the metafile is taken before the recorder goes. A second call returns at once,
// so the layers are completed from here only the first time.
void TTovrelPage::Complete() {
  if (FRecorder == nullptr) return;
  FMetafile = FRecorder->Metafile();
  FRecorder.reset();
  for (const TPlacedLayer& placed : FLayers) placed.Layer->Complete();
}

// While the page still records, each call replaces FMetafile with what is recorded so far; after
// Complete the stored one serves.
const platform::TEmfMetafile& TTovrelPage::BaseMetafile() {
  if (FRecorder != nullptr) FMetafile = FRecorder->Metafile();
  return *FMetafile;
}

// Only the layer's address is kept, so the layer must outlive its use here. Emptying FBitmap makes
// the next blended Draw compose again with the new layer.
void TTovrelPage::AddLayer(TQuibLayerResource_All& aLayer, TPoint aPosition, bool aBlends) {
  FLayers.push_back({&aLayer, aPosition, aBlends});
  FBitmap = {};
}

// One visible blending layer sends the whole page through the bitmap; at opacity 0 it does not
// count.
bool TTovrelPage::Blends() const {
  for (const TPlacedLayer& placed : FLayers) {
    if (placed.Blends && placed.Layer->Opacity() > 0) return true;
  }
  return false;
}

// Moves the target by the layer's position, scaled from page pixels to target pixels, and keeps
// its size. On a page 800 pixels wide drawn 400 wide, an offset of 100 pixels becomes 50.
platform::TPixelRect TTovrelPage::LayerRect(const platform::TPixelRect& aTarget, TPoint aPosition) const {
  if (aPosition == TPoint{}) return aTarget;
  const double targetWidth = aTarget.Right - aTarget.Left;
  const double targetHeight = aTarget.Bottom - aTarget.Top;
  const auto dx = static_cast<int>(std::nearbyint(FCanvas.XToPixels(aPosition.X) * targetWidth / FWidth));
  const auto dy = static_cast<int>(std::nearbyint(FCanvas.YToPixels(aPosition.Y) * targetHeight / FHeight));
  return {aTarget.Left + dx, aTarget.Top + dy, aTarget.Right + dx, aTarget.Bottom + dy};
}

void TTovrelPage::Draw(platform::TBitmap& aTarget, const platform::TPixelRect& aRect) {
  // Without blending, the metafiles go straight onto aTarget in placing order, over whatever it
  // already holds.
  if (!Blends()) {
    platform::RasterizeEmf(BaseMetafile(), aTarget, ToEmfD(aRect));
    for (const TPlacedLayer& placed : FLayers) {
      if (placed.Layer->Opacity() == 0) continue;
      platform::RasterizeEmf(placed.Layer->Metafile(), aTarget, ToEmfD(LayerRect(aRect, placed.Position)));
    }
    return;
  }
  const platform::TPixelRect blend = FCanvas.GetBlendRect(aRect);
  // The composed page is reused while its size matches, so repeated draws only stretch it. Right
  // and Bottom serve as width and height, which takes a blend rectangle starting at 0, 0.
  if (FBitmap.Width() != blend.Right || FBitmap.Height() != blend.Bottom) {
    FBitmap = MakeFilledBitmap(blend.Right, blend.Bottom, platform::clWhite);
    if (FBitmap.Empty()) return;
    platform::RasterizeEmf(BaseMetafile(), FBitmap, ToEmfD(blend));
    for (const TPlacedLayer& placed : FLayers) placed.Layer->Blend(*this, FBitmap, blend, placed.Position);
  }
  StretchBitmapTo(FBitmap, aTarget, aRect);
}

// Loses nothing: the next blended Draw composes the page again from the metafiles.
void TTovrelPage::FreeBitmaps() {
  FBitmap = {};
  for (const TPlacedLayer& placed : FLayers) placed.Layer->FreeBitmap();
}

platform::TBitmap TTovrelPage::Rendered() {
  // Filled white first because the direct path of Draw paints no background. An empty result tells
  // the caller that no bitmap could be made.
  platform::TBitmap page = MakeFilledBitmap(FWidth, FHeight, platform::clWhite);
  if (!page.Empty()) Draw(page, {0, 0, FWidth, FHeight});
  return page;
}

std::unique_ptr<TGraphic> TTovrelPage::SaveToGraphic(TQuibGraphicType aGraphicType) {
  // Whatever step fails (a metafile that does not read back, a page too
  // large for a bitmap, a picture that cannot be compressed), the page's
  // graphic is not there to be written.
  if (aGraphicType == TQuibGraphicType::grMetafile) {
    // Holds the page's own recording only; placed layers appear just in the bitmap and JPEG forms,
    // which go through Draw.
    auto metafile = std::make_unique<TMetafile>();
    if (!metafile->LoadFromBytes(BaseMetafile().Write())) RaiseQuibError(TQuibMessage::FileWriteError);
    return metafile;
  }
  platform::TBitmap page = Rendered().Converted(platform::TPixelFormat::pf24bit);
  if (page.Empty()) RaiseQuibError(TQuibMessage::FileWriteError);
  if (aGraphicType == TQuibGraphicType::grBitmap) return std::make_unique<TBitmap>(std::move(page));
  // Any type other than metafile or bitmap ends up here as a JPEG.
  auto jpeg = std::make_unique<TJPEGImage>();
  if (!jpeg->AssignBitmap(page, FCanvas.Quib().JpegQuality(), false)) RaiseQuibError(TQuibMessage::FileWriteError);
  return jpeg;
}

}  // namespace quib
