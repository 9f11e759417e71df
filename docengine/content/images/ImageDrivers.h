#pragma once
// The drivers an image loads its source through, one per kind of graphic
// (registry numbers 4 to 9): a bitmap, an icon, a JPEG picture, a
// metafile, an image file of the codec library's formats, and a frame of a
// video. Each makes the empty graphic of its kind and fills it from a file,
// an object or a handle value; the common load then finds or makes the
// shared resource of the loaded graphic.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "docengine/core/objects/VisualObjectDriver.h"
#include "docengine/core/resources/GraphicKinds.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/core/values/QuibVariant.h"

namespace quib {

class TGraphic;
class TQuibCustomImage;
class TQuibCustomImageResource;
class TQuibImage;
class TQuibSourceObject;

class TQuibCustomImageDriver : public TQuibVisualObjectDriver {
 public:
  using TQuibVisualObjectDriver::TQuibVisualObjectDriver;

  // Clears the resource, loads the source into a new graphic, and gives
  // the object the resource of that graphic: a listed one whose bytes and
  // alpha flag are the same, else a new one; stEmpty for an empty graphic.
  void Load() override;
  // The count the load set (pages, frames) stays.
  void CountItems() override {}
  TQuibCustomImage& Image() const;

 protected:
  // Post-processing of a loaded graphic; nothing here.
  virtual void ProcessGraphic(std::unique_ptr<TGraphic>& /*aGraphic*/) {}
  virtual std::unique_ptr<TGraphic> NewGraphic() const = 0;
  // "023" for a missing file, "075" for a selection, "032" for a file the
  // graphic cannot read.
  virtual void LoadFromFile(std::u16string_view aFileName, const TQuibVariant& aSelection, TGraphic& aGraphic);
  // "075" for a selection, "070" for an object that is no graphic of the
  // driver's kind.
  virtual void LoadFromObject(TQuibSourceObject& aObject, const TQuibVariant& aSelection, TGraphic& aGraphic);
  // "070": no handle values here.
  virtual void LoadFromValue(const TQuibVariant& aValue, TGraphic& aGraphic);
  // The kind of resource the graphic is kept in.
  virtual TQuibGraphicType ResourceKind() const = 0;
  // A new resource of the driver's class for the loaded graphic of kind
  // aKind (nullptr for a kind it cannot hold), and whether a listed
  // resource is of that class, so that it may be shared.
  virtual std::unique_ptr<TQuibCustomImageResource> MakeResource(TQuibGraphicType aKind,
                                                                 std::unique_ptr<TGraphic> aGraphic,
                                                                 TQuibMemoryStream aDataStream);
  virtual bool ResourceFits(const TQuibCustomImageResource& aResource) const;
  // Describes the object in messages.
  std::string Description() const;
};

class TQuibImageDriver : public TQuibCustomImageDriver {
 public:
  using TQuibCustomImageDriver::TQuibCustomImageDriver;
  TQuibImage& Image() const;

 protected:
  // "061" when the source's own alpha channel is asked for and the graphic
  // is no 32-bit bitmap.
  void ProcessGraphic(std::unique_ptr<TGraphic>& aGraphic) override;
};

class TQuibImageDriver_Bitmap : public TQuibImageDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using TQuibImageDriver::TQuibImageDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

 protected:
  std::unique_ptr<TGraphic> NewGraphic() const override;
  // The bitmap of a platform bitmap handle (an integer value).
  void LoadFromValue(const TQuibVariant& aValue, TGraphic& aGraphic) override;
  TQuibGraphicType ResourceKind() const override { return TQuibGraphicType::grBitmap; }
};

class TQuibImageDriver_Icon : public TQuibImageDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using TQuibImageDriver::TQuibImageDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
  // The base load; the resource then keeps the icon's pixel size.
  void Load() override;

 protected:
  std::unique_ptr<TGraphic> NewGraphic() const override;
  // The icon of a platform icon handle (an integer value).
  void LoadFromValue(const TQuibVariant& aValue, TGraphic& aGraphic) override;
  TQuibGraphicType ResourceKind() const override { return TQuibGraphicType::grIcon; }
};

class TQuibImageDriver_Jpeg : public TQuibImageDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using TQuibImageDriver::TQuibImageDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

 protected:
  std::unique_ptr<TGraphic> NewGraphic() const override;
  TQuibGraphicType ResourceKind() const override { return TQuibGraphicType::grJpeg; }
};

// Image files of the codec library's formats (PNG, GIF, TIFF pages, ...):
// the library gives one page as a bitmap and the file's page count.
class TQuibImageDriver_External : public TQuibImageDriver_Bitmap {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using TQuibImageDriver_Bitmap::TQuibImageDriver_Bitmap;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

 protected:
  void LoadFromFile(std::u16string_view aFileName, const TQuibVariant& aSelection, TGraphic& aGraphic) override;
};

// One frame of a video, through the codec library; the video stays open
// across loads of its frames.
class TQuibImageDriver_Video : public TQuibImageDriver_Bitmap {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using TQuibImageDriver_Bitmap::TQuibImageDriver_Bitmap;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

 protected:
  void LoadFromFile(std::u16string_view aFileName, const TQuibVariant& aSelection, TGraphic& aGraphic) override;
};

// The platform graphic handle an integer value holds; nullopt for a value
// of another kind.
std::optional<std::int32_t> GraphicHandleOf(const TQuibVariant& aValue);

// Registry numbers of the image drivers.
inline constexpr std::uint8_t ImageDriverBitmapIndex = 4;
inline constexpr std::uint8_t ImageDriverIconIndex = 5;
inline constexpr std::uint8_t ImageDriverJpegIndex = 6;
inline constexpr std::uint8_t ImageDriverMetafileIndex = 7;
inline constexpr std::uint8_t ImageDriverExternalIndex = 8;
inline constexpr std::uint8_t ImageDriverVideoIndex = 9;

}  // namespace quib
