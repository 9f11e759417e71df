// TQuibCustomImage and TQuibImage: the layout and drawing of raster images,
// their compression and alpha-channel settings, their loading hooks and the
// record of what they loaded; the class's descriptor and typed factory.

#include "docengine/content/images/Image.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "docengine/content/images/GraphicSources.h"
#include "docengine/content/images/ImageDrivers.h"
#include "docengine/content/images/ImageMetafile.h"
#include "docengine/content/images/ImageResources.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/graphics/GraphicHandles.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// JPEG and JPEG 2000 settings of parameter 0 take these.
constexpr std::int32_t DefaultJpegParam = 90;
constexpr std::int32_t DefaultJpeg2000Param = 10;

// Extensions of the graphics this engine reads itself, with the driver of
// each.
struct TOwnFormat {
  // Compared as a whole string with the result of UpperCaseExtension, so an entry needs upper case
  // and its leading dot.
  std::u16string_view Extension;
  const TQuibVisualObjectDriverClass* Driver;
};
// The table holds the addresses of the drivers' descriptors and does not read them, so it is right
// even if it is first used before those descriptors are initialised.
const std::array<TOwnFormat, 6>& OwnFormats() {
  static const std::array<TOwnFormat, 6> formats = {{
      {u".BMP", &TQuibImageDriver_Bitmap::ClassInfo},
      {u".ICO", &TQuibImageDriver_Icon::ClassInfo},
      {u".WMF", &TQuibImageDriver_Metafile::ClassInfo},
      {u".EMF", &TQuibImageDriver_Metafile::ClassInfo},
      {u".JPG", &TQuibImageDriver_Jpeg::ClassInfo},
      {u".JPEG", &TQuibImageDriver_Jpeg::ClassInfo},
  }};
  return formats;
}

// The formats of the codec library.
constexpr std::array<std::u16string_view, 28> CodecFormats = {
    u".PNG", u".PSD", u".PTS", u".PDD", u".PSP", u".PPM", u".PGM", u".PBM", u".RLA", u".RPF",
    u".SGI", u".BW",  u".RGB", u".RGBA", u".PCD", u".GIF", u".TIF", u".TIFF", u".J2K", u".JP2",
    u".PCX", u".PCC", u".SCR", u".TGA", u".VST", u".ICB", u".VDA", u".WIN"};

constexpr std::array<std::u16string_view, 9> VideoFormats = {u".AVI", u".MPEG", u".MPG", u".MPE", u".QT",
                                                             u".MOV", u".WMV",  u".MP4", u".DIVX"};

// The three look-ups stored here are static functions, so a driver can be sought for a source
// before any image object exists.
TQuibVisualObjectClass ImageClassInfo() {
  TQuibVisualObjectClass info;
  info.Name = "TQuibImage";
  info.ID = TQuibVisualObjectClassID::voQuibImage;
  info.Create = MakeVisualObject<TQuibImage>;
  info.FindValueDriver = TQuibImage::FindValueDriver;
  info.FindFileDriver = TQuibImage::FindFileDriver;
  info.FindObjectDriver = TQuibImage::FindObjectDriver;
  return info;
}

}  // namespace

// Filled by a function call during static initialisation. Initialisers in other source files may
// take its address but cannot count on its fields being set yet.
const TQuibVisualObjectClass TQuibImage::ClassInfo = ImageClassInfo();

TQuibImage& TQuibCanvas::CreateImage(std::u16string_view aStyle) { return CreateTypedObject<TQuibImage>(aStyle); }

// ---- What raster and vector images share ---------------------------------------------

TQuibCustomImageResource* TQuibCustomImage::GetResource() const {
  // The cast gives null both when there is no resource and when the resource is of another class,
  // so callers need one test for the two cases.
  return dynamic_cast<TQuibCustomImageResource*>(Resource());
}

TGraphic* TQuibCustomImage::GetGraphic() const {
  TQuibCustomImageResource* resource = GetResource();
  return resource != nullptr ? resource->Graphic() : nullptr;
}

