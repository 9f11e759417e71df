#pragma once
// TMetafile, the graphic of vector images: an enhanced metafile kept as
// the bytes of its file (a Windows metafile is converted when it is read)
// and as the platform's model of its records, which a replay walks. Its
// pixel size is its picture frame at 96 pixels per inch; its pixels are
// the platform rasteriser's.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "docengine/core/objects/QuibGraphics.h"
#include "platform/metafile/EmfMetafile.h"

namespace quib {

class TMetafile final : public TGraphic {
 public:
  // The most pixels the metafile is rasterised into; a larger picture is
  // drawn smaller, in proportion.
  static constexpr std::int64_t MaxRasterPixels = 4'000'000;

  TQuibGraphicType GraphicType() const override { return TQuibGraphicType::grMetafile; }
  bool Empty() const override { return FBytes.empty(); }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // The bytes of an EMF file or of a Windows metafile (with or without its
  // placeable header); false, the metafile unchanged, for anything else.
  bool LoadFromBytes(std::span<const std::uint8_t> aBytes) override;
  // The EMF file.
  std::vector<std::uint8_t> SaveToBytes() const override { return FBytes; }
  // The picture at its own pixel size, kept within MaxRasterPixels.
  platform::TBitmap Pixels() const override;
  // The picture stretched over a bitmap of that size: 32 bits, transparent
  // where nothing is drawn, when WithAlpha, else 24 bits on white.
  platform::TBitmap Rendered(int aWidth, int aHeight, bool WithAlpha) const;
  std::unique_ptr<TGraphic> Clone() const override;

  // The metafile of a resource's data; nullptr for bytes that are none.
  static std::unique_ptr<TMetafile> FromData(std::span<const std::byte> aData);

  const platform::TEmfMetafile& Model() const { return FModel; }
  // The application part of the description ("application\0title\0\0").
  std::u16string Author() const;

 private:
  std::vector<std::uint8_t> FBytes;
  platform::TEmfMetafile FModel;
  int FWidth = 0;
  int FHeight = 0;
};

}  // namespace quib
