// Files named after their process: their names, the lock that tells they
// are being worked on, and the clearing of those whose process has ended.

#include "platform/system/ProcessFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <memory>
#include <utility>

namespace platform {
namespace {

bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes one file when no process holds it: its lock is free only once
// its writer has ended. The name must still be the file examined.
bool RemoveIfAbandoned(int folderFd, const char* name) {
  const FileHold hold(folderFd, name);
  struct stat opened {}, named {};
  if (!hold.Holds() || ::fstat(hold.Descriptor(), &opened) != 0 || !S_ISREG(opened.st_mode)) return false;
  if (::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != opened.st_dev ||
      named.st_ino != opened.st_ino) {
    return false;
  }
  return ::unlinkat(folderFd, name, 0) == 0;
}

}  // namespace

std::string ProcessFileName(std::string_view prefix, unsigned n, std::string_view suffix) {
  return std::string(prefix) + std::to_string(::getpid()) + "-" + std::to_string(n) + std::string(suffix);
}

pid_t ProcessOfFile(std::string_view name, std::string_view prefix, std::string_view suffix) {
  if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() < prefix.size() + suffix.size()) return 0;
  name.remove_prefix(prefix.size());
  name.remove_suffix(suffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  const auto allDigits = [](std::string_view digits) {
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!allDigits(name.substr(0, dash)) || !allDigits(name.substr(dash + 1))) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  if (error != std::errc() || end != name.data() + dash || pid <= 0) return 0;
  return pid;
}

int RemoveAbandonedFiles(const std::string& folder, std::string_view prefix, std::string_view suffix) {
  struct TCloseFolder {
    void operator()(DIR* opened) const { ::closedir(opened); }
  };
  const std::unique_ptr<DIR, TCloseFolder> opened(::opendir(folder.c_str()));
  if (!opened) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(opened.get())) {
    const pid_t writer = ProcessOfFile(entry->d_name, prefix, suffix);
    // This process's own files belong to writers that are running.
    if (writer == 0 || writer == ::getpid() || ProcessRuns(writer)) continue;
    if (RemoveIfAbandoned(::dirfd(opened.get()), entry->d_name)) ++removed;
  }
  return removed;
}

// ---- FileHold -------------------------------------------------------------------------

FileHold::FileHold(const std::string& fileName) : FileHold(AT_FDCWD, fileName.c_str()) {}

FileHold::FileHold(int folderFd, const char* name)
    : FFd(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {
  if (FFd >= 0 && ::flock(FFd, LOCK_EX | LOCK_NB) != 0) Release();
}

FileHold::FileHold(FileHold&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}

FileHold& FileHold::operator=(FileHold&& other) noexcept {
  if (this != &other) {
    Release();
    FFd = std::exchange(other.FFd, -1);
  }
  return *this;
}

void FileHold::Release() noexcept {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
}

}  // namespace platform
