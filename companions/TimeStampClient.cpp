/*
 * Turns data into a time-stamp token in one pass: MakeRequest hashes the data and builds the
 * query, Exchange posts its DER bytes through libcurl while Collect gathers the body, and
 * RequestTimeStampToken parses the answer and compares it with the query. The request object has
 * to outlive the exchange, because its digest and nonce are what the reply is held against.
 * OpenSSL and libcurl objects sit in owning handles, so an early return frees them. A failed step
 * ends in an empty result that does not say which step it was.
 */
#include "companions/TimeStampClient.h"

#include <curl/curl.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/ts.h>
#include <openssl/x509.h>

#include <array>
#include <memory>

#include "companions/OpenSslHandles.h"

namespace quib::companions {
namespace {

// A time-stamp reply is a few kilobytes; anything far beyond is no reply.
constexpr std::size_t MaxReplySize = 1 << 20;
// An upper bound: with BN_RAND_TOP_ANY the leading bits may be zero, so the nonce can come out
// shorter.
constexpr int NonceBits = 64;
constexpr long HttpOk = 200;
// A URL of another scheme, such as file or ftp, makes the transfer fail.
constexpr const char* AllowedProtocols = "http,https";

using TsRequestHandle = std::unique_ptr<TS_REQ, OpenSslFree<TS_REQ_free>>;
using TsReplyHandle = std::unique_ptr<TS_RESP, OpenSslFree<TS_RESP_free>>;
using TsImprintHandle = std::unique_ptr<TS_MSG_IMPRINT, OpenSslFree<TS_MSG_IMPRINT_free>>;
using TsVerifyHandle = std::unique_ptr<TS_VERIFY_CTX, OpenSslFree<TS_VERIFY_CTX_free>>;
using AlgorithmHandle = std::unique_ptr<X509_ALGOR, OpenSslFree<X509_ALGOR_free>>;
using IntegerHandle = std::unique_ptr<ASN1_INTEGER, OpenSslFree<ASN1_INTEGER_free>>;
using ObjectHandle = std::unique_ptr<ASN1_OBJECT, OpenSslFree<ASN1_OBJECT_free>>;
using NumberHandle = std::unique_ptr<BIGNUM, OpenSslFree<BN_free>>;
using EasyHandle = std::unique_ptr<CURL, OpenSslFree<curl_easy_cleanup>>;
using HeaderList = std::unique_ptr<curl_slist, OpenSslFree<curl_slist_free_all>>;

// The request for the digest of the data, with a fresh nonce and the
// server's certificate asked to come with the token.
TsRequestHandle MakeRequest(std::string_view aData, const std::string& aPolicy) {
  // Sized for the longest digest OpenSSL has; SHA-256 fills 32 bytes, and digestLength carries
  // that count into the imprint.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestLength = 0;
  if (EVP_Digest(aData.data(), aData.size(), digest.data(), &digestLength, EVP_sha256(), nullptr) != 1) return nullptr;
  TsRequestHandle request(TS_REQ_new());
  const TsImprintHandle imprint(TS_MSG_IMPRINT_new());
  const AlgorithmHandle algorithm(X509_ALGOR_new());
  const NumberHandle random(BN_new());
  // The order matters: the imprint copies the algorithm and the request copies the imprint, so
  // each must be complete before it is handed on. Because they are copies, the local handles still
  // free their own objects.
  if (request == nullptr || imprint == nullptr || algorithm == nullptr || random == nullptr ||
      X509_ALGOR_set0(algorithm.get(), OBJ_nid2obj(NID_sha256), V_ASN1_NULL, nullptr) != 1 ||
      TS_MSG_IMPRINT_set_algo(imprint.get(), algorithm.get()) != 1 ||
      TS_MSG_IMPRINT_set_msg(imprint.get(), digest.data(), static_cast<int>(digestLength)) != 1 ||
      TS_REQ_set_version(request.get(), 1) != 1 || TS_REQ_set_msg_imprint(request.get(), imprint.get()) != 1 ||
      BN_rand(random.get(), NonceBits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1 ||
      TS_REQ_set_cert_req(request.get(), 1) != 1) {
    return nullptr;
  }
  const IntegerHandle nonce(BN_to_ASN1_INTEGER(random.get(), nullptr));
  if (nonce == nullptr || TS_REQ_set_nonce(request.get(), nonce.get()) != 1) return nullptr;
  if (!aPolicy.empty()) {
    // The 1 accepts dotted numbers only, such as 1.2.3; a policy given by name yields null and
    // nothing is sent.
    const ObjectHandle policy(OBJ_txt2obj(aPolicy.c_str(), 1));
    if (policy == nullptr || TS_REQ_set_policy_id(request.get(), policy.get()) != 1) return nullptr;
  }
  return request;
}

// Anything beyond the limit ends the transfer with a write error.
std::size_t Collect(char* aData, std::size_t aSize, std::size_t aCount, void* aReply) {
  auto& reply = *static_cast<std::string*>(aReply);
  const std::size_t total = aSize * aCount;
  // With 1,048,000 bytes held, a chunk of 576 just fits and one of 577 is refused.
  if (reply.size() + total > MaxReplySize) return 0;
  reply.append(aData, total);
  return total;
}

bool CurlReady() {
  // Initialised once even when threads arrive together; a failure is remembered too, so later
  // exchanges also return nothing.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// The server's reply to the request's bytes; nothing unless it answered
// with success.
std::optional<std::string> Exchange(const std::string& aQuery, const TimeStampServer& aServer) {
  if (!CurlReady()) return std::nullopt;
  const EasyHandle handle(curl_easy_init());
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/timestamp-query");
  const HeaderList headerList(headers);
  std::string reply;
  CURL* curl = handle.get();
  // libcurl copies neither the header list nor the posted bytes, so both must live until the
  // transfer ends. The size is given explicitly because DER may contain zero bytes, at which a
  // string length would stop.
  const bool configured =
      curl != nullptr && headers != nullptr && curl_easy_setopt(curl, CURLOPT_URL, aServer.Url.c_str()) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, AllowedProtocols) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_TIMEOUT, aServer.TimeoutSeconds) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, aQuery.data()) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(aQuery.size())) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply) == CURLE_OK;
  if (!configured) return std::nullopt;
  if (!aServer.UserName.empty() || !aServer.Password.empty()) {
    if (curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC) != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_USERNAME, aServer.UserName.c_str()) != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_PASSWORD, aServer.Password.c_str()) != CURLE_OK) {
      return std::nullopt;
    }
  }
  long status = 0;
  // libcurl reports success for an HTTP error page as well, hence the separate status test.
  // Redirects are not followed, so a 302 also ends here with nothing.
  if (curl_easy_perform(curl) != CURLE_OK || curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
      status != HttpOk) {
    return std::nullopt;
  }
  return reply;
}

}  // namespace

