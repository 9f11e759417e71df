#pragma once
// What runs over an image's pixels between loading and sharing: a mask laid
// over it, or a colour made transparent. Each processor belongs to its
// image, which runs them in the order they were made, through the
// advanced-graphics library, on a 32-bit working image of the graphic.

#include <cstdint>

#include "companions/QuibCompanionApi.h"
#include "docengine/core/values/QuibVariant.h"
#include "platform/graphics/GraphicObjects.h"

namespace quib {

class TQuibImage;
class TQuibSourceObject;

// How a mask's pixels become the image's alpha (the library's ordinals).
enum class TImageMaskMode : std::uint8_t { mkLuminosity, mkInvertedLuminosity, mkOpacity, mkInvertedOpacity };

class TQuibImageProcessor {
 public:
  explicit TQuibImageProcessor(TQuibImage& aImage) : FImage(aImage) {}
  virtual ~TQuibImageProcessor() = default;
  TQuibImageProcessor(const TQuibImageProcessor&) = delete;
  TQuibImageProcessor& operator=(const TQuibImageProcessor&) = delete;

  TQuibImage& Image() const { return FImage; }
  // Works on the library's 32-bit image; "032" when the library fails.
  virtual void Process(QuibAdvImage* aImage) = 0;

 private:
  TQuibImage& FImage;
};

class TQuibImageProcessor_ApplyMask final : public TQuibImageProcessor {
 public:
  using TQuibImageProcessor::TQuibImageProcessor;
  // Loads the mask through a temporary image, without recording, and lays
  // it over the rectangle.
  void Process(QuibAdvImage* aImage) override;

  TQuibVariant Mask;
  TQuibSourceObject* MaskObject = nullptr;
  std::int32_t MasterOpacity = 0;
  TImageMaskMode Mode = TImageMaskMode::mkLuminosity;
  std::int32_t X1 = 0;
  std::int32_t X2 = 0;
  std::int32_t Y1 = 0;
  std::int32_t Y2 = 0;
};

class TQuibImageProcessor_MakeTransparent final : public TQuibImageProcessor {
 public:
  using TQuibImageProcessor::TQuibImageProcessor;
  void Process(QuibAdvImage* aImage) override;

  bool AutoTransparentColor = true;
  platform::TColor TransparentColor = 0;
  std::uint8_t Range = 10;
};

}  // namespace quib
