#pragma once
// What the companion libraries share: bounded text output for their C
// interface, the version they report and the LibInit handshake.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <span>
#include <string_view>

#include "companions/QuibCompanionApi.h"

// The version this build reports; test builds set another one to exercise
// the engine's version check.
#ifndef QUIB_REPORTED_VERSION
#define QUIB_REPORTED_VERSION QUIB_COMPONENT_VERSION
#endif

namespace quib::companions {

// Copies the text with its terminating zero; false, leaving an empty text,
// when the buffer cannot hold both.
bool WriteText(char* buffer, std::size_t bufferSize, std::string_view text);

// The common part of every LibInit: checks the arguments, writes the version,
// a description ("<name> <version>", then `details` when given) and the flags.
// False when the folder is missing or the version does not fit.
bool AnswerLibInit(std::string_view libraryName, std::string_view details, const char* libraryFolder,
                   char* version, std::size_t versionSize, char* information, std::size_t informationSize,
                   std::uint8_t* flags);

// Empties an output block, for an entry that fails.
inline void HandOutNothing(QuibOutBytes* out) {
  if (out != nullptr) *out = QuibOutBytes{nullptr, 0};
}

// Hands a copy of the bytes out in a block of malloc's, which the caller
// frees; false, nothing handed out, without a block to fill or memory.
bool HandOut(std::span<const std::uint8_t> bytes, QuibOutBytes* out);

// "<folder>/<fileName>", without doubling a separator the folder ends with.
std::string JoinFolder(std::string_view folder, std::string_view fileName);

// A process-wide object that is never destroyed, for library state that
// entries may still use while the process exits.
template <class T>
class NoDestructor {
 public:
  template <class... Args>
  explicit NoDestructor(Args&&... args) {
    ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
  }
  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;

  T& operator*() { return *std::launder(reinterpret_cast<T*>(storage_)); }
  T* operator->() { return &**this; }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

// Records the call of an entry in the file named by QUIB_COMPANION_TRACE_FILE
// (one "<entry>" line each) in builds made with QUIB_COMPANION_TRACE; tests use
// it to see which entries the engine calls and in what order.
void TraceEntry(const char* entry);

}  // namespace quib::companions

#ifdef QUIB_COMPANION_TRACE
#define QUIB_ENTRY() ::quib::companions::TraceEntry(__func__)
#else
#define QUIB_ENTRY() ((void)0)
#endif
