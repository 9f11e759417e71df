#pragma once
// The PDF standard security handler as the PDF canvas applies it while it
// writes the file (RC4 with keys of 40 or 128 bits): its values, computed
// once per document from the passwords, the permissions and the file
// identifier; the RC4 key of each object; and the encryption dictionary.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "docengine/core/services/UserPermissions.h"
#include "docengine/core/settings/QuibEnums.h"
#include "docengine/pdf/PdfSecurityHandler.h"

namespace quib {

class TPdfStandardSecurity final : public TPdfSecurityHandler {
 public:
  // The handler's values (InitStandardSecurity). The passwords are bytes in
  // PDFDocEncoding; aKeyLength is 5 (40 bits) or 16 (128 bits). Revision 3
  // from PDF 1.4 on with the longer key, else revision 2.
  TPdfStandardSecurity(std::string_view aOwnerPassword, std::string_view aUserPassword,
                       TUserPermissions aPermissions, std::size_t aKeyLength, TPDFVersion aVersion,
                       std::string_view aFileIdentifier);

  int Revision() const { return FRevision; }
  // "/P".
  std::uint32_t Flags() const { return FFlags; }
  // "/O" and "/U", 32 bytes each.
  const std::string& OwnerValue() const { return FOwnerValue; }
  const std::string& UserValue() const { return FUserValue; }
  // The key of the file, 5 or 16 bytes.
  const std::string& FileKey() const { return FFileKey; }

  // RC4 under the key of object aObjNo.
  void EncryptObjectData(std::int32_t aObjNo, std::span<std::byte> aData) const override;
  // "/Filter/Standard", the version, key length and revision, "/O" and "/U"
  // in hexadecimal (never encrypted) and "/P" as an unsigned number.
  std::int32_t WriteEncryptDictionary(TPdfCanvas& aCanvas) const override;

 private:
  int FRevision = 2;
  std::size_t FKeyLength = 5;
  std::uint32_t FFlags = 0;
  std::string FOwnerValue;
  std::string FFileKey;
  std::string FUserValue;
  // The strings and the stream of one object come one after another: the
  // key of the last object asked for is kept.
  mutable std::int32_t FKeyObjNo = 0;
  mutable std::string FObjectKey;
};

}  // namespace quib
