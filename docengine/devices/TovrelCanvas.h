#pragma once
// TTovrelCanvas, the canvas of the concrete component's metafile channels:
// every page is recorded as an enhanced metafile in page pixels (a
// TTovrelPage), each layer on a metafile of its own, through the platform's
// recording device context. On its own it is the canvas of chNone, which
// builds pages and sends them nowhere; the image, TIFF and printer canvases
// derive from it and turn each finished page into their output.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/devices/TovrelPage.h"
#include "platform/images/Bitmap.h"

namespace quib {

class TPageRecorder;
class TTovrel;

class TTovrelCanvas : public TQuibCanvas {
 public:
  // The most pixels a page is blended in, on every channel.
  static constexpr std::int64_t MaxBlendPixels = 4'000'000;
  // The frame that shows a form field on a page (silver).
  static constexpr TColor FieldFrameColor = 0xC0C0C0;

  explicit TTovrelCanvas(TTovrel& aTovrel);
  ~TTovrelCanvas() override;

  // The owning component.
  TTovrel& GetTovrel() const { return FTovrel; }

  void Clear() override;
  void BeginPage(bool aPageSetupChanged) override;
  void EndPage() override;
  TQuibLayerResource& CreateLayerResource(TQuibLayer& aLayer, std::u16string aDescription) override;

  // ---- The metafile canvases' own operations -----------------------------------------
  // Called by DoTextOut once the font is chosen; the printer checks the
  // font's character set.
  virtual void CheckCharset() {}
  // The bitmap a page with blending layers is blended in, for a page drawn
  // over aDeviceRect: its size, or that size made smaller in proportion so
  // that it holds at most MaxBlendPixels.
  virtual platform::TPixelRect GetBlendRect(const platform::TPixelRect& aDeviceRect) const;
  // The page object of a new page.
  virtual std::unique_ptr<TTovrelPage> CreatePage();
  // Page pixels to device pixels.
  virtual std::int32_t ScaleToDevice(std::int32_t aLength) const { return aLength; }
  platform::TPixelRect ScaleRectToDevice(const platform::TPixelRect& aRect) const;

  // The page being drawn; nullptr between pages and while output is off.
  TTovrelPage* ActivePage() const { return FActivePage.get(); }
  // Frees the active page.
  void FreeActivePage() { FActivePage.reset(); }
  // Hands the active page over to a canvas that keeps its pages.
  std::unique_ptr<TTovrelPage> ReleaseActivePage() { return std::move(FActivePage); }
  // The page's size in pixels.
  int PagePixelWidth() const;
  int PagePixelHeight() const;

 protected:
  // The recording the drawing goes to: the active layer's, else the page's;
  // nullptr without a page.
  TPageRecorder* TargetRecorder();
  // The rendering object's pen and brush selected into aTarget.
  void ApplyPenAndBrush(TPageRecorder& aTarget);
  // TargetRecorder with the pen and brush applied.
  TPageRecorder* StyledTarget();
  platform::TPixelRect RectToPixels(const TRect& aRect) const;

  void DoPaintInteractiveObject(TQuibInteractiveOutput& aObject) override;
  void DoPaintGraphic(TQuibResource* aResource, TGraphic& aGraphic, const TRect& aRect) override;
  void DoPaintLayer(TQuibLayer& aLayer) override;
  void DoTextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText) override;
  void DoArc(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
             std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) override;
  void DoChord(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
               std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) override;
  void DoPie(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
             std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) override;
  void DoEllipse(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2) override;
  void DoRectangle(const TRect& aRect) override;
  void DoRoundRect(const TRect& aRect, std::int32_t aRadiusX, std::int32_t aRadiusY) override;
  void DoFillRect(const TRect& aRect) override;
  void DoFrameRect(const TRect& aRect) override;
  void DoMoveTo(std::int32_t aX, std::int32_t aY) override;
  void DoLineTo(std::int32_t aX, std::int32_t aY) override;
  void DoPolyBezier(std::span<const TPoint> aPoints) override;
  void DoPolygon(std::span<const TPoint> aPoints) override;
  void DoPolyline(std::span<const TPoint> aPoints) override;
  void DoBeginPath() override;
  void DoCloseFigure() override;
  void DoEndPath(TPathEndMode aMode) override;
  void DoResetClippingPath() override;
  void DoSetLink(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                 std::u16string_view aLink) override;

 private:
  TTovrel& FTovrel;
  std::unique_ptr<TTovrelPage> FActivePage;
};

}  // namespace quib
