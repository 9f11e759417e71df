/*
 * Writes a document under a temporary name and renames it once complete. The constructor reserves
 * that name and opens the stream, callers write through Stream, and Commit flushes, closes, syncs
 * and renames in that order. FDone records that the temporary file is gone, by rename or removal,
 * so the destructor leaves it alone.
 */
#include "docengine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "docengine/core/QuibError.h"

namespace quib {
namespace {

// Distinguishes the temporary files one process makes in one folder.
std::atomic<unsigned> temporaryCounter{0};

// ".name.~pid-n.tmp" beside "name": hidden, and never a name the engine
// itself would give an output file.
std::string TemporaryNameFor(const std::string& fileName, unsigned n) {
  const std::size_t slash = fileName.rfind('/');
  const std::size_t bareStart = slash == std::string::npos ? 0 : slash + 1;
  // For "out/a.pdf", process 812 and counter 3 this gives "out/.a.pdf.~812-3.tmp". Staying in the
  // same folder lets rename replace the target in one step.
  return fileName.substr(0, bareStart) + "." + fileName.substr(bareStart) + ".~" + std::to_string(::getpid()) + "-" +
         std::to_string(n) + ".tmp";
}

// Opens the file again by name because the standard stream offers no descriptor to sync.
bool SyncToDisk(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace

TOutputFile::TOutputFile(std::string aFileName) : FFileName(std::move(aFileName)) {
  // An embedded null would cut the name short in the system calls, which take C strings.
  if (FFileName.empty() || FFileName.find('\0') != std::string::npos) {
    RaiseQuibError(TQuibMessage::CannotOpenFile, FFileName);
  }
  // The name is taken with O_EXCL, so that no other file is ever overwritten.
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    FTemporaryName = TemporaryNameFor(FFileName, temporaryCounter++);
    fd = ::open(FTemporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try with the next counter value; other errors
    // would repeat.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) RaiseQuibError(TQuibMessage::CannotOpenFile, FFileName);
  ::close(fd);
  FStream.open(FTemporaryName, std::ios::binary | std::ios::trunc);
  if (!FStream.is_open()) {
    RemoveTemporary();
    RaiseQuibError(TQuibMessage::CannotOpenFile, FFileName);
  }
}

TOutputFile::~TOutputFile() {
  if (!FDone) RemoveTemporary();
}

void TOutputFile::RemoveTemporary() noexcept {
  if (FStream.is_open()) FStream.close();
  ::unlink(FTemporaryName.c_str());
  FDone = true;
}

std::ostream& TOutputFile::Stream() {
  FWritten = true;
  return FStream;
}

void TOutputFile::Commit() {
  if (FDone) RaiseQuibError(TQuibMessage::InternalError, "TOutputFile.Commit");
  FStream.flush();
  bool complete = FStream.good();
  FStream.close();
  // The chain stops at the first failure, so rename is reached only after the bytes are written
  // and synced.
  complete = complete && !FStream.fail() && SyncToDisk(FTemporaryName) &&
             ::rename(FTemporaryName.c_str(), FFileName.c_str()) == 0;
  if (!complete) {
    RemoveTemporary();
    RaiseQuibError(TQuibMessage::FileWriteError, FFileName);
  }
  FDone = true;
}

void CheckOutputFileReplaceable(const std::string& aFileName) {
  struct stat status {};
  // When stat fails, as for a missing file, there is nothing to judge and the check passes.
  if (::stat(aFileName.c_str(), &status) != 0) return;
  if (!S_ISREG(status.st_mode) || ::access(aFileName.c_str(), W_OK) != 0) {
    RaiseQuibError(TQuibMessage::FileLocked, aFileName);
  }
}

}  // namespace quib
