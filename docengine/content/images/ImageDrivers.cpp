// The image drivers: the common load that finds or makes the shared
// resource of a loaded graphic, and the reading of files, graphics,
// graphic handles, codec-library pages and video frames into the graphic
// of each kind.

#include "docengine/content/images/ImageDrivers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "docengine/content/images/GraphicSources.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/images/ImageResources.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/images/Bitmap.h"
#include "platform/graphics/GraphicHandles.h"
#include "platform/images/PictureSize.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;
using enum TQuibVisualObjectSourceKind;

// Builds the class entry of TDriver from its name and a captureless lambda that makes the driver
// for a given object. TDriver must therefore be constructible from a TQuibVisualObject reference,
// and callers can create a driver without knowing its type.
template <class TDriver>
const TQuibVisualObjectDriverClass DriverClass(std::string_view aName) {
  return {aName, [](TQuibVisualObject& object) -> std::unique_ptr<TQuibVisualObjectDriver> {
            return std::make_unique<TDriver>(object);
          }};
}

// For sources that hold a single picture. An unassigned selection, or one whose text is empty,
// passes; a selection such as 2 raises with its text in the message.
void RefuseSelection(const TQuibVariant& aSelection) {
  if (VariantAssigned(aSelection) && !VariantToStr(aSelection).empty()) {
    RaiseQuibError(TQuibMessage::InvalidSelection, UnicodeToUtf8(VariantToStr(aSelection)));
  }
}

// The selection as a whole number, at least aLowest; aDefault without one.
std::int32_t SelectedIndex(const TQuibVariant& aSelection, std::int32_t aLowest, std::int32_t aDefault) {
  if (!VariantAssigned(aSelection)) return aDefault;
  std::int32_t index = 0;
  if (!TryVariantToInt(aSelection, index)) {
    RaiseQuibError(TQuibMessage::InvalidSelection, UnicodeToUtf8(VariantToStr(aSelection)));
  }
  // Only the lower bound is applied here, because the caller alone knows the item count. With
  // aLowest 0 a selection of -3 becomes 0; with aLowest -1 it becomes -1, which the video driver
  // reads as no frame.
  return std::max(index, aLowest);
}

// "032" for a picture file that could not be loaded, saying so when its
// header declares more pixels than a bitmap may hold.
[[noreturn]] void RefusePictureFile(std::u16string_view aFileName) {
  // Runs only after a load has failed, to choose the better message. Both raises use the same
  // code, and the first adds the declared size when that is the likely cause.
  const std::string name = UnicodeToUtf8(aFileName);
  constexpr std::size_t HeadSize = 64 * 1024;
  std::vector<std::uint8_t> head(HeadSize);
  std::ifstream file(std::filesystem::path(name), std::ios::binary);
  file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer ends the read early, and one that does not open reads nothing.
  // Cutting the buffer to the bytes really read keeps its zero filling from being parsed as part
  // of the header.
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  const std::optional<platform::TDeclaredSize> size = platform::DeclaredPictureSize(head);
  if (size && !platform::TBitmap::SizeAllowed(size->Width, size->Height)) {
    RaiseQuibError(TQuibMessage::ImageFormatNotSupported, name,
                   std::to_string(size->Width) + " x " + std::to_string(size->Height) +
                       " pixels, more than a picture may have");
  }
  RaiseQuibError(TQuibMessage::ImageFormatNotSupported, name);
}

// The graphic of a handle value: "070" naming the value for a value that
// is no integer, "070" naming the object for no live handle of the kind or
// bytes the graphic does not take.
void LoadHandle(const TQuibVariant& aValue, platform::TGraphicHandleKind aKind, TGraphic& aGraphic,
                const std::string& aDescription) {
  const std::optional<std::int32_t> handle = GraphicHandleOf(aValue);
  if (!handle) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(VariantToStr(aValue)));
  // The handle is first turned into picture bytes and these are then parsed by the graphic, so a
  // handle of the wrong kind and unreadable bytes end in the same error.
  const std::optional<std::vector<std::uint8_t>> file = platform::GraphicOfHandle(*handle, aKind);
  if (!file || !aGraphic.LoadFromBytes(*file)) RaiseQuibError(TQuibMessage::InvalidSource, aDescription);
}

