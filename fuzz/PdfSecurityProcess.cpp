// Fuzz target over the security library's reader and rewriter of finished
// PDF files: the input is read, then encrypted with AES, signed, and both,
// and signed with the key of an RC4 encryption the file would carry, as
// the library does with the files the engine hands it. Whatever the bytes,
// each step either answers a file or nothing.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "companions/PdfSecurityProcess.h"
#include "fuzz/FuzzRequire.h"

namespace {

namespace pdf = quib::companions::pdf;

struct Signer {
  EVP_PKEY* Key = EVP_EC_gen("P-256");
  X509* Certificate = X509_new();

  Signer() {
    X509_set_version(Certificate, 2);
    X509_gmtime_adj(X509_getm_notBefore(Certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(Certificate), 3600);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(Certificate), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("Fuzz"), -1, -1, 0);
    X509_set_issuer_name(Certificate, X509_get_subject_name(Certificate));
    X509_set_pubkey(Certificate, Key);
    X509_sign(Certificate, Key, EVP_sha256());
  }
  ~Signer() {
    X509_free(Certificate);
    EVP_PKEY_free(Key);
  }
};

const Signer& TheSigner() {
  static const Signer signer;
  return signer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  pdf::SecurityRequest encrypt;
  encrypt.Passwords = pdf::PasswordRecipe{"owner", "user", 0x7F};
  pdf::SecurityRequest sign;
  sign.Signature = pdf::SignatureRecipe{TheSigner().Certificate, TheSigner().Key, "Fuzz", "Reason", "Contact",
                                        "D:20240105090703", 1704445623, std::nullopt};
  pdf::SecurityRequest both = encrypt;
  both.Signature = sign.Signature;
  pdf::SecurityRequest signRc4 = sign;
  signRc4.AppliedRc4Key = std::string("0123456789abcdef");
  for (const pdf::SecurityRequest* request : {&encrypt, &sign, &both, &signRc4}) {
    const auto processed = pdf::ProcessPdfFile(bytes, *request);
    // What the library writes it reads again.
    if (processed) {
      fuzz::Require(pdf::ReadPdfFile(std::span(reinterpret_cast<const std::uint8_t*>(processed->data()),
                                               processed->size()))
                        .has_value(),
                    "the processed file reads again");
    }
  }
  return 0;
}