std::optional<std::string> RequestTimeStampToken(std::string_view aSignatureValue, const TimeStampServer& aServer) {
  // libcurl reads a timeout of 0 as no limit, so it is refused here.
  if (aServer.Url.empty() || aServer.TimeoutSeconds <= 0) return std::nullopt;
  const TsRequestHandle request = MakeRequest(aSignatureValue, aServer.Policy);
  const std::optional<std::string> query = request != nullptr ? DerOf<i2d_TS_REQ>(request.get()) : std::nullopt;
  if (!query) return std::nullopt;
  const std::optional<std::string> answer = Exchange(*query, aServer);
  if (!answer) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(answer->data());
  // The parser advances the pointer it is given, which is why it gets a separate variable. The
  // size fits a long because Collect caps the reply.
  const TsReplyHandle reply(d2i_TS_RESP(nullptr, &bytes, static_cast<long>(answer->size())));
  if (reply == nullptr) return std::nullopt;
  // A granted reply to this request: its version, digest, nonce and policy.
  // Whether the server is to be trusted is the reader's question.
  const TsVerifyHandle verify(TS_REQ_to_TS_VERIFY_CTX(request.get(), nullptr));
  if (verify == nullptr) return std::nullopt;
  int checks = TS_VFY_VERSION | TS_VFY_IMPRINT | TS_VFY_NONCE;
  // Without a requested policy, whichever one the server chose is accepted.
  if (!aServer.Policy.empty()) checks |= TS_VFY_POLICY;
  TS_VERIFY_CTX_set_flags(verify.get(), checks);
  if (TS_RESP_verify_response(verify.get(), reply.get()) != 1) return std::nullopt;
  // The token still belongs to the reply, so it gets no handle and is encoded before the reply is
  // freed.
  const PKCS7* token = TS_RESP_get_token(reply.get());
  return token != nullptr ? DerOf<i2d_PKCS7>(token) : std::nullopt;
}

}  // namespace quib::companions