// Takes the bitmap (BMP bytes) the codec library handed out, and frees it.
std::vector<std::uint8_t> TakeOutBytes(QuibOutBytes& aBytes) {
  std::vector<std::uint8_t> bytes;
  if (aBytes.Data != nullptr) bytes.assign(aBytes.Data, aBytes.Data + aBytes.Size);
  // The library's buffer is released with std::free after its bytes are copied. Clearing the
  // structure afterwards drops the stale pointer, so a second call with it would return no bytes
  // and free nothing.
  std::free(aBytes.Data);
  aBytes = {};
  return bytes;
}

// A page or frame the codec library gave (or did not give) into aGraphic:
// no bitmap means an empty object when the file has items, else a file
// the library cannot read.
void TakeCodecBitmap(bool Given, std::vector<std::uint8_t> aBytes, std::int32_t aItemCount,
                     std::u16string_view aFileName, TGraphic& aGraphic) {
  // Bytes that were given but do not parse are an error whatever the item count is; the count
  // matters only when there is no bitmap.
  if (Given && !aBytes.empty()) {
    if (!aGraphic.LoadFromBytes(aBytes)) {
      RaiseQuibError(TQuibMessage::ImageFormatNotSupported, UnicodeToUtf8(aFileName));
    }
    return;
  }
  // For a file of 5 pages and a request for page 9 without a bitmap, aGraphic stays empty and Load
  // ends in stEmpty. With a count of 0 the file itself is refused.
  if (aItemCount < 1) RefusePictureFile(aFileName);
}

}  // namespace

