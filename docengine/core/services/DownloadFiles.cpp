// The names and files downloads are written to.

#include "docengine/core/services/DownloadFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quib {
namespace {

// Beyond this many names in use something is wrong with the folder.
constexpr int MaxNumber = 100000;

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string UrlExtension(std::string_view aAddress) {
  // Without a query or fragment, end is npos and the whole address is kept.
  const std::size_t end = aAddress.find_first_of("?#");
  std::string_view path = aAddress.substr(0, end);
  // The part after the scheme's "//" and the host, if any.
  if (const std::size_t scheme = path.find("://"); scheme != std::string_view::npos) {
    path.remove_prefix(scheme + 3);
    const std::size_t slash = path.find('/');
    // An address of scheme and host alone leaves an empty path, so the ".com" of a host is not
    // taken for an extension.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
  }
  const std::size_t lastSlash = path.rfind('/');
  const std::string_view name = lastSlash == std::string_view::npos ? path : path.substr(lastSlash + 1);
  const std::size_t dot = name.rfind('.');
  // "a.tar.gz" gives ".gz"; "a." and "a" give nothing.
  if (dot == std::string_view::npos || dot + 1 == name.size()) return {};
  const std::string_view extension = name.substr(dot + 1);
  for (const char c : extension) {
    if (!IsLetterOrDigit(c)) return {};
  }
  return "." + std::string(extension);
}

bool TCreatedFile::Close() {
  if (FFd < 0) return true;
  // The descriptor is given up before the close, so a second call, such as the destructor's,
  // cannot close a number the system has since given to another file. For the same reason an
  // interrupted close is not repeated.
  const int fd = std::exchange(FFd, -1);
  return ::close(fd) == 0 || errno == EINTR;
}

std::optional<TCreatedFile> CreateNumberedFile(const std::filesystem::path& aFolder, std::string_view aStem,
                                               std::string_view aExtension) {
  for (int n = 1; n <= MaxNumber; ++n) {
    std::string name = (aFolder / (std::string(aStem) + std::to_string(n) + std::string(aExtension))).string();
    // O_EXCL makes the test for the name and the creation one step. The file is open to its owner
    // only, and programs started later do not inherit the descriptor.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) return std::optional<TCreatedFile>(std::in_place, std::move(name), fd);
    // Only a taken name is worth another number; other errors end the search.
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace quib
