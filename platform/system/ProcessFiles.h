#pragma once
// Files a process makes in a folder other processes share, named after the
// process ("<prefix><pid>-<n><suffix>") and locked by it while it works on
// them: the whole-file writer's temporaries beside their target, the TIFF
// channel's scratch files in the temporary folder. Once its process has
// ended and no one holds its lock, such a file is abandoned and may go.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// "<prefix><this process's number>-<n><suffix>".
std::string ProcessFileName(std::string_view prefix, unsigned n, std::string_view suffix);

// The process a file of that name belongs to; 0 for a name of another form.
pid_t ProcessOfFile(std::string_view name, std::string_view prefix, std::string_view suffix);

// Removes the files of `folder` named with `prefix` and `suffix` whose
// process has ended and which no one holds locked; returns how many it
// removed. A file of this process or of one that runs is never touched.
int RemoveAbandonedFiles(const std::string& folder, std::string_view prefix, std::string_view suffix);

// A lock on a file, held for as long as the hold lives, that tells the
// file is being worked on (by a descriptor of its own: the file may be
// written through others). An empty hold, or one whose file could not be
// locked, holds nothing.
class FileHold {
 public:
  FileHold() = default;
  explicit FileHold(const std::string& fileName);
  // The file `name` of the folder open as `folderFd` (AT_FDCWD: the
  // working folder); a link is not followed.
  FileHold(int folderFd, const char* name);
  ~FileHold() { Release(); }
  FileHold(FileHold&& other) noexcept;
  FileHold& operator=(FileHold&& other) noexcept;
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;

  bool Holds() const { return FFd >= 0; }
  // The descriptor the lock is held by; -1 when it holds nothing.
  int Descriptor() const { return FFd; }
  void Release() noexcept;

 private:
  int FFd = -1;
};

}  // namespace platform
