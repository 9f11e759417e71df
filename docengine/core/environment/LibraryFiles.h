#pragma once
// Finding and loading the companion libraries' files: the platform's file
// names, the default folder under the machine's common files folder, loading
// by file name and looking entries up by name, each failure reported with
// the engine's numbered errors.

#include <string>
#include <string_view>
#include <utility>

namespace quib {

// File name suffix of a shared library on this platform.
inline constexpr std::string_view LibraryFileSuffix = ".so";
// The maker's folder under the common files folder.
inline constexpr std::string_view CompanionMakerFolder = "Pramolis";

// "QuibLib" -> "QuibLib.so".
std::string LibraryFileName(std::string_view baseName);

// The folder followed by the name, with a separator put between them when the
// folder does not end with one.
std::string JoinLibraryFolder(std::string_view folder, std::string_view fileName);

// The machine's common files folder (the registry's "CommonFilesDir" of the
// machine key "Software\Microsoft\Windows\CurrentVersion") with a trailing
// separator, followed by the maker's folder. Raises "000" with
// "GetCommonFilesDir" when the key cannot be opened.
std::string GetCommonFilesDir();

// A loaded library; unloads it when destroyed unless released.
class TLibraryHandle {
 public:
  TLibraryHandle() = default;
  explicit TLibraryHandle(void* handle) : handle_(handle) {}
  TLibraryHandle(TLibraryHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  TLibraryHandle& operator=(TLibraryHandle&& other) noexcept;
  TLibraryHandle(const TLibraryHandle&) = delete;
  TLibraryHandle& operator=(const TLibraryHandle&) = delete;
  ~TLibraryHandle() { Reset(); }

  void* Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Gives up ownership; the caller unloads the library.
  void* Release() { return std::exchange(handle_, nullptr); }
  void Reset();

 private:
  void* handle_ = nullptr;
};

// Loads a library. A name without a folder is looked for in defaultFolder
// (never on the system's search path). A missing file raises "023" and a file
// the platform cannot load raises "012", both with the full name.
TLibraryHandle LoadLibraryFile(std::string_view fileName, std::string_view defaultFolder);

// The address of an entry; "057" with the entry's name when the library does
// not export it.
void* GetLibraryProc(std::string_view entryName, const TLibraryHandle& library);

}  // namespace quib
