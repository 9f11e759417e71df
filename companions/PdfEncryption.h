#pragma once
// The security library's encryption of a finished PDF file: AES with keys
// of 128 bits, under the standard security handler (an owner and a user
// password, revision 4) or under the public-key handler (the file key
// sealed for each recipient's certificate, "adbe.pkcs7.s5"). Every string
// and stream of every object is encrypted under its object's key; the
// trailer with its identifier and the encryption dictionary stay in clear.
// A file the engine encrypted with RC4 as it wrote it is encrypted
// already; with that file's key, what the library adds to it (the texts
// beside a signature) is encrypted the same way.

#include <openssl/x509.h>

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "companions/PdfFileReader.h"

namespace quib::companions::pdf {

struct PasswordRecipe {
  // In PDFDocEncoding.
  std::string OwnerPassword;
  std::string UserPassword;
  // Bit n is permission n (print, fill in fields, extract, extract for
  // accessibility, comment, modify, assemble).
  std::uint8_t Permissions = 0;
};

struct CertificateRecipient {
  const X509* Certificate = nullptr;
  std::uint8_t Permissions = 0;
};

// The first element of the trailer's file identifier; nothing when the
// file has none.
std::optional<std::string> FileIdentifier(const PdfFile& aFile);

class FileEncryption {
 public:
  // Nothing when a random number or a cipher is not to be had.
  static std::optional<FileEncryption> ForPasswords(const PasswordRecipe& aRecipe, std::string_view aFileIdentifier);
  static std::optional<FileEncryption> ForCertificates(std::span<const CertificateRecipient> aRecipients);
  // The RC4 encryption the file carries, of key aFileKey (5 or 16 bytes),
  // when its encryption dictionary is that of the standard handler with
  // that key (its "/U" checks it); nothing for another file.
  static std::optional<FileEncryption> ForAppliedRc4(const PdfFile& aFile, std::string aFileKey);

  // The file carries this encryption already: its objects are not to be
  // encrypted again, nor its dictionary added.
  bool Applied() const { return FApplied; }

  // The encryption dictionary, for the trailer's "/Encrypt".
  const PdfDictionary& Dictionary() const { return FDictionary; }
  const std::string& FileKey() const { return FKey; }

  // AES-128 in CBC mode under object aObjNo's key, after a random
  // initialization vector (RC4 under that key for an applied RC4
  // encryption); nothing when the cipher fails.
  std::optional<std::string> Encrypt(std::int32_t aObjNo, std::string_view aData) const;
  // Every string inside the value, under object aObjNo's key.
  bool EncryptStrings(PdfValue& aValue, std::int32_t aObjNo) const;
  // Every string and stream of the file's objects but those of aKeptInClear.
  bool EncryptObjects(PdfFile& aFile, const std::set<std::int32_t>& aKeptInClear) const;

 private:
  PdfDictionary FDictionary;
  std::string FKey;
  bool FApplied = false;
};

}  // namespace quib::companions::pdf
