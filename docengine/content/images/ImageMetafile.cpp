// The image driver and image resource of metafiles.

#include "docengine/content/images/ImageMetafile.h"

#include <cmath>

#include "docengine/content/images/GraphicSources.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/metafile/EmfRasterizer.h"

namespace quib {
namespace {

// The screen's resolution, in which a metafile's pixel size is given.
constexpr int ScreenPixelsPerInch = 96;

}  // namespace

// The class record pairs the driver's name with a factory, so code that holds only this record can
// make a driver bound to a given visual object.
const TQuibVisualObjectDriverClass TQuibImageDriver_Metafile::ClassInfo = {
    "TQuibImageDriver_Metafile", [](TQuibVisualObject& object) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibImageDriver_Metafile>(object);
    }};

std::unique_ptr<TGraphic> TQuibImageDriver_Metafile::NewGraphic() const { return std::make_unique<TMetafile>(); }

void TQuibImageDriver_Metafile::LoadFromValue(const TQuibVariant& aValue, TGraphic& aGraphic) {
  LoadMetafileHandle(aValue, aGraphic, Description());
}

// The saved bytes are parsed by TMetafile itself, in place of the base class's NewGraphic and
// LoadFromBytes. A null result makes Activate raise ImageFormatNotSupported.
std::unique_ptr<TGraphic> TQuibImageResource_Metafile::MakeGraphic() const {
  return TMetafile::FromData(DataStream().Memory());
}

bool TQuibImageResource_Metafile::CreatePdfBitmap(platform::TBitmap& aPdfBitmap) {
  // The cast also gives null when there is no graphic at all, so Activate must have run first, as
  // EncodePdfData sees to.
  const auto* metafile = dynamic_cast<const TMetafile*>(Graphic());
  if (metafile == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibImageResource.EncodePdfData");
  const double resolution = platform::EmfRenderResolution(metafile->Width(), metafile->Height(),
                                                          Quib().Canvas().MetafileRes(), ScreenPixelsPerInch);
  // Scales from 96 pixels per inch to the chosen resolution: a width of 960 at a resolution of 192
  // becomes 960 * 192 / 96 = 1920.
  const auto width = static_cast<int>(std::nearbyint(metafile->Width() * resolution / ScreenPixelsPerInch));
  const auto height = static_cast<int>(std::nearbyint(metafile->Height() * resolution / ScreenPixelsPerInch));
  aPdfBitmap = metafile->Rendered(width, height, HasAlphaChannel());
  // SaveToPdf writes PixelWidth and PixelHeight into the XObject, so they must match the rendered
  // bitmap and not the metafile's own size.
  SetPixelSize(aPdfBitmap.Width(), aPdfBitmap.Height());
  return true;
}

}  // namespace quib
