#pragma once
// Files written whole or not at all: the bytes go to a temporary file beside
// the target, reach the disk, and only then take the target's name, after
// which the folder itself is synced so that the new name survives a power
// cut. A full disk, a failure or a killed process leaves the earlier file as
// it was. Temporaries left behind by writers that died are cleared away
// before the next write of the same file.
//
// A temporary file is named ".<name>.~<pid>-<n>.tmp" and is locked by its
// writer for as long as the writer lives, so that it is removed only when
// its process has ended and no one holds it.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// The step of writing a file that failed.
enum class FileWriteStage {
  Replace,     // an existing file of that name may not be replaced
  Create,      // no temporary file can be made beside the target
  Write,       // the bytes did not all reach the disk
  Rename,      // the written file could not take the target's name
  SyncFolder,  // the folder could not be synced after the rename
};

// Its message is the file name and the reason: `/data/job.abs: the data did
// not all reach the disk (No space left on device)`.
class FileWriteError : public std::runtime_error {
 public:
  FileWriteError(FileWriteStage stage, std::string fileName, std::error_code code, std::string reason);

  FileWriteStage Stage() const { return FStage; }
  // The system's error; errc::io_error where the system reported none.
  std::error_code Code() const { return FCode; }
  // The file that was to be written, as the caller named it.
  const std::string& FileName() const { return FFileName; }
  // What happened, with the system's reason in parentheses:
  // `no file can be made in the folder "/data" (Read-only file system)`.
  const std::string& Reason() const { return FReason; }
  // True when a file of that name still holds what it held before the
  // write began (or there was none): every stage before the rename.
  bool EarlierFileKept() const { return FStage != FileWriteStage::SyncFolder; }

 private:
  FileWriteStage FStage;
  std::error_code FCode;
  std::string FFileName;
  std::string FReason;
};

// Raises FileWriteError (stage Replace) when a file of that name exists and
// may not be replaced: something other than a plain file, a file this
// process may not write, or one in a folder it may not write.
void CheckReplaceable(const std::string& fileName);

// Removes the temporaries of `fileName` left by writers whose process has
// ended and whose file no one holds; returns how many it removed. A
// temporary of a running writer, here or elsewhere, is never touched.
int RemoveStaleTemporaries(const std::string& fileName);

// One file being written. The constructor clears stale temporaries and
// makes the temporary file; nothing reaches the target's name before Commit.
class WholeFileWriter {
 public:
  // A symbolic link as `fileName` is followed: the file it points to is
  // replaced, the link stays. A file that is replaced passes its
  // permissions on to the new one.
  explicit WholeFileWriter(std::string fileName);
  // Removes the temporary file unless it was committed.
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  const std::string& FileName() const { return FFileName; }
  const std::string& TemporaryName() const { return FTemporaryName; }

  // Appends bytes; every one reaches the file or FileWriteError (stage
  // Write) is raised, after which Commit refuses.
  void Write(std::span<const std::byte> bytes);
  void Write(std::string_view bytes) { Write(std::as_bytes(std::span(bytes.data(), bytes.size()))); }

  // The temporary file's descriptor, for a writer that writes through it
  // itself (and checks its own writes). Commit then no longer compares the
  // file's size with the bytes given to Write.
  int Descriptor();

  // Syncs the temporary file, checks that it holds every byte written,
  // gives it the target's name and syncs the folder. On a failure before
  // the rename the temporary file is removed and the earlier file keeps
  // its bytes.
  void Commit();

 private:
  void Discard() noexcept;
  [[noreturn]] void Fail(FileWriteStage stage, int error, std::string_view what);

  std::string FFileName;    // as given
  std::string FTargetName;  // the file that takes the bytes: FFileName, links followed
  std::string FTemporaryName;
  int FFd = -1;
  std::uint64_t FBytesWritten = 0;
  bool FSizeKnown = true;
  bool FFailed = false;
  bool FCommitted = false;
};

// `bytes` as the whole content of `fileName`.
void WriteWholeFile(const std::string& fileName, std::string_view bytes);

}  // namespace platform
