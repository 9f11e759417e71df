/*
 * Fetches one address into an open file descriptor with a libcurl easy handle that lives for a
 * single call. DownloadToFile sets up the library, configures the handle and runs the blocking
 * transfer, during which WriteToFile puts each block into the file; it then turns libcurl's code
 * and the server's answer into a DownloadStatus. The timeouts are shared by the process behind a
 * mutex and read once per download, so a change does not touch a transfer already configured.
 */
#include "platform/system/UrlDownload.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace platform {
namespace {

constexpr long MaxRedirections = 10;
constexpr const char* AllowedProtocols = "http,https,ftp";

std::mutex timeoutsMutex;
DownloadTimeouts timeouts;

struct EasyHandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;

// libcurl's global setup must come before a handle is made. The static runs it once, also with
// several threads, and a failure is remembered for later calls.
bool LibraryReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct FileSink {
  int Fd;
  std::uint64_t Bytes = 0;
};

// Anything but the full count ends the transfer with a write error.
std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* userData) {
  auto& sink = *static_cast<FileSink*>(userData);
  const std::size_t total = size * count;
  std::size_t written = 0;
  while (written < total) {
    const ssize_t n = ::write(sink.Fd, data + written, total - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    written += static_cast<std::size_t>(n);
  }
  // Counted only when the whole block is in the file; part of a failed block may be there without
  // being counted.
  sink.Bytes += total;
  return total;
}

bool Configure(CURL* handle, const std::string& url, const std::string& userAgent, FileSink& sink,
               const DownloadTimeouts& limits) {
  const auto milliseconds = [](std::chrono::milliseconds value) { return static_cast<long>(value.count()); };
  // Stalled means less than one byte a second for the whole stall time.
  const long stallSeconds = static_cast<long>(std::chrono::ceil<std::chrono::seconds>(limits.Stall).count());
  // libcurl takes the stall time in whole seconds and reads 0 as no check, so 1500 ms becomes 2
  // and 0 becomes 1. FAILONERROR keeps the page of an HTTP error out of the file. The strings are
  // copied by libcurl but the sink is not, so it must outlive the transfer.
  return curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, AllowedProtocols) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_MAXREDIRS, MaxRedirections) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_USERAGENT, userAgent.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.Connect)) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stallSeconds > 0 ? stallSeconds : 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteToFile) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
}

DownloadStatus StatusOf(CURLcode code, long responseCode) {
  switch (code) {
    case CURLE_OK:
      return DownloadStatus::Done;
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
      return DownloadStatus::NotFound;
    case CURLE_WRITE_ERROR:
      return DownloadStatus::WriteFailed;
    // A transfer cut after status 200 gives Broken; a refused connection leaves the code at 0 and
    // gives NoConnection.
    default:
      // Without any answer from the server the connection never stood.
      return responseCode == 0 ? DownloadStatus::NoConnection : DownloadStatus::Broken;
  }
}

}  // namespace

// The descriptor is neither closed nor rewound, and bytes written before a failure stay in the
// file.
DownloadResult DownloadToFile(std::string_view url, int fd, std::string_view userAgent) {
  DownloadResult result;
  if (!LibraryReady()) {
    result.Status = DownloadStatus::CannotStart;
    return result;
  }
  const EasyHandle handle(curl_easy_init());
  FileSink sink{fd};
  if (handle == nullptr ||
      !Configure(handle.get(), std::string(url), std::string(userAgent), sink, CurrentDownloadTimeouts())) {
    result.Status = DownloadStatus::CannotStart;
    return result;
  }
  const CURLcode code = curl_easy_perform(handle.get());
  curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &result.ResponseCode);
  result.Bytes = sink.Bytes;
  result.LibraryCode = static_cast<int>(code);
  result.Status = StatusOf(code, result.ResponseCode);
  // A transfer cut after some data had come is broken, not missing.
  if (result.Status == DownloadStatus::NoConnection && sink.Bytes > 0) result.Status = DownloadStatus::Broken;
  return result;
}

DownloadTimeouts SetDownloadTimeouts(DownloadTimeouts value) {
  const std::lock_guard lock(timeoutsMutex);
  return std::exchange(timeouts, value);
}

DownloadTimeouts CurrentDownloadTimeouts() {
  const std::lock_guard lock(timeoutsMutex);
  return timeouts;
}

}  // namespace platform
