#pragma once
// Running a command-line tool from a test (a PDF checker, a renderer, a
// print-system command) and reading what it printed and how it ended.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform::testing {

// What a command printed (stdout and stderr) and its exit status.
struct ToolResult {
  int Status = -1;
  std::string Output;
};

inline ToolResult RunTool(const std::string& command) {
  ToolResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.Output.append(buffer.data(), count);
  result.Status = ::pclose(pipe);
  return result;
}

// A path as one word of a shell command.
inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace platform::testing
