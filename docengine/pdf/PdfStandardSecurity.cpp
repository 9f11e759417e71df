/*
 * Computes the handler's values once, in the constructor, and then encrypts object data in place
 * with RC4. The values build on one another: the owner value enters the file key, and the file key
 * yields the user value and the object keys. WriteEncryptDictionary writes out what the
 * constructor computed.
 */
#include "docengine/pdf/PdfStandardSecurity.h"

#include "docengine/core/crypto/RC4.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"
#include "docengine/pdf/PdfStandardSecurityKeys.h"

namespace quib {
namespace {

constexpr std::size_t RC40KeyLength = 5;

// Upper-case hexadecimal digits, two per byte, between "<" and ">".
std::string HexString(std::string_view aBytes) {
  static constexpr std::string_view Digits = "0123456789ABCDEF";
  std::string text = "<";
  for (const char c : aBytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += Digits[byte >> 4];
    text += Digits[byte & 0x0F];
  }
  return text + ">";
}

}  // namespace

// Members are initialised in the order the class declares them, and the later ones read FRevision,
// FFlags, FOwnerValue and FFileKey, so that order must be kept.
TPdfStandardSecurity::TPdfStandardSecurity(std::string_view aOwnerPassword, std::string_view aUserPassword,
                                           TUserPermissions aPermissions, std::size_t aKeyLength,
                                           TPDFVersion aVersion, std::string_view aFileIdentifier)
    : FRevision(aVersion > TPDFVersion::vsPDF13 && aKeyLength != RC40KeyLength ? 3 : 2),
      FKeyLength(aKeyLength),
      FFlags(StandardPermissionFlags(aPermissions, FRevision)),
      FOwnerValue(ComputeOwnerValue(aOwnerPassword, aUserPassword, FRevision, aKeyLength)),
      FFileKey(ComputeFileKey(aUserPassword, FOwnerValue, FFlags, aFileIdentifier, FRevision, aKeyLength)),
      FUserValue(ComputeUserValue(FFileKey, aFileIdentifier, FRevision)) {}

void TPdfStandardSecurity::EncryptObjectData(std::int32_t aObjNo, std::span<std::byte> aData) const {
  // The empty key marks the first call. Since this const method changes the kept key, calls on one
  // handler must not overlap.
  if (aObjNo != FKeyObjNo || FObjectKey.empty()) {
    FObjectKey = ObjectKey(FFileKey, aObjNo);
    FKeyObjNo = aObjNo;
  }
  RC4Crypt(aData, aData, FObjectKey);
}

std::int32_t TPdfStandardSecurity::WriteEncryptDictionary(TPdfCanvas& aCanvas) const {
  const std::int32_t objNo = aCanvas.BeginObject();
  aCanvas.EmitLine("/Filter/Standard");
  if (FRevision == 2) {
    aCanvas.EmitLine("/V 1");
    aCanvas.EmitLine("/R 2");
  } else {
    aCanvas.EmitLine("/V 2");
    // The entry counts bits: a key of 16 bytes gives 128.
    aCanvas.EmitLine("/Length " + std::string(TPdfNumber(static_cast<std::int64_t>(8 * FKeyLength)).View()));
    aCanvas.EmitLine("/R 3");
  }
  aCanvas.EmitLine("/O " + HexString(FOwnerValue));
  aCanvas.EmitLine("/U " + HexString(FUserValue));
  // Widened from unsigned, so the set high bits do not make it negative: without any permission it
  // is 4294963392.
  aCanvas.EmitLine("/P " + std::string(TPdfNumber(static_cast<std::int64_t>(FFlags)).View()));
  aCanvas.EndDictObject();
  return objNo;
}

}  // namespace quib
