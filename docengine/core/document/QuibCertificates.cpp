// TQuib's certificates, loaded through the security library from PKCS#12
// files and from certificate stores, and found again by their IDs.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/TextCase.h"

namespace quib {
namespace {

// What the library may write about one certificate.
constexpr std::size_t CertificateLinesSize = 64 * 1024;

// The library takes UTF-8 texts; the certificate's texts must still be
// ones the system's ANSI code page can hold ("083" names the text).
std::string CheckedText(std::string_view text) {
  const std::u16string unicode = Utf8ToUnicode(text);
  std::string ansi;
  if (!TryUnicodeToAnsi(unicode, SystemAnsiCodePage(), ansi)) {
    RaiseQuibError(TQuibMessage::AnsiStringRequired, text);
  }
  // The ANSI conversion is only a probe: its result is dropped and the text goes on in its
  // original UTF-8 bytes.
  return std::string(text);
}

}  // namespace

// Common end of both loads: turns the library's success flag and its UTF-8 lines into an entry of
// FCertificates and returns what Add gives for it.
int TQuib::AddLoadedCertificate(bool aLoaded, std::string_view aLines) {
  if (!aLoaded) RaiseQuibError(TQuibMessage::CannotLoadCertificate);
  TParamLines params;
  params.SetText(Utf8ToUnicode(aLines));
  // A load reported as successful still fails here when its lines carry no ID, since
  // LoadCertificateFromID finds entries by ID.
  if (params.Value(CertIDParam).empty()) RaiseQuibError(TQuibMessage::CannotLoadCertificate);
  return FCertificates.Add(std::move(params));
}

int TQuib::LoadCertificate(std::string_view aFileName, std::string_view aPassword) {
  const std::string fileName(aFileName);
  std::error_code error;
  // With the error_code overload a path that cannot be examined does not throw; it counts as
  // missing. Testing before the library is loaded reports a wrong path as FileNotFound, not as
  // CannotLoadCertificate.
  if (fileName.empty() || !std::filesystem::exists(fileName, error)) {
    RaiseQuibError(TQuibMessage::FileNotFound, fileName);
  }
  CheckedText(fileName);
  const std::string password = CheckedText(aPassword);
  const TQuibAdvSecurityEntries& security = LoadQuibAdvSecurity(&hQuibAdvSecurityManager);
  std::vector<char> lines(CertificateLinesSize, '\0');
  const bool loaded = security.QuibAdvSecurity_LoadFileCertificate(
                          hQuibAdvSecurityManager.Handle(), fileName.c_str(), password.c_str(), lines.data(),
                          lines.size()) != 0;
  // The buffer is read as a C string below, so its last byte, index 65535, is forced to zero: the
  // read ends inside the buffer even if the library filled all of it.
  lines.back() = '\0';
  return AddLoadedCertificate(loaded, lines.data());
}

int TQuib::LoadCertificate(std::string_view aStore, std::string_view aIssuerName, std::string_view aSubjectName) {
  // Issuer and subject are both required, while an empty store name is passed on to the library as
  // it is.
  if (aIssuerName.empty()) RaiseQuibError(TQuibMessage::InvalidArgument, "IssuerName", "LoadCertificate");
  if (aSubjectName.empty()) RaiseQuibError(TQuibMessage::InvalidArgument, "SubjectName", "LoadCertificate");
  const std::string store = CheckedText(aStore);
  const std::string issuer = CheckedText(aIssuerName);
  const std::string subject = CheckedText(aSubjectName);
  const TQuibAdvSecurityEntries& security = LoadQuibAdvSecurity(&hQuibAdvSecurityManager);
  std::vector<char> lines(CertificateLinesSize, '\0');
  const bool loaded =
      security.QuibAdvSecurity_LoadWinCertificate(hQuibAdvSecurityManager.Handle(), store.c_str(), issuer.c_str(),
                                                  lines.data(), lines.size(), subject.c_str()) != 0;
  lines.back() = '\0';
  return AddLoadedCertificate(loaded, lines.data());
}

// Returns the index of a certificate already held under this ID, otherwise loads it from the ID's
// parts. With FileCertificateStore first, the others are file name and optional password; any
// other first part is a store name, followed by issuer and subject.
int TQuib::LoadCertificateFromID(std::u16string_view aID) {
  if (const int index = FCertificates.IndexOf(aID); index >= 0) return index;
  const std::vector<std::u16string> parts = SplitCertificateID(aID);
  // One part names no certificate and four fit neither form, so both are refused.
  if (parts.size() < 2 || parts.size() > 3) RaiseQuibError(TQuibMessage::InternalError, "TQuib.LoadCertificateFromID");
  const std::string last = parts.size() == 3 ? UnicodeToUtf8(parts[2]) : std::string{};
  if (UpperCase(parts[0]) == FileCertificateStore) return LoadCertificate(UnicodeToUtf8(parts[1]), last);
  // A store ID of only two parts arrives here with an empty subject, which this overload refuses
  // as InvalidArgument for SubjectName.
  return LoadCertificate(UnicodeToUtf8(parts[0]), UnicodeToUtf8(parts[1]), last);
}

std::u16string TQuib::CertificateParam(int aCertIndex, std::u16string_view aParam) const {
  if (!FCertificates.ValidIndex(aCertIndex)) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "CertIndex", "CertificateParam");
  }
  return FCertificates.Params(aCertIndex).Value(aParam);
}

// Returns a reference, not a copy as CertificateParam does for a single value.
const TParamLines& TQuib::CertificateParams(int aCertIndex) const {
  if (!FCertificates.ValidIndex(aCertIndex)) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "CertIndex", "CertificateParams");
  }
  return FCertificates.Params(aCertIndex);
}

const std::u16string& TQuib::GetCertificateID(int aCertIndex) const {
  if (!FCertificates.ValidIndex(aCertIndex)) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "CertIndex", "GetCertificateID");
  }
  return FCertificates.ID(aCertIndex);
}

}  // namespace quib
