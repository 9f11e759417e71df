#pragma once
// A small file system of a test's own, for tests of what writers do when the
// disk is full or a folder cannot be written: a tmpfs mounted in a mount
// namespace of the test process's own when it runs as root. Without root it
// is a plain temporary folder that can be made read-only but not filled,
// and tests that need a full disk skip with a message.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace file_testing {

class ScratchDisk {
 public:
  explicit ScratchDisk(std::string_view name, std::size_t bytes = 512 * 1024) {
    path_ = std::filesystem::temp_directory_path() / ("dz-disk-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    std::filesystem::create_directories(path_);
    if (::geteuid() != 0) {
      unavailable_ = "a small file system to fill needs root, to mount a tmpfs";
      return;
    }
    EnterOwnMountNamespace();
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      unavailable_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~ScratchDisk() {
    std::error_code ignored;
    if (mounted_) {
      ::umount2(path_.c_str(), MNT_DETACH);
    } else {
      std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // True when the disk can be filled; otherwise Unavailable says why not.
  bool Mounted() const { return mounted_; }
  const std::string& Unavailable() const { return unavailable_; }

  // Fills the disk with a hidden file until it takes no more, then gives
  // back `leave` bytes (in whole pages), so that a write of more fails half-way.
  void Fill(std::size_t leave = 0) {
    const int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    std::array<char, 64 * 1024> block{};
    block.fill('F');
    for (std::size_t size = block.size(); size > 0; size /= 2) {
      while (::write(fd, block.data(), size) > 0) {
      }
    }
    struct stat status {};
    ASSERT_EQ(::fstat(fd, &status), 0);
    if (leave > 0) {
      const auto kept = status.st_size > static_cast<off_t>(leave) ? status.st_size - static_cast<off_t>(leave) : 0;
      ASSERT_EQ(::ftruncate(fd, kept), 0);
    }
    ::close(fd);
  }
  // Removes what Fill wrote.
  void Free() const { ::unlink(Filler().c_str()); }

  // A folder that cannot be written: the file system read-only with root,
  // the folder without write permission otherwise.
  void MakeReadOnly(bool readOnly) {
    if (mounted_) {
      const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
      ASSERT_EQ(::mount(nullptr, path_.c_str(), nullptr, flags, nullptr), 0) << std::strerror(errno);
      return;
    }
    std::filesystem::permissions(path_,
                                 readOnly ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                                          : std::filesystem::perms::owner_all);
  }

  // Every name in the folder but the filler, sorted.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      if (entry.path() != Filler()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path Filler() const { return path_ / ".filler"; }

  // Mounts made by the test then vanish with its process, whatever way it
  // ends; where that is refused, the mount is made where the process is.
  static void EnterOwnMountNamespace() {
    static const bool entered = [] {
      return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    static_cast<void>(entered);
  }

  std::filesystem::path path_;
  bool mounted_ = false;
  std::string unavailable_;
};

}  // namespace file_testing