// The variant's type decides, not its content: text such as "12" is no handle, although it could
// be converted to a number.
std::optional<std::int32_t> GraphicHandleOf(const TQuibVariant& aValue) {
  switch (aValue.VarType()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: {
      std::int32_t handle = 0;
      // The 64-bit and unsigned types may hold a value that does not convert to the 32-bit handle;
      // such a value counts as no handle.
      if (TryVariantToInt(aValue, handle)) return handle;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

const TQuibVisualObjectDriverClass TQuibImageDriver_Bitmap::ClassInfo =
    DriverClass<TQuibImageDriver_Bitmap>("TQuibImageDriver_Bitmap");
const TQuibVisualObjectDriverClass TQuibImageDriver_Icon::ClassInfo =
    DriverClass<TQuibImageDriver_Icon>("TQuibImageDriver_Icon");
const TQuibVisualObjectDriverClass TQuibImageDriver_Jpeg::ClassInfo =
    DriverClass<TQuibImageDriver_Jpeg>("TQuibImageDriver_Jpeg");
const TQuibVisualObjectDriverClass TQuibImageDriver_External::ClassInfo =
    DriverClass<TQuibImageDriver_External>("TQuibImageDriver_External");
const TQuibVisualObjectDriverClass TQuibImageDriver_Video::ClassInfo =
    DriverClass<TQuibImageDriver_Video>("TQuibImageDriver_Video");

// ---- The common load ----------------------------------------------------------------------

TQuibCustomImage& TQuibCustomImageDriver::Image() const { return ObjectOfClass<TQuibCustomImage>(); }

// Used in errors about values and objects, which have no file name to show; the file loads name
// the file instead.
std::string TQuibCustomImageDriver::Description() const { return UnicodeToUtf8(Image().GetDescription()); }

// The fixed sequence of a load. Derived drivers supply the steps: NewGraphic, one of the LoadFrom
// methods chosen by the source kind, ProcessGraphic, ResourceKind, and MakeResource with
// ResourceFits.
void TQuibCustomImageDriver::Load() {
  TQuibCustomImage& image = Image();
  // Cleared before anything can raise, so a failed load leaves the image without a resource
  // instead of with that of its previous source.
  image.SetResource(nullptr);
  std::unique_ptr<TGraphic> graphic = NewGraphic();
  switch (image.SourceKind()) {
    case srValue:
      LoadFromValue(image.Source(), *graphic);
      break;
    case srFile:
      LoadFromFile(VariantToStr(image.Source()), image.Selection(), *graphic);
      break;
    case srObject:
      if (image.SourceObject() == nullptr) RaiseQuibError(TQuibMessage::InvalidSource, Description());
      LoadFromObject(*image.SourceObject(), image.Selection(), *graphic);
      break;
    default:
      RaiseQuibError(TQuibMessage::InvalidSource, Description());
  }
  // An empty source is no error. The load is still recorded, so that a replay also meets the empty
  // image, and processing and resource search are skipped.
  if (graphic->Empty()) {
    image.SetStatus(TStatus::stEmpty);
    image.RecordImageSource();
    return;
  }
  ProcessGraphic(graphic);
  // The graphic's present type is asked because ProcessGraphic may have replaced it. A JPEG with a
  // mask is a bitmap by now and is kept as grBitmap; without processors it stays grJpeg.
  const TQuibGraphicType kind =
      graphic->GraphicType() == TQuibGraphicType::grBitmap ? TQuibGraphicType::grBitmap : ResourceKind();
  // Taken after processing, since these bytes decide about sharing: the same file under two
  // different masks must not end in one resource.
  const std::vector<std::uint8_t> bytes = graphic->SaveToBytes();
  TQuibMemoryStream stream;
  stream.Write(std::as_bytes(std::span(bytes)));
  const bool hasAlpha = image.AlphaChannelKind() != TAlphaChannelKind::akNone;

  TQuibResources& resources = Quib().Resources();
  TQuibCustomImageResource* found = nullptr;
  // A linear search that stops at the first match. Resources that are not images fail the cast,
  // and the class test comes before SuitableFor, which is given the data stream to compare.
  for (std::size_t i = 0; i < resources.Count() && found == nullptr; ++i) {
    auto* candidate = dynamic_cast<TQuibCustomImageResource*>(&resources[i]);
    if (candidate != nullptr && ResourceFits(*candidate) && candidate->SuitableFor(hasAlpha, stream)) {
      found = candidate;
    }
  }
  if (found == nullptr) {
    // Graphic and stream are moved into the new resource and must not be used below. When a listed
    // resource was found instead, both are simply dropped at the end of the load.
    std::unique_ptr<TQuibCustomImageResource> made = MakeResource(kind, std::move(graphic), std::move(stream));
    if (made == nullptr) RaiseQuibError(TQuibMessage::ImageFormatNotSupported, Description());
    made->SetHasAlphaChannel(hasAlpha);
    // Settled before the resource is listed: a refused scheme leaves the
    // document without it and the object without resource.
    made->ChooseImageCompression();
    // The list takes ownership and made is empty after the move, so the pointer for the image
    // comes from the reference that Add returns.
    found = static_cast<TQuibCustomImageResource*>(&resources.Add(std::move(made)));
  }
  // The resource is set before the record is written, because RecordImageSource takes the alpha
  // flag and identifier from it.
  image.SetResource(found);
  image.SetStatus(TStatus::stLoaded);
  image.RecordImageSource();
}

std::unique_ptr<TQuibCustomImageResource> TQuibCustomImageDriver::MakeResource(TQuibGraphicType aKind,
                                                                               std::unique_ptr<TGraphic> aGraphic,
                                                                               TQuibMemoryStream aDataStream) {
  return MakeImageResource(aKind, Image(), std::move(aGraphic), std::move(aDataStream));
}

// The bitmap, icon, JPEG, codec file and video drivers all inherit this test, so an image loaded
// by one of them may share a resource made by another.
bool TQuibCustomImageDriver::ResourceFits(const TQuibCustomImageResource& aResource) const {
  return dynamic_cast<const TQuibImageResource*>(&aResource) != nullptr;
}

void TQuibCustomImageDriver::LoadFromFile(std::u16string_view aFileName, const TQuibVariant& aSelection,
                                          TGraphic& aGraphic) {
  const std::filesystem::path path(UnicodeToUtf8(aFileName));
  // With the error code argument a failed query does not throw. A missing path, a directory and an
  // unreadable path all give false and end in the same message.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    RaiseQuibError(TQuibMessage::FileNotFound, UnicodeToUtf8(aFileName));
  }
  RefuseSelection(aSelection);
  if (!aGraphic.LoadFromFile(path)) RefusePictureFile(aFileName);
}

void TQuibCustomImageDriver::LoadFromObject(TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                                            TGraphic& aGraphic) {
  RefuseSelection(aSelection);
  // The clipboard is tried before the cast to a graphic, as it is a source object that has to be
  // read rather than copied.
  if (const platform::Clipboard* clipboard = ClipboardOf(aObject)) {
    if (!LoadFromClipboard(*clipboard, aGraphic)) RaiseQuibError(TQuibMessage::InvalidSource, Description());
    return;
  }
  const auto* source = dynamic_cast<const TGraphic*>(&aObject);
  // The graphic is copied: the caller's stays the caller's.
  if (source == nullptr || (!source->Empty() && !aGraphic.Assign(*source))) {
    RaiseQuibError(TQuibMessage::InvalidSource, Description());
  }
}

// The default for drivers without handles, such as the JPEG one. The bitmap and icon drivers
// override it, and the codec file and video drivers inherit the bitmap version.
void TQuibCustomImageDriver::LoadFromValue(const TQuibVariant& /*aValue*/, TGraphic& /*aGraphic*/) {
  RaiseQuibError(TQuibMessage::InvalidSource, Description());
}

TQuibImage& TQuibImageDriver::Image() const { return ObjectOfClass<TQuibImage>(); }

void TQuibImageDriver::ProcessGraphic(std::unique_ptr<TGraphic>& aGraphic) {
  TQuibImage& image = Image();
  // The native alpha check stands before the early return below, so it also applies to an image
  // without processors.
  const bool native = image.AlphaChannelKind() == TAlphaChannelKind::akNative;
  if (native) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(aGraphic.get());
    if (bitmap == nullptr || bitmap->PixelFormat() != platform::TPixelFormat::pf32bit) {
      RaiseQuibError(TQuibMessage::NoAlphaChannel, Description());
    }
  }
  // Without processors the graphic keeps its kind and is not converted to a bitmap.
  if (image.Processors().empty()) return;

  // The library takes a bitmap, an icon or a metafile; a JPEG picture goes
  // as the bitmap of its pixels.
  std::vector<std::uint8_t> bytes;
  // The kind tells the library how to read the bytes, so the two must change together, as they do
  // for a JPEG below.
  std::int32_t kind = static_cast<std::int32_t>(aGraphic->GraphicType());
  if (aGraphic->GraphicType() == TQuibGraphicType::grJpeg) {
    bytes = aGraphic->Pixels().ToBmp();
    kind = static_cast<std::int32_t>(TQuibGraphicType::grBitmap);
  } else {
    bytes = aGraphic->SaveToBytes();
  }
  const TQuibAdvFeaturesEntries& lib = LoadQuibAdvFeatures();
  // Frees the library's image on each way out of the method, including the raises below and an
  // exception from a processor.
  struct TWorkingImage {
    const TQuibAdvFeaturesEntries& lib;
    QuibAdvImage* image;
    ~TWorkingImage() { lib.QuibAdvFeatures_Free(image); }
  } work{lib, lib.QuibAdvFeatures_CreateFromGraphic(QuibGraphic{QuibBytes{bytes.data(), bytes.size()}, kind})};
  if (work.image == nullptr) RaiseQuibError(TQuibMessage::ImageFormatNotSupported, Description());
  // Unless the source's own alpha is wanted, the channel starts fully opaque at 255, so that
  // transparency comes from the processors alone.
  if (!native && lib.QuibAdvFeatures_ResetAlpha(work.image, 255) == 0) {
    RaiseQuibError(TQuibMessage::ImageFormatNotSupported, Description());
  }
  // Each processor works on the result of the one before it, so their order in the list affects
  // the picture.
  for (const std::unique_ptr<TQuibImageProcessor>& processor : image.Processors()) processor->Process(work.image);
  QuibOutBytes processed{};
  const bool given = lib.QuibAdvFeatures_GetBitmap(work.image, &processed) != 0;
  // Taken before the result is checked, so the library's buffer is freed even when the bitmap is
  // then refused.
  const std::vector<std::uint8_t> result = TakeOutBytes(processed);
  auto bitmap = std::make_unique<TBitmap>();
  if (!given || !bitmap->LoadFromBytes(result)) RaiseQuibError(TQuibMessage::ImageFormatNotSupported, Description());
  // From here on the caller's graphic is a bitmap, whatever kind was loaded; Load relies on this
  // when it chooses the resource kind.
  aGraphic = std::move(bitmap);
}

// ---- The kinds ----------------------------------------------------------------------------

std::unique_ptr<TGraphic> TQuibImageDriver_Bitmap::NewGraphic() const { return std::make_unique<TBitmap>(); }

void TQuibImageDriver_Bitmap::LoadFromValue(const TQuibVariant& aValue, TGraphic& aGraphic) {
  LoadHandle(aValue, platform::TGraphicHandleKind::Bitmap, aGraphic, Description());
}

std::unique_ptr<TGraphic> TQuibImageDriver_Icon::NewGraphic() const { return std::make_unique<TIcon>(); }

void TQuibImageDriver_Icon::LoadFromValue(const TQuibVariant& aValue, TGraphic& aGraphic) {
  LoadHandle(aValue, platform::TGraphicHandleKind::Icon, aGraphic, Description());
}

void TQuibImageDriver_Icon::Load() {
  TQuibImageDriver::Load();
  // There is no resource after an empty load, hence the test. The flag is also set when processors
  // have turned the icon into a bitmap.
  if (TQuibCustomImageResource* resource = Image().GetResource()) resource->SetFixedDimensions(true);
}

std::unique_ptr<TGraphic> TQuibImageDriver_Jpeg::NewGraphic() const { return std::make_unique<TJPEGImage>(); }

void TQuibImageDriver_External::LoadFromFile(std::u16string_view aFileName, const TQuibVariant& aSelection,
                                             TGraphic& aGraphic) {
  const TQuibLibEntries& lib = LoadQuibLib();
  // The first page is 0, which is also taken without a selection and for a negative one. The upper
  // end is left to the library.
  const std::int32_t page = SelectedIndex(aSelection, 0, 0);
  const std::string name = UnicodeToUtf8(aFileName);
  std::int32_t itemCount = 0;
  QuibOutBytes bitmap{};
  const bool given = lib.QuibLib_LoadImage(name.c_str(), page,
                                           Image().AlphaChannelKind() == TAlphaChannelKind::akNative ? 1 : 0,
                                           &itemCount, &bitmap) != 0;
  std::vector<std::uint8_t> bytes = TakeOutBytes(bitmap);
  // Set before the bitmap is judged, so the page count is known even when the requested page gives
  // no bitmap and the object stays empty.
  Image().SetItemCount(itemCount);
  TakeCodecBitmap(given, std::move(bytes), itemCount, aFileName, aGraphic);
}

void TQuibImageDriver_Video::LoadFromFile(std::u16string_view aFileName, const TQuibVariant& aSelection,
                                          TGraphic& aGraphic) {
  const TQuibLibEntries& lib = LoadQuibLib();
  const std::string name = UnicodeToUtf8(aFileName);
  TQuibImage& image = Image();
  // Opens only when no video is open or the name differs; loading frame 3 after frame 2 of the
  // same file reuses the handle.
  if (image.Video() == nullptr || name != image.VideoFileName()) {
    std::int32_t frames = 0;
    QuibVideo* video = lib.QuibLib_VideoOpen(name.c_str(), &frames);
    // Raised before SetVideo, so a file that does not open leaves the image's present video and
    // frame count in place.
    if (video == nullptr) RaiseQuibError(TQuibMessage::ImageFormatNotSupported, name);
    image.SetVideo(video, name, frames);
  }
  // Read from the image and not from the open call, which is skipped when the video is already
  // open.
  const std::int32_t frames = image.VideoFrameCount();
  image.SetItemCount(frames);
  // No selection gives -1, and so does a lower number. Of 100 frames, 0 to 99 are extracted, while
  // -1 and 100 return below with only the item count set.
  const std::int32_t frame = SelectedIndex(aSelection, -1, -1);
  // Any other index leaves the object empty, telling the number of frames.
  if (frame < 0 || frame >= frames) return;
  QuibOutBytes bitmap{};
  const bool given = lib.QuibLib_VideoExtractFrame(image.Video(), frame,
                                                   image.AlphaChannelKind() == TAlphaChannelKind::akNative ? 1 : 0,
                                                   &bitmap) != 0;
  // At least one frame is certain here, since the index passed the range test. A frame the library
  // does not give therefore leaves the object empty instead of refusing the file.
  TakeCodecBitmap(given, TakeOutBytes(bitmap), frames, aFileName, aGraphic);
}

}  // namespace quib
