/*
 * Builds the key and dictionary of a PDF encryption and encrypts the strings and streams of a
 * parsed file with them. A FileEncryption comes from passwords, from certificates, or from the RC4
 * encryption a file already carries; a factory that fails returns nothing rather than a half-built
 * object. EncryptObjects walks the file, EncryptStrings descends into each value, and both reach
 * Encrypt, which derives a key for the object number from the shared FKey. FApplied decides there
 * between RC4 and AES-128. Objects change in place, so a run that fails midway leaves a mix of
 * encrypted and clear objects.
 */
#include "companions/PdfEncryption.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <memory>
#include <vector>

#include "companions/OpenSslHandles.h"
#include "docengine/core/crypto/RC4KeyStream.h"
#include "docengine/core/services/UserPermissions.h"
#include "docengine/pdf/PdfStandardSecurityKeys.h"

namespace quib::companions::pdf {
namespace {

// In bytes. The encryption dictionary's "/Length" counts bits, hence the 8 * KeyLength below,
// which gives 128.
constexpr std::size_t KeyLength = 16;
// The engine's RC4 encryption of 40 bits.
constexpr std::size_t Rc40KeyLength = 5;
constexpr std::size_t MD5DigestLength = 16;
constexpr std::size_t AesBlock = 16;
// Goes into the permission flags, the derived values and "/R" alike; they must agree, or a reader
// derives another key.
constexpr int StandardRevision = 4;
// The seed sealed for the recipients of a public-key encryption.
constexpr std::size_t SeedLength = 20;

// Frees the stack but not the certificates on it, which stay the caller's.
struct CertificateStackDeleter {
  void operator()(STACK_OF(X509) * stack) const { sk_X509_free(stack); }
};

// Nothing when the generator fails, so zero bytes never pass for random ones.
std::optional<std::string> RandomBytes(std::size_t aCount) {
  std::string bytes(aCount, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(aCount)) != 1) return std::nullopt;
  return bytes;
}

// The crypt filter of both handlers: AES-128 when the document opens.
PdfDictionary AesCryptFilter() {
  PdfDictionary filter;
  filter.Set("AuthEvent", MakeName("DocOpen"));
  filter.Set("CFM", MakeName("AESV2"));
  // Here the length is in bytes, 16, unlike the 128 bits in the encryption dictionary around it.
  filter.Set("Length", MakeInteger(KeyLength));
  return filter;
}

// Files the one filter under "/CF" and names it for both streams and strings, because
// EncryptObjects encrypts both the same way.
void UseCryptFilter(PdfDictionary& aDictionary, std::string_view aName, PdfDictionary aFilter) {
  PdfDictionary filters;
  filters.Set(aName, PdfValue{std::move(aFilter)});
  aDictionary.Set("CF", PdfValue{std::move(filters)});
  aDictionary.Set("StmF", MakeName(aName));
  aDictionary.Set("StrF", MakeName(aName));
}

// The seed and the permissions (the standard handler's "/P" bits, most
// significant byte first), sealed for one certificate.
std::optional<std::string> SealedSeed(std::string_view aSeed, const CertificateRecipient& aRecipient) {
  std::string message(aSeed);
  const std::uint32_t flags =
      StandardPermissionFlags(TUserPermissions::FromByte(aRecipient.Permissions), StandardRevision);
  // Shifts of 24, 16, 8 and 0 append four bytes: flags of 0xFFFFFFFC become FF FF FF FC, and the
  // 20-byte seed grows to a 24-byte message.
  for (int shift = 24; shift >= 0; shift -= 8) message += static_cast<char>((flags >> shift) & 0xFF);
  const std::unique_ptr<STACK_OF(X509), CertificateStackDeleter> certificates(sk_X509_new_null());
  if (certificates == nullptr ||
      sk_X509_push(certificates.get(), const_cast<X509*>(aRecipient.Certificate)) == 0) {
    return std::nullopt;
  }
  // The BIO reads message where it lies, without a copy, so message must outlive it.
  const BioHandle input(BIO_new_mem_buf(message.data(), static_cast<int>(message.size())));
  if (input == nullptr) return std::nullopt;
  // CMS_BINARY keeps the random bytes as they are; without it they would be treated as text and
  // line ends among them converted.
  const CmsHandle cms(CMS_encrypt(certificates.get(), input.get(), EVP_aes_256_cbc(), CMS_BINARY));
  if (cms == nullptr) return std::nullopt;
  return CmsDer(cms.get());
}

// A null value is allowed, so the result of a failed Find can be passed straight in.
std::optional<std::int64_t> IntegerOf(const PdfValue* aValue) {
  std::int64_t result = 0;
  if (aValue == nullptr || !aValue->ToInteger(result)) return std::nullopt;
  return result;
}

}  // namespace

