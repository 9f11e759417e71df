#pragma once
// The security library's signature of a finished PDF file: a signature
// dictionary with room for a detached CMS signature over the whole file
// but that room ("adbe.pkcs7.detached"), the signature field it belongs to
// (the document's own, or an invisible one on the first page) and the
// form that lists the field; once the file is written, the byte ranges and
// the signature itself.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "companions/PdfEncryption.h"
#include "companions/PdfFileReader.h"
#include "companions/PdfFileWriter.h"
#include "companions/TimeStampClient.h"

namespace quib::companions::pdf {

struct SignatureRecipe {
  const X509* Certificate = nullptr;
  const EVP_PKEY* PrivateKey = nullptr;
  // Texts of the signature dictionary: the signer's name, the reason, how
  // to reach the signer, and the signing time ("D:yyyymmddhhnnss").
  std::string Name;
  std::string Reason;
  std::string ContactInfo;
  std::string Date;
  // The same time in universal time, for the signature's signing time.
  std::time_t SigningTime = 0;
  // The server that time-stamps the signature; none for a signature
  // without a time stamp.
  std::optional<TimeStampServer> TimeStamp;
};

// Adds the signature's objects to the file and gives the number of its
// signature dictionary. Their strings are encrypted with aEncryption, the
// file's encryption (the library's own, or the one the file carries, whose
// key the library was given); a file that carries an encryption whose key
// is unknown here gets no texts beside the signature. Nothing when the
// file has no page or catalog to hold it.
std::optional<std::int32_t> PrepareSignature(PdfFile& aFile, const SignatureRecipe& aRecipe,
                                             const FileEncryption* aEncryption);

// Fills in the byte ranges and the signature of the written file, with its
// time stamp when the recipe names a server; false when the signature
// cannot be made, the server gives no time stamp, or the signature does
// not fit its room.
bool SignWrittenFile(WrittenPdfFile& aFile, std::int32_t aSignatureObjNo, const SignatureRecipe& aRecipe);

}  // namespace quib::companions::pdf
