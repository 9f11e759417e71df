#pragma once
// Raster images on a page. TQuibCustomImage is what raster and vector
// images share: the client rectangle sized by the graphic's pixels, the
// check that a transparent image lies on a layer, and the drawing through
// the output canvas. TQuibImage binds to a file, a graphic, a handle value
// or a picture field, loads it through one of its drivers (ImageDrivers.h),
// and hands the loaded graphic to a shared image resource
// (ImageResources.h) that every image of the same bytes reuses.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "companions/QuibCompanionApi.h"
#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/streams/CompressionScheme.h"

namespace quib {

class TBitmap;
class TGraphic;
class TQuibCustomImageResource;
class TQuibImageResource;

// Ordered: a request only ever raises the kind.
//   akNone    no alpha channel
//   akAdded   made by a processor (a mask, a transparent colour)
//   akNative  the source's own
enum class TAlphaChannelKind : std::uint8_t { akNone, akAdded, akNative };

class TQuibCustomImage : public TQuibVisualObject {
 public:
  using TQuibVisualObject::TQuibVisualObject;

  TAlphaChannelKind AlphaChannelKind() const { return FAlphaChannelKind; }
  // The shared resource of the loaded graphic; nullptr while none.
  TQuibCustomImageResource* GetResource() const;
  // What the output canvas paints with the resource: the resource's graphic.
  virtual TGraphic* GetGraphic() const;

 protected:
  void SetAlphaChannelKind(TAlphaChannelKind aKind) { FAlphaChannelKind = aKind; }
  // Paints the resource's graphic into the client rectangle.
  virtual void PaintImage();
  bool ComputeClientRect() override;
  void Draw() override;
  void Prepare(bool Continuing, bool NewLine) override;

 private:
  TAlphaChannelKind FAlphaChannelKind = TAlphaChannelKind::akNone;
};

class TQuibImage : public TQuibCustomImage {
 public:
  static const TQuibVisualObjectClass ClassInfo;

  TQuibImage(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  ~TQuibImage() override;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  TQuibImage& CreateClone(std::u16string_view aStyle);
  // Binds to a picture field of the owner table.
  void Bind(const TQuibVariant& aFieldID) override;
  // Unchanged values do nothing; csJpeg with 0 takes 90, csJpeg2000 with 0
  // takes 10; checked and recorded by the base; kept for the resource that
  // the next load makes.
  void Compress(TCompressionScheme aCompressionScheme, std::int32_t aCompressionParam) override;
  TCompressionScheme CompressionScheme() const { return FCompressionScheme; }
  std::int32_t CompressionParam() const { return FCompressionParam; }
  // The source's own alpha channel is used: the graphic must be a 32-bit
  // bitmap ("061" at load otherwise). "056" locked, "051" below PDF 1.4,
  // "052" in PDF/A.
  void LoadAlphaChannel();
  // The pixels as they will be encoded, in a bitmap of the caller's; an
  // empty one for an empty object.
  std::unique_ptr<TBitmap> GetBitmap();
  TQuibImageResource* GetImageResource() const;

  // The loading hooks.
  void CheckAndLoad() override;
  void DoAssign(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject,
                const TQuibVisualObjectDriverClass* aDriverClass, const TQuibVariant& aSelection,
                TQuibVisualObjectSourceKind aSourceKind) override;
  // The replay of a recorded load: the recorded resource's graphic becomes
  // the source, and its alpha flag the alpha kind.
  void ReplayImageSource(bool HasAlphaChannel, std::u16string_view aResID) override;
  // Writes the load's record when the canvas records: the resource's
  // alpha flag and identifier, or False and no identifier when empty.
  void RecordImageSource();

  // The open video's name (8-bit) and handle, kept across frames.
  const std::string& VideoFileName() const { return FVideoFileName; }
  void SetVideo(QuibVideo* aVideo, std::string aFileName, std::int32_t aFrameCount);
  QuibVideo* Video() const { return FVideo; }
  std::int32_t VideoFrameCount() const { return FVideoFrameCount; }
  void CloseVideo();

  // Class-level driver look-ups.
  static bool FindFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                             const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                               const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                              const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

 protected:
  bool BeforePut() override;

 private:
  // The checks of the alpha features, then the kind raised to aKind.
  void RequireAlphaChannel(std::string_view aFeatureName, TAlphaChannelKind aKind);

  std::int32_t FCompressionParam = 0;
  TCompressionScheme FCompressionScheme = TCompressionScheme::csAuto;
  std::string FVideoFileName;
  QuibVideo* FVideo = nullptr;
  std::int32_t FVideoFrameCount = 0;
  // The graphic a replay took from the recorded document.
  std::shared_ptr<TGraphic> FReplayedGraphic;
};

}  // namespace quib
