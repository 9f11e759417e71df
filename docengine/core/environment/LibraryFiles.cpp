/*
 * Builds the paths of shared library files, loads them with dlopen and looks up their entries,
 * turning each failure into a numbered engine error. A loaded file is held by a move-only handle
 * that calls dlclose once, unless ownership is released.
 */
#include "docengine/core/environment/LibraryFiles.h"

#include <dlfcn.h>

#include <filesystem>

#include "docengine/core/errors/QuibError.h"
#include "platform/system/Registry.h"

namespace quib {

std::string LibraryFileName(std::string_view baseName) {
  return std::string(baseName) + std::string(LibraryFileSuffix);
}

std::string JoinLibraryFolder(std::string_view folder, std::string_view fileName) {
  std::string path(folder);
  // "/opt/libs" and "QuibLib.so" give "/opt/libs/QuibLib.so". An empty folder also gets the
  // separator, so the result is then a path from the root, not a relative one.
  if (path.empty() || path.back() != '/') path += '/';
  path += fileName;
  return path;
}

std::string GetCommonFilesDir() {
  std::string commonFiles;
  try {
    const platform::Registry& registry = platform::CurrentRegistry();
    if (!registry.KeyExists(platform::RegistryRoot::LocalMachine, platform::CurrentVersionKey)) {
      RaiseQuibError(TQuibMessage::InternalError, "GetCommonFilesDir");
    }
    // A key without the value reads as an empty text, as the registry does.
    commonFiles = registry.ReadString(platform::RegistryRoot::LocalMachine, platform::CurrentVersionKey,
                                      platform::CommonFilesDirValue)
                      .value_or(std::string());
  } catch (const EQuibError&) {
    // Must stand before the general handler, so that the engine's own error passes on unchanged.
    throw;
  } catch (const std::exception&) {
    // The store's file beside the program could not be read.
    RaiseQuibError(TQuibMessage::InternalError, "GetCommonFilesDir");
  }
  return JoinLibraryFolder(commonFiles, CompanionMakerFolder);
}

TLibraryHandle& TLibraryHandle::operator=(TLibraryHandle&& other) noexcept {
  // Without this test, assigning a handle to itself would unload the library it holds.
  if (this != &other) {
    Reset();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

void TLibraryHandle::Reset() {
  // The member is cleared as its value is taken, so a second Reset or the destructor finds nothing
  // to unload.
  if (handle_ != nullptr) ::dlclose(std::exchange(handle_, nullptr));
}

TLibraryHandle LoadLibraryFile(std::string_view fileName, std::string_view defaultFolder) {
  // A name with a "/" is a path to dlopen, so the search path is never used.
  const std::string fullName = fileName.find('/') == std::string_view::npos
                                   ? JoinLibraryFolder(defaultFolder, fileName)
                                   : std::string(fileName);
  std::error_code error;
  if (!std::filesystem::exists(fullName, error)) RaiseQuibError(TQuibMessage::FileNotFound, fullName);
  void* handle = nullptr;
  try {
    // RTLD_NOW resolves the library's function references at once, so an unresolved one fails here
    // and not at a later call. RTLD_LOCAL keeps its symbols from being used by libraries loaded
    // afterwards.
    handle = ::dlopen(fullName.c_str(), RTLD_NOW | RTLD_LOCAL);
  } catch (...) {
    // Start-up code of the library that throws.
    handle = nullptr;
  }
  if (handle == nullptr) RaiseQuibError(TQuibMessage::CannotOpenFile, fullName);
  return TLibraryHandle(handle);
}

void* GetLibraryProc(std::string_view entryName, const TLibraryHandle& library) {
  // A string_view need not end with a zero, which dlsym requires.
  const std::string name(entryName);
  ::dlerror();
  // An empty handle counts as a missing entry. Passed on to dlsym, a null handle could mean the
  // default search through the whole program.
  void* address = library ? ::dlsym(library.Get(), name.c_str()) : nullptr;
  if (address == nullptr) RaiseQuibError(TQuibMessage::ObjectNotFound, name);
  return address;
}

}  // namespace quib
