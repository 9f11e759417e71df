/*
 * Runs a PDF file through reading, encrypting, signing and writing, and gives up with nothing at
 * the first step that fails. The order matters: existing objects are encrypted before the
 * signature's objects are added, so the room for the signature stays plain, and the signature is
 * computed last, over the bytes as written.
 */
#include "companions/PdfSecurityProcess.h"

#include "companions/PdfFileWriter.h"

namespace quib::companions::pdf {
namespace {

// AES needs PDF 1.6; an earlier header is raised to it.
constexpr char AesMinorVersion = '6';
// Index of the second digit in "%PDF-1.6": "%PDF-1.4" becomes "%PDF-1.6", while "%PDF-1.7" stays
// as it is.
constexpr std::size_t MinorVersionAt = 7;

// Recipients win when passwords are given too. The passwords are dereferenced unchecked, so call
// this only when one of the two is set; only the password way needs the file's identifier.
std::optional<FileEncryption> Encryption(const PdfFile& aFile, const SecurityRequest& aRequest) {
  if (!aRequest.Recipients.empty()) return FileEncryption::ForCertificates(aRequest.Recipients);
  const std::optional<std::string> identifier = FileIdentifier(aFile);
  if (!identifier) return std::nullopt;
  return FileEncryption::ForPasswords(*aRequest.Passwords, *identifier);
}

}  // namespace

std::optional<std::string> ProcessPdfFile(std::span<const std::uint8_t> aFile, const SecurityRequest& aRequest) {
  std::optional<PdfFile> file = ReadPdfFile(aFile);
  if (!file) return std::nullopt;
  const bool encrypts = aRequest.Passwords.has_value() || !aRequest.Recipients.empty();
  if (!encrypts && !aRequest.Signature) return std::nullopt;

  std::optional<FileEncryption> encryption;
  if (aRequest.AppliedRc4Key) {
    // The file is encrypted already, with this key: only what the library
    // adds to it is encrypted here.
    if (encrypts) return std::nullopt;
    encryption = FileEncryption::ForAppliedRc4(*file, *aRequest.AppliedRc4Key);
    if (!encryption) return std::nullopt;
  } else if (encrypts) {
    if (file->Trailer.Find("Encrypt") != nullptr) return std::nullopt;
    encryption = Encryption(*file, aRequest);
    if (!encryption || !encryption->EncryptObjects(*file, {})) return std::nullopt;
    if (file->Header.size() > MinorVersionAt && file->Header[MinorVersionAt] < AesMinorVersion) {
      file->Header[MinorVersionAt] = AesMinorVersion;
    }
  }
  std::optional<std::int32_t> signatureNo;
  if (aRequest.Signature) {
    // Without an encryption here, a null pointer tells PrepareSignature that it cannot encrypt
    // texts.
    signatureNo = PrepareSignature(*file, *aRequest.Signature, encryption ? &*encryption : nullptr);
    if (!signatureNo) return std::nullopt;
  }
  if (encryption && !encryption->Applied()) {
    // Numbered after the signature's objects, and added after EncryptObjects has run, so the
    // encryption dictionary itself is not encrypted.
    const std::int32_t encryptNo = file->HighestNumber() + 1;
    file->Objects[encryptNo] = PdfObject{PdfValue{encryption->Dictionary()}, std::nullopt};
    file->Trailer.Set("Encrypt", MakeReference(encryptNo));
  }
  WrittenPdfFile written = WritePdfFile(*file);
  if (signatureNo && !SignWrittenFile(written, *signatureNo, *aRequest.Signature)) return std::nullopt;
  return std::move(written.Bytes);
}

}  // namespace quib::companions::pdf