// The array and its first string must stand directly in the trailer, as no reference is followed
// here.
std::optional<std::string> FileIdentifier(const PdfFile& aFile) {
  const PdfValue* id = aFile.Trailer.Find("ID");
  const auto* elements = id != nullptr ? id->As<PdfArray>() : nullptr;
  if (elements == nullptr || elements->Items.empty()) return std::nullopt;
  const auto* first = elements->Items.front().As<PdfString>();
  if (first == nullptr) return std::nullopt;
  return first->Bytes;
}

std::optional<FileEncryption> FileEncryption::ForPasswords(const PasswordRecipe& aRecipe,
                                                           std::string_view aFileIdentifier) {
  FileEncryption encryption;
  const std::uint32_t flags =
      StandardPermissionFlags(TUserPermissions::FromByte(aRecipe.Permissions), StandardRevision);
  // The order is fixed: the file key is computed from the owner value, and the user value from the
  // file key.
  const std::string owner = ComputeOwnerValue(aRecipe.OwnerPassword, aRecipe.UserPassword, StandardRevision, KeyLength);
  encryption.FKey = ComputeFileKey(aRecipe.UserPassword, owner, flags, aFileIdentifier, StandardRevision, KeyLength);
  const std::string user = ComputeUserValue(encryption.FKey, aFileIdentifier, StandardRevision);
  PdfDictionary& dictionary = encryption.FDictionary;
  dictionary.Set("Filter", MakeName("Standard"));
  dictionary.Set("V", MakeInteger(4));
  dictionary.Set("R", MakeInteger(StandardRevision));
  dictionary.Set("Length", MakeInteger(8 * KeyLength));
  UseCryptFilter(dictionary, "StdCF", AesCryptFilter());
  dictionary.Set("O", MakeString(owner, true));
  dictionary.Set("U", MakeString(user, true));
  // Written as a signed 32-bit number: flags of 0xFFFFFFFC become -4.
  dictionary.Set("P", MakeInteger(static_cast<std::int32_t>(flags)));
  return encryption;
}

std::optional<FileEncryption> FileEncryption::ForCertificates(std::span<const CertificateRecipient> aRecipients) {
  // With no recipient the seed would be sealed for nobody, and the file could not be opened again.
  if (aRecipients.empty()) return std::nullopt;
  // One seed serves all recipients, so each of them arrives at the same file key.
  const std::optional<std::string> seed = RandomBytes(SeedLength);
  if (!seed) return std::nullopt;
  // The key: SHA-1 of the seed and of every recipient's sealed message.
  std::string keyInput = *seed;
  PdfArray recipients;
  for (const CertificateRecipient& recipient : aRecipients) {
    std::optional<std::string> sealed = SealedSeed(*seed, recipient);
    if (!sealed) return std::nullopt;
    // The message is hashed in the order it takes in the recipients array, and before the move on
    // the next line empties it.
    keyInput += *sealed;
    recipients.Items.push_back(MakeString(std::move(*sealed), true));
  }
  std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
  SHA1(reinterpret_cast<const unsigned char*>(keyInput.data()), keyInput.size(), digest.data());
  FileEncryption encryption;
  // The digest has 20 bytes, of which the first 16 become the key.
  encryption.FKey.assign(reinterpret_cast<const char*>(digest.data()), KeyLength);
  PdfDictionary filter = AesCryptFilter();
  filter.Set("Recipients", PdfValue{std::move(recipients)});
  filter.Set("EncryptMetadata", PdfValue{true});
  PdfDictionary& dictionary = encryption.FDictionary;
  dictionary.Set("Filter", MakeName("Adobe.PubSec"));
  dictionary.Set("SubFilter", MakeName("adbe.pkcs7.s5"));
  dictionary.Set("V", MakeInteger(4));
  dictionary.Set("Length", MakeInteger(8 * KeyLength));
  UseCryptFilter(dictionary, "DefaultCryptFilter", std::move(filter));
  return encryption;
}

