#pragma once
// The resource of the document's signature on the PDF canvas: the
// appearance stream the canvas paints the signature's picture and text
// into, written as a form external object the size of the signature's
// client rectangle, with a resources dictionary of its own that names the
// picture and the appearance's fonts (also the interactive form's default
// resources); and the signing parameters handed to the security library.

#include <cstdint>
#include <string>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/resources/SignatureResource.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/PdfXObject.h"

namespace quib {

class TPdfCanvas;

class TQuibSignatureResource_PDF final : public TQuibSignatureResource, public TPdfSignatureAppearance {
 public:
  // Reserves the numbers of the appearance object and its resources
  // dictionary on the PDF canvas; in PDF/A the appearance draws in sRGB.
  TQuibSignatureResource_PDF(TDocumentHost& aQuib, TQuibSignatureParts& aSignature, TPdfCanvas& aCanvas);

  // The picture and the text put into the appearance stream, at (0, 0) to
  // the client rectangle's size, the page then being that size.
  void PaintAppearance() override;
  // The appearance object, once, when something was painted: a form the
  // size of the client rectangle in points, deflated under the high
  // compression policy.
  void SaveToPdf() override;

  const TQuibSignature* Signature() const override { return Parts().Signature(); }
  TQuibMemoryStream& PdfCode() override { return FPdfCode; }
  // The certificate's ID, the signing time ("." before the fraction,
  // whatever the locale), the author, contact and reason, and the
  // time-stamping parameters, as UTF-8 lines of texts the system's ANSI
  // code page holds ("083" otherwise); "000" when the library refuses them.
  void AssignAdvSecurityParams() override;
  // The appearance's resources dictionary: the picture's image (written
  // first unless in the first pass) and the fonts the appearance used.
  void WriteResourcesDictionary() override;
  std::int32_t ResourcesDicObjNo() const override { return FPdfResourcesDicObjNo; }
  const std::string& PdfAppString() const override { return FPdfAppString; }
  // The field's default appearance, from its driver when the widget is written.
  void SetPdfAppString(std::string aValue) { FPdfAppString = std::move(aValue); }
  const TFontManagerRefs& FontManagers() const { return FFontManagers; }

 private:
  TPdfCanvas& FCanvas;
  std::string FPdfAppString;
  TQuibMemoryStream FPdfCode;
  TFontManagerRefs FFontManagers;
  std::int32_t FPdfResourcesDicObjNo = 0;
};

// The signing time as the security library reads it: days since
// 1899-12-30 with ten decimals after a ".", whatever the locale.
std::string SigningTimeText(double aLocalTime);

}  // namespace quib
