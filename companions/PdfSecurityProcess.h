#pragma once
// What the security library does with a finished PDF file: encrypts it
// (with passwords or for certificates) and signs it, as asked, and writes
// it again. A file that already carries an encryption is never encrypted
// a second time; given that encryption's key, the library encrypts what
// it adds to the file with it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "companions/PdfEncryption.h"
#include "companions/PdfSigning.h"

namespace quib::companions::pdf {

struct SecurityRequest {
  std::optional<PasswordRecipe> Passwords;
  // Public-key encryption when not empty.
  std::vector<CertificateRecipient> Recipients;
  // The key of the RC4 encryption the file carries already (the engine's
  // own): what the library adds is encrypted with it. Never together with
  // an encryption of the library's.
  std::optional<std::string> AppliedRc4Key;
  std::optional<SignatureRecipe> Signature;
};

// The new file; nothing when the bytes are not a file of the engine's
// writer, or when what was asked cannot be done.
std::optional<std::string> ProcessPdfFile(std::span<const std::uint8_t> aFile, const SecurityRequest& aRequest);

}  // namespace quib::companions::pdf
