// The image processors' work through the advanced-graphics library.

#include "docengine/content/images/ImageProcessors.h"

#include <vector>

#include "docengine/content/images/Image.h"
#include "docengine/content/images/ImageResources.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/text/AnsiText.h"

namespace quib {
namespace {

// Changes the pixels of a working image in place through the companion library, either by making a
// colour transparent or by laying a mask over a rectangle. The mask is first loaded as a temporary
// image object of the same canvas, then handed to the library as saved bytes with their graphic
// kind. A zero result from the library, or a mask without a usable graphic, ends here in an error
// that carries the image's description.
[[noreturn]] void RaiseFailed(const TQuibImage& aImage) {
  RaiseQuibError(TQuibMessage::ImageFormatNotSupported, UnicodeToUtf8(aImage.GetDescription()));
}

}  // namespace

void TQuibImageProcessor_MakeTransparent::Process(QuibAdvImage* aImage) {
  const TQuibAdvFeaturesEntries& lib = LoadQuibAdvFeatures();
  if (lib.QuibAdvFeatures_MakeTransparent(aImage, AutoTransparentColor ? 1 : 0, TransparentColor, Range) == 0) {
    RaiseFailed(Image());
  }
}

void TQuibImageProcessor_ApplyMask::Process(QuibAdvImage* aImage) {
  TQuibCanvas& canvas = Image().Canvas();
  // Declared before the mask's guard, so it is destroyed after it: the temporary image is freed
  // while recording is still off.
  const TRecordingScope notRecorded(canvas.RecordingStates(), false);
  auto& mask = static_cast<TQuibImage&>(canvas.CreateVisualObject(TQuibImage::ClassInfo, nullptr, false, {}));
  // Freed however the work ends.
  struct TFreed {
    TQuibImage& image;
    ~TFreed() { image.Free(); }
  } freed{mask};
  // MaskObject wins over Mask when both are set.
  if (MaskObject != nullptr) {
    mask.Assign(*MaskObject);
  } else {
    mask.Assign(Mask);
  }
  mask.CheckAndLoad();
  TQuibCustomImageResource* resource = mask.GetResource();
  if (resource == nullptr) RaiseFailed(Image());
  // The resource may hold only its data, so the graphic is rebuilt before it is asked for.
  resource->Activate();
  const TGraphic* graphic = mask.GetGraphic();
  if (graphic == nullptr) RaiseFailed(Image());
  const std::vector<std::uint8_t> bytes = graphic->SaveToBytes();
  // The handle only points into bytes, which must outlive the library call.
  const QuibGraphic handle{QuibBytes{bytes.data(), bytes.size()}, static_cast<std::int32_t>(graphic->GraphicType())};
  const TQuibAdvFeaturesEntries& lib = LoadQuibAdvFeatures();
  if (lib.QuibAdvFeatures_ApplyMask(aImage, handle, MasterOpacity, QuibRect{X1, Y1, X2, Y2},
                                    static_cast<std::int32_t>(Mode)) == 0) {
    RaiseFailed(Image());
  }
}

}  // namespace quib
