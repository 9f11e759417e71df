#pragma once
// Waiting for what a program started by a test leaves behind. The programs
// the tests write never let a file appear before it is whole: they write
// "<name>.part" and rename it, so a file that exists holds everything. The
// wait is long, for a loaded machine; it ends as soon as the file is there,
// and only a test that fails waits it out.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace platform::testing {

inline constexpr std::chrono::seconds FileWaitLimit{60};

// The file's bytes once it exists; nullopt when it did not come.
inline std::optional<std::string> WaitForWholeFile(const std::filesystem::path& aFile) {
  const auto end = std::chrono::steady_clock::now() + FileWaitLimit;
  std::error_code error;
  while (!std::filesystem::exists(aFile, error) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Shell text that writes the output of `aCommand` to the file `aFile`
// (a shell word, quoted as needed) whole: through "<file>.part".
inline std::string WriteWholeFileCommand(const std::string& aCommand, const std::string& aFile) {
  return aCommand + " > " + aFile + ".part && mv " + aFile + ".part " + aFile + "\n";
}

}  // namespace platform::testing
