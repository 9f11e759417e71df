#pragma once
// INI files read the way the Windows profile functions read them: section and
// key names compared without regard to ASCII letter case, the first of two
// equal keys (and of two equal sections) wins, a value is the text after the
// first "=" with blanks trimmed and one pair of enclosing quotes removed, and
// lines that begin with ";" are comments. Text is kept as the file's bytes; a
// file that starts with a UTF-16 byte-order mark is read as UTF-16 and given
// as UTF-8, a UTF-8 byte-order mark is dropped.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file that cannot be read as an INI file (missing, unreadable, too large,
// broken UTF-16).
class IniError : public std::runtime_error {
 public:
  IniError(const std::string& what, std::filesystem::path path)
      : std::runtime_error(what), path_(std::move(path)) {}
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class IniFile {
 public:
  // Files beyond this size are refused rather than read into memory.
  static constexpr std::size_t MaxFileSize = 16u << 20;

  IniFile() = default;

  static IniFile FromText(std::string_view text);
  // Raises IniError when the file cannot be read.
  static IniFile Load(const std::filesystem::path& path);

  // Section names in file order, each once.
  std::vector<std::string> SectionNames() const;
  bool SectionExists(std::string_view section) const;
  // The key names of a section in file order, each once (as first written);
  // empty for a section the file does not hold.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The value of a key; nothing when the section or key is missing or the
  // key's line has no "=".
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue = {}) const;

 private:
  struct Entry {
    std::string Key;
    std::optional<std::string> Value;
  };
  struct Section {
    std::string Name;
    std::vector<Entry> Entries;
  };

  const Section* FindSection(std::string_view name) const;
  static const Entry* FindEntry(const Section& section, std::string_view key);

  std::vector<Section> sections_;
};

// ASCII case-insensitive equality, the comparison of profile names.
bool SameIniName(std::string_view a, std::string_view b);

}  // namespace platform
