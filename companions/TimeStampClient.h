#pragma once
// RFC 3161 time stamps for the security library's signatures: the digest
// of a signature value sent to a time-stamping server over HTTP(S), and the
// token of its answer, checked against what was asked, to be kept among
// the signature's unsigned attributes.

#include <optional>
#include <string>
#include <string_view>

namespace quib::companions {

struct TimeStampServer {
  // The server's address ("http://..." or "https://...").
  std::string Url;
  // For a server that asks for them (HTTP basic authentication); both
  // empty otherwise.
  std::string UserName;
  std::string Password;
  // An object identifier of the policy to time-stamp under; empty for the
  // server's default.
  std::string Policy;
  // How long the exchange may take, in seconds.
  long TimeoutSeconds = 30;
};

// The DER bytes of the time-stamp token (a CMS signed data) over the
// SHA-256 digest of aSignatureValue; nothing when the server cannot be
// reached, refuses, or answers with a token for other data or another
// request.
std::optional<std::string> RequestTimeStampToken(std::string_view aSignatureValue, const TimeStampServer& aServer);

}  // namespace quib::companions
