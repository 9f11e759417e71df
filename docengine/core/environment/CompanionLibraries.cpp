/*
 * Binds three shared libraries on demand and keeps one process-wide record for each. Bind and
 * Unload hold the common steps, while a traits type per library supplies its file name, entry
 * table, open and close functions and any additional file check. A record moves from Unbound to
 * Bound when every step has succeeded, and to Released at process end, from where it never
 * returns. Until a binding is committed, the loaded file belongs to a local handle, so an
 * exception unloads it. Callers receive a reference into the record, whose pointers become null
 * when the library is unloaded.
 */
#include "docengine/core/environment/CompanionLibraries.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "docengine/core/environment/LibraryFiles.h"
#include "docengine/core/environment/QuibAdvSecurityContext.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/environment/QuibModule.h"

namespace quib {
namespace {

// The process-wide state of one library. Plain values only, so that it stays
// valid for the whole process, also for components destroyed after the
// module end; the handle is unloaded by UnloadCompanionLibraries.
template <class Entries>
struct TLibraryBinding {
  // Owned by the record while the state is Bound. It is a raw pointer so that no destructor
  // unloads the library at static destruction.
  void* Handle = nullptr;
  Entries Bound{};
  TCompanionLibraryState State = TCompanionLibraryState::Unbound;
};

// Initialized at compile time, so the records can be used by code that runs before main.
constinit TLibraryBinding<TQuibLibEntries> quibLib;
constinit TLibraryBinding<TQuibAdvFeaturesEntries> quibAdvFeatures;
constinit TLibraryBinding<TQuibAdvSecurityEntries> quibAdvSecurity;

template <class Pointer>
Pointer Resolved(std::string_view name, const TLibraryHandle& library) {
  // The pointer type comes from the entry's declaration in the C interface. The cast itself checks
  // nothing, so that declaration has to match what the library exports.
  return reinterpret_cast<Pointer>(GetLibraryProc(name, library));
}

// Expects locals named entries and library where it is expanded. The entry's name serves both as
// the field and as the text looked up, so the two cannot drift apart.
#define QUIB_RESOLVE_ENTRY(name) entries.name = Resolved<decltype(entries.name)>(#name, library);

// What differs between the libraries: names, entries and the extra check.
struct TQuibLibTraits {
  using Entries = TQuibLibEntries;
  static constexpr std::string_view BaseName = QuibLibBaseName;
  static constexpr std::string_view LoaderName = "LoadQuibLib";
  // Pointers to members, so Bind and Unload can call the right entry on whichever table they hold.
  static constexpr auto LibInit = &Entries::QuibLib_LibInit;
  static constexpr auto LibClose = &Entries::QuibLib_LibClose;
  static TLibraryBinding<Entries>& Binding() { return quibLib; }
  static void Resolve(Entries& entries, const TLibraryHandle& library) { QUIB_LIB_ENTRIES(QUIB_RESOLVE_ENTRY) }
  static void CheckCompanionFiles(std::string_view) {}
};

struct TQuibAdvFeaturesTraits {
  using Entries = TQuibAdvFeaturesEntries;
  static constexpr std::string_view BaseName = QuibAdvFeaturesBaseName;
  static constexpr std::string_view LoaderName = "LoadQuibAdvFeatures";
  static constexpr auto LibInit = &Entries::QuibAdvFeatures_LibInit;
  static constexpr auto LibClose = &Entries::QuibAdvFeatures_LibClose;
  static TLibraryBinding<Entries>& Binding() { return quibAdvFeatures; }
  static void Resolve(Entries& entries, const TLibraryHandle& library) {
    QUIB_ADV_FEATURES_ENTRIES(QUIB_RESOLVE_ENTRY)
  }
  // The first file works only with its second one beside it.
  static void CheckCompanionFiles(std::string_view folder) {
    const std::string secondFile = LibraryFileName(QuibAdvFeatures2BaseName);
    std::error_code error;
    // With the error code given, exists does not throw on a file system error but returns false,
    // so a file that cannot be examined is reported as missing too.
    if (!std::filesystem::exists(JoinLibraryFolder(folder, secondFile), error)) {
      RaiseQuibError(TQuibMessage::FileNotFound, secondFile);
    }
  }
};

struct TQuibAdvSecurityTraits {
  using Entries = TQuibAdvSecurityEntries;
  static constexpr std::string_view BaseName = QuibAdvSecurityBaseName;
  static constexpr std::string_view LoaderName = "LoadQuibAdvSecurity";
  static constexpr auto LibInit = &Entries::QuibAdvSecurity_LibInit;
  static constexpr auto LibClose = &Entries::QuibAdvSecurity_LibClose;
  static TLibraryBinding<Entries>& Binding() { return quibAdvSecurity; }
  static void Resolve(Entries& entries, const TLibraryHandle& library) {
    QUIB_ADV_SECURITY_ENTRIES(QUIB_RESOLVE_ENTRY)
  }
  static void CheckCompanionFiles(std::string_view) {}
};

#undef QUIB_RESOLVE_ENTRY

// Returns the library's entries and binds it first if needed. Everything is prepared in locals and
// copied to the record at the end, so a failure on the way leaves the state Unbound.
template <class Traits>
const typename Traits::Entries& Bind() {
  TLibraryBinding<typename Traits::Entries>& binding = Traits::Binding();
  if (binding.State == TCompanionLibraryState::Bound) return binding.Bound;
  // Refuses to load a library again after the module end, when nothing would be left to close it.
  if (binding.State == TCompanionLibraryState::Released) {
    RaiseQuibError(TQuibMessage::InternalError, Traits::LoaderName);
  }

  // Read on each attempt, so a changed LibraryPath reaches libraries that are not bound yet and
  // leaves bound ones alone.
  const std::string folder = QuibEnvironment().LibraryPath;
  const std::string fileName = LibraryFileName(Traits::BaseName);
  TLibraryHandle library = LoadLibraryFile(fileName, folder);
  typename Traits::Entries entries{};
  // Raises at the first entry not found; the local handle then unloads the file.
  Traits::Resolve(entries, library);

  std::array<char, QUIB_LIBINIT_TEXT_SIZE> version{};
  std::array<char, QUIB_LIBINIT_TEXT_SIZE> information{};
  std::uint8_t flags = 0;
  if (!(entries.*Traits::LibInit)(folder.c_str(), version.data(), version.size(), information.data(),
                                  information.size(), &flags)) {
    FatalError(TQuibMessage::BadInstallation, fileName);
  }
  // Read no further than the buffer, whatever the library wrote.
  const std::string_view reported(version.data(), ::strnlen(version.data(), version.size()));
  // The comparison is exact: a longer or shorter version text is refused as well.
  if (reported != ComponentVersion()) {
    (entries.*Traits::LibClose)();
    // Closed and unloaded by hand before the fatal error, so that the cleanup does not depend on
    // how FatalError leaves this function.
    library.Reset();
    FatalError(TQuibMessage::InvalidLibraryVersion, fileName);
  }
  try {
    Traits::CheckCompanionFiles(folder);
  } catch (...) {
    // Undone completely, so that the next use binds from the start.
    (entries.*Traits::LibClose)();
    // Only LibClose is called by hand here, as the handle unloads the file while the exception
    // passes through. The order matters: LibClose is code inside that file.
    throw;
  }

  ScheduleQuibModuleEnd();
  // From here on the record owns the library and Unload has to free it.
  binding.Handle = library.Release();
  binding.Bound = entries;
  binding.State = TCompanionLibraryState::Bound;
  return binding.Bound;
}

// Closes the library while its code is still loaded, then unloads it. A library that was never
// bound becomes Released too, so a first use after the module end is refused just like a repeated
// one.
template <class Traits>
void Unload() {
  TLibraryBinding<typename Traits::Entries>& binding = Traits::Binding();
  if (binding.State == TCompanionLibraryState::Bound) {
    (binding.Bound.*Traits::LibClose)();
    // A temporary handle takes the raw pointer back, so that unloading goes through the same
    // dlclose call as elsewhere.
    TLibraryHandle(binding.Handle).Reset();
  }
  binding.Handle = nullptr;
  binding.Bound = {};
  binding.State = TCompanionLibraryState::Released;
}

}  // namespace

const TQuibLibEntries& LoadQuibLib() { return Bind<TQuibLibTraits>(); }

const TQuibAdvFeaturesEntries& LoadQuibAdvFeatures() { return Bind<TQuibAdvFeaturesTraits>(); }

const TQuibAdvSecurityEntries& LoadQuibAdvSecurity(TQuibAdvSecurityContext* component) {
  // Bound even without a component, so a caller can use entries that need no context.
  const TQuibAdvSecurityEntries& entries = Bind<TQuibAdvSecurityTraits>();
  // One context per component: a later call finds the handle set and keeps it.
  if (component != nullptr && component->FHandle == 0) {
    const QuibSecurityContext context = entries.QuibAdvSecurity_DocInit();
    // A component without its context would fail later in every call.
    if (context == 0) RaiseQuibError(TQuibMessage::InternalError, "QuibAdvSecurity_DocInit");
    component->FHandle = context;
  }
  return entries;
}

TCompanionLibraryState CompanionLibraryState(TCompanionLibrary library) {
  switch (library) {
    case TCompanionLibrary::QuibLib: return quibLib.State;
    case TCompanionLibrary::QuibAdvFeatures: return quibAdvFeatures.State;
    case TCompanionLibrary::QuibAdvSecurity: return quibAdvSecurity.State;
  }
  return TCompanionLibraryState::Unbound;
}

// May be called from the destructor of a component that outlives the module end. The state is then
// Released and the entry pointer null, so the call is skipped.
void EndQuibAdvSecurityContext(QuibSecurityContext context) {
  if (context != 0 && quibAdvSecurity.State == TCompanionLibraryState::Bound) {
    quibAdvSecurity.Bound.QuibAdvSecurity_DocEnd(context);
  }
}

void UnloadCompanionLibraries() {
  Unload<TQuibAdvFeaturesTraits>();
  Unload<TQuibAdvSecurityTraits>();
  Unload<TQuibLibTraits>();
}

}  // namespace quib
