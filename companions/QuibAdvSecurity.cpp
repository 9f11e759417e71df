// QuibAdvSecurity: the security companion library (certificates, signatures,
// public-key and AES encryption of a finished PDF), over OpenSSL. Each
// component works in its own security context, opened by DocInit and ended
// by DocEnd; LibClose ends any context still open. A context keeps the
// certificates loaded in it (CertificateFiles.h), with their keys, for the
// signing and encryption of its documents.
//
// The entries whose engine features are not built yet (signing, encryption,
// the default picture) answer with their failure result, which their
// callers report as an error; none of them pretends to succeed.

#include <openssl/crypto.h>
#include <openssl/provider.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "companions/CertificateFiles.h"
#include "companions/CompanionSupport.h"

namespace {

// Never destroyed: the engine may close the library during process exit,
// after the library's own static objects would have been destroyed.
using quib::companions::CertificateEntry;

// The certificates loaded in one context, by their IDs.
using ContextCertificates = std::map<std::string, CertificateEntry>;

std::mutex contextsMutex;
bool initialized = false;
quib::companions::NoDestructor<std::map<QuibSecurityContext, ContextCertificates>> openContexts;
QuibSecurityContext lastContext = 0;

void ClearText(char* buffer, size_t size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
}

// Many PKCS#12 files in use are protected with ciphers that OpenSSL keeps
// in its legacy provider; the default provider must then be loaded by name
// too. A system without the legacy provider reads the others. Both are
// released when the library closes.
OSSL_PROVIDER* defaultProvider = nullptr;
OSSL_PROVIDER* legacyProvider = nullptr;

void LoadProviders() {
  if (defaultProvider == nullptr) defaultProvider = OSSL_PROVIDER_load(nullptr, "default");
  if (legacyProvider == nullptr) legacyProvider = OSSL_PROVIDER_load(nullptr, "legacy");
}

void UnloadProviders() {
  for (OSSL_PROVIDER** provider : {&legacyProvider, &defaultProvider}) {
    if (*provider != nullptr) OSSL_PROVIDER_unload(*provider);
    *provider = nullptr;
  }
}

// Keeps the certificate in the open context and writes its lines; 0 for an
// unknown context, no certificate, or lines the buffer cannot hold.
QuibBool KeepCertificate(QuibSecurityContext context, std::optional<CertificateEntry> entry, char* lines,
                         size_t linesSize) {
  if (!entry || !quib::companions::WriteText(lines, linesSize, entry->Lines)) return 0;
  const std::lock_guard lock(contextsMutex);
  const auto open = openContexts->find(context);
  if (open == openContexts->end()) {
    ClearText(lines, linesSize);
    return 0;
  }
  std::string id = entry->CertID;
  open->second.insert_or_assign(std::move(id), std::move(*entry));
  return 1;
}

bool IsOpenContext(QuibSecurityContext context) {
  const std::lock_guard lock(contextsMutex);
  return initialized && openContexts->contains(context);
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
  LoadProviders();
  initialized = true;
  return 1;
}

void QuibAdvSecurity_LibClose(void) {
  QUIB_ENTRY();
  const std::lock_guard lock(contextsMutex);
  openContexts->clear();
  UnloadProviders();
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
    openContexts->emplace(context, ContextCertificates{});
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

QuibBool QuibAdvSecurity_LoadFileCertificate(QuibSecurityContext context, const char* fileName,
                                             const char* password, char* lines, size_t linesSize) {
  QUIB_ENTRY();
  ClearText(lines, linesSize);
  if (fileName == nullptr || !IsOpenContext(context)) return 0;
  try {
    return KeepCertificate(
        context, quib::companions::LoadPkcs12Certificate(fileName, password != nullptr ? password : ""), lines,
        linesSize);
  } catch (...) {
    ClearText(lines, linesSize);
    return 0;
  }
}

QuibBool QuibAdvSecurity_LoadWinCertificate(QuibSecurityContext context, const char* storeName,
                                            const char* issuerName, char* lines, size_t linesSize,
                                            const char* subjectName) {
  QUIB_ENTRY();
  ClearText(lines, linesSize);
  if (storeName == nullptr || issuerName == nullptr || subjectName == nullptr || !IsOpenContext(context)) return 0;
  try {
    return KeepCertificate(context, quib::companions::LoadStoreCertificate(storeName, issuerName, subjectName),
                           lines, linesSize);
  } catch (...) {
    ClearText(lines, linesSize);
    return 0;
  }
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
