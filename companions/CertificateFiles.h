#pragma once
// The security library's certificates: read from PKCS#12 files, or from the
// folder that stands in for the system's certificate stores, and described
// as the "name=value" lines the engine keeps about them.
//
// The stores are the sub-folders of the certificate folder, one per store
// name ("MY" for the user's own certificates, letter case ignored): the
// folder named by QUIB_CERTIFICATE_STORES, else
// $XDG_DATA_HOME/Pramolis/Certificates (~/.local/share/... without it). A
// store holds PKCS#12 files without a password, or PEM files with the
// certificate and, for signing, its private key.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quib::companions {

struct X509Deleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct PrivateKeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

struct CertificateEntry {
  // How the engine finds the certificate again: the store ("FILE" for a
  // file), then the file and password, or the issuer and subject asked
  // for, each in double quotes, separated by "|".
  std::string CertID;
  // CertID, Store, SelfSigned, SerialNumber, Algorithm, ValidFrom, ValidTo,
  // Version, then Issuer_ and Subject_ Name, Email, Org, Div, City, State
  // and Country; each line ended by CR LF.
  std::string Lines;
  std::unique_ptr<X509, X509Deleter> Certificate;
  // Missing for a certificate without its key (it can encrypt, not sign).
  std::unique_ptr<EVP_PKEY, PrivateKeyDeleter> PrivateKey;
};

// The certificate of a PKCS#12 file; nothing when the file cannot be read
// or the password does not open it.
std::optional<CertificateEntry> LoadPkcs12Certificate(const std::string& fileName, const std::string& password);

// The first certificate of the store, in file name order, whose issuer's
// and subject's common names are those asked for (letter case ignored);
// nothing when none is.
std::optional<CertificateEntry> LoadStoreCertificate(const std::string& store, const std::string& issuerName,
                                                     const std::string& subjectName);

std::filesystem::path CertificateStoresFolder();

// The common name of the certificate's subject (UTF-8); empty without one.
std::string SubjectCommonName(const X509* certificate);

}  // namespace quib::companions
