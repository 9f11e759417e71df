// QuibAdvSecurity: the security companion library (certificates, signatures,
// public-key and AES encryption of a finished PDF), over OpenSSL. Each
// component works in its own security context, opened by DocInit and ended
// by DocEnd; LibClose ends any context still open.
//
// The entries whose engine features are not built yet answer with their
// failure result, which their callers report as an error; none of them
// pretends to succeed.

#include <openssl/crypto.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>
#include <set>

#include "companions/CompanionSupport.h"

namespace {

// Never destroyed: the engine may close the library during process exit,
// after the library's own static objects would have been destroyed.
std::mutex contextsMutex;
bool initialized = false;
quib::companions::NoDestructor<std::set<QuibSecurityContext>> openContexts;
QuibSecurityContext lastContext = 0;

void ClearText(char* buffer, size_t size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
}

}  // namespace

extern "C" {

QuibBool QuibAdvSecurity_LibInit(const char* folder, char* version, size_t versionSize, char* information,
                                 size_t informationSize, uint8_t* flags) {
  QUIB_ENTRY();
  if (OPENSSL_init_crypto(0, nullptr) != 1) return 0;
  if (!quib::companions::AnswerLibInit("QuibAdvSecurity", OpenSSL_version(OPENSSL_VERSION), folder, version,
                                       versionSize, information, informationSize, flags)) {
    return 0;
  }
  const std::lock_guard lock(contextsMutex);
  initialized = true;
  return 1;
}

void QuibAdvSecurity_LibClose(void) {
  QUIB_ENTRY();
  const std::lock_guard lock(contextsMutex);
  openContexts->clear();
  initialized = false;
}

QuibSecurityContext QuibAdvSecurity_DocInit(void) {
  QUIB_ENTRY();
  try {
    const std::lock_guard lock(contextsMutex);
    if (!initialized) return 0;
    // Handles are not reused while the library stays loaded, so a stale handle
    // never reaches another component's context.
    if (lastContext == std::numeric_limits<QuibSecurityContext>::max()) return 0;
    const QuibSecurityContext context = ++lastContext;
    openContexts->insert(context);
    return context;
  } catch (...) {
    return 0;
  }
}

void QuibAdvSecurity_DocEnd(QuibSecurityContext context) {
  QUIB_ENTRY();
  const std::lock_guard lock(contextsMutex);
  openContexts->erase(context);
}

size_t QuibAdvSecurity_LoadDefaultImage(uint8_t*, size_t) {
  QUIB_ENTRY();
  return 0;
}

QuibBool QuibAdvSecurity_LoadFileCertificate(QuibSecurityContext, const char*, const char*, char* lines,
                                             size_t linesSize) {
  QUIB_ENTRY();
  ClearText(lines, linesSize);
  return 0;
}

QuibBool QuibAdvSecurity_LoadWinCertificate(QuibSecurityContext, const char*, const char*, char* lines,
                                            size_t linesSize, const char*) {
  QUIB_ENTRY();
  ClearText(lines, linesSize);
  return 0;
}

double QuibAdvSecurity_LocalTimeToUtcTime(double localTime) {
  QUIB_ENTRY();
  // Date-times count days from 1899-12-30; 25569 is 1970-01-01.
  constexpr double kUnixEpochDay = 25569.0;
  constexpr double kSecondsPerDay = 86400.0;
  constexpr double kLimit = 1e13;  // far beyond year 9999 either way
  const double seconds = (localTime - kUnixEpochDay) * kSecondsPerDay;
  if (!std::isfinite(seconds) || std::fabs(seconds) > kLimit) return std::numeric_limits<double>::quiet_NaN();
  const double whole = std::floor(seconds);
  // The wall-clock fields of the local time, read back in the local zone.
  const auto wallClock = static_cast<std::time_t>(whole);
  std::tm fields{};
  if (::gmtime_r(&wallClock, &fields) == nullptr) return std::numeric_limits<double>::quiet_NaN();
  fields.tm_isdst = -1;
  errno = 0;
  const std::time_t universal = std::mktime(&fields);
  if (universal == static_cast<std::time_t>(-1) && errno != 0) return std::numeric_limits<double>::quiet_NaN();
  return kUnixEpochDay + (static_cast<double>(universal) + (seconds - whole)) / kSecondsPerDay;
}

QuibBool QuibAdvSecurity_Process(QuibSecurityContext, QuibOutBytes*) {
  QUIB_ENTRY();
  return 0;
}

QuibBool QuibAdvSecurity_SetEncryption(QuibSecurityContext, const char*) {
  QUIB_ENTRY();
  return 0;
}

QuibBool QuibAdvSecurity_SetSignature(QuibSecurityContext, const char*, const char*) {
  QUIB_ENTRY();
  return 0;
}

}  // extern "C"
