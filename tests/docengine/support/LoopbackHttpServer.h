/*
 * Serves HTTP requests from a table of prepared routes and from functions that compute a reply,
 * and records each requested path. The constructor binds the socket and starts the thread, which
 * accepts one connection at a time, reads its request, answers it and goes on to the next. A
 * computed answer takes precedence over a route for the same path. A mutex guards the computed
 * answers and the recorded paths, which the test's thread and the server's thread share. Check
 * Running before using Url, since a failed set-up leaves no port and no thread.
 */
#pragma once
// A small HTTP server on the loopback address for download tests, on a
// thread of its own: each path answers in its way (a file, a 404, silence,
// a cut transfer). It stops, closing every connection, when it goes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quib::testing {

class LoopbackHttpServer {
 public:
  enum class Answer { Content, NotFound, Silence, CutShort };
  struct Route {
    Answer Kind = Answer::Content;
    std::string Body;
  };

  explicit LoopbackHttpServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // sin_port stays 0 from the initialiser, so the system picks a free port; getsockname below
    // reads back which one.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(listener_);
      // The value -1 makes Running false and keeps the destructor from closing the descriptor a
      // second time.
      listener_ = -1;
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    stopping_ = true;
    // Shutting the listener down wakes a blocked accept4, which then fails and ends Serve; without
    // it the join below could wait forever.
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    // Safe from races only after the join, because the server thread adds to held_ without a lock.
    for (const int held : held_) ::close(held);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Requests to aPath are answered with the body aCompute gives for the
  // request's body (read to its Content-Length), or with a server error
  // when it gives none.
  using Computed = std::function<std::optional<std::string>(const std::string&)>;
  void SetComputed(const std::string& aPath, Computed aCompute) {
    const std::lock_guard lock(mutex_);
    computed_[aPath] = std::move(aCompute);
  }

  bool Running() const { return listener_ >= 0; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The request paths in arrival order.
  std::vector<std::string> Requests() {
    const std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stopping_) {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) return;
      Respond(connection);
    }
  }

  void Respond(int connection) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    // For "GET /a?x=1 HTTP/1.1" start is 4 and the next space is at 10, so target is "/a?x=1" and
    // path "/a". A connection that closes without sending anything is recorded as an empty path.
    const std::size_t start = request.find(' ') + 1;
    const std::string target = request.substr(start, request.find(' ', start) - start);
    const std::string path = target.substr(0, target.find('?'));
    {
      const std::lock_guard lock(mutex_);
      requests_.push_back(path);
    }
    if (Computed compute = ComputedFor(path)) {
      AnswerComputed(connection, request, buffer, sizeof buffer, compute);
      ::close(connection);
      return;
    }
    const auto route = routes_.find(path);
    // A path with no route is answered as NotFound.
    const Route answer = route != routes_.end() ? route->second : Route{Answer::NotFound, {}};
    switch (answer.Kind) {
      case Answer::Content:
        Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(answer.Body.size()) +
                             "\r\nConnection: close\r\n\r\n" + answer.Body);
        break;
      case Answer::NotFound:
        Send(connection, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot found");
        break;
      case Answer::Silence:
        // Kept open without a word until the server stops.
        held_.push_back(connection);
        // Skips the close at the end, as held_ now owns the descriptor.
        return;
      case Answer::CutShort:
        // Promises ten times the bytes it sends: a body of 100 bytes announces 1000, and the close
        // then cuts the transfer. Body must not be empty, or the announced length is 0 and nothing
        // is missing.
        Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(answer.Body.size() * 10) +
                             "\r\nConnection: close\r\n\r\n" + answer.Body);
        break;
    }
    ::close(connection);
  }

  // Returns a copy, so the function runs after the lock is released and may itself call Requests
  // or SetComputed.
  Computed ComputedFor(const std::string& path) {
    const std::lock_guard lock(mutex_);
    const auto found = computed_.find(path);
    return found != computed_.end() ? found->second : Computed{};
  }

  static void AnswerComputed(int connection, std::string& request, char* buffer, std::size_t size,
                             const Computed& compute) {
    const std::size_t headerEnd = request.find("\r\n\r\n");
    if (headerEnd == std::string::npos) return;
    const std::size_t field = request.find("Content-Length:");
    // 15 is the length of "Content-Length:", and stoul skips the space after it. A missing field
    // gives npos, which is not below headerEnd, so the length is 0.
    const std::size_t length = field < headerEnd ? std::stoul(request.substr(field + 15)) : 0;
    // The first reads may already hold part of the body. With headerEnd at 60 and a length of 5,
    // reading goes on until the request has 69 bytes.
    while (request.size() < headerEnd + 4 + length) {
      const ssize_t n = ::recv(connection, buffer, size, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::optional<std::string> body = compute(request.substr(headerEnd + 4, length));
    Send(connection, body ? "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body->size()) +
                                "\r\nConnection: close\r\n\r\n" + *body
                          : std::string("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n"
                                        "Connection: close\r\n\r\n"));
  }

  static void Send(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection the
      // client has closed into an error return instead of a SIGPIPE that would end the test
      // process.
      const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  std::map<std::string, Route> routes_;
  std::map<std::string, Computed> computed_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<int> held_;
};

}  // namespace quib::testing
