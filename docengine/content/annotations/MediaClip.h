#pragma once
// Media clips: an image, sound or video file embedded in the PDF document
// and played in the page, in a window or full screen by the reader, through
// a screen annotation whose rendition action plays the clip with its play
// and screen parameters. Every clip naming the same file shares one
// embedded file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/content/annotations/EmbeddedFile.h"
#include "docengine/content/annotations/InteractiveObject.h"
#include "docengine/content/annotations/MediaClipTypes.h"

namespace quib {

class TPdfCanvas;

// Where the reader plays the clip. Stored as a byte.
enum class TMediaDisplayMode : std::uint8_t { mdInPlace, mdFloatingWindow, mdFullScreen, mdHidden };

// The embedded file of media clips.
class TQuibMediaClipResource final : public TQuibInteractiveObjectResource {
 public:
  using TQuibInteractiveObjectResource::TQuibInteractiveObjectResource;
  std::u16string_view ResIDRoot() const override { return u"Media"; }
  // csAuto: deflated under cpHigh only.
  void ChooseCompression() override;
};

class TQuibMediaClipDriver;

class TQuibMediaClip final : public TQuibInteractiveObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;

  // Played once, in place, without controls, at volume 0.
  TQuibMediaClip(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  TQuibMediaClip& CreateClone(std::u16string_view aStyle) {
    return static_cast<TQuibMediaClip&>(TQuibVisualObject::CreateClone(aStyle));
  }
  // Only csAuto, csNone and csZlib ("073").
  void Compress(TCompressionScheme aCompressionScheme, std::int32_t aCompressionParam) override {
    CompressEmbeddedFile(aCompressionScheme, aCompressionParam);
  }

  // Each setter: nothing for the current value; "056" while locked; "042"
  // naming the property for a value out of range; stored and recorded.
  bool AutoStart() const { return FAutoStart; }
  void SetAutoStart(bool aValue);
  TMediaDisplayMode DisplayMode() const { return FDisplayMode; }
  void SetDisplayMode(TMediaDisplayMode aValue);
  // Seconds; -1 plays the whole clip, 0 leaves it to the reader.
  std::int32_t Duration() const { return FDuration; }
  void SetDuration(std::int32_t aValue);
  std::int32_t RepeatCount() const { return FRepeatCount; }
  void SetRepeatCount(std::int32_t aValue);
  bool ShowControls() const { return FShowControls; }
  void SetShowControls(bool aValue);
  // 0 to 100.
  std::int32_t Volume() const { return FVolume; }
  void SetVolume(std::int32_t aValue);

  TQuibMediaClipResource* MediaClipResource() const;
  TQuibMediaClipDriver* Driver() const;
  const TInteractiveResourceClass* ResourceClass() const override;

  static constexpr std::array ReplayedOpCodes{TQuibOpCode::AutoStart,    TQuibOpCode::DisplayMode,
                                              TQuibOpCode::Duration,     TQuibOpCode::RepeatCount,
                                              TQuibOpCode::ShowControls, TQuibOpCode::Volume};
  static void ReplayRecord(TContentReplay& aReplay);

  // The driver of the file's media group, video asked first; none for a
  // file of another kind. Also when probing: the canvas asks the clip last.
  static bool FindFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                             const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

 protected:
  // The largest 4:3 rectangle in the available one, aligned.
  bool ComputeClientRect() override;

 private:
  template <TQuibOpCode Op, class T>
  void Change(T& aField, T aValue, bool aInRange, std::string_view aProperty);

  bool FAutoStart = false;
  TMediaDisplayMode FDisplayMode = TMediaDisplayMode::mdInPlace;
  std::int32_t FDuration = 0;
  std::int32_t FRepeatCount = 1;
  bool FShowControls = false;
  std::int32_t FVolume = 0;
};

// The driver of a clip: it loads the embedded file, knows its MIME type
// and writes the screen annotation with the objects that play the clip.
// The three classes differ only in their media group.
class TQuibMediaClipDriver : public TQuibInteractiveObjectDriver {
 public:
  using TQuibInteractiveObjectDriver::TQuibInteractiveObjectDriver;

  TQuibMediaClip& MediaClip() const;
  // group/subtype, set when the file is loaded.
  const std::string& MimeType() const { return FMimeType; }
  virtual TMediaGroup MediaGroup() const = 0;

  void Load() override;
  // The base work, then the MIME type of the file's extension.
  void ResourceLoaded() override;
  std::u16string Hint() const override;
  // The screen annotation over the client rectangle, triggering the
  // rendition action.
  void WriteSubtypeEntries() override;
  // The annotation, then the media clip data, the play parameters, the
  // screen parameters (for a clip not in place or with a background), the
  // rendition and its action.
  void WritePdf() override;

 private:
  // The clip's look on the page before it plays: its background, if any.
  void WriteAppearance(TPdfCanvas& aPdf);

  std::int32_t FActionObjNo = 0;
  std::int32_t FAppearanceObjNo = 0;
  std::string FMimeType;
};

template <TMediaGroup Group, std::uint8_t Index>
class TQuibMediaClipDriverOf final : public TQuibMediaClipDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = Index;
  using TQuibMediaClipDriver::TQuibMediaClipDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
  TMediaGroup MediaGroup() const override { return Group; }
};

using TQuibMediaClipDriver_Image = TQuibMediaClipDriverOf<TMediaGroup::mgImage, 21>;
using TQuibMediaClipDriver_Sound = TQuibMediaClipDriverOf<TMediaGroup::mgAudio, 22>;
using TQuibMediaClipDriver_Video = TQuibMediaClipDriverOf<TMediaGroup::mgVideo, 23>;
// Defined with their names in MediaClip.cpp.
template <>
const TQuibVisualObjectDriverClass TQuibMediaClipDriver_Image::ClassInfo;
template <>
const TQuibVisualObjectDriverClass TQuibMediaClipDriver_Sound::ClassInfo;
template <>
const TQuibVisualObjectDriverClass TQuibMediaClipDriver_Video::ClassInfo;

}  // namespace quib
