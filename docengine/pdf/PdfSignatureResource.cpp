/*
 * Paints a signature's picture and text into a form object and writes that form with a resources
 * dictionary of its own. The constructor reserves both object numbers, so that the form can name
 * its dictionary whichever is written first. PaintAppearance turns the canvas towards the
 * appearance and passes it FFontManagers; SaveToPdf writes the collected FPdfCode, and the canvas
 * asks for the dictionary through WriteSignatureResources. The dictionary has to follow the
 * painting, because it lists the fonts gathered there. AssignAdvSecurityParams is separate from
 * the drawing: it hands the signing parameters to the security library as lines of text.
 */
#include "docengine/pdf/PdfSignatureResource.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

// Named in the errors raised here, also in those that come from AssignAdvSecurityParams and its
// helpers.
constexpr std::string_view SaveMethod = "TQuibSignatureResource_PDF.SaveToPdf";
constexpr int SigningTimeDecimals = 10;

// A text of the parameters: UTF-8 of a text the system's ANSI code page
// holds, on one line.
std::string ParamText(std::u16string_view aText) {
  // The ANSI form only shows that the conversion succeeds; it is dropped, and the UTF-8 form is
  // returned.
  std::string ansi;
  if (!TryUnicodeToAnsi(aText, SystemAnsiCodePage(), ansi)) RaiseQuibError(TQuibMessage::AnsiStringRequired, SaveMethod);
  std::string text = UnicodeToUtf8(aText);
  // A line break within a value would end its "name=value" line early and make the remainder a
  // line of its own.
  if (text.find_first_of("\r\n") != std::string::npos) RaiseQuibError(TQuibMessage::AnsiStringRequired, SaveMethod);
  return text;
}

void AddLine(std::string& aLines, std::string_view aName, std::string_view aValue) {
  aLines += aName;
  aLines += '=';
  aLines += aValue;
  aLines += "\r\n";
}

}  // namespace

// 45000.5 becomes "45000.5000000000". A value too long for the 64 characters makes to_chars report
// an error, which is raised and not cut short.
std::string SigningTimeText(double aLocalTime) {
  std::array<char, 64> text{};
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), aLocalTime, std::chars_format::fixed, SigningTimeDecimals);
  // to_chars writes infinities and NaN as words without an error, so they need a test of their
  // own.
  if (error != std::errc{} || !std::isfinite(aLocalTime)) RaiseQuibError(TQuibMessage::InternalError, SaveMethod);
  return {text.data(), end};
}

TQuibSignatureResource& TPdfCanvas::CreateSignatureResource(TQuibSignatureParts& aSignature) {
  TQuib& quib = Quib();
  return quib.Resources().Make<TQuibSignatureResource_PDF>(quib, aSignature, *this);
}

void TPdfCanvas::WriteSignatureResources() {
  // Without a signature appearance there is no dictionary to write.
  if (TPdfSignatureAppearance* appearance = SignatureAppearance()) appearance->WriteResourcesDictionary();
}

TQuibSignatureResource_PDF::TQuibSignatureResource_PDF(TDocumentHost& aQuib, TQuibSignatureParts& aSignature,
                                                       TPdfCanvas& aCanvas)
    : TQuibSignatureResource(aQuib, aSignature), FCanvas(aCanvas) {
  SetPdfObjNo(aCanvas.NewObjNo());
  FPdfResourcesDicObjNo = aCanvas.NewObjNo();
  // Stands first in the stream, so that the colour space is selected before anything is painted.
  // The name sRGB is resolved by the "/ColorSpace" entry of WriteResourcesDictionary.
  if (Quib().PDF_A()) FPdfCode.WriteLine("/sRGB cs /sRGB CS");
}

void TQuibSignatureResource_PDF::PaintAppearance() {
  TQuib& quib = Quib();
  const TRect rect = Parts().AppearanceRect();
  const auto width = static_cast<std::int32_t>(RectWidth(rect));
  const auto height = static_cast<std::int32_t>(RectHeight(rect));
  TPageFormat box;
  box.PaperWidth = width;
  box.PaperHeight = height;
  // The canvas draws into the appearance, the page being its box, until
  // the painting ends, also by an error.
  struct TPainting {
    TQuib& Quib;
    TPdfCanvas& Canvas;
    TPageFormat Page;
    // Page holds the format that the exchange returned when the guard was made; swapping it back
    // restores the document's page.
    ~TPainting() {
      Quib.ExchangePageFormat(std::move(Page));
      Canvas.SetPaintingSignature(nullptr);
    }
  } painting{quib, FCanvas, quib.ExchangePageFormat(std::move(box))};
  // Set once the guard exists, so that an error in either Put below still resets it.
  FCanvas.SetPaintingSignature(&FFontManagers);
  const TRect appearance{0, 0, width, height};
  // The picture goes first, so that the text is painted over it.
  if (TQuibVisualObject* image = GetAppearanceImage()) image->Put(appearance);
  if (TQuibVisualObject* text = GetAppearanceText()) text->Put(appearance);
}

