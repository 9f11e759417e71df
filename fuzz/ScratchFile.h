#pragma once
// A file of its own in the temporary folder, for a fuzz target whose reader
// takes a file name: each input is written to it before the reader runs,
// and it is removed when the process ends. The process number in its name
// keeps the workers of one run and the corpus tests apart. Unless TMPDIR
// names a folder, the file lives in shared memory where the system has it:
// it is written for every input, and a disk would make each write wait for
// the file system (a truncation costs more than the target's own work).

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzz {

class TScratchFile {
 public:
  explicit TScratchFile(std::string_view aName)
      : FPath(Folder() / ("dz-fuzz-" + std::to_string(::getpid()) + "-" + std::string(aName))) {}
  ~TScratchFile() { Remove(); }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

  void Write(std::span<const std::uint8_t> aBytes) const {
    std::ofstream out(FPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    if (!out) throw std::runtime_error("cannot write " + FPath.string());
  }

  // The file's bytes; empty when there is no file.
  std::vector<std::uint8_t> Read() const {
    std::ifstream in(FPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  bool Exists() const {
    std::error_code error;
    return std::filesystem::exists(FPath, error);
  }

  void Remove() const {
    std::error_code error;
    std::filesystem::remove(FPath, error);
  }

 private:
  static std::filesystem::path Folder() {
    const char* chosen = std::getenv("TMPDIR");
    if ((chosen == nullptr || *chosen == 0) && ::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
  }

  std::filesystem::path FPath;
};

}  // namespace fuzz
