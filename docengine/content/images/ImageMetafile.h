#pragma once
// Metafiles shown by a raster image object: the image driver that reads
// ".emf" and ".wmf" files and metafile graphics (registry number 7), and
// the image resource that keeps the metafile and goes into the PDF file as
// the picture the rasteriser draws of it, at the canvas's metafile
// resolution and never larger than four million pixels.

#include <cstdint>
#include <memory>

#include "docengine/content/images/ImageDrivers.h"
#include "docengine/content/images/ImageResources.h"

namespace quib {

class TQuibImageDriver_Metafile : public TQuibImageDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using TQuibImageDriver::TQuibImageDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

 protected:
  std::unique_ptr<TGraphic> NewGraphic() const override;
  // The metafile of a platform metafile handle (an integer value).
  void LoadFromValue(const TQuibVariant& aValue, TGraphic& aGraphic) override;
  TQuibGraphicType ResourceKind() const override { return TQuibGraphicType::grMetafile; }
};

class TQuibImageResource_Metafile final : public TQuibImageResource {
 public:
  using TQuibImageResource::TQuibImageResource;
  TQuibGraphicType GraphicType() const override { return TQuibGraphicType::grMetafile; }
  std::unique_ptr<TGraphic> MakeGraphic() const override;
  // The metafile drawn at the canvas's metafile resolution, lowered so
  // that the picture keeps within four million pixels; the pixel size
  // becomes the picture's. 32 bits with an alpha channel, else 24.
  bool CreatePdfBitmap(platform::TBitmap& aPdfBitmap) override;
};

}  // namespace quib
