#pragma once
// The resource of a layer on the metafile canvases: the layer's own
// page-sized metafile, recorded while the layer is active, the transparent
// images drawn on it (their alpha is laid over the layer's pixels), and the
// layer's cached 32-bit bitmap, which is blended onto a page with the
// layer's opacity, mask and drop shadow.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docengine/core/resources/LayerResource.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/devices/PageRecorder.h"
#include "platform/images/Bitmap.h"
#include "platform/metafile/EmfMetafile.h"

namespace quib {

class TQuibCustomImageResource;
class TTovrelCanvas;
class TTovrelPage;

// A transparent image drawn on a layer, where it was drawn in page pixels.
class TQuibLayerImageMask {
 public:
  TQuibLayerImageMask(const TQuibCustomImageResource& aResource, const platform::TPixelRect& aPixelRect)
      : FResource(&aResource), FPixelRect(aPixelRect) {}
  // The image's pixels with their alpha, made on first use.
  const platform::TBitmap& MakeBitmap();
  const platform::TPixelRect& PixelRect() const { return FPixelRect; }

 private:
  const TQuibCustomImageResource* FResource;  // one of the component's resources
  platform::TPixelRect FPixelRect;
  platform::TBitmap FBitmap;
};

class TQuibLayerResource_All final : public TQuibLayerResource {
 public:
  // The key colour: layer pixels left in it are transparent (almost white).
  static constexpr platform::TColor KeyColor = 16777214;

  // Records the layer on a metafile of the canvas's page size.
  TQuibLayerResource_All(TDocumentHost& aQuib, TQuibLayer& aLayer, std::u16string aDescription,
                         TTovrelCanvas& aCanvas);
  ~TQuibLayerResource_All() override;

  // Ends the recording of the layer (and of its shadow and mask).
  void Complete() override;
  // The layer's recording while it takes drawing; nullptr once completed.
  TPageRecorder* Recorder() { return FRecorder.get(); }
  // The layer's metafile (what was recorded so far while it is recording).
  const platform::TEmfMetafile& Metafile();
  void AddImageMask(const TQuibCustomImageResource& aResource, const platform::TPixelRect& aPixelRect);
  int PageWidth() const { return FPageWidth; }
  int PageHeight() const { return FPageHeight; }

  // The layer as a 32-bit bitmap of that size (kept until another size is
  // asked for): its drawing, opaque except where nothing was drawn; the
  // alpha of its transparent images; its mask's luminosity as alpha; and
  // its shadow's bitmap made from it.
  const platform::TBitmap& MakeBitmap(int aWidth, int aHeight);
  void FreeBitmap();
  // Blends the layer (its shadow first) onto aPageBitmap, the bitmap of
  // aPage stretched over aPageRect, the layer moved by aPosition (document
  // units). A layer of opacity 0 leaves the bitmap as it is.
  void Blend(const TTovrelPage& aPage, platform::TBitmap& aPageBitmap, const platform::TPixelRect& aPageRect,
             TPoint aPosition);

 private:
  int FPageWidth;
  int FPageHeight;
  std::unique_ptr<TPageRecorder> FRecorder;
  std::optional<platform::TEmfMetafile> FMetafile;
  std::vector<TQuibLayerImageMask> FImageMasks;
  platform::TBitmap FBitmap;
};

}  // namespace quib
