// TPdfCanvas: the start of a file, from its identifier to the numbers the
// pages refer to.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfFileIdentifier.h"
#include "docengine/pdf/PdfSecurityPasswords.h"
#include "docengine/pdf/PdfStandardSecurity.h"

namespace quib {
namespace {

constexpr std::string_view MakerWord = "Pramolis";
// The profile the advanced-graphics library hands over fits in this.
constexpr std::size_t SrgbProfileBufferSize = 65536;

constexpr std::string_view FullScreenScript = "app.fs.isFullScreen=true;";
constexpr std::string_view SlideShowLoopScript = "app.fs.loop=true;";
constexpr std::string_view SlideShowNoClickScript = "app.fs.clickAdvances=false;";

}  // namespace

// WriteInformationDictionary writes this text as /Producer whatever the settings say, and
// CreatorText falls back on it.
std::string TPdfCanvas::ProductText() const {
  std::string text(MakerWord);
  text += ' ';
  text += Quib().ProductTitle();
  text += " version ";
  text += ComponentVersion();
  return text;
}

// The Producer setting of the quib ends up in /Creator, not in /Producer; when it is empty, both
// entries carry the same product text.
std::string TPdfCanvas::CreatorText() const {
  const std::string& producer = Quib().Producer();
  return producer.empty() ? ProductText() : producer;
}

// The order of the steps matters. The security handler takes the file identifier, so the
// identifier is made first, and the handler has to exist before the information dictionary writes
// its strings. The header has to come before the first object.
void TPdfCanvas::OpenDocument() {
  TQuibCanvas::OpenDocument();
  FMemOutStream.Clear();
  const TQuib& quib = Quib();
  FFileIdentifier = FFixedIdentity.has_value() ? FFixedIdentity->FileIdentifier
                                               : MakeFileIdentifier(TimeAtStart(), quib.OutputFileName());
  InitStandardSecurity();
  WriteHeader();
  MakeViewerOpenAction();
  if (quib.PDF_A()) {
    WriteColorSpaceDictionary();
  } else {
    WriteInformationDictionary();
  }
  // Only the numbers are reserved here, so that pages can refer to the page tree and the resources
  // before those objects are written.
  FPageTreeObjNo = NewObjNo();
  FResourceObjNo = NewObjNo();
}

void TPdfCanvas::InitStandardSecurity() {
  // Drops the handler of an earlier document, so that the return for key length 0 leaves FSecurity
  // empty.
  FSecurity.reset();
  TQuib& quib = Quib();
  const auto keyLength = static_cast<std::size_t>(quib.EncryptionKeyLength());
  // AES and public-key encryption are the security library's, on the
  // finished file.
  if (keyLength == 0) return;
  const TPasswordEncryption& settings = quib.PasswordEncryption();
  auto handler = std::make_unique<TPdfStandardSecurity>(
      StandardHandlerPassword(settings.OwnerPassword, "OwnerPassword"),
      StandardHandlerPassword(settings.UserPassword, "UserPassword"), settings.Permissions, keyLength,
      quib.PDFVersion(), FFileIdentifier);
  // The key has to be read before the move below, which leaves handler null.
  quib.SetEncryptionGlobalKey(handler->FileKey());
  FSecurity = std::move(handler);
}

void TPdfCanvas::WriteHeader() {
  std::string version = "%";
  version += PdfVersionName(Quib().PDFVersion());
  EmitLine(version);
  // Bytes above 127 tell file transfers that the file is binary.
  EmitLine("%\xFF\xFF\xFF\xFF quib");
}

void TPdfCanvas::MakeViewerOpenAction() {
  const TQuib& quib = Quib();
  TOpenAction action;
  switch (quib.ViewerShowMode()) {
    case TViewerShowMode::shNormal:
      // The default fit asks nothing of the viewer, so this case ends before a PDF version is
      // required or an object number taken.
      if (quib.ViewerFitMode() == TDisplayFitMode::ftDefault) return;
      action.FitMode = quib.ViewerFitMode();
      break;
    case TViewerShowMode::shFullScreen:
      action.Script = FullScreenScript;
      break;
    case TViewerShowMode::shSlideShow:
      action.Script = FullScreenScript;
      // Each script ends in a semicolon, so they can simply be joined: a looping show that ignores
      // clicks gets "app.fs.isFullScreen=true;app.fs.loop=true;app.fs.clickAdvances=false;".
      if (quib.SlideShowAutoLoop()) action.Script += SlideShowLoopScript;
      if (!quib.SlideShowCanClick()) action.Script += SlideShowNoClickScript;
      break;
  }
  // Document actions need PDF 1.4, and PDF/A runs no scripts.
  quib.RequirePdfVersion(TPDFVersion::vsPDF14, "Trigger");
  // A fit mode alone passes in PDF/A; only a script raises the error. The test comes before
  // NewObjNo, so a refused action uses up no number.
  if (quib.PDF_A() && !action.Script.empty()) RaiseQuibError(TQuibMessage::NotInPdfA, "JavaScript");
  action.ObjNo = NewObjNo();
  FOpenAction = std::move(action);
}

void TPdfCanvas::WriteInformationDictionary() {
  const TQuib& quib = Quib();
  // The object is begun first because the date and every string below are made with its number,
  // which PDF encryption can mix into the key of a string.
  FInfoObjNo = BeginObject();
  const auto text = [&](std::string_view aUtf8) { return PdfTextString(Utf8ToUnicode(aUtf8), FInfoObjNo); };
  EmitLine("/CreationDate" + PdfDate(DocumentTime(), FInfoObjNo));
  // The title is written even when it is empty, while author, subject and keywords are left out.
  EmitLine("/Title" + text(quib.Title()));
  if (!quib.Author().empty()) EmitLine("/Author" + text(quib.Author()));
  if (!quib.Subject().empty()) EmitLine("/Subject" + text(quib.Subject()));
  if (!quib.Keywords().empty()) EmitLine("/Keywords" + text(quib.Keywords()));
  EmitLine("/Producer" + text(ProductText()));
  EmitLine("/Creator" + text(CreatorText()));
  EndDictObject();
}

void TPdfCanvas::WriteColorSpaceDictionary() {
  const TQuibAdvFeaturesEntries& advFeatures = LoadQuibAdvFeatures();
  std::vector<std::uint8_t> profile(SrgbProfileBufferSize);
  const std::size_t length = advFeatures.QuibAdvFeatures_GetSrgbProfile(profile.data(), profile.size());
  // A length of 0 means there is no profile, and one above the buffer size would make the span
  // below read past the vector.
  if (length == 0 || length > profile.size()) {
    RaiseQuibError(TQuibMessage::InternalError, "TPdfCanvas.WriteColorSpaceDictionary");
  }
  TQuibMemoryStream profileStream;
  profileStream.Write(std::as_bytes(std::span(profile.data(), length)));
  FSrgbProfileObjNo = BeginObject();
  // Three components, as /DeviceRGB has; the entries belong to the stream's dictionary and so come
  // before WriteStreamObject.
  EmitLine("/N 3");
  EmitLine("/Alternate /DeviceRGB");
  WriteStreamObject(profileStream, FSrgbProfileObjNo, CompressesStream(TPdfStreamKind::ColorProfile));
  FSrgbColorSpaceObjNo = BeginObjectWithLine("[/ICCBased " + ObjRef(FSrgbProfileObjNo) + "]");
  EndObject({});
}

}  // namespace quib
