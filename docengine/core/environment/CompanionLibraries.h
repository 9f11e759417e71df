#pragma once
// The run-time binding of the companion libraries. Each library is bound on
// its first use: its file is loaded from the environment's LibraryPath,
// every entry resolved, then it is initialized and must report the
// component's version. A library counts as bound only once all of that has
// succeeded; a failed binding unloads what it loaded, and the next use tries
// again from the start. At process end the libraries are closed and unloaded
// (advanced features, security, then codecs), after which no entry is called.

#include <string_view>

#include "docengine/core/environment/CompanionEntries.h"

namespace quib {

class TQuibAdvSecurityContext;

enum class TCompanionLibrary { QuibLib, QuibAdvFeatures, QuibAdvSecurity };

enum class TCompanionLibraryState { Unbound, Bound, Released };

// Base names of the library files; the advanced features have a second file
// that must lie beside the first.
inline constexpr std::string_view QuibLibBaseName = "QuibLib";
inline constexpr std::string_view QuibAdvFeaturesBaseName = "QuibAdvFeatures1";
inline constexpr std::string_view QuibAdvFeatures2BaseName = "QuibAdvFeatures2";
inline constexpr std::string_view QuibAdvSecurityBaseName = "QuibAdvSecurity";

// The component's own version; every library must report the same.
constexpr std::string_view ComponentVersion() { return QUIB_COMPONENT_VERSION; }

// Bind the library when it is not bound yet and give its entries.
//   missing file "023" and unloadable file "012" with the full name, missing
//   entry "057" with its name, missing second file "023" with its name;
//   a refused initialization ("082") and another version ("030") are fatal.
const TQuibLibEntries& LoadQuibLib();
const TQuibAdvFeaturesEntries& LoadQuibAdvFeatures();
// Also opens the component's security context when it has none yet.
const TQuibAdvSecurityEntries& LoadQuibAdvSecurity(TQuibAdvSecurityContext* component = nullptr);

TCompanionLibraryState CompanionLibraryState(TCompanionLibrary library);

// Ends a security context while its library is bound; after the library was
// closed (which ends every context) nothing is called.
void EndQuibAdvSecurityContext(QuibSecurityContext context);

// Process end: closes and unloads every bound library. Later binding raises
// "000" with the loader's name.
void UnloadCompanionLibraries();

}  // namespace quib
