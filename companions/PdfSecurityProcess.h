#pragma once
// What the security library does with a finished PDF file: encrypts it
// (with passwords or for certificates) and signs it, as asked, and writes
// it again. A file that already carries an encryption is never encrypted
// a second time.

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
  std::optional<SignatureRecipe> Signature;
};

// The new file; nothing when the bytes are not a file of the engine's
// writer, or when what was asked cannot be done.
std::optional<std::string> ProcessPdfFile(std::span<const std::uint8_t> aFile, const SecurityRequest& aRequest);

}  // namespace quib::companions::pdf
