/*
 * Loads X.509 certificates with their private keys through OpenSSL, and describes each as text
 * lines. Both loaders go the same way: a reader fills a certificate and key, a CertID is put
 * together from what the caller asked for, and MakeEntry joins them with the lines from Describe.
 * A store is searched file by file, each tried as PKCS#12 and then as PEM, until the common names
 * match. OpenSSL's results are held by owning pointers, and its error queue is emptied after each
 * attempt.
 */
#include "companions/CertificateFiles.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace quib::companions {
namespace {

constexpr std::string_view FileStore = "FILE";

struct BioDeleter {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct Pkcs12Deleter {
  void operator()(PKCS12* p12) const { PKCS12_free(p12); }
};
// Frees the certificates in the stack as well as the stack itself.
struct CertificateStackDeleter {
  void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
struct BignumDeleter {
  void operator()(BIGNUM* number) const { BN_free(number); }
};

using Bio = std::unique_ptr<BIO, BioDeleter>;
using Certificate = std::unique_ptr<X509, X509Deleter>;
using PrivateKey = std::unique_ptr<EVP_PKEY, PrivateKeyDeleter>;

// A distinguished-name attribute and the suffix of its line ("Issuer_" or
// "Subject_" in front).
struct NameField {
  int Nid;
  std::string_view Suffix;
};
// Describe writes the lines in this order, once for the issuer and once for the subject.
constexpr std::array<NameField, 7> NameFields = {{
    {NID_commonName, "Name"},
    {NID_pkcs9_emailAddress, "Email"},
    {NID_organizationName, "Org"},
    {NID_organizationalUnitName, "Div"},
    {NID_localityName, "City"},
    {NID_stateOrProvinceName, "State"},
    {NID_countryName, "Country"},
}};

// A part of a certificate ID: in double quotes, a quote inside doubled.
std::string QuotedPart(std::string_view text) {
  // The doubling lets a reader tell a quote in the text from the closing one: a"b becomes "a""b".
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// A value on one line: line breaks and other control characters become blanks.
std::string LineValue(std::string text) {
  // A CR or LF left in a value would start a new line among the "name=value" lines. The cast keeps
  // UTF-8 bytes from 0x80 up, which are negative where char is signed, from being taken for
  // control characters.
  std::replace_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  return text;
}

// Gives the first entry of that kind as UTF-8, so a name with two organizational units shows only
// the first. A missing or unconvertible entry gives an empty text.
std::string NameEntry(const X509_NAME* name, int nid) {
  const int index = X509_NAME_get_index_by_NID(name, nid, -1);
  if (index < 0) return {};
  const ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
  unsigned char* utf8 = nullptr;
  const int length = ASN1_STRING_to_UTF8(&utf8, data);
  if (length < 0) return {};
  std::string text(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(length));
  // ASN1_STRING_to_UTF8 allocates the buffer, and it must go back through OpenSSL's own free.
  OPENSSL_free(utf8);
  return text;
}

std::string TimeText(const ASN1_TIME* time) {
  std::tm fields{};
  // The null test has to come first, because ASN1_TIME_to_tm takes a null time to mean the current
  // time.
  if (time == nullptr || ASN1_TIME_to_tm(time, &fields) != 1) return {};
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S UTC", &fields);
  return std::string(text.data(), length);
}

// The serial number in hexadecimal, two digits a byte: 10 gives "0A". It goes through a BIGNUM
// because serial numbers can be longer than any built-in integer.
std::string SerialNumberText(X509* certificate) {
  const std::unique_ptr<BIGNUM, BignumDeleter> number(
      ASN1_INTEGER_to_BN(X509_get0_serialNumber(certificate), nullptr));
  if (number == nullptr) return {};
  char* hex = BN_bn2hex(number.get());
  if (hex == nullptr) return {};
  std::string text(hex);
  OPENSSL_free(hex);
  return text;
}

std::string Describe(X509* certificate, std::string_view store, const std::string& certID) {
  std::string lines;
  const auto add = [&](std::string_view name, std::string value) {
    lines += std::string(name) + "=" + LineValue(std::move(value)) + "\r\n";
  };
  add("CertID", certID);
  add("Store", std::string(store));
  // The 0 asks for a comparison of names and key identifiers without verifying the signature. An
  // error, which is negative, is also written as "False".
  add("SelfSigned", X509_self_signed(certificate, 0) == 1 ? "True" : "False");
  add("SerialNumber", SerialNumberText(certificate));
  const char* algorithm = OBJ_nid2ln(X509_get_signature_nid(certificate));
  add("Algorithm", algorithm != nullptr ? algorithm : "");
  add("ValidFrom", TimeText(X509_get0_notBefore(certificate)));
  add("ValidTo", TimeText(X509_get0_notAfter(certificate)));
  // X.509 stores the version counted from zero: a version 3 certificate holds 2.
  add("Version", std::to_string(X509_get_version(certificate) + 1));
  for (const auto& [prefix, name] : {std::pair<std::string_view, const X509_NAME*>{"Issuer_", X509_get_issuer_name(certificate)},
                                     {"Subject_", X509_get_subject_name(certificate)}}) {
    for (const NameField& field : NameFields) add(std::string(prefix) + std::string(field.Suffix), NameEntry(name, field.Nid));
  }
  return lines;
}

CertificateEntry MakeEntry(Certificate certificate, PrivateKey key, std::string_view store, std::string certID) {
  CertificateEntry entry;
  // Describe must run before the moves below, which empty certificate and certID.
  entry.Lines = Describe(certificate.get(), store, certID);
  entry.CertID = std::move(certID);
  entry.Certificate = std::move(certificate);
  entry.PrivateKey = std::move(key);
  return entry;
}

// The certificate and key of a PKCS#12 file opened with the password.
bool ReadPkcs12(const std::string& fileName, const std::string& password, Certificate& certificate,
                PrivateKey& key) {
  const Bio bio(BIO_new_file(fileName.c_str(), "rb"));
  if (bio == nullptr) return false;
  const std::unique_ptr<PKCS12, Pkcs12Deleter> p12(d2i_PKCS12_bio(bio.get(), nullptr));
  if (p12 == nullptr) return false;
  EVP_PKEY* parsedKey = nullptr;
  X509* parsedCertificate = nullptr;
  STACK_OF(X509)* chain = nullptr;
  const bool parsed = PKCS12_parse(p12.get(), password.c_str(), &parsedKey, &parsedCertificate, &chain) == 1;
  // All three results get their owners before success is judged, so whatever was parsed is
  // released on failure too. The extra certificates of the chain are not kept.
  const std::unique_ptr<STACK_OF(X509), CertificateStackDeleter> chainOwner(chain);
  key.reset(parsedKey);
  certificate.reset(parsedCertificate);
  // A file can parse and yet hold no certificate, which counts as a failure; a missing key does
  // not.
  return parsed && certificate != nullptr;
}

// The certificate of a PEM file, with the private key when the file holds one.
bool ReadPem(const std::string& fileName, Certificate& certificate, PrivateKey& key) {
  Bio bio(BIO_new_file(fileName.c_str(), "rb"));
  if (bio == nullptr) return false;
  certificate.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  if (certificate == nullptr) return false;
  // Opened again to search from the start, since the key may stand before the certificate and
  // reading the certificate has passed it. Finding no key leaves key empty and is still a success.
  bio.reset(BIO_new_file(fileName.c_str(), "rb"));
  if (bio != nullptr) key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  return true;
}

// Folds only A to Z, whatever the locale: "My" equals "MY", while letters outside ASCII must match
// byte for byte.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Looks through the folder's entries because the store's letter case may differ from the folder's.
// A certificate folder that is missing or cannot be read gives an empty path, as an unknown store
// does.
std::filesystem::path StoreFolder(const std::string& store) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(CertificateStoresFolder(), error)) {
    if (entry.is_directory(error) && SameName(entry.path().filename().string(), store)) return entry.path();
  }
  return {};
}

}  // namespace

std::optional<CertificateEntry> LoadPkcs12Certificate(const std::string& fileName, const std::string& password) {
  Certificate certificate;
  PrivateKey key;
  const bool read = ReadPkcs12(fileName, password, certificate, key);
  // What failed is answered here; the next call starts with a clean queue.
  ERR_clear_error();
  if (!read) return std::nullopt;
  std::error_code error;
  // An absolute path keeps the CertID usable after the working directory changes. The tidying is
  // on the text alone: "/a/b/../c.p12" becomes "/a/c.p12".
  const std::filesystem::path absolute = std::filesystem::absolute(fileName, error).lexically_normal();
  const std::string certID =
      std::string(FileStore) + "|" + QuotedPart(error ? fileName : absolute.string()) + "|" + QuotedPart(password);
  return MakeEntry(std::move(certificate), std::move(key), FileStore, certID);
}

std::optional<CertificateEntry> LoadStoreCertificate(const std::string& store, const std::string& issuerName,
                                                     const std::string& subjectName) {
  const std::filesystem::path folder = StoreFolder(store);
  if (folder.empty()) return std::nullopt;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the same file win each time when several match.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    // Declared inside the loop, so a candidate that is passed over is freed before the next file
    // is read.
    Certificate certificate;
    PrivateKey key;
    const bool read = ReadPkcs12(file.string(), {}, certificate, key) || ReadPem(file.string(), certificate, key);
    ERR_clear_error();
    if (!read) continue;
    if (!SameName(NameEntry(X509_get_issuer_name(certificate.get()), NID_commonName), issuerName) ||
        !SameName(NameEntry(X509_get_subject_name(certificate.get()), NID_commonName), subjectName)) {
      continue;
    }
    // Holds the names as the caller spelled them, which may differ in letter case from those in
    // the certificate.
    const std::string certID = store + "|" + QuotedPart(issuerName) + "|" + QuotedPart(subjectName);
    return MakeEntry(std::move(certificate), std::move(key), store, certID);
  }
  return std::nullopt;
}

std::string SubjectCommonName(const X509* certificate) {
  return NameEntry(X509_get_subject_name(certificate), NID_commonName);
}

// The first variable that is set and not empty decides. QUIB_CERTIFICATE_STORES is taken as the
// folder itself, while the other two have sub-folders added. With none of them the path is empty,
// and StoreFolder then finds no store.
std::filesystem::path CertificateStoresFolder() {
  if (const char* folder = std::getenv("QUIB_CERTIFICATE_STORES"); folder != nullptr && *folder != '\0') {
    return folder;
  }
  std::filesystem::path data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    data = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    data = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return data / "Pramolis" / "Certificates";
}

}  // namespace quib::companions
