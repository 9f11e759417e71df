#pragma once
// Image resources: the pixels of one distinct raster graphic of a document,
// shared by every image whose graphic has the same bytes and alpha flag.
// A resource keeps the graphic's file bytes as its data, rebuilds the
// graphic from them when it is drawn, settles how the pixels go into the
// PDF file (components, bits, compression), encodes them once, and writes
// the image XObject, with a soft mask for an alpha channel.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "docengine/core/resources/GraphicKinds.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/resources/QuibResource.h"
#include "docengine/core/streams/CompressionScheme.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/PdfXObject.h"
#include "platform/images/Bitmap.h"

namespace quib {

class TQuibCustomImage;

class TQuibCustomImageResource : public TQuibResource, public TQuibGraphicResource {
 public:
  // Adopts the graphic and its saved bytes, made for aOriginalObject's
  // document; the pixel size is the graphic's.
  TQuibCustomImageResource(TQuibCustomImage& aOriginalObject, std::unique_ptr<TGraphic> aGraphic,
                           TQuibMemoryStream aDataStream);

  virtual TQuibGraphicType GraphicType() const = 0;
  // Settles the PDF encoding right after the resource is made.
  virtual void ChooseImageCompression() {}

  // The identifier, then the graphic kind as one byte.
  void WriteHeader(TQuibMemoryStream& aStream) const override;
  std::u16string_view ResIDRoot() const override { return u"Pic"; }
  std::unique_ptr<TGraphic> MakeGraphic() const override;

  // Rebuilds the graphic from the data when it is not there.
  void Activate();
  // Frees the graphic; the data stays.
  void Deactivate() { FGraphic.reset(); }
  // Same data bytes and the same alpha flag.
  bool SuitableFor(bool HasAlpha, const TQuibMemoryStream& aSourceStream) const;

  TGraphic* Graphic() const { return FGraphic.get(); }
  bool FixedDimensions() const { return FFixedDimensions; }
  void SetFixedDimensions(bool aValue) { FFixedDimensions = aValue; }
  bool HasAlphaChannel() const { return FHasAlphaChannel; }
  void SetHasAlphaChannel(bool aValue) { FHasAlphaChannel = aValue; }
  std::int32_t PixelWidth() const { return FPixelWidth; }
  std::int32_t PixelHeight() const { return FPixelHeight; }

 protected:
  // A graphic drawn at another size than its own (a metafile) takes it.
  void SetPixelSize(std::int32_t aWidth, std::int32_t aHeight) {
    FPixelWidth = aWidth;
    FPixelHeight = aHeight;
  }

 private:
  bool FFixedDimensions = false;
  std::unique_ptr<TGraphic> FGraphic;
  bool FHasAlphaChannel = false;
  std::int32_t FPixelHeight = 0;
  std::int32_t FPixelWidth = 0;
};

class TQuibImageResource : public TQuibCustomImageResource, public TPdfImageXObject {
 public:
  // The compression is the image's when aOriginalObject is a TQuibImage.
  TQuibImageResource(TQuibCustomImage& aOriginalObject, std::unique_ptr<TGraphic> aGraphic,
                     TQuibMemoryStream aDataStream);

  // "073" for a scheme that does not fit the image's depth.
  void ChooseImageCompression() override;
  // Fills PdfCode (and PdfMaskCode) the first time only.
  void EncodePdfData() override;
  // The soft mask, then the image XObject; once, for an encoded image.
  void SaveToPdf() override;
  std::int32_t SoftMaskObjNo() const override { return FAlphaMaskObjNo; }

  std::int32_t AlphaMaskObjNo() const { return FAlphaMaskObjNo; }
  std::uint8_t BitsPerComponent() const { return FBitsPerComponent; }
  std::int32_t CompressionParam() const { return FCompressionParam; }
  TCompressionScheme CompressionScheme() const { return FCompressionScheme; }
  // 1 (grey), 3 (RGB) or 4 (CMYK, only for a JPEG file's own bytes).
  std::uint8_t NumberOfComponents() const { return FNumberOfComponents; }
  const TQuibMemoryStream& PdfCode() const { return FPdfCode; }
  const TQuibMemoryStream& PdfMaskCode() const { return FPdfMaskCode; }
  // The colours of an image written as palette indices (an indexed colour
  // space over RGB); empty for one written as colour components.
  std::span<const platform::TColor> Palette() const { return FPalette; }

