// QuibAdvSecurity: the security companion library (certificates, signatures,
// public-key and AES encryption of a finished PDF), over OpenSSL. Each
// component works in its own security context, opened by DocInit and ended
// by DocEnd; LibClose ends any context still open. A context keeps the
// certificates loaded in it (CertificateFiles.h), with their keys, and what
// SetEncryption and SetSignature asked for the next document, which
// Process applies to the finished file (PdfSecurityProcess.h) and forgets.
// A signature is time-stamped by the server its time-stamp parameters name
// (TimeStampClient.h); its default picture is the library's own
// (DefaultSignaturePicture.h).

#include <openssl/crypto.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <span>
#include <utility>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "companions/CertificateFiles.h"
#include "companions/CompanionSupport.h"
#include "companions/DefaultSignaturePicture.h"
#include "companions/PdfSecurityProcess.h"
#include "companions/SecurityParameters.h"
#include "companions/TimeStampClient.h"
#include "platform/text/PdfDocEncoding.h"
#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

namespace {

// Never destroyed: the engine may close the library during process exit,
// after the library's own static objects would have been destroyed.
using quib::companions::CertificateEntry;

using quib::companions::SecurityParameters;
namespace pdf = quib::companions::pdf;

// The certificates loaded in one context, by their IDs.
using ContextCertificates = std::map<std::string, CertificateEntry>;

// Date-times count days from 1899-12-30; 25569 is 1970-01-01.
constexpr double kUnixEpochDay = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kLimit = 1e13;  // far beyond year 9999 either way

// Algorithm ordinals of SetEncryption's parameters. RC4 (1 and 2) is the
// engine's own, applied as it writes the file: the engine then hands over
// the file's key, 5 or 16 bytes, for what the library adds to the file.
constexpr std::int64_t Rc40Algorithm = 1;
constexpr std::int64_t Rc128Algorithm = 2;
constexpr std::size_t Rc40KeyLength = 5;
constexpr std::size_t Rc128KeyLength = 16;
constexpr std::int64_t AesAlgorithm = 3;
constexpr std::int64_t PublicKeyAlgorithm = 4;
constexpr std::int64_t MaxPermissions = 127;
constexpr std::int64_t MaxRecipients = 1000;
// The signature kind the engine asks for: an approval signature.
constexpr std::int64_t ApprovalSignature = 1;
// How long a time-stamping server may take, in seconds.
constexpr std::int64_t DefaultTimeStampTimeout = 30;
constexpr std::int64_t MaxTimeStampTimeout = 3600;

struct EncryptionRequest {
  std::optional<pdf::PasswordRecipe> Passwords;
  // Certificate IDs with their permissions.
  std::vector<std::pair<std::string, std::uint8_t>> Recipients;
  // The key of the engine's RC4 encryption of the file.
  std::optional<std::string> AppliedRc4Key;
};

struct SignatureRequest {
  std::string CertID;
  double LocalTime = 0;
  std::string Author;
  std::string Reason;
  std::string ContactInfo;
  std::optional<quib::companions::TimeStampServer> TimeStamp;
};

struct Context {
  ContextCertificates Certificates;
  std::optional<EncryptionRequest> Encryption;
  std::optional<SignatureRequest> Signature;
};

std::mutex contextsMutex;
bool initialized = false;
quib::companions::NoDestructor<std::map<QuibSecurityContext, Context>> openContexts;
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
  open->second.Certificates.insert_or_assign(std::move(id), std::move(*entry));
  return 1;
}

// Callers hold contextsMutex.
Context* OpenContext(QuibSecurityContext context) {
  if (!initialized) return nullptr;
  const auto open = openContexts->find(context);
  return open != openContexts->end() ? &open->second : nullptr;
}

// A password (UTF-8) as the standard security handler expects it.
std::optional<std::string> HandlerPassword(const std::optional<std::string>& password) {
  if (!password) return std::nullopt;
  std::string encoded;
  if (!platform::Utf16ToPdfDocEncoding(platform::Utf8ToUtf16(*password), encoded)) return std::nullopt;
  return encoded;
}

// A text (UTF-8) for a PDF text string: PDFDocEncoding where it holds
// every character, else UTF-16 big-endian after its byte-order mark.
std::string PdfText(const std::string& text) {
  const std::u16string unicode = platform::Utf8ToUtf16(text);
  std::string encoded;
  if (platform::Utf16ToPdfDocEncoding(unicode, encoded)) return encoded;
  return "\xFE\xFF" + platform::Utf16BEBytes(unicode);
}

