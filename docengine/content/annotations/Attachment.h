#pragma once
// File attachments: a file embedded in the PDF document and shown on the
// page as one of four icons, which the reader opens or saves. Every
// attachment naming the same file shares one embedded file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/content/annotations/EmbeddedFile.h"
#include "docengine/content/annotations/InteractiveObject.h"

namespace quib {

// Stored as a byte.
enum class TAttachmentIcon : std::uint8_t { icPaperClip, icPushPin, icGraph, icTag };

// The embedded file of attachments, with the page it was first loaded on.
class TQuibAttachmentResource final : public TQuibInteractiveObjectResource {
 public:
  TQuibAttachmentResource(TQuib& aQuib, const TQuibInteractiveObject& aOriginalObject, std::u16string aFileName);

  std::int32_t PageNumber() const { return FPageNumber; }
  void SetPageNumber(std::int32_t aValue) { FPageNumber = aValue; }

  std::u16string_view ResIDRoot() const override { return u"Attach"; }
  // csAuto by the component's policy: cpHigh deflates every file, cpFast
  // none; cpNormal deflates all but the image (other than .bmp), sound and
  // video files, whose data is compressed already.
  void ChooseCompression() override;

 private:
  std::int32_t FPageNumber = 0;
};

class TQuibAttachmentDriver;

class TQuibAttachment final : public TQuibInteractiveObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;

  // Titled "Attachment", shown as a paper clip.
  TQuibAttachment(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  TQuibAttachment& CreateClone(std::u16string_view aStyle) {
    return static_cast<TQuibAttachment&>(TQuibVisualObject::CreateClone(aStyle));
  }
  // Only csAuto, csNone and csZlib ("073").
  void Compress(TCompressionScheme aCompressionScheme, std::int32_t aCompressionParam) override {
    CompressEmbeddedFile(aCompressionScheme, aCompressionParam);
  }

  // Nothing for the current icon; "056" while locked; stored and recorded.
  TAttachmentIcon Icon() const { return FIcon; }
  void SetIcon(TAttachmentIcon aValue);

  TQuibAttachmentResource* AttachmentResource() const;
  const TInteractiveResourceClass* ResourceClass() const override;

  static constexpr std::array ReplayedOpCodes{TQuibOpCode::AttachmentIcon};
  static void ReplayRecord(TContentReplay& aReplay);

  // Any file, unless another class is asked first.
  static bool FindFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                             const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

 protected:
  // The icon's pixel size, aligned in the available rectangle.
  bool ComputeClientRect() override;

 private:
  TAttachmentIcon FIcon = TAttachmentIcon::icPaperClip;
};

class TQuibAttachmentDriver final : public TQuibInteractiveObjectDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 20;

  using TQuibInteractiveObjectDriver::TQuibInteractiveObjectDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  TQuibAttachment& Attachment() const;

  // The embedded file, which notes the page it is loaded on.
  void Load() override;
  // The attachment's description.
  std::u16string GetContentsText() const override;
  std::u16string Hint() const override;
  // The icon over the client rectangle, referring to the file.
  void WriteSubtypeEntries() override;
};

}  // namespace quib
