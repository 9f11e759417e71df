// TQuib's encryption settings: the passwords and permissions of the PDF
// standard security handler, and the recipients of a public-key encryption.

#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// Collects the encryption settings of a document before it is opened. The password calls all end
// in the four-argument Encrypt, which checks them and stores one set of passwords, permissions and
// algorithm, while the certificate overload adds one recipient per call. Both routes share
// FEncryptionAlgorithm, so the latest choice decides the key length, and both set
// FEncryptionParamsPending.
constexpr std::string_view EncryptMethod = "Encrypt";

// Key lengths of the standard handler, in bytes.
constexpr int RC40KeyLength = 5;
constexpr int RC128KeyLength = 16;

}  // namespace

// An open document is abandoned before the error is raised, whereas the PDF/A refusal only raises.
void TQuib::CheckEncryptionAllowed() {
  if (FActive) AbortWithError(TQuibMessage::CannotInvokeWhenActive, EncryptMethod);
  if (FPDF_A) RaiseQuibError(TQuibMessage::NotInPdfA, EncryptMethod);
}

void TQuib::Encrypt(std::string_view aOwnerPassword, std::string_view aUserPassword, TEncryptionAlgorithm aAlgorithm,
                    TUserPermissions aPermissions) {
  // Tested ahead of the enNone exit, so even a call that would change no setting aborts an open
  // document. With enNone the PDF/A check is never reached, and earlier settings stay as they are.
  if (FActive) AbortWithError(TQuibMessage::CannotInvokeWhenActive, EncryptMethod);
  if (aAlgorithm == TEncryptionAlgorithm::enNone) return;
  CheckEncryptionAllowed();
  // Public-key encryption needs a certificate, so it is accepted only through the overload that
  // takes one.
  if (aAlgorithm == TEncryptionAlgorithm::enPublicKey) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "Algorithm", EncryptMethod);
  }
  // The owner password is what unlocks everything: without one, any user
  // password would give every permission.
  if (aOwnerPassword.empty() && !aUserPassword.empty()) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "OwnerPassword", EncryptMethod);
  }
  FPwdEncryption.OwnerPassword = aOwnerPassword;
  FPwdEncryption.UserPassword = aUserPassword;
  FPwdEncryption.Permissions = aPermissions;
  FPwdEncryption.GlobalKey.clear();
  FEncryptionAlgorithm = aAlgorithm;
  FEncryptionParamsPending = true;
}

void TQuib::Encrypt(std::string_view aPassword) {
  Encrypt(aPassword, aPassword, TEncryptionAlgorithm::enRC128, TUserPermissions::All());
}

void TQuib::Encrypt(int aCertificate, TUserPermissions aPermissions) {
  CheckEncryptionAllowed();
  FEncryptionAlgorithm = TEncryptionAlgorithm::enPublicKey;
  if (!FCertificates.ValidIndex(aCertificate)) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "Certificate", EncryptMethod);
  }
  // Entries accumulate: two calls with valid certificates leave two recipients, each with its own
  // permissions.
  FCertEncryptionParams.push_back({FCertificates.Params(aCertificate).Value(CertIDParam), aPermissions});
  FEncryptionParamsPending = true;
}

void TQuib::SetOwnerPassword(std::string_view aPassword) {
  // Only settings made for enRC40 carry over. After SetUserPassword("u", ...), this call with "o"
  // keeps "u" and its permissions; after a 128-bit Encrypt it starts from an empty user password
  // and printing alone.
  const bool keep = FEncryptionAlgorithm == TEncryptionAlgorithm::enRC40;
  const std::string userPassword = keep ? FPwdEncryption.UserPassword : std::string{};
  const TUserPermissions permissions =
      keep ? FPwdEncryption.Permissions : TUserPermissions{TUserPermission::pmPrint};
  Encrypt(aPassword, userPassword, TEncryptionAlgorithm::enRC40, permissions);
}

void TQuib::SetUserPassword(std::string_view aPassword, bool CanPrint, bool CanCopy, bool CanAnnotate,
                            bool CanEdit) {
  TUserPermissions permissions;
  if (CanPrint) permissions.Include(TUserPermission::pmPrint);
  if (CanCopy) permissions.Include(TUserPermission::pmExtract);
  if (CanAnnotate) permissions.Include(TUserPermission::pmComment);
  if (CanEdit) permissions.Include(TUserPermission::pmModify);
  // An owner password set earlier under enRC40 survives, so the two setters can be called in
  // either order.
  std::string ownerPassword =
      FEncryptionAlgorithm == TEncryptionAlgorithm::enRC40 ? FPwdEncryption.OwnerPassword : std::string{};
  // Encrypt refuses a user password without an owner password, so the user password stands in
  // until SetOwnerPassword replaces it.
  if (ownerPassword.empty()) ownerPassword = aPassword;
  Encrypt(ownerPassword, aPassword, TEncryptionAlgorithm::enRC40, permissions);
}

int TQuib::EncryptionKeyLength() const {
  switch (FEncryptionAlgorithm) {
    case TEncryptionAlgorithm::enRC40:
      return RC40KeyLength;
    case TEncryptionAlgorithm::enRC128:
      return RC128KeyLength;
    // Without encryption, and with the public-key algorithm, there is no standard handler key and
    // the length is 0.
    default:
      return 0;
  }
}

}  // namespace quib
