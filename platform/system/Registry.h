#pragma once
// A small key store standing in for the few machine and user registry values
// the engine reads (the common files folder, the print command of a file
// type). Keys are paths of names separated by backslashes under a root,
// compared without regard to ASCII letter case; values are texts.
//
// Its file form is an INI file whose section names are the full key names:
//
//   [HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion]
//   CommonFilesDir=/opt/dezozoro/companions
//
// The process-wide store is this installation's defaults, overlaid by the
// file "registry.ini" beside the program when there is one; tests install
// their own.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile;

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE".
std::string_view RegistryRootName(RegistryRoot root);

class Registry {
 public:
  // The file beside the program that overlays the defaults.
  static constexpr std::string_view FileName = "registry.ini";

  Registry() = default;

  // Sections whose names do not start with a root name are ignored.
  static Registry FromText(std::string_view text);
  // Raises IniError when the file cannot be read.
  static Registry Load(const std::filesystem::path& path);

  // Creates the key (and the keys above it) when needed.
  void SetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                 std::string_view text);
  // Values of `other` replace those of the same name here.
  void Merge(const Registry& other);

  // True when the key has been created, also as the parent of another one.
  bool KeyExists(RegistryRoot root, std::string_view keyPath) const;
  std::optional<std::string> ReadString(RegistryRoot root, std::string_view keyPath,
                                        std::string_view valueName) const;

 private:
  struct Value {
    std::string Name;
    std::string Text;
  };
  struct Key {
    RegistryRoot Root;
    std::string Path;  // without leading or trailing backslashes
    std::vector<Value> Values;
  };

  static Registry FromIni(const IniFile& ini);
  const Key* FindKey(RegistryRoot root, std::string_view keyPath) const;

  std::vector<Key> keys_;
};

// The folder of the running program, with no trailing separator.
std::filesystem::path ProgramDirectory();

// The machine key and value that name the common program files folder.
inline constexpr std::string_view CurrentVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";
inline constexpr std::string_view CommonFilesDirValue = "CommonFilesDir";

// A key's unnamed value, the one a key stands for ("default value"), is kept
// under this name, as registry export files write it.
inline constexpr std::string_view DefaultValueName = "@";

// The class key of PDF files, whose default value names their file type.
inline constexpr std::string_view PdfClassKey = ".pdf";

// What a fresh installation holds: the common files folder is the folder
// "companions" beside the program; PDF files print through the print
// spooler's "lp", on the default printer or on the one named.
Registry DefaultRegistry();

// The store in use: the installed one, else the defaults overlaid by the file
// beside the program (read on first use; IniError when that file is present
// but cannot be read).
const Registry& CurrentRegistry();

// Makes `registry` current (not owned) and returns the one it replaces;
// nullptr goes back to the installation's store.
const Registry* InstallRegistry(const Registry* registry);

class ScopedRegistry {
 public:
  explicit ScopedRegistry(const Registry& registry) : previous_(InstallRegistry(&registry)) {}
  ~ScopedRegistry() { InstallRegistry(previous_); }
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;

 private:
  const Registry* previous_;
};

}  // namespace platform
