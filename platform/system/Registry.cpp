/*
 * Holds registry keys as a flat list of root, path and values, filled from INI sections or by
 * SetString and searched in order with ASCII case ignored. Paths lose their outer backslashes on
 * the way in and again on lookup, so both spellings meet. CurrentRegistry serves the installed
 * registry or, failing that, the built-in defaults with the file beside the program merged over
 * them.
 */
#include "platform/system/Registry.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>

#include "platform/system/Ini.h"

namespace platform {
namespace {

// A root missing here is passed over by FromIni, so a new one must be added both here and in
// RegistryRootName.
constexpr std::array kRoots = {RegistryRoot::ClassesRoot, RegistryRoot::CurrentUser, RegistryRoot::LocalMachine};

// "\Software\App\" becomes "Software\App"; backslashes inside the path stay.
std::string_view WithoutBackslashes(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

// True when `path` is `key` or a key below it.
bool IsKeyOrBelow(std::string_view path, std::string_view key) {
  // The empty key is the root itself, and every path lies below it.
  if (key.empty()) return true;
  if (path.size() < key.size() || !SameIniName(path.substr(0, key.size()), key)) return false;
  // The next character must be a backslash, or "Software\App2" would count as lying below
  // "Software\App".
  return path.size() == key.size() || path[key.size()] == '\\';
}

std::atomic<const Registry*> installedRegistry{nullptr};

}  // namespace

std::string_view RegistryRootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
  }
  return {};
}

// The section "HKEY_CURRENT_USER\Software\App" puts its values under CurrentUser at
// "Software\App". Sections under none of the roots are left out.
Registry Registry::FromIni(const IniFile& ini) {
  Registry registry;
  for (const std::string& section : ini.SectionNames()) {
    for (const RegistryRoot root : kRoots) {
      const std::string_view rootName = RegistryRootName(root);
      const std::string_view name = section;
      if (!IsKeyOrBelow(name, rootName)) continue;
      const std::string_view keyPath = WithoutBackslashes(name.substr(rootName.size()));
      for (const std::string& valueName : ini.ReadSection(section)) {
        // A line without "=" has no value and is skipped, while "name=" stores an empty text.
        if (const auto text = ini.Value(section, valueName)) registry.SetString(root, keyPath, valueName, *text);
      }
    }
  }
  return registry;
}

Registry Registry::FromText(std::string_view text) { return FromIni(IniFile::FromText(text)); }

Registry Registry::Load(const std::filesystem::path& path) { return FromIni(IniFile::Load(path)); }

// Keeps each path once per root and each value name once per key. A second write replaces only the
// text, so the first spelling of the names stays.
void Registry::SetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                         std::string_view text) {
  keyPath = WithoutBackslashes(keyPath);
  Key* key = nullptr;
  for (Key& candidate : keys_) {
    if (candidate.Root == root && SameIniName(candidate.Path, keyPath)) key = &candidate;
  }
  // Adding a key may move the whole list, so no pointer to a Key may be kept across a call of
  // SetString.
  if (key == nullptr) key = &keys_.emplace_back(Key{root, std::string(keyPath), {}});
  for (Value& value : key->Values) {
    if (SameIniName(value.Name, valueName)) {
      value.Text = std::string(text);
      return;
    }
  }
  key->Values.push_back({std::string(valueName), std::string(text)});
}

// Where both hold the same value the other registry's text wins; values only this one holds stay.
void Registry::Merge(const Registry& other) {
  for (const Key& key : other.keys_) {
    if (key.Values.empty() && FindKey(key.Root, key.Path) == nullptr) keys_.push_back({key.Root, key.Path, {}});
    for (const Value& value : key.Values) SetString(key.Root, key.Path, value.Name, value.Text);
  }
}

const Registry::Key* Registry::FindKey(RegistryRoot root, std::string_view keyPath) const {
  for (const Key& key : keys_) {
    if (key.Root == root && SameIniName(key.Path, keyPath)) return &key;
  }
  return nullptr;
}

// Parent keys are not stored on their own, so a key also exists when something lies below it:
// storing "pdffile\shell\Print\command" makes "pdffile\shell" exist, although ReadString finds no
// value there.
bool Registry::KeyExists(RegistryRoot root, std::string_view keyPath) const {
  keyPath = WithoutBackslashes(keyPath);
  for (const Key& key : keys_) {
    if (key.Root == root && IsKeyOrBelow(key.Path, keyPath)) return true;
  }
  return false;
}

// Looks only in the key itself, not in those above or below it. A stored empty text is returned as
// a value, distinct from nothing.
std::optional<std::string> Registry::ReadString(RegistryRoot root, std::string_view keyPath,
                                                std::string_view valueName) const {
  const Key* key = FindKey(root, WithoutBackslashes(keyPath));
  if (key == nullptr) return std::nullopt;
  for (const Value& value : key->Values) {
    if (SameIniName(value.Name, valueName)) return value.Text;
  }
  return std::nullopt;
}

std::filesystem::path ProgramDirectory() {
  std::array<char, PATH_MAX> buffer{};
  // readlink adds no terminating zero, so the path is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) {
    std::error_code error;
    // The form with an error code does not raise when the working folder cannot be read; the path
    // is then empty.
    return std::filesystem::current_path(error);
  }
  return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length))).parent_path();
}

Registry DefaultRegistry() {
  Registry registry;
  registry.SetString(RegistryRoot::LocalMachine, CurrentVersionKey, CommonFilesDirValue,
                     (ProgramDirectory() / "companions").string());
  // "--" ends lp's options, so that a file name starting with "-" stays a file.
  constexpr std::string_view pdfFileType = "pdffile";
  // The class key names the file type, and the two commands below are stored under that name, so
  // all three entries must agree on it.
  registry.SetString(RegistryRoot::ClassesRoot, PdfClassKey, DefaultValueName, pdfFileType);
  registry.SetString(RegistryRoot::ClassesRoot, std::string(pdfFileType) + "\\shell\\Print\\command",
                     DefaultValueName, R"(lp -- "%1")");
  // lp's -d option takes the printer, so "%2" stands for the printer and "%1" for the file.
  registry.SetString(RegistryRoot::ClassesRoot, std::string(pdfFileType) + "\\shell\\PrintTo\\command",
                     DefaultValueName, R"(lp -d "%2" -- "%1")");
  return registry;
}

const Registry& CurrentRegistry() {
  if (const Registry* installed = installedRegistry.load()) return *installed;
  static std::optional<Registry> installation;
  // The registry is built aside and stored only when complete. If Load raises IniError, nothing is
  // kept and the next call tries again; after a success the file is not read a second time.
  if (!installation) {
    Registry registry = DefaultRegistry();
    const std::filesystem::path file = ProgramDirectory() / Registry::FileName;
    std::error_code error;
    if (std::filesystem::exists(file, error)) registry.Merge(Registry::Load(file));
    installation = std::move(registry);
  }
  return *installation;
}

// Hands back the previous pointer so that the caller can restore it. The registry is not owned and
// must outlive its installation; null returns to the installation's own.
const Registry* InstallRegistry(const Registry* registry) { return installedRegistry.exchange(registry); }

}  // namespace platform
