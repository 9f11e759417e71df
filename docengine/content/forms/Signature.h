#pragma once
// The document's signature: a form field (TQuibSignature) that marks where
// and how the finished PDF file is signed by the security library. It
// names one of the component's certificates and carries a reason, contact
// information, a signing time and the parameters of a time-stamping
// server; it shows a picture (by default the security library's) and a
// text made from those parameters, painted by the canvas's signature
// resource. A document holds one signature at most, never on a layer.
// Its driver (TQuibSignatureDriver) makes the picture and text objects as
// the signature loads.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/content/forms/Control.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/resources/SignatureResource.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/values/DateTime.h"

namespace quib {

class TQuibImage;
class TQuibText;
class TQuibSignatureResource;

class TQuibSignature final : public TQuibControl, public TQuibSignatureParts {
 public:
  static const TQuibVisualObjectClass ClassInfo;

  // No certificate (-1); the environment's reason and appearance format;
  // signed at the document's start; printable, visible, writable. Its
  // resource is the canvas's signature resource, and it is the canvas's
  // signature.
  TQuibSignature(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  ~TQuibSignature() override;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  // "Signature".
  std::u16string GetDescription() const override;
  // The canvas's signature resource, whatever the source's binding made
  // of the object's own resource; the PDF canvas writes its appearance
  // before the widget.
  TQuibResource* InteractiveResource() const override;
  TQuibSignatureResource& SignatureResource() const { return *FSignatureResource; }

  // An index into the component's certificates; -1 for none. "042" with
  // "Certificate" out of range; "020" unless the certificate's store is
  // "FILE" or, in any letter case, "MY". Recorded with the certificate's ID.
  std::int32_t Certificate() const { return FCertificate; }
  void SetCertificate(std::int32_t aValue);
  // Nothing for the same text in another letter case.
  const std::u16string& ContactInfo() const { return FContactInfo; }
  void SetContactInfo(std::u16string_view aValue);
  const std::u16string& Reason() const { return FReason; }
  void SetReason(std::u16string_view aValue);
  TDateTime SigningTime() const { return FSigningTime; }
  // The name=value lines of the time-stamping server; empty for none.
  const TParamLines& TimeStampingParams() const { return FTimeStampingParams; }
  // Signed at that time, without a time-stamping server.
  void TimeStamp(TDateTime aDateTime);
  // Time-stamped by the server with the connection parameters (lines of
  // name=value), signed at the document's start; "041" naming "TsaServer"
  // for an empty server.
  void TimeStamp(std::u16string_view aTsaServer, std::span<const std::u16string> aConnectionParams);
  // The parameters as a text of lines, or one line split at ";" outside
  // quotes.
  void TimeStamp(std::u16string_view aTsaServer, std::u16string_view aConnectionParams);

  // "020" without a certificate; the default picture as the source of a
  // signature without one; the field's load, which makes the appearance.
  void CheckAndLoad() override;

  // The appearance's objects, made by the driver as the signature loads.
  void SetAppearance(std::unique_ptr<TQuibVisualObject> aImage, std::unique_ptr<TQuibVisualObject> aText);
  // Writes the record of the picture's resource.
  void RecordAppearanceImage(std::u16string_view aResID);

  // The parts the signature's resource paints and signs with.
  const TQuibSignature* Signature() const override { return this; }
  TQuibVisualObject* AppearanceImage() const override { return FQuibImage.get(); }
  // The text only with a format.
  TQuibVisualObject* AppearanceText() const override { return Format().empty() ? nullptr : FQuibText.get(); }
  bool AppearanceVisible() const override { return Visible(); }
  TRect AppearanceRect() const override { return ClientRect(); }
  TSignatureParams SigningParams() const override;

  // Picture sources, as the image takes them: the driver is the signature's.
  static bool FindFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                             const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                               const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                              const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

  // The records of the certificate, contact, reason, time stamp and the
  // picture's resource, and their replay.
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::Certificate, TQuibOpCode::ContactInfo,
                                              TQuibOpCode::Reason, TQuibOpCode::TimeStamp,
                                              TQuibOpCode::SignatureImage};
  static void ReplayRecord(TContentReplay& aReplay);

 protected:
  // 40 mm by 40 mm.
  std::int32_t GetDefaultWidth() const override;
  std::int32_t GetDefaultHeight() const override;
  // The field's check, then "025" on a layer.
  bool BeforePut() override;
  // The appearance painted by the resource, the field drawn, the resource
  // in use.
  void Draw() override;
  // The border rectangle in the signature's brush, on every canvas.
  void DrawBackground() override;

 private:
  void CheckChangeable() const;
  void LoadDefaultImage();
  void AssignReplayedImage(std::u16string_view aResID);

  std::unique_ptr<TQuibVisualObject> FQuibImage;
  std::unique_ptr<TQuibVisualObject> FQuibText;
  std::int32_t FCertificate = -1;
  std::u16string FContactInfo;
  std::unique_ptr<TJPEGImage> FDefaultImage;
  std::shared_ptr<TGraphic> FReplayedImage;
  std::u16string FReason;
  TDateTime FSigningTime = 0;
  TParamLines FTimeStampingParams;
  TQuibSignatureResource* FSignatureResource = nullptr;
};

// The signature's driver: the picture from the signature's source and the
// text from its parameters and format, made as it loads.
class TQuibSignatureDriver final : public TQuibControlDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 30;

  using TQuibControlDriver::TQuibControlDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  TQuibSignature& Signature() const;
  void Load() override;
  // The widget's appearance: the resource's form.
  std::int32_t AppearanceObjNo() const override;
  // The field, then its default appearance goes to the resource (the
  // interactive form's /DA).
  void WritePdf() override;
  // Lines of PDF code for the signature's widget; the signature writes
  // none of its own, so the list stays empty.
  const std::vector<std::string>& PdfCode() const { return FPdfCode; }

 private:
  std::vector<std::string> FPdfCode;
};

}  // namespace quib
