#pragma once
// OpenSSL objects the security library holds while it works, each freed by
// its own free function when the holder goes, and the DER bytes of a CMS
// structure.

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

// Nothing when OpenSSL cannot encode it.
inline std::optional<std::string> CmsDer(const CMS_ContentInfo* aCms) {
  unsigned char* der = nullptr;
  const int length = i2d_CMS_ContentInfo(aCms, &der);
  if (length <= 0) return std::nullopt;
  std::string bytes(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
  OPENSSL_free(der);
  return bytes;
}

}  // namespace quib::companions