  // The pixels encoding reads: a bitmap of its own made from the graphic,
  // or (false) the graphic's bitmap as it is.
  virtual bool CreatePdfBitmap(platform::TBitmap& aPdfBitmap);

 protected:
  void SetComponents(std::uint8_t aComponents, std::uint8_t aBitsPerComponent) {
    FNumberOfComponents = aComponents;
    FBitsPerComponent = aBitsPerComponent;
  }
  void SetCompression(TCompressionScheme aScheme, std::int32_t aParam) {
    FCompressionScheme = aScheme;
    FCompressionParam = aParam;
  }
  TQuibMemoryStream& MutablePdfCode() { return FPdfCode; }
  // Pixels go out as indices into aPalette, aBits (1, 4 or 8) each.
  // Four components are CMYK inks; inverted ones are stored as 255 minus
  // the ink, as some programs write CMYK JPEG files.
  void SetInks(bool Inverted) {
    SetComponents(4, 8);
    FInvertedInks = Inverted;
  }
  void SetIndexed(std::span<const platform::TColor> aPalette, std::uint8_t aBits) {
    FPalette.assign(aPalette.begin(), aPalette.end());
    FBitsPerComponent = aBits;
  }
  // The base rule: a bitmap of the bits per component's format with the
  // graphic drawn into it.
  platform::TBitmap MakeOwnPdfBitmap() const;

 private:
  std::int32_t FAlphaMaskObjNo = 0;
  std::uint8_t FBitsPerComponent = 8;
  std::int32_t FCompressionParam = 0;
  TCompressionScheme FCompressionScheme = TCompressionScheme::csAuto;
  std::uint8_t FNumberOfComponents = 3;
  TQuibMemoryStream FPdfCode;
  TQuibMemoryStream FPdfMaskCode;
  std::vector<platform::TColor> FPalette;
  bool FInvertedInks = false;
};

class TQuibImageResource_Bitmap final : public TQuibImageResource {
 public:
  TQuibImageResource_Bitmap(TQuibCustomImage& aOriginalObject, std::unique_ptr<TGraphic> aGraphic,
                            TQuibMemoryStream aDataStream);
  TQuibGraphicType GraphicType() const override { return TQuibGraphicType::grBitmap; }
  // The scheme of the base rule; a palette bitmap whose rows go out as
  // they are keeps its palette, so its colours stay exact.
  void ChooseImageCompression() override;
  bool CreatePdfBitmap(platform::TBitmap& aPdfBitmap) override;
};

class TQuibImageResource_Icon final : public TQuibImageResource {
 public:
  using TQuibImageResource::TQuibImageResource;
  TQuibGraphicType GraphicType() const override { return TQuibGraphicType::grIcon; }
};

class TQuibImageResource_Jpeg final : public TQuibImageResource {
 public:
  TQuibImageResource_Jpeg(TQuibCustomImage& aOriginalObject, std::unique_ptr<TGraphic> aGraphic,
                          TQuibMemoryStream aDataStream);
  TQuibGraphicType GraphicType() const override { return TQuibGraphicType::grJpeg; }
  void ChooseImageCompression() override;
  // The file's own bytes when it is asked at its own quality.
  void EncodePdfData() override;
  std::int32_t NativeCompressionQuality() const { return FNativeCompressionQuality; }

 private:
  std::int32_t FNativeCompressionQuality = 0;
  bool FCmyk = false;
  bool FInvertedInks = false;
};

// Makes the resource of the graphic kind for aImage; nullptr for kinds no
// resource holds here.
std::unique_ptr<TQuibImageResource> MakeImageResource(TQuibGraphicType aKind, TQuibCustomImage& aImage,
                                                      std::unique_ptr<TGraphic> aGraphic,
                                                      TQuibMemoryStream aDataStream);

}  // namespace quib
