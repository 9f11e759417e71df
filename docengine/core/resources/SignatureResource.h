#pragma once
// The resource of the document's signature: what its appearance (a
// picture and a text in the signature's client rectangle) is painted
// with. The canvas makes one for the signature (CreateSignatureResource):
// the PDF canvas one that paints into an appearance stream of its own
// (TQuibSignatureResource_PDF), the other canvases one that paints on the
// page (TQuibSignatureResource_All).
//
// The resource knows its signature through TQuibSignatureParts, which the
// signature field implements: the objects its appearance is made of and
// the parameters the security library signs the file with.

#include <string>
#include <string_view>

#include "docengine/core/resources/QuibResource.h"
#include "docengine/core/values/QuibRect.h"

namespace quib {

class TQuibSignature;
class TQuibVisualObject;

// What the security library is told of a signature.
struct TSignatureParams {
  // The certificate's ID (TQuib::GetCertificateID).
  std::u16string CertID;
  // Days since 1899-12-30, local time.
  double LocalTime = 0;
  std::u16string Reason;
  std::u16string ContactInfo;
  // Lines of name=value ("TsaServer" first among them); empty without a
  // time stamp.
  std::u16string TimeStampParams;
};

class TQuibSignatureParts {
 public:
  virtual const TQuibSignature* Signature() const = 0;
  // The appearance's picture and text objects; nullptr for a part the
  // appearance leaves out (no picture, or an empty format).
  virtual TQuibVisualObject* AppearanceImage() const = 0;
  virtual TQuibVisualObject* AppearanceText() const = 0;
  virtual bool AppearanceVisible() const = 0;
  // Where the signature was put, in document units.
  virtual TRect AppearanceRect() const = 0;
  virtual TSignatureParams SigningParams() const = 0;

 protected:
  ~TQuibSignatureParts() = default;
};

class TQuibSignatureResource : public TQuibResource {
 public:
  static constexpr std::u16string_view IDRoot = u"Signature";

  TQuibSignatureResource(TDocumentHost& aQuib, TQuibSignatureParts& aSignature);

  std::u16string_view ResIDRoot() const override { return IDRoot; }
  // The signature belongs to its document: a replay makes it anew.
  bool KeptForReplay() const override { return false; }
  // Paints the signature's appearance.
  virtual void PaintAppearance() = 0;

  TQuibSignatureParts& Parts() const { return FSignature; }
  TQuibVisualObject* GetAppearanceImage() const { return FSignature.AppearanceImage(); }
  TQuibVisualObject* GetAppearanceText() const { return FSignature.AppearanceText(); }

 private:
  TQuibSignatureParts& FSignature;
};

// The resource on canvases that draw pages themselves: the appearance goes
// onto the page, at the signature's client rectangle, when it is visible.
class TQuibSignatureResource_All : public TQuibSignatureResource {
 public:
  using TQuibSignatureResource::TQuibSignatureResource;
  void PaintAppearance() override;
};

}  // namespace quib
