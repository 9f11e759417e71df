// Writing a file whole or not at all: the temporary file beside the target,
// its checks, the rename, the folder's sync and the clearing of temporaries
// that dead writers left.

#include "platform/system/WholeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/system/ProcessFiles.h"

namespace platform {
namespace {

// Distinguishes the temporary files one process makes.
std::atomic<unsigned> temporaryCounter{0};

// How much of the target's name a temporary's name repeats, so that the
// temporary's name stays within the folder's limit for names.
constexpr std::size_t kNameInTemporary = 200;
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string FolderOf(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : fileName.substr(0, slash);
}

std::string BareNameOf(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// ".name.~": what the names of a target's temporaries start with.
std::string TemporaryPrefix(const std::string& fileName) {
  return "." + BareNameOf(fileName).substr(0, kNameInTemporary) + ".~";
}

std::string TemporaryNameFor(const std::string& fileName, unsigned n) {
  const std::string folder = FolderOf(fileName);
  const std::string inFolder = fileName.find('/') == std::string::npos ? std::string() : folder + (folder == "/" ? "" : "/");
  return inFolder + ProcessFileName(TemporaryPrefix(fileName), n, kTemporarySuffix);
}

std::string SystemReason(int error) { return std::generic_category().message(error); }

std::string WithReason(std::string_view what, int error) {
  return std::string(what) + " (" + SystemReason(error) + ")";
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// What the file a link points to is; the link itself when it leads nowhere.
std::string LinkTarget(const std::string& fileName) {
  struct stat status {};
  if (::lstat(fileName.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return fileName;
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(fileName.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : fileName;
}

class TDescriptor {
 public:
  explicit TDescriptor(int fd) : FFd(fd) {}
  ~TDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return FFd; }

 private:
  int FFd;
};

}  // namespace

FileWriteError::FileWriteError(FileWriteStage stage, std::string fileName, std::error_code code, std::string reason)
    : std::runtime_error(fileName + ": " + reason),
      FStage(stage),
      FCode(code),
      FFileName(std::move(fileName)),
      FReason(std::move(reason)) {}

void CheckReplaceable(const std::string& fileName) {
  const std::string target = LinkTarget(fileName);
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return;
  const auto refuse = [&](int error, std::string reason) {
    throw FileWriteError(FileWriteStage::Replace, fileName, std::error_code(error, std::generic_category()),
                         std::move(reason));
  };
  if (S_ISDIR(status.st_mode)) refuse(EISDIR, "it is a folder");
  if (!S_ISREG(status.st_mode)) refuse(EINVAL, "it is not a plain file");
  // A file is replaced through its folder, which must take a new name.
  const std::string folder = FolderOf(target);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    const int error = errno;
    refuse(error, WithReason("the folder " + Quoted(folder) + " cannot be written", error));
  }
  // A file made read-only is one its owner wants kept.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    const int error = errno;
    refuse(error, WithReason("the file cannot be written", error));
  }
}

int RemoveStaleTemporaries(const std::string& fileName) {
  const std::string target = LinkTarget(fileName);
  return RemoveAbandonedFiles(FolderOf(target), TemporaryPrefix(target), kTemporarySuffix);
}

// ---- WholeFileWriter ----------------------------------------------------------------------

WholeFileWriter::WholeFileWriter(std::string fileName)
    : FFileName(std::move(fileName)), FTargetName(LinkTarget(FFileName)) {
  if (FFileName.empty() || FFileName.find('\0') != std::string::npos || FFileName.back() == '/') {
    throw FileWriteError(FileWriteStage::Create, FFileName, std::make_error_code(std::errc::invalid_argument),
                         "it is no file name");
  }
  CheckReplaceable(FFileName);
  RemoveStaleTemporaries(FTargetName);

  // The name is taken with O_EXCL, so that no other file is ever written
  // over, and locked at once, so that no one clears it away while it lives.
  int error = 0;
  for (int attempt = 0; attempt < 100 && FFd < 0; ++attempt) {
    FTemporaryName = TemporaryNameFor(FTargetName, temporaryCounter++);
    FFd = ::open(FTemporaryName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (FFd < 0) {
      error = errno;
      if (error != EEXIST) break;
      continue;
    }
    if (::flock(FFd, LOCK_EX | LOCK_NB) != 0) {
      // Someone is examining a file of this name; take another.
      error = EEXIST;
      ::close(FFd);
      FFd = -1;
    }
  }
  if (FFd < 0) {
    throw FileWriteError(FileWriteStage::Create, FFileName, std::error_code(error, std::generic_category()),
                         WithReason("no file can be made in the folder " + Quoted(FolderOf(FTargetName)), error));
  }
  // The new file takes over the permissions and owner of the one it replaces.
  struct stat status {};
  if (::stat(FTargetName.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    static_cast<void>(::fchmod(FFd, status.st_mode & 07777));
    if (status.st_uid != ::geteuid() || status.st_gid != ::getegid()) {
      static_cast<void>(::fchown(FFd, status.st_uid, status.st_gid));
    }
  }
}

WholeFileWriter::~WholeFileWriter() {
  if (!FCommitted) Discard();
}

void WholeFileWriter::Discard() noexcept {
  if (FFd >= 0) {
    ::close(FFd);
    FFd = -1;
  }
  if (!FTemporaryName.empty()) ::unlink(FTemporaryName.c_str());
  FTemporaryName.clear();
}

void WholeFileWriter::Fail(FileWriteStage stage, int error, std::string_view what) {
  FFailed = true;
  if (!FCommitted) Discard();
  const std::error_code code =
      error == 0 ? std::make_error_code(std::errc::io_error) : std::error_code(error, std::generic_category());
  throw FileWriteError(stage, FFileName, code, error == 0 ? std::string(what) : WithReason(what, error));
}

void WholeFileWriter::Write(std::span<const std::byte> bytes) {
  if (FFailed || FCommitted || FFd < 0) Fail(FileWriteStage::Write, EBADF, "the file is no longer being written");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(FFd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing and reports nothing is a device that is full.
    if (n <= 0) Fail(FileWriteStage::Write, n < 0 ? errno : ENOSPC, "the data did not all reach the disk");
    done += static_cast<std::size_t>(n);
  }
  FBytesWritten += done;
}

int WholeFileWriter::Descriptor() {
  FSizeKnown = false;
  return FFd;
}

void WholeFileWriter::Commit() {
  if (FFailed || FCommitted || FFd < 0) Fail(FileWriteStage::Write, EBADF, "the file is no longer being written");
  constexpr std::string_view notOnDisk = "the data did not all reach the disk";
  if (::fsync(FFd) != 0) Fail(FileWriteStage::Write, errno, notOnDisk);
  if (FSizeKnown) {
    struct stat status {};
    if (::fstat(FFd, &status) != 0) Fail(FileWriteStage::Write, errno, notOnDisk);
    if (static_cast<std::uint64_t>(status.st_size) != FBytesWritten) {
      Fail(FileWriteStage::Write, 0,
           "only " + std::to_string(status.st_size) + " of " + std::to_string(FBytesWritten) +
               " bytes reached the disk");
    }
  }
  const int fd = std::exchange(FFd, -1);
  if (::close(fd) != 0) Fail(FileWriteStage::Write, errno, notOnDisk);
  if (::rename(FTemporaryName.c_str(), FTargetName.c_str()) != 0) {
    Fail(FileWriteStage::Rename, errno, "the written file could not take its name");
  }
  FCommitted = true;

  // The rename is an entry of the folder: until the folder reaches the
  // disk, a power cut can take the new name away again.
  const std::string folder = FolderOf(FTargetName);
  const TDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const bool synced = folderFd.Get() >= 0 && ::fsync(folderFd.Get()) == 0;
  // Some file systems have nothing to sync for a folder and say so.
  if (!synced && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    Fail(FileWriteStage::SyncFolder, errno, "the folder " + Quoted(folder) + " could not be synced to the disk");
  }
}

void WriteWholeFile(const std::string& fileName, std::string_view bytes) {
  WholeFileWriter writer(fileName);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace platform
