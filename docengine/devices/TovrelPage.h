#pragma once
// TTovrelPage, one page of the metafile canvases: the page's drawing as an
// enhanced metafile in page pixels, and the layers placed on it with their
// positions. Drawn onto a device bitmap by stretching the metafiles, or,
// when a visible layer blends, in a cached 32-bit bitmap where the layers
// are blended in order; saved as a metafile (its own drawing), a bitmap or
// a JPEG picture (layers included).

#include <memory>
#include <optional>
#include <vector>

#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/devices/PageRecorder.h"
#include "platform/images/Bitmap.h"
#include "platform/metafile/EmfMetafile.h"

namespace quib {

class TQuibLayerResource_All;
class TTovrelCanvas;

class TTovrelPage {
 public:
  // Starts recording a page of the canvas's page size.
  explicit TTovrelPage(TTovrelCanvas& aCanvas);
  virtual ~TTovrelPage();
  TTovrelPage(const TTovrelPage&) = delete;
  TTovrelPage& operator=(const TTovrelPage&) = delete;

  // Ends the recording of the page and of every layer on it.
  void Complete();
  bool Completed() const { return FRecorder == nullptr; }
  // The page's recording; nullptr once completed.
  TPageRecorder* Recorder() { return FRecorder.get(); }
  // The page's own drawing (what was recorded so far while it records).
  const platform::TEmfMetafile& BaseMetafile();
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // Puts a layer on the page at aPosition (document units), above those
  // before it. aBlends: the layer has an alpha channel.
  void AddLayer(TQuibLayerResource_All& aLayer, TPoint aPosition, bool aBlends);
  std::size_t LayerCount() const { return FLayers.size(); }
  // Whether a layer that shows (opacity above 0) blends.
  bool Blends() const;

  // Draws the page onto aTarget (pf32bit) stretched over aRect.
  void Draw(platform::TBitmap& aTarget, const platform::TPixelRect& aRect);
  // Drops the cached bitmaps of the page and its layers.
  void FreeBitmaps();
  // grMetafile: the page's own drawing as a metafile (without its layers);
  // grBitmap: the whole page in a 24-bit bitmap of the page's size; any
  // other kind: that bitmap as a JPEG picture at the component's JPEG
  // quality. "068" when the graphic cannot be made.
  std::unique_ptr<TGraphic> SaveToGraphic(TQuibGraphicType aGraphicType);
  // The whole page, layers included, in a pf32bit bitmap of the page's size.
  platform::TBitmap Rendered();

  // Where a layer at aPosition (document units) lands when the page is
  // stretched over aTarget: aTarget moved, its size kept.
  platform::TPixelRect LayerRect(const platform::TPixelRect& aTarget, TPoint aPosition) const;

 private:
  struct TPlacedLayer {
    TQuibLayerResource_All* Layer;  // one of the component's resources
    TPoint Position;
    bool Blends;
  };

  TTovrelCanvas& FCanvas;
  int FWidth;
  int FHeight;
  std::unique_ptr<TPageRecorder> FRecorder;
  std::optional<platform::TEmfMetafile> FMetafile;
  std::vector<TPlacedLayer> FLayers;
  // The blended page, of the size of the last blend rectangle.
  platform::TBitmap FBitmap;
};

}  // namespace quib