void TQuibCustomImage::PaintImage() {
  TQuibCustomImageResource* resource = GetResource();
  if (resource == nullptr) return;
  // Activated before GetGraphic, so that the graphic is taken from an active resource. The
  // matching Deactivate is in Draw, after the notes and the link are written.
  resource->Activate();
  if (TGraphic* graphic = GetGraphic()) PaintGraphic(resource, *graphic, ClientRect());
}

bool TQuibCustomImage::ComputeClientRect() {
  // Starts from the whole available area, which stays as it is while there is no image resource.
  // With one, the rectangle is fitted to the picture's pixel size before the base class continues
  // from it.
  SetClientRect(GetAvailableRect());
  if (const TQuibCustomImageResource* resource = GetResource()) {
    ScaleAndAlignClientRect(resource->PixelWidth(), resource->PixelHeight(), resource->FixedDimensions() ? 1 : 0);
  }
  return TQuibVisualObject::ComputeClientRect();
}

void TQuibCustomImage::Prepare(bool Continuing, bool NewLine) {
  TQuibVisualObject::Prepare(Continuing, NewLine);
  // The PDF writer gives the page group of a transparent image's layer its
  // transparency; without a layer there is none to give.
  if (FAlphaChannelKind != TAlphaChannelKind::akNone) {
    TQuibLayer* layer = Canvas().ActiveLayer();
    // The error leaves the function before the status becomes stPrepared, and Draw paints the
    // picture only in that state. It also keeps the null layer from being used on the next line.
    if (layer == nullptr) RaiseQuibError(TQuibMessage::NotPutOnLayer, "Transparent image");
    layer->SetHasAlphaChannel(true);
  }
  SetStatus(TStatus::stPrepared);
}

// Works from back to front: background, picture, border. The middle block runs once for each
// Prepare, because it ends by moving the status from stPrepared to stOk. A second call without a
// new Prepare repeats the background, the border and the text beside, but not the picture, its
// notes or its link.
void TQuibCustomImage::Draw() {
  TQuibCanvas& canvas = Canvas();
  const bool inCell = Parent() != nullptr && Parent()->ClassID() == TQuibVisualObjectClassID::voQuibCell;
  if (!Forbidden() && !inCell) canvas.PaintBackground(BorderRect(), RenderingManager());
  if (Status() == TStatus::stPrepared) {
    if (!Forbidden()) PaintImage();
    // Only the painting depends on Forbidden(). A forbidden image still gets its notes and link,
    // reaches stOk and marks its resource as in use.
    PutNotes();
    WriteLinkAndLocation();
    SetStatus(TStatus::stOk);
    if (TQuibCustomImageResource* resource = GetResource()) {
      resource->Deactivate();
      resource->SetInUse(true);
    }
  }
  if (!Forbidden() && !inCell) canvas.PaintBorder(BorderRect(), RenderingManager());
  PlaceTextBeside();
}

// ---- TQuibImage ---------------------------------------------------------------------------

