// Fuzz target over the INI reader: the input is an INI file, read as the
// program reads style sheets, environment sections and the registry file
// beside it, and then asked for every section, key and value it holds. The
// registry file is overlaid on the installation's defaults and asked for
// the common files folder, as the engine asks for it. Only the reader's own
// error may end a read; every section it lists must be found by its name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzRequire.h"
#include "platform/system/Ini.h"
#include "platform/system/Registry.h"

namespace {

void AskEverything(const platform::IniFile& ini) {
  for (const std::string& section : ini.SectionNames()) {
    fuzz::Require(ini.SectionExists(section), "a listed section is found by its name");
    for (const std::string& key : ini.ReadSection(section)) ini.ReadString(section, key);
  }
}

void AskRegistry(std::string_view text) {
  platform::Registry registry = platform::DefaultRegistry();
  registry.Merge(platform::Registry::FromText(text));
  using platform::RegistryRoot;
  if (registry.KeyExists(RegistryRoot::LocalMachine, platform::CurrentVersionKey)) {
    registry.ReadString(RegistryRoot::LocalMachine, platform::CurrentVersionKey, platform::CommonFilesDirValue);
  }
  registry.ReadString(RegistryRoot::ClassesRoot, ".pdf", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    AskEverything(platform::IniFile::FromText(text));
    AskRegistry(text);
  } catch (const platform::IniError&) {
  }
  return 0;
}
