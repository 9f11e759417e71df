/*
 * Builds a key and an X.509 certificate in memory when a SelfSigned is constructed, then writes
 * that pair to disk on request. The OpenSSL objects and the C file handles sit in unique_ptr with
 * small deleters, so a failed assertion that returns early still frees them. Both writers report
 * trouble through ASSERT macros, which end only the writer itself; the calling test runs on.
 */
#pragma once
// Self-signed certificates the tests make with OpenSSL, with their keys,
// written as PKCS#12 files or PEM files for the security library.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace quib::testing {

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct Pkcs12Deleter {
  void operator()(PKCS12* p12) const { PKCS12_free(p12); }
};
// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

enum class TestKey { EllipticCurve, Rsa };

// A self-signed certificate for aCommonName of "Acoustics Lab", with its key.
struct SelfSigned {
  // Declared before Certificate, so the key is made first; the constructor body needs both.
  std::unique_ptr<EVP_PKEY, KeyDeleter> Key;
  std::unique_ptr<X509, CertificateDeleter> Certificate{X509_new()};

  explicit SelfSigned(TestKey aKey = TestKey::EllipticCurve, const char* aCommonName = "Test Signer")
      : Key(aKey == TestKey::Rsa ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256")) {
    X509* certificate = Certificate.get();
    // X.509 counts versions from zero, so 2 means version 3.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 0x1234);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 365L * 24 * 3600);
    // Points into the certificate, so the entries added below change its subject directly.
    X509_NAME* name = X509_get_subject_name(certificate);
    const auto add = [&](const char* field, const char* value) {
      X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(value), -1, -1,
                                 0);
    };
    add("CN", aCommonName);
    add("O", "Acoustics Lab");
    add("C", "SE");
    // Copies the name, so this must follow the last add.
    X509_set_issuer_name(certificate, name);
    X509_set_pubkey(certificate, Key.get());
    // Signing comes last because the signature covers all the fields set above.
    X509_sign(certificate, Key.get(), EVP_sha256());
  }

  void WritePkcs12(const std::filesystem::path& file, const char* password) const {
    const std::unique_ptr<PKCS12, Pkcs12Deleter> p12(
        PKCS12_create(password, "Test Signer", Key.get(), Certificate.get(), nullptr, 0, 0, 0, 0, 0));
    const std::unique_ptr<FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
    ASSERT_TRUE(p12 && out);
    ASSERT_EQ(i2d_PKCS12_fp(out.get(), p12.get()), 1);
  }
  // The certificate alone, or with its private key.
  void WritePem(const std::filesystem::path& file, bool withKey = true) const {
    const std::unique_ptr<FILE, FileCloser> out(std::fopen(file.c_str(), "w"));
    ASSERT_TRUE(out);
    ASSERT_EQ(PEM_write_X509(out.get(), Certificate.get()), 1);
    if (withKey) {
      ASSERT_EQ(PEM_write_PrivateKey(out.get(), Key.get(), nullptr, nullptr, 0, nullptr, nullptr), 1);
    }
  }
};

}  // namespace quib::testing