TQuibImage::TQuibImage(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibCustomImage(aQuib, aParent, aStyle, WantPersistent) {}

// The image owns the video handle it was given through SetVideo; CloseVideo does nothing when
// there is none.
TQuibImage::~TQuibImage() { CloseVideo(); }

TQuibImage& TQuibImage::CreateClone(std::u16string_view aStyle) {
  // The cast is unchecked and relies on the base class making a clone of the same class as this
  // object.
  return static_cast<TQuibImage&>(TQuibVisualObject::CreateClone(aStyle));
}

// Only graphic values are accepted from the field. The value itself is fetched later, by
// AssignFieldValue in CheckAndLoad.
void TQuibImage::Bind(const TQuibVariant& aFieldID) { DoBind(aFieldID, {TValueKind::vkGraphic}); }

void TQuibImage::Compress(TCompressionScheme aCompressionScheme, std::int32_t aCompressionParam) {
  std::int32_t param = aCompressionParam;
  // Zero is replaced by the default before the comparison below, so that equal settings are
  // recognised: after Compress(csJpeg, 90), a call of Compress(csJpeg, 0) becomes 90 as well and
  // returns early. For schemes other than the two JPEG ones zero stays zero.
  if (param == 0 && aCompressionScheme == TCompressionScheme::csJpeg) param = DefaultJpegParam;
  if (param == 0 && aCompressionScheme == TCompressionScheme::csJpeg2000) param = DefaultJpeg2000Param;
  if (aCompressionScheme == FCompressionScheme && param == FCompressionParam) return;
  // Called before the members change, so that the old settings stay if the base class raises an
  // error.
  TQuibVisualObject::Compress(aCompressionScheme, param);
  FCompressionScheme = aCompressionScheme;
  FCompressionParam = param;
}

// The common gate of LoadAlphaChannel, AddMask and both MakeTransparent calls. All its checks come
// before the channel kind changes, so an image that is locked or belongs to a PDF/A document keeps
// its kind. The feature name goes into the messages.
void TQuibImage::RequireAlphaChannel(std::string_view aFeatureName, TAlphaChannelKind aKind) {
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  Quib().RequirePdfVersion(TPDFVersion::vsPDF14, aFeatureName);
  LoadQuibAdvFeatures();
  if (Quib().PDF_A()) RaiseQuibError(TQuibMessage::NotInPdfA, aFeatureName);
  // The kind can only go up, in the order in which the enumeration declares its values.
  // LoadAlphaChannel after ApplyMask therefore cannot take back a higher kind; only a new source
  // or a replay resets it.
  SetAlphaChannelKind(std::max(AlphaChannelKind(), aKind));
}

void TQuibImage::LoadAlphaChannel() { RequireAlphaChannel("LoadAlphaChannel", TAlphaChannelKind::akNative); }

// Queues a mask without applying it; the ApplyMask overloads then fill in the mask itself, as a
// value or as an object. The gate comes first, so a refused call adds no processor.
TQuibImageProcessor_ApplyMask& TQuibImage::AddMask(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2,
                                                   std::int32_t aY2, TImageMaskMode aMode,
                                                   std::int32_t aMasterOpacity) {
  RequireAlphaChannel("ApplyMask", TAlphaChannelKind::akAdded);
  auto processor = std::make_unique<TQuibImageProcessor_ApplyMask>(*this);
  processor->X1 = aX1;
  processor->Y1 = aY1;
  processor->X2 = aX2;
  processor->Y2 = aY2;
  processor->Mode = aMode;
  processor->MasterOpacity = aMasterOpacity;
  // Taken before the move, which leaves the local pointer empty. The processor itself does not
  // move when the list grows, so the reference holds until DoAssign clears the list.
  TQuibImageProcessor_ApplyMask& added = *processor;
  FProcessors.push_back(std::move(processor));
  return added;
}

void TQuibImage::ApplyMask(const TQuibVariant& aMask, std::int32_t aX, std::int32_t aY, TImageMaskMode aMode,
                           std::int32_t aMasterOpacity) {
  // This form gives one corner only; zeros stand in for the second.
  AddMask(aX, aY, 0, 0, aMode, aMasterOpacity).Mask = aMask;
}

void TQuibImage::ApplyMask(const TQuibVariant& aMask, std::int32_t aX1, std::int32_t aY1, std::int32_t aX2,
                           std::int32_t aY2, TImageMaskMode aMode, std::int32_t aMasterOpacity) {
  AddMask(aX1, aY1, aX2, aY2, aMode, aMasterOpacity).Mask = aMask;
}

void TQuibImage::ApplyMask(TQuibSourceObject& aMaskObject, std::int32_t aX, std::int32_t aY, TImageMaskMode aMode,
                           std::int32_t aMasterOpacity) {
  // The processor gets the object's address, not a copy, so the mask object has to live for as
  // long as the processor may use it.
  AddMask(aX, aY, 0, 0, aMode, aMasterOpacity).MaskObject = &aMaskObject;
}

void TQuibImage::ApplyMask(TQuibSourceObject& aMaskObject, std::int32_t aX1, std::int32_t aY1, std::int32_t aX2,
                           std::int32_t aY2, TImageMaskMode aMode, std::int32_t aMasterOpacity) {
  AddMask(aX1, aY1, aX2, aY2, aMode, aMasterOpacity).MaskObject = &aMaskObject;
}

void TQuibImage::MakeTransparent() {
  RequireAlphaChannel("MakeTransparent", TAlphaChannelKind::akAdded);
  // Keeps the processor's default settings; the overload with a colour replaces them.
  FProcessors.push_back(std::make_unique<TQuibImageProcessor_MakeTransparent>(*this));
}

void TQuibImage::MakeTransparent(platform::TColor aColor, std::int32_t aColorRange) {
  // Remembered because RequireAlphaChannel raises the kind before the range is checked. With a
  // range of 256 on an image without a channel, the kind goes from akNone to akAdded and back to
  // akNone, and no processor is queued.
  const TAlphaChannelKind kind = AlphaChannelKind();
  RequireAlphaChannel("MakeTransparent", TAlphaChannelKind::akAdded);
  if (aColorRange < 0 || aColorRange > 255) {
    // A refused call leaves the image as it was.
    SetAlphaChannelKind(kind);
    RaiseQuibError(TQuibMessage::InvalidArgument, "ColorRange", "MakeTransparent");
  }
  auto processor = std::make_unique<TQuibImageProcessor_MakeTransparent>(*this);
  processor->AutoTransparentColor = false;
  processor->TransparentColor = aColor;
  // The check above leaves 0 to 255, so the cast loses nothing.
  processor->Range = static_cast<std::uint8_t>(aColorRange);
  FProcessors.push_back(std::move(processor));
}

// Loads an image that is assigned but not yet loaded. Without an image resource the caller gets an
// empty bitmap, not a null pointer.
std::unique_ptr<TBitmap> TQuibImage::GetBitmap() {
  if (Status() == TStatus::stAssigned) CheckAndLoad();
  TQuibImageResource* resource = GetImageResource();
  if (resource == nullptr) return std::make_unique<TBitmap>();
  resource->Activate();
  platform::TBitmap pixels;
  resource->CreatePdfBitmap(pixels);
  // A copy in every case: the resource keeps no reference to it.
  return std::make_unique<TBitmap>(std::move(pixels));
}

TQuibImageResource* TQuibImage::GetImageResource() const { return dynamic_cast<TQuibImageResource*>(Resource()); }

// Takes over the handle and closes the one held before. The handle already held must not be passed
// again, since it would be closed first and then kept.
void TQuibImage::SetVideo(QuibVideo* aVideo, std::string aFileName, std::int32_t aFrameCount) {
  CloseVideo();
  FVideo = aVideo;
  FVideoFileName = std::move(aFileName);
  FVideoFrameCount = aFrameCount;
}

void TQuibImage::CloseVideo() {
  if (FVideo == nullptr) return;
  LoadQuibLib().QuibLib_VideoClose(FVideo);
  // Clearing the handle makes a repeated call do nothing, which the destructor and SetVideo rely
  // on, as they call this without a test.
  FVideo = nullptr;
  FVideoFileName.clear();
  FVideoFrameCount = 0;
}

void TQuibImage::CheckAndLoad() {
  // An open video is kept while the source is still the same file: loading a.avi again reuses the
  // handle, while changing to b.avi closes it. The names are compared exactly, letter case
  // included, so SetVideo needs the name in the same UTF-8 form. Sources of other kinds do not
  // close the video here.
  if (FVideo != nullptr && SourceKind() == TQuibVisualObjectSourceKind::srFile &&
      UnicodeToUtf8(VariantToStr(Source())) != FVideoFileName) {
    CloseVideo();
  }
  // An image bound to a picture field shows the current record's picture.
  AssignFieldValue();
  TQuibCustomImage::CheckAndLoad();
  // A load that sets no item count still leaves one item, so a loaded image does not report zero.
  if (Status() == TStatus::stLoaded && GetItemCount() == 0) SetItemCount(1);
}

bool TQuibImage::BeforePut() {
  // Loaded while recording, so that the record of the load precedes the
  // put that replays it.
  if (Status() == TStatus::stAssigned) CheckAndLoad();
  // The result does not refuse the put; a failed load can stop it only by raising an error.
  return true;
}

void TQuibImage::DoAssign(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject,
                          const TQuibVisualObjectDriverClass* aDriverClass, const TQuibVariant& aSelection,
                          TQuibVisualObjectSourceKind aSourceKind) {
  // Runs first, so that an error raised here leaves the earlier masks and channel kind in place.
  // Because the lines below reset both, masks and transparency have to be requested after the
  // source is assigned, not before.
  TQuibCustomImage::DoAssign(aSource, aSourceObject, aDriverClass, aSelection, aSourceKind);
  // A new source starts without masks.
  FProcessors.clear();
  SetAlphaChannelKind(TAlphaChannelKind::akNone);
}

// Records no pixels, only the alpha flag and the ID of the resource, by which ReplayImageSource
// finds the picture again. An empty ID stands for an image without content.
void TQuibCustomImage::RecordImageSource() {
  TRecordWriter* recorder = ActiveRecorder();
  if (recorder == nullptr) return;
  const TQuibCustomImageResource* resource = GetResource();
  if (Status() == TStatus::stEmpty || resource == nullptr) {
    recorder->WriteRecord<TQuibOpCode::ImageSource>(false, std::u16string_view());
  } else {
    recorder->WriteRecord<TQuibOpCode::ImageSource>(resource->HasAlphaChannel(),
                                                    std::u16string_view(resource->ResID()));
  }
}

void TQuibCustomImage::ReplayRecord(TContentReplay& aReplay) {
  const TDecodedRecord& record = aReplay.Record();
  // The positions follow the order in which RecordImageSource writes them: 0 is the alpha flag, 1
  // the resource's ID. Both places have to change together.
  aReplay.ObjectAs<TQuibCustomImage>().ReplayImageSource(record.Boolean(0), record.String(1));
}

// Looks for the picture in two places, first among the player's own graphics, then among the
// resources of the component that made the recording. The result is assigned like any other
// graphic source.
void TQuibCustomImage::ReplayImageSource(bool HasAlphaChannel, std::u16string_view aResID) {
  std::shared_ptr<TGraphic> graphic;
  if (aResID.empty()) {
    // An empty object: an empty bitmap loads as one.
    graphic = std::make_shared<TBitmap>();
  } else {
    TQuibDocument* player = Quib().Player();
    if (player != nullptr) graphic = player->GetImageGraphic(aResID);
    // A recording kept in memory has no resources of its own: the
    // component that recorded it still holds them.
    if (graphic == nullptr && player != nullptr && player->RecordingQuib() != nullptr) {
      const auto* resource = dynamic_cast<const TQuibGraphicResource*>(
          player->RecordingQuib()->Resources().FindByID(aResID));
      // A resource of another class under that ID counts as not found and ends in the error below.
      if (resource != nullptr) graphic = resource->MakeGraphic();
    }
    // Also reached when there is no player at all, since neither look-up can then run.
    if (graphic == nullptr) RaiseQuibError(TQuibMessage::FileCorrupted, UnicodeToUtf8(aResID));
  }
  {
    // The load that follows records the source again.
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    Assign(*graphic);
  }
  // Assign was given a plain reference, so this member keeps the graphic alive after the local
  // pointer is gone. It is set after Assign, so the graphic of an earlier replay is released only
  // once the new source is in place.
  FReplayedGraphic = std::move(graphic);
  // Has to follow Assign, because TQuibImage::DoAssign sets the kind back to akNone. It is set
  // directly, without the checks of RequireAlphaChannel, and a recorded channel comes back as
  // akNative even if masks had made it.
  SetAlphaChannelKind(HasAlphaChannel ? TAlphaChannelKind::akNative : TAlphaChannelKind::akNone);
}

// ---- Driver look-ups ----------------------------------------------------------------------

bool TQuibImage::FindFileDriver(std::u16string_view aFileName, const TQuibVariant& /*aSelection*/,
                                const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  // The extension alone decides; the file is not opened here. For example, photo.jpeg gives the
  // JPEG driver, scan.tif the external one, and clip.mp4 the video driver, but only when not
  // probing. When the result is false, aDriverClass keeps the caller's value.
  const std::u16string extension = UpperCaseExtension(aFileName);
  if (extension.empty()) return false;
  for (const TOwnFormat& format : OwnFormats()) {
    if (format.Extension != extension) continue;
    // A bare metafile is a vector image.
    if (Probing && format.Driver == &TQuibImageDriver_Metafile::ClassInfo) return false;
    aDriverClass = format.Driver;
    return true;
  }
  if (std::find(CodecFormats.begin(), CodecFormats.end(), extension) != CodecFormats.end()) {
    aDriverClass = &TQuibImageDriver_External::ClassInfo;
    return true;
  }
  // Videos, when asked directly: a bare video source is a media clip.
  if (!Probing && std::find(VideoFormats.begin(), VideoFormats.end(), extension) != VideoFormats.end()) {
    aDriverClass = &TQuibImageDriver_Video::ClassInfo;
    return true;
  }
  return false;
}

bool TQuibImage::FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& /*aSelection*/,
                                  const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  if (const platform::Clipboard* clipboard = ClipboardOf(aObject)) {
    // A metafile on the clipboard is a vector image when the canvas chooses.
    if (clipboard->HasFormat(platform::TClipboardFormat::MetafilePicture)) {
      // Returns without trying the bitmap: a clipboard that holds both formats is declined while
      // probing and read as a metafile otherwise.
      if (Probing) return false;
      aDriverClass = &TQuibImageDriver_Metafile::ClassInfo;
      return true;
    }
    if (!clipboard->HasFormat(platform::TClipboardFormat::Bitmap)) return false;
    aDriverClass = &TQuibImageDriver_Bitmap::ClassInfo;
    return true;
  }
  // An object that is neither the clipboard nor a graphic is declined, so that it can be offered
  // to another class.
  const auto* graphic = dynamic_cast<const TGraphic*>(&aObject);
  if (graphic == nullptr) return false;
  switch (graphic->GraphicType()) {
    case TQuibGraphicType::grBitmap:
      aDriverClass = &TQuibImageDriver_Bitmap::ClassInfo;
      return true;
    case TQuibGraphicType::grIcon:
      aDriverClass = &TQuibImageDriver_Icon::ClassInfo;
      return true;
    case TQuibGraphicType::grJpeg:
      aDriverClass = &TQuibImageDriver_Jpeg::ClassInfo;
      return true;
    case TQuibGraphicType::grMetafile:
      // The same rule as for metafile names in FindFileDriver: taken only when an image is asked
      // for directly.
      if (Probing) return false;
      aDriverClass = &TQuibImageDriver_Metafile::ClassInfo;
      return true;
    default:
      return false;
  }
}

bool TQuibImage::FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                                 const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  // A bare value given to the canvas is a text, never a handle.
  if (Probing) return false;
  // An integer does not tell what kind of handle it is, so the platform is asked for a bitmap, an
  // icon and a metafile in turn, and the first match wins.
  const std::optional<std::int32_t> handle = GraphicHandleOf(aValue);
  if (!handle) return false;
  if (platform::GraphicOfHandle(*handle, platform::TGraphicHandleKind::Bitmap)) {
    aDriverClass = &TQuibImageDriver_Bitmap::ClassInfo;
    return true;
  }
  if (platform::GraphicOfHandle(*handle, platform::TGraphicHandleKind::Icon)) {
    aDriverClass = &TQuibImageDriver_Icon::ClassInfo;
    return true;
  }
  // Stricter than the two tests above: the metafile's bytes must also load, not just be found.
  if (IsValidMetafileHandle(aValue)) {
    aDriverClass = &TQuibImageDriver_Metafile::ClassInfo;
    return true;
  }
  return false;
}

}  // namespace quib
