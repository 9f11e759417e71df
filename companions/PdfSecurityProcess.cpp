#include "companions/PdfSecurityProcess.h"

#include "companions/PdfFileWriter.h"

namespace quib::companions::pdf {
namespace {

// AES needs PDF 1.6; an earlier header is raised to it.
constexpr char AesMinorVersion = '6';
constexpr std::size_t MinorVersionAt = 7;

// The first element of the trailer's file identifier.
std::optional<std::string> FileIdentifier(const PdfFile& aFile) {
  const PdfValue* id = aFile.Trailer.Find("ID");
  const auto* elements = id != nullptr ? id->As<PdfArray>() : nullptr;
  if (elements == nullptr || elements->Items.empty()) return std::nullopt;
  const auto* first = elements->Items.front().As<PdfString>();
  if (first == nullptr) return std::nullopt;
  return first->Bytes;
}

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
  if (encrypts) {
    if (file->Trailer.Find("Encrypt") != nullptr) return std::nullopt;
    encryption = Encryption(*file, aRequest);
    if (!encryption || !encryption->EncryptObjects(*file, {})) return std::nullopt;
    if (file->Header.size() > MinorVersionAt && file->Header[MinorVersionAt] < AesMinorVersion) {
      file->Header[MinorVersionAt] = AesMinorVersion;
    }
  }
  std::optional<std::int32_t> signatureNo;
  if (aRequest.Signature) {
    signatureNo = PrepareSignature(*file, *aRequest.Signature, encryption ? &*encryption : nullptr);
    if (!signatureNo) return std::nullopt;
  }
  if (encryption) {
    const std::int32_t encryptNo = file->HighestNumber() + 1;
    file->Objects[encryptNo] = PdfObject{PdfValue{encryption->Dictionary()}, std::nullopt};
    file->Trailer.Set("Encrypt", MakeReference(encryptNo));
  }
  WrittenPdfFile written = WritePdfFile(*file);
  if (signatureNo && !SignWrittenFile(written, *signatureNo, *aRequest.Signature)) return std::nullopt;
  return std::move(written.Bytes);
}

}  // namespace quib::companions::pdf
