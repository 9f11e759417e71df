#pragma once
// OpenSSL objects the security library holds while it works, each freed by
// its own free function when the holder goes, and the DER bytes of a CMS
// structure or another object.

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <string>

namespace quib::companions {

template <auto Free>
struct OpenSslFree {
  template <class T>
  void operator()(T* object) const {
    Free(object);
  }
};

using BioHandle = std::unique_ptr<BIO, OpenSslFree<BIO_free>>;
using CmsHandle = std::unique_ptr<CMS_ContentInfo, OpenSslFree<CMS_ContentInfo_free>>;
using CipherContextHandle = std::unique_ptr<EVP_CIPHER_CTX, OpenSslFree<EVP_CIPHER_CTX_free>>;
using Asn1TimeHandle = std::unique_ptr<ASN1_TIME, OpenSslFree<ASN1_TIME_free>>;

// The DER bytes of an OpenSSL object through its i2d function; nothing
// when OpenSSL cannot encode it.
template <auto Encode, class T>
std::optional<std::string> DerOf(const T* aObject) {
  unsigned char* der = nullptr;
  const int length = Encode(aObject, &der);
  if (length <= 0) return std::nullopt;
  std::string bytes(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
  OPENSSL_free(der);
  return bytes;
}

inline std::optional<std::string> CmsDer(const CMS_ContentInfo* aCms) { return DerOf<i2d_CMS_ContentInfo>(aCms); }

}  // namespace quib::companions
