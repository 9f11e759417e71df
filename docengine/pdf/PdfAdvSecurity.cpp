// TPdfCanvas: the finished file handed to the security library, which
// encrypts it with AES or for the holders of certificates, and signs it;
// a file the canvas encrypted with RC4 goes with its key.

#include <string>
#include <string_view>

#include "docengine/core/document/Quib.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/QuibResource.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextEncoding.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"
#include "docengine/pdf/PdfSecurityPasswords.h"
#include "docengine/pdf/PdfStandardSecurity.h"
#include "docengine/pdf/PdfXObject.h"

namespace quib {
namespace {

constexpr std::string_view AssignMethod = "TPdfCanvas.AssignAdvEncryptionParams";

// The library reads its parameters line by line: a value must not break
// a line.
void CheckLineValue(std::string_view aValue, std::string_view aName) {
  if (aValue.find_first_of("\r\n") != std::string_view::npos) {
    RaiseQuibError(TQuibMessage::InvalidArgument, aName, "Encrypt");
  }
}

void AddLine(std::string& aLines, std::string_view aName, std::string_view aValue) {
  aLines += aName;
  aLines += '=';
  aLines += aValue;
  aLines += "\r\n";
}

std::string Number(std::int64_t aValue) { return std::string(TPdfNumber(aValue).View()); }

bool LibraryEncrypts(TEncryptionAlgorithm aAlgorithm) {
  return aAlgorithm == TEncryptionAlgorithm::enAES128 || aAlgorithm == TEncryptionAlgorithm::enPublicKey;
}

}  // namespace

TPdfSignatureAppearance* TPdfCanvas::WrittenSignature() const {
  TPdfSignatureAppearance* appearance = SignatureAppearance();
  const auto* resource = dynamic_cast<const TQuibResource*>(appearance);
  return resource != nullptr && resource->SavedToPdf() ? appearance : nullptr;
}

void TPdfCanvas::ApplyAdvSecurity() {
  const bool encrypts = LibraryEncrypts(Quib().EncryptionAlgorithm());
  TPdfSignatureAppearance* signature = WrittenSignature();
  if (!encrypts && signature == nullptr) return;
  // RC4 was applied while the file was written: the library then only
  // signs, given the file's key for the texts it adds beside the signature.
  if (Quib().EncryptionAlgorithm() != TEncryptionAlgorithm::enNone) AssignAdvEncryptionParams();
  if (signature != nullptr) signature->AssignAdvSecurityParams();

  TQuib& quib = Quib();
  const TQuibAdvSecurityEntries& security = LoadQuibAdvSecurity(&quib.hQuibAdvSecurityManager);
  TQuibBuffer buffer = FMemOutStream.Stream().ReleaseBuffer();
  const std::size_t size = buffer.Size();
  QuibOutBytes file{static_cast<std::uint8_t*>(buffer.Release()), size};
  const bool processed = security.QuibAdvSecurity_Process(quib.hQuibAdvSecurityManager.Handle(), &file) != 0;
  // Replaced or not, the block is the canvas's again.
  FMemOutStream.Stream().AssignBuffer(TQuibBuffer::Adopt(file.Data, file.Size), 0);
  if (!processed) AbortWithError(TQuibMessage::SigningOrEncryptionError);
}

void TPdfCanvas::AssignAdvEncryptionParams() {
  TQuib& quib = Quib();
  const TQuibAdvSecurityEntries& security = LoadQuibAdvSecurity(&quib.hQuibAdvSecurityManager);
  const TEncryptionAlgorithm algorithm = quib.EncryptionAlgorithm();
  std::string lines;
  AddLine(lines, "Algorithm", Number(static_cast<std::int64_t>(algorithm)));
  if (const auto* standard = dynamic_cast<const TPdfStandardSecurity*>(SecurityHandler())) {
    AddLine(lines, "FileKey", StrToHex(standard->FileKey()));
  } else if (algorithm == TEncryptionAlgorithm::enPublicKey) {
    const TCertRecipients& recipients = quib.CertEncryptionParams();
    AddLine(lines, "CertCount", Number(static_cast<std::int64_t>(recipients.size())));
    for (std::size_t i = 0; i < recipients.size(); ++i) {
      // The library takes UTF-8, but an ID must be one the system's ANSI
      // code page holds. A file certificate's ID holds its password: the
      // error names the argument, not the ID.
      std::string ansi;
      if (!TryUnicodeToAnsi(recipients[i].CertID, SystemAnsiCodePage(), ansi)) {
        RaiseQuibError(TQuibMessage::AnsiStringRequired, "Certificate");
      }
      const std::string id = UnicodeToUtf8(recipients[i].CertID);
      CheckLineValue(id, "Certificate");
      AddLine(lines, "CertID" + Number(static_cast<std::int64_t>(i)), id);
      AddLine(lines, "Permissions" + Number(static_cast<std::int64_t>(i)), Number(recipients[i].Permissions.ToByte()));
    }
  } else {
    const TPasswordEncryption& settings = quib.PasswordEncryption();
    // Refused here, with the engine's error, rather than by the library.
    StandardHandlerPassword(settings.OwnerPassword, "OwnerPassword");
    StandardHandlerPassword(settings.UserPassword, "UserPassword");
    CheckLineValue(settings.OwnerPassword, "OwnerPassword");
    CheckLineValue(settings.UserPassword, "UserPassword");
    AddLine(lines, "OwnerPassword", settings.OwnerPassword);
    AddLine(lines, "UserPassword", settings.UserPassword);
    AddLine(lines, "Permissions", Number(settings.Permissions.ToByte()));
  }
  if (security.QuibAdvSecurity_SetEncryption(quib.hQuibAdvSecurityManager.Handle(), lines.c_str()) == 0) {
    RaiseQuibError(TQuibMessage::InternalError, AssignMethod);
  }
}

}  // namespace quib
