// TPdfCanvas: the end of a file, from the objects written once per document
// to the trailer, and its delivery.

#include <array>
#include <exception>
#include <ostream>
#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/QuibLocation.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfFontObjects.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {
namespace {

// The largest offset a cross-reference entry's ten digits hold.
constexpr std::size_t MaxXrefOffset = 9999999999;

// One entry: ten digits, the generation, the kind and a carriage return;
// the line feed makes it 20 bytes. Made in place: a file has one per object.
class TXrefEntry {
 public:
  TXrefEntry(std::size_t aOffset, std::string_view aGenerationAndKind) {
    FText.fill('0');
    const TPdfNumber digits(static_cast<std::int64_t>(aOffset));
    const std::string_view offset = digits.View();
    offset.copy(FText.data() + 10 - offset.size(), offset.size());
    FText[10] = ' ';
    aGenerationAndKind.copy(FText.data() + 11, 7);
    FText[18] = '\r';
  }
  std::string_view View() const { return {FText.data(), FText.size()}; }

 private:
  std::array<char, 19> FText{};
};

}  // namespace

void TPdfCanvas::DoCloseDocument(bool Completed) {
  // The buffer goes whatever happens below: delivered or not, it is no
  // longer this canvas's.
  struct TReleaseBuffer {
    TPdfOutputBuffer& Buffer;
    ~TReleaseBuffer() { Buffer.Clear(); }
  } release{FMemOutStream};
  TQuibCanvas::DoCloseDocument(Completed);
  if (!Completed) return;

  WriteOpenAction();
  WriteDocumentTriggers(false);
  CheckRequiredLocations();
  FFunctions.WriteAll();
  if (!DummyOutput()) WriteResourcesInUse();
  WriteFontObjects(*this);
  WriteSignatureResources();
  const std::int32_t outlinesObjNo = WriteOutlines();
  const std::int32_t namesObjNo = WriteNames();
  const std::int32_t encryptObjNo = FSecurity != nullptr ? FSecurity->WriteEncryptDictionary(*this) : 0;
  const std::int32_t acroFormObjNo = WriteAcroForm();
  const std::int32_t viewerPreferencesObjNo = WriteViewerPreferences();
  WriteMetadata();
  if (!DummyOutput()) WriteOCProperties();
  const std::int32_t catalogObjNo = WriteCatalog(outlinesObjNo, acroFormObjNo, namesObjNo, viewerPreferencesObjNo);
  WritePageTree();
  FGraphicStateDics.WriteAll();
  WriteResourceDictionary();
  WriteUnwrittenObjects();
  WriteCrossReference(catalogObjNo, encryptObjNo);
  if (!CanOutput()) return;
  ApplyAdvSecurity();
  Deliver();
}

void TPdfCanvas::WriteOpenAction() {
  if (!FOpenAction.has_value()) return;
  const TOpenAction& action = *FOpenAction;
  BeginReservedObject(action.ObjNo);
  if (!action.Script.empty()) {
    EmitLine("/S/JavaScript");
    EmitLine("/JS" + PdfTextString(std::u16string(action.Script.begin(), action.Script.end()), action.ObjNo));
  } else {
    // The first page, fitted as the viewer settings ask.
    if (FPageObjNos.empty()) RaiseQuibError(TQuibMessage::InternalError, "TPdfCanvas.WriteOpenAction");
    EmitLine("/S/GoTo");
    EmitLine("/D[" + ObjRef(FPageObjNos.front()) + PdfDestination(*this, action.FitMode, 0, 0) + "]");
  }
  if (const TDocumentTrigger* first = FindDocumentTrigger(TDocumentEvent::evOnOpen)) {
    EmitLine("/Next " + ObjRef(first->PdfObjNo()));
  }
  EndDictObject();
}

void TPdfCanvas::WriteResourcesInUse() {
  TQuibResources& resources = Quib().Resources();
  // A resource may add others as it writes itself (a location asked for by
  // a link); they are written too.
  for (std::size_t i = 0; i < resources.Count(); ++i) {
    TQuibResource& resource = resources[i];
    if (resource.InUse() && !resource.SavedToPdf()) resource.SaveToPdf();
  }
}

void TPdfCanvas::WritePageTree() {
  BeginReservedObject(FPageTreeObjNo);
  EmitLine("/Type/Pages");
  EmitLine("/Kids[");
  for (const std::int32_t objNo : FPageObjNos) EmitLine(ObjRef(objNo));
  EmitLine("]");
  std::string count = "/Count ";
  AppendPdfInteger(count, static_cast<std::int64_t>(FPageObjNos.size()));
  EmitLine(count);
  EmitLine("/Resources " + ObjRef(FResourceObjNo));
  EndDictObject();
}

void TPdfCanvas::WriteUnwrittenObjects() {
  // A number reserved for an object that was never written (a writer that
  // failed or found nothing to write) still needs an object for the
  // cross-reference table to point at; null is what a reference to it means.
  for (const std::int32_t objNo : FObjectAddresses.Unwritten()) {
    FObjectAddresses.MarkWritten(objNo, FMemOutStream.Size());
    EmitObjectHeader(objNo);
    EmitLine("null");
    EndObject({});
  }
}

void TPdfCanvas::WriteCrossReference(std::int32_t aCatalogObjNo, std::int32_t aEncryptObjNo) {
  const std::size_t xrefOffset = FMemOutStream.Size();
  const std::int32_t count = ObjectCount();
  EmitLine("xref");
  std::string subsection = "0 ";
  AppendPdfInteger(subsection, static_cast<std::int64_t>(count) + 1);
  EmitLine(subsection);
  EmitLine(TXrefEntry(0, "65535 f").View());
  for (std::int32_t objNo = 1; objNo <= count; ++objNo) {
    const std::size_t offset = FObjectAddresses.Address(objNo);
    if (offset > MaxXrefOffset) AbortWriteError();
    EmitLine(TXrefEntry(offset, "00000 n").View());
  }
  EmitLine("trailer");
  EmitLine("<<");
  std::string size = "/Size ";
  AppendPdfInteger(size, static_cast<std::int64_t>(count) + 1);
  EmitLine(size);
  EmitLine("/Root " + ObjRef(aCatalogObjNo));
  if (FInfoObjNo != 0) EmitLine("/Info " + ObjRef(FInfoObjNo));
  // Digits and letters: written as they are, never encrypted.
  EmitLine("/ID[(" + FFileIdentifier + ")(" + FFileIdentifier + ")]");
  if (aEncryptObjNo != 0) EmitLine("/Encrypt " + ObjRef(aEncryptObjNo));
  EmitLine(">>");
  EmitLine("startxref");
  EmitLine(TPdfNumber(static_cast<std::int64_t>(xrefOffset)).View());
  EmitLine("%%EOF");
}

void TPdfCanvas::Deliver() {
  // The component's stream, or the temporary file that takes the output
  // name once the document has ended well.
  std::ostream& output = Quib().OutputStream();
  const std::span<const std::byte> bytes = FMemOutStream.Bytes();
  try {
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    output.flush();
  } catch (const std::exception&) {
    AbortWriteError();
  }
  if (!output) AbortWriteError();
}

}  // namespace quib