void TQuibSignatureResource_PDF::SaveToPdf() {
  // Tested before the reserved object is begun, so that neither a repeated call nor an empty
  // stream leaves an object half written.
  if (SavedToPdf() || FPdfCode.Size() == 0) return;
  const TQuib& quib = Quib();
  const TRect rect = Parts().AppearanceRect();
  const std::int32_t objNo = FCanvas.BeginReservedObject(PdfObjNo());
  FCanvas.EmitLine("/Type/XObject");
  FCanvas.EmitLine("/Subtype/Form");
  // The box starts at 0 0 because PaintAppearance puts both parts at (0, 0); its size comes from
  // the same rectangle.
  FCanvas.EmitLine("/BBox[0 0 " + FCanvas.PdfLength(static_cast<std::int32_t>(RectWidth(rect))) + " " +
                   FCanvas.PdfLength(static_cast<std::int32_t>(RectHeight(rect))) + "]");
  FCanvas.EmitLine("/Resources " + ObjRef(FPdfResourcesDicObjNo));
  FCanvas.WriteStreamObject(FPdfCode, objNo, quib.CompressionPolicy() == TCompressionPolicy::cpHigh);
  TQuibSignatureResource::SaveToPdf();
}

void TQuibSignatureResource_PDF::WriteResourcesDictionary() {
  TQuibVisualObject* image = GetAppearanceImage();
  TQuibResource* picture = image != nullptr ? image->Resource() : nullptr;
  // Has to happen before the dictionary is begun, since the picture is an object of its own and
  // cannot be written inside another one.
  if (picture != nullptr && !FCanvas.DummyOutput() && !picture->SavedToPdf()) picture->SaveToPdf();
  FCanvas.BeginReservedObject(FPdfResourcesDicObjNo);
  FCanvas.EmitLine("/ProcSet[/PDF/Text/ImageC]");
  if (FCanvas.SrgbColorSpaceObjNo() != 0) {
    FCanvas.EmitLine("/ColorSpace <</sRGB " + ObjRef(FCanvas.SrgbColorSpaceObjNo()) + ">>");
  }
  // A font the appearance only measured with (a line that did not fit)
  // wrote no object: nothing may name it.
  bool listed = false;
  for (const auto& manager : FFontManagers) {
    if (manager->PdfObjNo() == 0) continue;
    // Opened at the first font that has an object, so that no empty entry is written. Managers
    // numbered 0, 12 and 15 give one "/Font<<" and two lines.
    if (!listed) FCanvas.EmitLine("/Font<<");
    listed = true;
    FCanvas.EmitLine(manager->PdfFontName() + " " + ObjRef(manager->PdfObjNo()));
  }
  if (listed) FCanvas.EmitLine(">>");
  // A picture still without an object number here has nothing to refer to and is left out.
  if (picture != nullptr && picture->PdfObjNo() != 0) {
    FCanvas.EmitLine("/XObject <<");
    FCanvas.EmitLine("/" + UnicodeToUtf8(picture->ResID()) + " " + ObjRef(picture->PdfObjNo()));
    FCanvas.EmitLine(" >>");
  }
  FCanvas.EndDictObject();
}

void TQuibSignatureResource_PDF::AssignAdvSecurityParams() {
  TQuib& quib = Quib();
  const TSignatureParams params = Parts().SigningParams();
  std::string lines;
  AddLine(lines, "CertID", ParamText(params.CertID));
  AddLine(lines, "LocalTime", SigningTimeText(params.LocalTime));
  AddLine(lines, "SignatureType", "1");
  AddLine(lines, "Author", ParamText(Utf8ToUnicode(quib.Author())));
  AddLine(lines, "ContactInfo", ParamText(params.ContactInfo));
  AddLine(lines, "Reason", ParamText(params.Reason));
  // The time-stamping lines as they are, each ended by CR LF.
  std::string timeStamp;
  std::u16string_view rest = params.TimeStampParams;
  while (!rest.empty()) {
    // Splits at either character, so a CR LF pair yields an empty line that is skipped: "a", CR,
    // LF, "b" gives "a", then nothing, then "b". Without a further break, end is npos and the line
    // is all that remains.
    const std::size_t end = rest.find_first_of(u"\r\n");
    const std::u16string_view line = rest.substr(0, end);
    rest = end == std::u16string_view::npos ? std::u16string_view{} : rest.substr(end + 1);
    if (line.empty()) continue;
    timeStamp += ParamText(line);
    timeStamp += "\r\n";
  }
  // Reached only after every text has been checked, so a text that cannot be passed raises its
  // error before the library is called.
  const TQuibAdvSecurityEntries& security = LoadQuibAdvSecurity(&quib.hQuibAdvSecurityManager);
  if (security.QuibAdvSecurity_SetSignature(quib.hQuibAdvSecurityManager.Handle(), lines.c_str(),
                                            timeStamp.c_str()) == 0) {
    RaiseQuibError(TQuibMessage::InternalError, SaveMethod);
  }
}

}  // namespace quib
