/*
 * Checks a registry kept as text in ini form, where a section names a root and key path and its
 * lines are the values. Lookups go by root, path and value name. The tests also cover merging one
 * registry over another, the default one, and a guard that installs a test's own for a scope.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/system/Ini.h"
#include "platform/system/Registry.h"

namespace platform {
namespace {

TEST(Registry, KeysValuesAndRoots) {
  Registry registry = Registry::FromText(
      "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\n"
      "CommonFilesDir=/opt/common\n"
      "[HKEY_CLASSES_ROOT\\.pdf]\n"
      "=nameless lines are not values\n"
      "Kind=document\n"
      "[NotARoot\\Key]\n"
      "Lost=1\n");
  // Path and value name match without regard to case, and the next lookup shows that backslashes
  // around the path are ignored.
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, "software\\MICROSOFT\\windows\\currentversion",
                                "commonfilesdir"),
            "/opt/common");
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion\\",
                                CommonFilesDirValue),
            "/opt/common");
  // Keys above a stored key exist too; other roots are separate.
  EXPECT_TRUE(registry.KeyExists(RegistryRoot::LocalMachine, "Software\\Microsoft"));
  // A key above a stored one must match whole path parts: "Micro" is merely the start of
  // "Microsoft".
  EXPECT_FALSE(registry.KeyExists(RegistryRoot::LocalMachine, "Software\\Micro"));
  EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, CurrentVersionKey));
  EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, ".pdf", "Kind"), "document");
  EXPECT_FALSE(registry.ReadString(RegistryRoot::ClassesRoot, ".pdf", "Missing"));
  // A section under an unknown root is dropped, not filed under another root.
  EXPECT_FALSE(registry.KeyExists(RegistryRoot::LocalMachine, "Key"));

  Registry overlay;
  // The name differs from the stored one in case alone, so the merge must replace that value
  // instead of adding a second.
  overlay.SetString(RegistryRoot::LocalMachine, CurrentVersionKey, "COMMONFILESDIR", "/srv/common");
  overlay.SetString(RegistryRoot::CurrentUser, "Software\\Test", "Value", "x");
  registry.Merge(overlay);
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, CurrentVersionKey, CommonFilesDirValue), "/srv/common");
  EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, "Software\\Test", "Value"), "x");
}

TEST(Registry, DefaultsPointBesideTheProgramAndTestsInstallTheirOwn) {
  EXPECT_EQ(DefaultRegistry().ReadString(RegistryRoot::LocalMachine, CurrentVersionKey, CommonFilesDirValue),
            (ProgramDirectory() / "companions").string());
  EXPECT_TRUE(std::filesystem::exists(ProgramDirectory()));

  Registry empty;
  {
    ScopedRegistry installed(empty);
    // Addresses are compared because the guard installs the caller's object itself, which
    // therefore has to outlive the guard.
    EXPECT_EQ(&CurrentRegistry(), &empty);
  }
  EXPECT_NE(&CurrentRegistry(), &empty);
}

TEST(Registry, LoadsItsFileForm) {
  const auto file = std::filesystem::temp_directory_path() / ("registry-test-" + std::to_string(::getpid()) + ".ini");
  std::ofstream(file) << "[HKEY_CURRENT_USER\\Software\\A]\nB=\"quoted\"\n";
  EXPECT_EQ(Registry::Load(file).ReadString(RegistryRoot::CurrentUser, "Software\\A", "B"), "quoted");
  std::filesystem::remove(file);
  // With the file gone, loading throws instead of giving an empty registry.
  EXPECT_THROW(Registry::Load(file), IniError);
}

}  // namespace
}  // namespace platform
