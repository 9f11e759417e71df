#pragma once
// A time-stamping server for signature tests: HTTP on the loopback
// address (LoopbackHttpServer) answering each RFC 3161 request POSTed to
// "/tsa" with the reply of `openssl ts -reply`, signed by a time-stamping
// certificate it makes in its folder.

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "tests/docengine/support/LoopbackHttpServer.h"

namespace quib::testing {

class TimeStampResponder {
 public:
  explicit TimeStampResponder(std::filesystem::path aFolder) : folder_(std::move(aFolder)) {
    std::filesystem::create_directories(folder_);
    if (!MakeAuthority()) return;
    server_ = std::make_unique<LoopbackHttpServer>(std::map<std::string, LoopbackHttpServer::Route>{});
    server_->SetComputed("/tsa", [this](const std::string& aQuery) { return Reply(aQuery); });
  }

  bool Running() const { return server_ != nullptr && server_->Running(); }
  std::string Url() const { return server_->Url("/tsa"); }
  // The server's certificate (PEM), which its tokens carry.
  std::filesystem::path Certificate() const { return folder_ / "tsa.crt"; }
  int Requests() const { return requests_; }
  // From now on each request is answered with an HTTP error.
  void Refuse() { refusing_ = true; }

 private:
  static bool Run(const std::string& aCommand) { return std::system((aCommand + " >/dev/null 2>&1").c_str()) == 0; }

  bool MakeAuthority() {
    const std::string dir = folder_.string();
    std::ofstream config(folder_ / "tsa.cnf");
    config << "[tsa]\ndefault_tsa = tsa_config\n"
           << "[tsa_config]\n"
           << "serial = " << dir << "/serial\n"
           << "crypto_device = builtin\n"
           << "signer_cert = " << dir << "/tsa.crt\n"
           << "signer_key = " << dir << "/tsa.key\n"
           << "signer_digest = sha256\n"
           << "default_policy = 1.3.6.1.4.1.55555.1\n"
           << "digests = sha256, sha384, sha512\n"
           << "accuracy = secs:1\n"
           << "ordering = no\n"
           << "tsa_name = yes\n"
           << "ess_cert_id_chain = no\n"
           << "ess_cert_id_alg = sha256\n";
    config.close();
    std::ofstream(folder_ / "serial") << "01\n";
    return Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Test Time Stamps/O=Acoustics Lab'"
               " -addext 'extendedKeyUsage=critical,timeStamping' -addext 'keyUsage=critical,digitalSignature'"
               " -keyout '" + dir + "/tsa.key' -out '" + dir + "/tsa.crt'");
  }

  // Runs on the server's thread, one request at a time.
  std::optional<std::string> Reply(const std::string& aQuery) {
    ++requests_;
    if (refusing_) return std::nullopt;
    const std::filesystem::path queryFile = folder_ / "query.tsq";
    const std::filesystem::path replyFile = folder_ / "reply.tsr";
    std::ofstream(queryFile, std::ios::binary) << aQuery;
    std::filesystem::remove(replyFile);
    if (!Run("openssl ts -reply -config '" + (folder_ / "tsa.cnf").string() + "' -queryfile '" + queryFile.string() +
             "' -out '" + replyFile.string() + "'")) {
      return std::nullopt;
    }
    std::ifstream in(replyFile, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder_;
  std::atomic<bool> refusing_{false};
  std::atomic<int> requests_{0};
  // Last: stopped first, while what its thread uses is still there.
  std::unique_ptr<LoopbackHttpServer> server_;
};

}  // namespace quib::testing
