#pragma once
// Downloading what an address (http, https or ftp) holds into an open file,
// in place of the system's internet library, over libcurl. Redirections are
// followed, to those three kinds of address only; the system's proxy
// settings (http_proxy and the like) apply.

#include <chrono>
#include <cstdint>
#include <string_view>

namespace platform {

enum class DownloadStatus {
  Done,          // every byte arrived (possibly none)
  CannotStart,   // the internet library could not be set up
  NoConnection,  // no answer: address unknown, connection refused, silence until the connect timeout
  NotFound,      // the server answered that it has no such file (an HTTP status of 400 or more)
  Broken,        // the transfer began but did not complete (cut, or silent for too long)
  WriteFailed,   // the file did not take the bytes
};

struct DownloadResult {
  DownloadStatus Status = DownloadStatus::Done;
  std::uint64_t Bytes = 0;
  // The server's status (HTTP or FTP) when it answered; 0 otherwise.
  long ResponseCode = 0;
  // The library's own error number; 0 when it reported none.
  int LibraryCode = 0;
};

// How long a download waits: for the connection, and for the next byte
// once connected. Downloads have no limit on their whole length.
struct DownloadTimeouts {
  std::chrono::milliseconds Connect{std::chrono::seconds(30)};
  std::chrono::milliseconds Stall{std::chrono::seconds(60)};
};

// Writes the data at `url` into the file `fd` (open for writing), naming
// itself `userAgent` to the server.
DownloadResult DownloadToFile(std::string_view url, int fd, std::string_view userAgent);

// The timeouts of every download from now on; returns the ones replaced.
DownloadTimeouts SetDownloadTimeouts(DownloadTimeouts timeouts);
DownloadTimeouts CurrentDownloadTimeouts();

class ScopedDownloadTimeouts {
 public:
  explicit ScopedDownloadTimeouts(DownloadTimeouts timeouts) : previous_(SetDownloadTimeouts(timeouts)) {}
  ~ScopedDownloadTimeouts() { SetDownloadTimeouts(previous_); }
  ScopedDownloadTimeouts(const ScopedDownloadTimeouts&) = delete;
  ScopedDownloadTimeouts& operator=(const ScopedDownloadTimeouts&) = delete;

 private:
  DownloadTimeouts previous_;
};

}  // namespace platform