// Proves the key by computing "/U" from it and comparing that with the file's own. The result
// holds no dictionary, since the file has one already.
std::optional<FileEncryption> FileEncryption::ForAppliedRc4(const PdfFile& aFile, std::string aFileKey) {
  if (aFileKey.size() != Rc40KeyLength && aFileKey.size() != KeyLength) return std::nullopt;
  const PdfValue* reference = aFile.Trailer.Find("Encrypt");
  // Resolve hands back a value that is no reference, so "/Encrypt" may be direct or indirect.
  const PdfValue* value = reference != nullptr ? aFile.Resolve(*reference) : nullptr;
  const auto* dictionary = value != nullptr ? value->As<PdfDictionary>() : nullptr;
  const PdfValue* filter = dictionary != nullptr ? dictionary->Find("Filter") : nullptr;
  if (filter == nullptr || !filter->IsName("Standard")) return std::nullopt;
  const std::optional<std::int64_t> revision = IntegerOf(dictionary->Find("R"));
  const PdfValue* userValue = dictionary->Find("U");
  const auto* user = userValue != nullptr ? userValue->As<PdfString>() : nullptr;
  const std::optional<std::string> identifier = FileIdentifier(aFile);
  if (!revision || (*revision != 2 && *revision != 3) || user == nullptr || !identifier) return std::nullopt;
  // Revision 3 fills "/U" up with bytes of any value after its first 16.
  const std::size_t checked = *revision == 2 ? PaddedPasswordLength : MD5DigestLength;
  const std::string expected = ComputeUserValue(aFileKey, *identifier, static_cast<int>(*revision));
  if (user->Bytes.size() < checked || user->Bytes.compare(0, checked, expected, 0, checked) != 0) return std::nullopt;
  FileEncryption encryption;
  encryption.FKey = std::move(aFileKey);
  encryption.FApplied = true;
  return encryption;
}

// The AES result is the initialization vector followed by the ciphertext, 17 to 32 bytes longer
// than the data; RC4 keeps the length.
std::optional<std::string> FileEncryption::Encrypt(std::int32_t aObjNo, std::string_view aData) const {
  if (FApplied) {
    std::string out(aData);
    if (!out.empty()) {
      const std::span<std::byte> bytes(reinterpret_cast<std::byte*>(out.data()), out.size());
      // Each call starts a new key stream, so every string and stream can be decrypted alone.
      // Source and target are the same bytes.
      TRC4KeyStream(ObjectKey(FKey, aObjNo)).Apply(bytes, bytes);
    }
    return out;
  }
  // The random bytes serve as the vector and stay in front of the output, where a reader finds
  // them.
  std::optional<std::string> out = RandomBytes(AesBlock);
  if (!out) return std::nullopt;
  const std::string key = ObjectKey(FKey, aObjNo, true);
  const CipherContextHandle context(EVP_CIPHER_CTX_new());
  // The context takes its own copy of the vector, so the resize below may move the buffer.
  if (context == nullptr ||
      EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         reinterpret_cast<const unsigned char*>(out->data())) != 1) {
    return std::nullopt;
  }
  // Padded to whole blocks: one more block at most.
  out->resize(AesBlock + aData.size() + AesBlock);
  auto* written = reinterpret_cast<unsigned char*>(out->data()) + AesBlock;
  int length = 0;
  int last = 0;
  if (EVP_EncryptUpdate(context.get(), written, &length, reinterpret_cast<const unsigned char*>(aData.data()),
                        static_cast<int>(aData.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), written + length, &last) != 1) {
    return std::nullopt;
  }
  // Cuts the spare room off. For 20 bytes of data the buffer has 16 + 20 + 16 = 52 bytes, and 16 +
  // 32 = 48 remain; empty data still gives 32, as padding adds a full block.
  out->resize(AesBlock + static_cast<std::size_t>(length) + static_cast<std::size_t>(last));
  return out;
}

// Names, numbers, references and dictionary keys pass unchanged and count as success. A reference
// is not followed, so a shared object is encrypted once, under its own number. Encrypted strings
// get the hexadecimal flag, as their bytes can have any value.
bool FileEncryption::EncryptStrings(PdfValue& aValue, std::int32_t aObjNo) const {
  if (auto* string = aValue.As<PdfString>()) {
    std::optional<std::string> encrypted = Encrypt(aObjNo, string->Bytes);
    if (!encrypted) return false;
    *string = PdfString{std::move(*encrypted), true};
    return true;
  }
  if (auto* array = aValue.As<PdfArray>()) {
    for (PdfValue& item : array->Items) {
      if (!EncryptStrings(item, aObjNo)) return false;
    }
  }
  if (auto* dictionary = aValue.As<PdfDictionary>()) {
    for (PdfValue& value : dictionary->Values) {
      if (!EncryptStrings(value, aObjNo)) return false;
    }
  }
  return true;
}

// Must run once per file, because nothing marks an object as done and a second run would encrypt
// it again. After false the file is to be dropped.
bool FileEncryption::EncryptObjects(PdfFile& aFile, const std::set<std::int32_t>& aKeptInClear) const {
  for (auto& [number, object] : aFile.Objects) {
    if (aKeptInClear.contains(number)) continue;
    if (!EncryptStrings(object.Value, number)) return false;
    if (object.Stream.has_value()) {
      std::optional<std::string> encrypted = Encrypt(number, *object.Stream);
      if (!encrypted) return false;
      object.Stream = std::move(*encrypted);
    }
  }
  return true;
}

}  // namespace quib::companions::pdf
