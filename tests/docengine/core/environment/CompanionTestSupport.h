#pragma once
// Folders of companion libraries for tests: a fresh temporary folder per
// test, filled with the installed libraries or with their test builds, and
// the call trace the test builds leave behind.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quib::testing {

namespace fs = std::filesystem;

// Where the installed libraries and the test builds lie.
inline const fs::path kInstalledDir = QUIB_TEST_INSTALLED_DIR;
inline const fs::path kVariantsDir = QUIB_TEST_COMPANIONS_DIR;

class CompanionFolder {
 public:
  CompanionFolder() {
    std::string pattern = (fs::temp_directory_path() / "quib-companions-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directory(Libraries());
  }
  ~CompanionFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  CompanionFolder(const CompanionFolder&) = delete;
  CompanionFolder& operator=(const CompanionFolder&) = delete;

  // The folder the engine is pointed at.
  fs::path Libraries() const { return root_ / "lib"; }
  // The file the test builds append their calls to.
  fs::path TraceFile() const { return root_ / "trace.txt"; }

  // Copies "<base>.so" from `from` into the library folder.
  void Add(const fs::path& from, std::initializer_list<std::string_view> baseNames) const {
    for (std::string_view base : baseNames) {
      const std::string file = std::string(base) + ".so";
      fs::copy_file(from / file, Libraries() / file, fs::copy_options::overwrite_existing);
    }
  }
  void AddInstalled(std::initializer_list<std::string_view> baseNames) const { Add(kInstalledDir, baseNames); }
  void AddVariant(std::string_view variant, std::initializer_list<std::string_view> baseNames) const {
    Add(kVariantsDir / variant, baseNames);
  }
  void AddAllInstalled() const { AddInstalled({"QuibLib", "QuibAdvFeatures1", "QuibAdvFeatures2", "QuibAdvSecurity"}); }
  void AddAllTraced() const {
    AddVariant("traced", {"QuibLib", "QuibAdvFeatures1", "QuibAdvFeatures2", "QuibAdvSecurity"});
  }

  // The entries the test builds were called through, in order.
  std::vector<std::string> Trace() const {
    std::vector<std::string> lines;
    std::ifstream in(TraceFile());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  fs::path root_;
};

}  // namespace quib::testing
