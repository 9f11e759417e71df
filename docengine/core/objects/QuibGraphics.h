#pragma once
// The graphics an image shows: a bitmap, an icon and a JPEG picture, each
// kept in its own form and saved as the bytes of its file (BMP, ICO, JPEG),
// which is what image resources store and compare. A graphic is also an
// object source of content objects. TQuibGraphicResource is what a resource
// that holds a graphic offers a replay: a new graphic from its bytes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "docengine/core/objects/SourceObject.h"
#include "docengine/core/resources/GraphicKinds.h"
#include "platform/images/Bitmap.h"
#include "platform/images/JpegCodec.h"

namespace quib {

class TGraphic : public TQuibSourceObject {
 public:
  virtual TQuibGraphicType GraphicType() const = 0;
  virtual bool Empty() const = 0;
  // Pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Takes the bytes of a file of the graphic's kind; false (the graphic
  // unchanged) for bytes that are none.
  virtual bool LoadFromBytes(std::span<const std::uint8_t> aBytes) = 0;
  // The bytes of the graphic's file; empty for an empty graphic.
  virtual std::vector<std::uint8_t> SaveToBytes() const = 0;
  // The pixels as a bitmap (a JPEG decoded, an icon with its mask as
  // alpha); empty when they cannot be had.
  virtual platform::TBitmap Pixels() const = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
  // Takes another graphic of the same kind; false for another kind.
  bool Assign(const TGraphic& aSource);
  // LoadFromBytes of the file's bytes; false too for a file that cannot
  // be read or is larger than MaxFileSize.
  bool LoadFromFile(const std::filesystem::path& aFileName);

  static constexpr std::uintmax_t MaxFileSize = std::uintmax_t{1} << 30;
};

class TBitmap final : public TGraphic {
 public:
  TBitmap() = default;
  explicit TBitmap(platform::TBitmap aBitmap) : FBitmap(std::move(aBitmap)) {}

  TQuibGraphicType GraphicType() const override { return TQuibGraphicType::grBitmap; }
  bool Empty() const override { return FBitmap.Empty(); }
  int Width() const override { return FBitmap.Width(); }
  int Height() const override { return FBitmap.Height(); }
  bool LoadFromBytes(std::span<const std::uint8_t> aBytes) override;
  std::vector<std::uint8_t> SaveToBytes() const override { return FBitmap.ToBmp(); }
  platform::TBitmap Pixels() const override { return FBitmap; }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TBitmap>(FBitmap); }

  const platform::TBitmap& Bitmap() const { return FBitmap; }
  platform::TBitmap& Bitmap() { return FBitmap; }
  platform::TPixelFormat PixelFormat() const { return FBitmap.PixelFormat(); }
  bool Monochrome() const { return FBitmap.Monochrome(); }

 private:
  platform::TBitmap FBitmap;
};

// An icon file; its first image is the one shown.
class TIcon final : public TGraphic {
 public:
  TQuibGraphicType GraphicType() const override { return TQuibGraphicType::grIcon; }
  bool Empty() const override { return FImage.Empty(); }
  int Width() const override { return FImage.Width(); }
  int Height() const override { return FImage.Height(); }
  // Icons whose first image is a device-independent bitmap; the ones that
  // hold a PNG image are not taken.
  bool LoadFromBytes(std::span<const std::uint8_t> aBytes) override;
  std::vector<std::uint8_t> SaveToBytes() const override { return FFile; }
  // 32-bit, its transparent pixels of alpha 0.
  platform::TBitmap Pixels() const override { return FImage; }
  std::unique_ptr<TGraphic> Clone() const override;

 private:
  std::vector<std::uint8_t> FFile;
  platform::TBitmap FImage;
};

// A JPEG file, kept as its bytes; decoded when its pixels are asked for.
class TJPEGImage final : public TGraphic {
 public:
  // What an image saved without a quality of its own is taken to have.
  static constexpr int DefaultCompressionQuality = 90;

  TJPEGImage() = default;
  TQuibGraphicType GraphicType() const override { return TQuibGraphicType::grJpeg; }
  bool Empty() const override { return FFile.empty(); }
  int Width() const override { return FInfo.Width; }
  int Height() const override { return FInfo.Height; }
  bool LoadFromBytes(std::span<const std::uint8_t> aBytes) override;
  std::vector<std::uint8_t> SaveToBytes() const override { return FFile; }
  platform::TBitmap Pixels() const override;
  std::unique_ptr<TGraphic> Clone() const override;

  bool Grayscale() const { return FInfo.Components == 1; }
  // Four inks, and whether they are stored inverted.
  bool Cmyk() const { return FInfo.Components == 4; }
  bool InvertedInks() const { return FInfo.InvertedInks; }
  int CompressionQuality() const { return FCompressionQuality; }
  // Encodes the bitmap at CompressionQuality, greyscale when asked; false
  // when the encoder fails.
  bool AssignBitmap(const platform::TBitmap& aBitmap, int aQuality, bool Grey);

 private:
  std::vector<std::uint8_t> FFile;
  platform::TJpegInfo FInfo;
  int FCompressionQuality = DefaultCompressionQuality;
};

// An empty graphic of the kind; nullptr for kinds this engine does not hold.
std::unique_ptr<TGraphic> NewGraphic(TQuibGraphicType aType);

// A resource that holds a graphic: a replay takes a new copy of it.
class TQuibGraphicResource {
 public:
  // The graphic rebuilt from the resource's data; nullptr when it cannot be.
  virtual std::unique_ptr<TGraphic> MakeGraphic() const = 0;

 protected:
  ~TQuibGraphicResource() = default;
};

}  // namespace quib