// The seconds since 1970 in universal time of a local date-time (days
// since 1899-12-30).
std::optional<double> UniversalSeconds(double localTime) {
  const double seconds = (localTime - kUnixEpochDay) * kSecondsPerDay;
  if (!std::isfinite(seconds) || std::fabs(seconds) > kLimit) return std::nullopt;
  const double whole = std::floor(seconds);
  // The wall-clock fields of the local time, read back in the local zone.
  const auto wallClock = static_cast<std::time_t>(whole);
  std::tm fields{};
  if (::gmtime_r(&wallClock, &fields) == nullptr) return std::nullopt;
  fields.tm_isdst = -1;
  errno = 0;
  const std::time_t universal = std::mktime(&fields);
  if (universal == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
  return static_cast<double>(universal) + (seconds - whole);
}

// "D:yyyymmddhhnnss" of a local date-time (days since 1899-12-30).
std::optional<std::string> PdfDate(double localTime) {
  const double seconds = std::floor((localTime - kUnixEpochDay) * kSecondsPerDay + 0.5);
  if (!std::isfinite(seconds) || std::fabs(seconds) > kLimit) return std::nullopt;
  const auto wallClock = static_cast<std::time_t>(seconds);
  std::tm fields{};
  if (::gmtime_r(&wallClock, &fields) == nullptr) return std::nullopt;
  char text[32];
  if (std::strftime(text, sizeof text, "D:%Y%m%d%H%M%S", &fields) == 0) return std::nullopt;
  return std::string(text);
}

std::optional<EncryptionRequest> ReadEncryption(const SecurityParameters& parameters,
                                                const ContextCertificates& certificates) {
  const std::optional<std::int64_t> algorithm = parameters.Integer("Algorithm", Rc40Algorithm, PublicKeyAlgorithm);
  if (!algorithm) return std::nullopt;
  EncryptionRequest request;
  if (*algorithm == Rc40Algorithm || *algorithm == Rc128Algorithm) {
    std::optional<std::string> key = parameters.Bytes("FileKey");
    if (!key || key->size() != (*algorithm == Rc40Algorithm ? Rc40KeyLength : Rc128KeyLength)) return std::nullopt;
    request.AppliedRc4Key = std::move(key);
    return request;
  }
  if (*algorithm == AesAlgorithm) {
    const std::optional<std::string> owner = HandlerPassword(parameters.Value("OwnerPassword"));
    const std::optional<std::string> user = HandlerPassword(parameters.Value("UserPassword"));
    const std::optional<std::int64_t> permissions = parameters.Integer("Permissions", 0, MaxPermissions);
    if (!owner || !user || !permissions) return std::nullopt;
    request.Passwords = pdf::PasswordRecipe{*owner, *user, static_cast<std::uint8_t>(*permissions)};
    return request;
  }
  const std::optional<std::int64_t> count = parameters.Integer("CertCount", 1, MaxRecipients);
  if (!count) return std::nullopt;
  for (std::int64_t i = 0; i < *count; ++i) {
    const std::optional<std::string> id = parameters.Value("CertID" + std::to_string(i));
    const std::optional<std::int64_t> permissions =
        parameters.Integer("Permissions" + std::to_string(i), 0, MaxPermissions);
    // A recipient is a certificate loaded in this context.
    if (!id || !permissions || !certificates.contains(*id)) return std::nullopt;
    request.Recipients.emplace_back(*id, static_cast<std::uint8_t>(*permissions));
  }
  return request;
}

std::optional<SignatureRequest> ReadSignature(const SecurityParameters& parameters,
                                              const ContextCertificates& certificates) {
  SignatureRequest request;
  const std::optional<std::string> id = parameters.Value("CertID");
  const std::optional<std::string> time = parameters.Value("LocalTime");
  if (!id || !time || parameters.Integer("SignatureType", ApprovalSignature, ApprovalSignature) != ApprovalSignature) {
    return std::nullopt;
  }
  // Signing needs the certificate's private key.
  const auto certificate = certificates.find(*id);
  if (certificate == certificates.end() || certificate->second.PrivateKey == nullptr) return std::nullopt;
  // The engine writes the time in its own number format: either separator.
  std::string number = *time;
  std::replace(number.begin(), number.end(), ',', '.');
  char* end = nullptr;
  request.LocalTime = std::strtod(number.c_str(), &end);
  if (number.empty() || end != number.c_str() + number.size() || !PdfDate(request.LocalTime) ||
      !UniversalSeconds(request.LocalTime)) {
    return std::nullopt;
  }
  request.CertID = *id;
  request.Author = parameters.Value("Author").value_or("");
  request.Reason = parameters.Value("Reason").value_or("");
  request.ContactInfo = parameters.Value("ContactInfo").value_or("");
  return request;
}

// The server of the time-stamp parameters; nothing when they name none
// or hold a value out of range.
std::optional<quib::companions::TimeStampServer> ReadTimeStamp(const SecurityParameters& parameters) {
  quib::companions::TimeStampServer server;
  server.Url = parameters.Value("TsaServer").value_or("");
  const std::optional<std::int64_t> timeout =
      parameters.Value("Timeout") ? parameters.Integer("Timeout", 1, MaxTimeStampTimeout) : DefaultTimeStampTimeout;
  if (server.Url.empty() || !timeout) return std::nullopt;
  server.UserName = parameters.Value("UserName").value_or("");
  server.Password = parameters.Value("Password").value_or("");
  server.Policy = parameters.Value("Policy").value_or("");
  server.TimeoutSeconds = static_cast<long>(*timeout);
  return server;
}

// What the context asked for, with its certificates. Callers hold
// contextsMutex while the request is used.
pdf::SecurityRequest MakeRequest(const Context& context) {
  pdf::SecurityRequest request;
  if (context.Encryption) {
    request.Passwords = context.Encryption->Passwords;
    request.AppliedRc4Key = context.Encryption->AppliedRc4Key;
    for (const auto& [id, permissions] : context.Encryption->Recipients) {
      request.Recipients.push_back({context.Certificates.at(id).Certificate.get(), permissions});
    }
  }
  if (context.Signature) {
    const SignatureRequest& signature = *context.Signature;
    const CertificateEntry& entry = context.Certificates.at(signature.CertID);
    pdf::SignatureRecipe recipe;
    recipe.Certificate = entry.Certificate.get();
    recipe.PrivateKey = entry.PrivateKey.get();
    const std::string signer = quib::companions::SubjectCommonName(entry.Certificate.get());
    recipe.Name = PdfText(signer.empty() ? signature.Author : signer);
    recipe.Reason = PdfText(signature.Reason);
    recipe.ContactInfo = PdfText(signature.ContactInfo);
    recipe.Date = PdfDate(signature.LocalTime).value_or("");
    recipe.SigningTime = static_cast<std::time_t>(std::nearbyint(UniversalSeconds(signature.LocalTime).value_or(0)));
    recipe.TimeStamp = signature.TimeStamp;
    request.Signature = std::move(recipe);
  }
  return request;
}

// Runs the action on the open context under the lock; 0 for a context
// that is not open, and for any failure.
template <class Action>
QuibBool InOpenContext(QuibSecurityContext context, Action action) {
  try {
    const std::lock_guard lock(contextsMutex);
    Context* open = OpenContext(context);
    return open != nullptr && action(*open) ? 1 : 0;
  } catch (...) {
    return 0;
  }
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
    openContexts->emplace(context, Context{});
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

size_t QuibAdvSecurity_LoadDefaultImage(uint8_t* buffer, size_t bufferSize) {
  QUIB_ENTRY();
  try {
    const std::vector<std::uint8_t>& picture = quib::companions::DefaultSignaturePicture();
    if (buffer == nullptr || picture.empty() || picture.size() > bufferSize) return 0;
    std::memcpy(buffer, picture.data(), picture.size());
    return picture.size();
  } catch (...) {
    return 0;
  }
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
  const std::optional<double> universal = UniversalSeconds(localTime);
  if (!universal) return std::numeric_limits<double>::quiet_NaN();
  return kUnixEpochDay + *universal / kSecondsPerDay;
}

QuibBool QuibAdvSecurity_Process(QuibSecurityContext context, QuibOutBytes* file) {
  QUIB_ENTRY();
  if (file == nullptr || file->Data == nullptr) return 0;
  return InOpenContext(context, [&](Context& open) {
    // What was asked holds for this file only, whatever becomes of it.
    const pdf::SecurityRequest request = MakeRequest(open);
    open.Encryption.reset();
    open.Signature.reset();
    const std::optional<std::string> processed =
        pdf::ProcessPdfFile(std::span<const std::uint8_t>(file->Data, file->Size), request);
    if (!processed) return false;
    auto* data = static_cast<std::uint8_t*>(std::malloc(processed->empty() ? 1 : processed->size()));
    if (data == nullptr) return false;
    std::memcpy(data, processed->data(), processed->size());
    std::free(file->Data);
    *file = QuibOutBytes{data, processed->size()};
    return true;
  });
}

QuibBool QuibAdvSecurity_SetEncryption(QuibSecurityContext context, const char* parameters) {
  QUIB_ENTRY();
  if (parameters == nullptr) return 0;
  return InOpenContext(context, [&](Context& open) {
    open.Encryption = ReadEncryption(SecurityParameters(parameters), open.Certificates);
    return open.Encryption.has_value();
  });
}

QuibBool QuibAdvSecurity_SetSignature(QuibSecurityContext context, const char* parameters,
                                      const char* timeStampParameters) {
  QUIB_ENTRY();
  if (parameters == nullptr) return 0;
  return InOpenContext(context, [&](Context& open) {
    open.Signature = ReadSignature(SecurityParameters(parameters), open.Certificates);
    if (!open.Signature) return false;
    // Time-stamp parameters that name no server are refused rather than
    // the signature made without the time stamp asked for.
    const SecurityParameters timeStamp(timeStampParameters != nullptr ? timeStampParameters : "");
    if (!timeStamp.Empty()) {
      open.Signature->TimeStamp = ReadTimeStamp(timeStamp);
      if (!open.Signature->TimeStamp) open.Signature.reset();
    }
    return open.Signature.has_value();
  });
}

}  // extern "C"
