#pragma once
// Raster images on a page. TQuibCustomImage is what raster and vector
// images share: the client rectangle sized by the graphic's pixels, the
// check that a transparent image lies on a layer, and the drawing through
// the output canvas. TQuibImage binds to a file, a graphic, a handle value
// or a picture field, loads it through one of its drivers (ImageDrivers.h),
// and hands the loaded graphic to a shared image resource
// (ImageResources.h) that every image of the same bytes reuses.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "companions/QuibCompanionApi.h"
#include "docengine/content/images/ImageProcessors.h"
#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/streams/CompressionScheme.h"

namespace quib {

class TBitmap;
class TGraphic;
class TQuibCustomImageResource;
class TQuibImageResource;
class TQuibNote;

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

  // A note over the image, put with it (content/annotations/Note.cpp); "052" in
  // PDF/A.
  TQuibNote& CreateNote(std::u16string_view aStyle = {});

  // Writes the load's record when the canvas records: the resource's
  // alpha flag and identifier, or False and no identifier when empty.
  void RecordImageSource();
  // The replay of a recorded load: the recorded resource's graphic becomes
  // the source, and its alpha flag the alpha kind.
  void ReplayImageSource(bool HasAlphaChannel, std::u16string_view aResID);
  // The opcodes of the records of images, raster and vector, and their
  // replay (on the object the record applies to; "108" for an object of
  // another class).
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::ImageSource};
  static void ReplayRecord(TContentReplay& aReplay);

 protected:
  void SetAlphaChannelKind(TAlphaChannelKind aKind) { FAlphaChannelKind = aKind; }
  // Paints the resource's graphic into the client rectangle.
  virtual void PaintImage();
  bool ComputeClientRect() override;
  void Draw() override;
  // Over an erased area the picture, background and border stay off the
  // page; the link, named location and notes are still made.
  bool DrawsOverForbiddenArea() const override { return true; }
  void Prepare(bool Continuing, bool NewLine) override;

 private:
  TAlphaChannelKind FAlphaChannelKind = TAlphaChannelKind::akNone;
  // The graphic a replay took from the recorded document.
  std::shared_ptr<TGraphic> FReplayedGraphic;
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
  // A mask laid over the image from its top left corner (aX, aY), or over
  // the rectangle, given as a source (a value or file name) or an object.
  // The checks of LoadAlphaChannel, then an alpha channel is added.
  void ApplyMask(const TQuibVariant& aMask, std::int32_t aX, std::int32_t aY, TImageMaskMode aMode,
                 std::int32_t aMasterOpacity);
  void ApplyMask(const TQuibVariant& aMask, std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                 TImageMaskMode aMode, std::int32_t aMasterOpacity);
  void ApplyMask(TQuibSourceObject& aMaskObject, std::int32_t aX, std::int32_t aY, TImageMaskMode aMode,
                 std::int32_t aMasterOpacity);
  void ApplyMask(TQuibSourceObject& aMaskObject, std::int32_t aX1, std::int32_t aY1, std::int32_t aX2,
                 std::int32_t aY2, TImageMaskMode aMode, std::int32_t aMasterOpacity);
  // The bottom left pixel's colour, within 10 each way, becomes transparent;
  // or aColor within aColorRange ("041" outside 0 to 255).
  void MakeTransparent();
  void MakeTransparent(platform::TColor aColor, std::int32_t aColorRange);
  // The processors in the order they were made; a new source drops them.
  const std::vector<std::unique_ptr<TQuibImageProcessor>>& Processors() const { return FProcessors; }
  // The pixels as they will be encoded, in a bitmap of the caller's; an
  // empty one for an empty object.
  std::unique_ptr<TBitmap> GetBitmap();
  TQuibImageResource* GetImageResource() const;

  // The loading hooks.
  void CheckAndLoad() override;
  void DoAssign(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject,
                const TQuibVisualObjectDriverClass* aDriverClass, const TQuibVariant& aSelection,
                TQuibVisualObjectSourceKind aSourceKind) override;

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
  TQuibImageProcessor_ApplyMask& AddMask(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                                         TImageMaskMode aMode, std::int32_t aMasterOpacity);

  std::int32_t FCompressionParam = 0;
  TCompressionScheme FCompressionScheme = TCompressionScheme::csAuto;
  std::vector<std::unique_ptr<TQuibImageProcessor>> FProcessors;
  std::string FVideoFileName;
  QuibVideo* FVideo = nullptr;
  std::int32_t FVideoFrameCount = 0;
};

}  // namespace quib
