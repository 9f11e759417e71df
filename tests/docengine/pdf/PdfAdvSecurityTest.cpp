// Documents the installed security library encrypts and signs when they
// end: AES with passwords, which qpdf opens with either password; AES for
// the holder of a certificate, which the test opens with the certificate's
// private key; signatures that pdfsig finds valid, also in files encrypted
// by the canvas itself (RC4), which the library then only signs; and every
// kind of encrypted file, made through the component's settings, drawn by
// both renderers with its password as the file in clear is drawn.

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/ts.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "companions/OpenSslHandles.h"
#include "companions/PdfEncryption.h"
#include "companions/PdfFileReader.h"
#include "companions/PdfFileWriter.h"
#include "docengine/core/crypto/RC4.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/pdf/PdfStandardSecurityKeys.h"
#include "docengine/pdf/PdfXObject.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/TestCertificates.h"
#include "tests/docengine/content/forms/TimeStampResponder.h"

namespace quib::testing {
namespace {

namespace pdf = companions::pdf;
using enum TUserPermission;
using enum TEncryptionAlgorithm;

constexpr std::string_view SignerReason = "I am the author of this document";

// AES-128 in CBC mode after its initialization vector, as a reader does it.
std::string DecryptAes(std::string_view aKey, std::string_view aData) {
  if (aData.size() < 32 || aData.size() % 16 != 0) return "(not AES: " + std::to_string(aData.size()) + " bytes)";
  const companions::CipherContextHandle context(EVP_CIPHER_CTX_new());
  EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(aKey.data()),
                     reinterpret_cast<const unsigned char*>(aData.data()));
  std::string out(aData.size(), '\0');
  int length = 0;
  int last = 0;
  auto* target = reinterpret_cast<unsigned char*>(out.data());
  EVP_DecryptUpdate(context.get(), target, &length, reinterpret_cast<const unsigned char*>(aData.data()) + 16,
                    static_cast<int>(aData.size() - 16));
  if (EVP_DecryptFinal_ex(context.get(), target + length, &last) != 1) return "(bad padding)";
  out.resize(static_cast<std::size_t>(length + last));
  return out;
}

void DecryptStrings(pdf::PdfValue& aValue, std::string_view aKey) {
  if (auto* string = aValue.As<pdf::PdfString>()) string->Bytes = DecryptAes(aKey, string->Bytes);
  if (auto* array = aValue.As<pdf::PdfArray>()) {
    for (pdf::PdfValue& item : array->Items) DecryptStrings(item, aKey);
  }
  if (auto* dictionary = aValue.As<pdf::PdfDictionary>()) {
    for (std::size_t i = 0; i < dictionary->Keys.size(); ++i) {
      // A signature's digits are never encrypted.
      if (dictionary->Keys[i] != "Contents" || dictionary->Find("ByteRange") == nullptr) {
        DecryptStrings(dictionary->Values[i], aKey);
      }
    }
  }
}

// The file written again in clear, decrypted with the file key as a
// reader holding it would.
std::string Decrypted(pdf::PdfFile aFile, std::string_view aFileKey) {
  const int encryptNo = aFile.Trailer.Find("Encrypt")->As<pdf::PdfReference>()->Number;
  aFile.Objects.erase(encryptNo);
  aFile.Trailer.Remove("Encrypt");
  for (auto& [number, object] : aFile.Objects) {
    const std::string key = ObjectKey(aFileKey, number, true);
    DecryptStrings(object.Value, key);
    if (object.Stream) object.Stream = DecryptAes(key, *object.Stream);
  }
  return pdf::WritePdfFile(aFile).Bytes;
}

pdf::PdfFile Read(const std::string& aBytes) {
  std::optional<pdf::PdfFile> file =
      pdf::ReadPdfFile(std::span(reinterpret_cast<const std::uint8_t*>(aBytes.data()), aBytes.size()));
  EXPECT_TRUE(file.has_value());
  return file ? std::move(*file) : pdf::PdfFile{};
}

const pdf::PdfDictionary& EncryptDictionary(const pdf::PdfFile& aFile) {
  return *aFile.Resolve(*aFile.Trailer.Find("Encrypt"))->As<pdf::PdfDictionary>();
}

// The sealed messages of a public-key file, one per recipient.
const std::vector<pdf::PdfValue>& Recipients(const pdf::PdfFile& aFile) {
  const auto& filters = *EncryptDictionary(aFile).Find("CF")->As<pdf::PdfDictionary>();
  return filters.Find("DefaultCryptFilter")->As<pdf::PdfDictionary>()->Find("Recipients")->As<pdf::PdfArray>()->Items;
}

// What a public-key file sealed for one recipient, opened with the
// recipient's private key: the 20-byte seed of the file key and the
// permission flags; nothing when the reader cannot open it.
struct TSealedSeed {
  std::string Seed;
  std::uint32_t Permissions = 0;
};

std::optional<TSealedSeed> OpenSealed(const pdf::PdfValue& aSealed, const SelfSigned& aReader) {
  const std::string& sealed = aSealed.As<pdf::PdfString>()->Bytes;
  const auto* der = reinterpret_cast<const unsigned char*>(sealed.data());
  const companions::CmsHandle cms(d2i_CMS_ContentInfo(nullptr, &der, static_cast<long>(sealed.size())));
  if (cms == nullptr) return std::nullopt;
  const companions::BioHandle out(BIO_new(BIO_s_mem()));
  if (CMS_decrypt(cms.get(), aReader.Key.get(), aReader.Certificate.get(), nullptr, out.get(), 0) != 1) {
    return std::nullopt;
  }
  std::array<unsigned char, 64> message{};
  if (BIO_read(out.get(), message.data(), static_cast<int>(message.size())) != 24) return std::nullopt;
  TSealedSeed opened;
  opened.Seed.assign(reinterpret_cast<const char*>(message.data()), 20);
  for (int i = 20; i < 24; ++i) opened.Permissions = (opened.Permissions << 8) | message[i];
  return opened;
}

// The key of a public-key file: SHA-1 of the seed and every recipient's
// sealed message, 16 bytes of it for AES-128.
std::string PublicKeyFileKey(const pdf::PdfFile& aFile, std::string_view aSeed) {
  std::string input(aSeed);
  for (const pdf::PdfValue& recipient : Recipients(aFile)) input += recipient.As<pdf::PdfString>()->Bytes;
  std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
  SHA1(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest.data());
  return {reinterpret_cast<const char*>(digest.data()), 16};
}

// A signature whose resource hands the library its parameters, as the
// document's signature field does.
class TestSignature final : public TQuibResource, public TPdfSignatureAppearance {
 public:
  TestSignature(TQuib& aQuib, std::string aCertID) : TQuibResource(aQuib), certID(std::move(aCertID)) {}
  const TQuibSignature* Signature() const override { return reinterpret_cast<const TQuibSignature*>(this); }
  TQuibMemoryStream& PdfCode() override { return code; }
  void AssignAdvSecurityParams() override {
    const TQuibAdvSecurityEntries& security = LoadQuibAdvSecurity(&Quib().hQuibAdvSecurityManager);
    const std::string lines = "CertID=" + certID + "\r\nLocalTime=45296,37990\r\nSignatureType=1\r\nAuthor=A. Coustician\r\n" +
                              "ContactInfo=lab@example.org\r\nReason=" + std::string(SignerReason) + "\r\n";
    if (!security.QuibAdvSecurity_SetSignature(Quib().hQuibAdvSecurityManager.Handle(), lines.c_str(),
                                               timeStamp.c_str())) {
      RaiseQuibError(TQuibMessage::InternalError, "TQuibSignatureResource_PDF.SaveToPdf");
    }
  }
  std::string certID;
  // The time-stamping parameters handed over with the signature.
  std::string timeStamp;
  TQuibMemoryStream code;
};

class PdfAdvSecurityTest : public PdfContentTest {
 protected:
  PdfAdvSecurityTest() { quib.SetTitle("Slotted absorber"); }

  // A page of text in the fixed identity; aBefore chooses the encryption.
  // With a certificate ID, the document is signed with that certificate.
  std::string Write(const std::function<void()>& aBefore = [] {}, const std::string& aSignerCertID = {},
                    const std::string& aTimeStamp = {}) {
    aBefore();
    quib.SetFixedIdentity();
    Open();
    if (!aSignerCertID.empty()) {
      TestSignature& signature = quib.Resources().Make<TestSignature>(quib, aSignerCertID);
      signature.timeStamp = aTimeStamp;
      signature.SetInUse(true);
      Pdf().SetSignature(const_cast<TQuibSignature*>(signature.Signature()));
    }
    Pdf().SetFontName(u"Arial");
    Pdf().SetFontSize(14);
    Pdf().TextOut(72, 100, u"Absorption coefficient 0.85 at 500 Hz");
    const std::string bytes = Close();
    Pdf().SetSignature(nullptr);
    return bytes;
  }

  std::string Text(const fs::path& aPath, const std::string& aOptions = {}) {
    const ToolResult text = RunTool("pdftotext " + aOptions + Quoted(aPath) + " -");
    EXPECT_EQ(text.Status, 0) << text.Output;
    return text.Output;
  }

  // A certificate of the test's own, loaded into the component.
  int LoadCertificate(const SelfSigned& aCertificate, const char* aFile) {
    aCertificate.WritePkcs12(Dir() / aFile, "pw");
    return quib.LoadCertificate((Dir() / aFile).string(), "pw");
  }
};

TEST_F(PdfAdvSecurityTest, AesFilesOpenWithEitherPasswordAndReadAsTheFileInClear) {
  const std::string clearText = Text(Save(Write(), "clear.pdf"));
  ASSERT_NE(clearText.find("Absorption coefficient"), std::string::npos);
  quib.SetPDFVersion(TPDFVersion::vsPDF16);
  const std::string bytes =
      Write([&] { quib.Encrypt("Schallabsorber\u00e9", "user", enAES128, {pmPrint, pmFillFields, pmAssemble}); });
  ASSERT_TRUE(bytes.starts_with("%PDF-1.6\n"));
  EXPECT_EQ(bytes.find("Slotted absorber"), std::string::npos);
  const fs::path file = Save(bytes);

  EXPECT_EQ(RunTool("qpdf --requires-password " + Quoted(file)).Status, 0);
  for (const std::string_view password : {"user", "Schallabsorber\u00e9"}) {
    SCOPED_TRACE(password);
    const std::string option = "--password='" + std::string(password) + "' ";
    const ToolResult check = RunTool("qpdf --check " + option + Quoted(file));
    EXPECT_EQ(check.Status, 0) << check.Output;
    EXPECT_NE(check.Output.find("No syntax or stream encoding errors found"), std::string::npos) << check.Output;
    const ToolResult shown = RunTool("qpdf --show-encryption " + option + Quoted(file));
    for (const std::string_view line :
         {"R = 4\n", "stream encryption method: AESv2\n", "string encryption method: AESv2\n",
          "print high resolution: allowed\n", "modify forms: allowed\n", "modify document assembly: allowed\n",
          "extract for any purpose: not allowed\n", "modify annotations: not allowed\n"}) {
      EXPECT_NE(shown.Output.find(line), std::string::npos) << line << shown.Output;
    }
  }
  const fs::path decrypted = Dir() / "decrypted.pdf";
  ASSERT_EQ(RunTool("qpdf --decrypt --password=user " + Quoted(file) + " " + Quoted(decrypted)).Status, 0);
  EXPECT_EQ(Text(decrypted), clearText);
  EXPECT_EQ(InfoField(ExpectValidPdf(decrypted), "Title"), "Slotted absorber");
  EXPECT_EQ(Text(file, "-upw user "), clearText);
}

// Passwords the library could not take fail the document before the file
// is handed over, with the engine's own errors; nothing is delivered.
TEST_F(PdfAdvSecurityTest, APasswordTheLibraryCannotTakeFailsTheDocument) {
  struct Case {
    std::string_view User;
    int Error;
  };
  const Case cases[] = {{"\u5bc6\u7801", 83}, {"two\r\nlines", 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Error);
    quib.SetFileName((Dir() / "refused.pdf").string());
    quib.Encrypt("owner", c.User, enAES128, TUserPermissions::All());
    const auto error = RaisedError([&] {
      quib.BeginDoc();
      quib.EndDoc();
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), c.Error);
    EXPECT_EQ(error->Param1(), "UserPassword");
    EXPECT_FALSE(quib.Active());
    EXPECT_FALSE(fs::exists(Dir() / "refused.pdf"));
  }
}

TEST_F(PdfAdvSecurityTest, APublicKeyFileOpensWithTheRecipientsPrivateKey) {
  const std::string clearText = Text(Save(Write(), "clear.pdf"));
  const SelfSigned first(TestKey::Rsa, "First Reader");
  const SelfSigned second(TestKey::Rsa, "Second Reader");
  // PDF 1.4 allows public-key encryption; the file becomes 1.6 with AES.
  quib.SetPDFVersion(TPDFVersion::vsPDF14);
  const std::string bytes = Write([&] {
    quib.Encrypt(LoadCertificate(first, "first.p12"), {pmPrint});
    quib.Encrypt(LoadCertificate(second, "second.p12"), TUserPermissions::All());
  });
  ASSERT_TRUE(bytes.starts_with("%PDF-1.6\n"));
  EXPECT_EQ(bytes.find("Slotted absorber"), std::string::npos);
  const pdf::PdfFile file = Read(bytes);
  const pdf::PdfDictionary& dictionary = EncryptDictionary(file);
  EXPECT_TRUE(dictionary.Find("Filter")->IsName("Adobe.PubSec"));
  EXPECT_TRUE(dictionary.Find("SubFilter")->IsName("adbe.pkcs7.s5"));
  const auto& filter = *dictionary.Find("CF")->As<pdf::PdfDictionary>()->Find("DefaultCryptFilter")->As<pdf::PdfDictionary>();
  EXPECT_TRUE(filter.Find("CFM")->IsName("AESV2"));
  const auto& recipients = Recipients(file);
  ASSERT_EQ(recipients.size(), 2u);

  // Each reader opens the seed sealed for them, with their permissions.
  const SelfSigned* readers[] = {&first, &second};
  const std::uint32_t flags[] = {StandardPermissionFlags({pmPrint}, 4), StandardPermissionFlags(TUserPermissions::All(), 4)};
  std::string seed;
  for (std::size_t i = 0; i < 2; ++i) {
    const std::optional<TSealedSeed> opened = OpenSealed(recipients[i], *readers[i]);
    ASSERT_TRUE(opened.has_value());
    if (i == 0) seed = opened->Seed;
    EXPECT_EQ(opened->Seed, seed);
    EXPECT_EQ(opened->Permissions, flags[i]);
  }
  // The second reader cannot open what was sealed for the first.
  EXPECT_FALSE(OpenSealed(recipients[0], second).has_value());
  const fs::path decrypted = Save(Decrypted(file, PublicKeyFileKey(file, seed)), "decrypted.pdf");
  EXPECT_EQ(Text(decrypted), clearText);
  EXPECT_EQ(InfoField(ExpectValidPdf(decrypted), "Title"), "Slotted absorber");
}

TEST_F(PdfAdvSecurityTest, SignedFilesAreValidInClearAndEncryptedEitherWay) {
  const SelfSigned signer(TestKey::Rsa, "Test Signer");
  struct Case {
    const char* Name;
    std::function<void()> Encrypt;
    std::string PasswordOption;
  };
  const Case cases[] = {
      {"in clear", [] {}, ""},
      {"AES by the library", [&] { quib.Encrypt("owner", "user", enAES128, TUserPermissions::All()); }, "-upw user "},
      // RC4 is the canvas's: the library signs the encrypted file as it is,
      // given the file's key for what it adds.
      {"RC4 by the canvas", [&] { quib.Encrypt("owner", "user", enRC128, TUserPermissions::All()); }, "-upw user "},
  };
  const std::string clearText = Text(Save(Write(), "clear.pdf"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const int index = LoadCertificate(signer, "signer.p12");
    const std::string bytes = Write(c.Encrypt, UnicodeToUtf8(quib.GetCertificateID(index)));
    const fs::path file = Save(bytes);
    const ToolResult verified = RunTool("pdfsig " + c.PasswordOption + Quoted(file));
    EXPECT_NE(verified.Output.find("Signature Validation: Signature is Valid."), std::string::npos) << verified.Output;
    EXPECT_NE(verified.Output.find("Signer Certificate Common Name: Test Signer"), std::string::npos)
        << verified.Output;
    EXPECT_NE(verified.Output.find("Signing Time: Jan 05 2024 09:07:03"), std::string::npos) << verified.Output;
    EXPECT_NE(verified.Output.find("Total document signed"), std::string::npos) << verified.Output;
    const std::string password = c.PasswordOption.empty() ? "" : "--password=user ";
    const ToolResult check = RunTool("qpdf --check " + password + Quoted(file));
    EXPECT_EQ(check.Status, 0) << check.Output;
    EXPECT_EQ(Text(file, c.PasswordOption), clearText);

    // The signature's texts, encrypted with the file whoever encrypted it.
    const fs::path decrypted = Dir() / "decrypted.pdf";
    ASSERT_EQ(RunTool("qpdf --decrypt " + password + Quoted(file) + " " + Quoted(decrypted)).Status, 0);
    const std::string readable = FileBytes(decrypted);
    EXPECT_NE(readable.find(SignerReason), std::string::npos);
    EXPECT_NE(readable.find("lab@example.org"), std::string::npos);
    EXPECT_NE(readable.find("/Name (Test Signer)"), std::string::npos);
    EXPECT_NE(readable.find("/M (D:20240105090703)"), std::string::npos);
    EXPECT_EQ(bytes.find(SignerReason) != std::string::npos, c.PasswordOption.empty());
  }
}

// The library encrypts what it adds to a file the canvas encrypted with
// RC4 only with that file's own key: the key "/U" confirms, never another
// (its texts would read as rubbish) nor one for a file in clear.
TEST_F(PdfAdvSecurityTest, TheLibraryTakesOnlyTheKeyOfTheFilesOwnRc4Encryption) {
  for (const TEncryptionAlgorithm algorithm : {enRC40, enRC128}) {
    SCOPED_TRACE(static_cast<int>(algorithm));
    const pdf::PdfFile file = Read(Write([&] { quib.Encrypt("owner", "user", algorithm, TUserPermissions::All()); }));
    // The key as a reader works it out from the user password.
    const pdf::PdfDictionary& encryption = EncryptDictionary(file);
    std::int64_t revision = 0;
    std::int64_t flags = 0;
    ASSERT_TRUE(encryption.Find("R")->ToInteger(revision));
    ASSERT_TRUE(encryption.Find("P")->ToInteger(flags));
    const std::string key = ComputeFileKey(
        "user", encryption.Find("O")->As<pdf::PdfString>()->Bytes, static_cast<std::uint32_t>(flags),
        pdf::FileIdentifier(file).value_or(""), static_cast<int>(revision), algorithm == enRC40 ? 5 : 16);
    const std::optional<pdf::FileEncryption> applied = pdf::FileEncryption::ForAppliedRc4(file, key);
    ASSERT_TRUE(applied.has_value());
    EXPECT_TRUE(applied->Applied());
    // The text as the canvas encrypts strings of that object.
    const std::optional<std::string> encrypted = applied->Encrypt(7, "Checked");
    ASSERT_TRUE(encrypted.has_value());
    EXPECT_EQ(*encrypted, RC4Crypt("Checked", ObjectKey(key, 7)));
    std::string other = key;
    other[0] = static_cast<char>(other[0] ^ 1);
    EXPECT_FALSE(pdf::FileEncryption::ForAppliedRc4(file, other).has_value());
    EXPECT_FALSE(pdf::FileEncryption::ForAppliedRc4(file, key.substr(1)).has_value());
  }
  const pdf::PdfFile clear = Read(Write());
  EXPECT_FALSE(pdf::FileEncryption::ForAppliedRc4(clear, std::string(16, 'k')).has_value());
}

// Each kind of encryption as a program asks for it, through the
// component's settings, written to the document's file: the file opens
// with its passwords (or, sealed for a certificate, with its holder's
// private key), both renderers draw it as they draw the same document in
// clear, and its text reads the same.
TEST_F(PdfAdvSecurityTest, EveryKindOfEncryptedFileIsDrawnAndReadAsTheFileInClear) {
  const SelfSigned holder(TestKey::Rsa, "Acoustics Lab");
  struct Case {
    const char* Name;
    TPDFVersion Version;
    std::function<void()> Encrypt;
    // What qpdf says of the handler; empty for a file sealed for a
    // certificate, which only its holder opens.
    std::string_view Handler;
  };
  const Case cases[] = {
      {"RC4 40 bits", TPDFVersion::vsPDF13, [&] { quib.Encrypt("owner", "user", enRC40, {pmPrint, pmExtract}); },
       "R = 2\n"},
      {"RC4 128 bits", TPDFVersion::vsPDF14, [&] { quib.Encrypt("owner", "user", enRC128, {pmPrint, pmExtract}); },
       "R = 3\n"},
      {"AES-128 with passwords", TPDFVersion::vsPDF16,
       [&] { quib.Encrypt("owner", "user", enAES128, {pmPrint, pmExtract}); }, "stream encryption method: AESv2\n"},
      {"AES-128 for a certificate", TPDFVersion::vsPDF16,
       [&] { quib.Encrypt(LoadCertificate(holder, "holder.p12"), {pmPrint, pmExtract}); }, ""},
  };
  // A page of text and a red block, written to the document's own file.
  const auto writeFile = [&](const fs::path& aFile) {
    quib.SetFileName(aFile.string());
    quib.BeginDoc();
    Pdf().SetFontName(u"Arial");
    Pdf().SetFontSize(14);
    Pdf().TextOut(72, 100, u"Absorption coefficient 0.85 at 500 Hz");
    Pdf().SetBrushColor(0x0000FF);
    Pdf().FillRect({72, 200, 272, 300});
    quib.EndDoc();
    return FileBytes(aFile);
  };
  const fs::path clear = Dir() / "clear.pdf";
  writeFile(clear);
  const std::string clearText = Text(clear);
  ASSERT_NE(clearText.find("Absorption coefficient 0.85"), std::string::npos) << clearText;
  std::vector<TRenderedPage> clearPages;
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    clearPages.push_back(RenderPage(renderer, clear, 36, true));
    ASSERT_FALSE(clearPages.back().Pixels.empty()) << RendererName(renderer) << clearPages.back().Messages;
    // The block is red; the file is drawn, not a blank page.
    EXPECT_EQ(clearPages.back().At(86, 125, 0), 255);
    EXPECT_EQ(clearPages.back().At(86, 125, 1), 0);
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    quib.SetPDFVersion(c.Version);
    c.Encrypt();
    const fs::path file = Dir() / "encrypted.pdf";
    const std::string bytes = writeFile(file);
    EXPECT_EQ(bytes.find("Absorption coefficient"), std::string::npos);

    fs::path readable = file;
    std::string password;
    if (c.Handler.empty()) {
      // No reader at hand opens a file sealed for a certificate: the
      // holder's key opens it, and the file in clear is drawn.
      const pdf::PdfFile sealed = Read(bytes);
      const std::optional<TSealedSeed> opened = OpenSealed(Recipients(sealed).at(0), holder);
      ASSERT_TRUE(opened.has_value());
      EXPECT_EQ(opened->Permissions, StandardPermissionFlags({pmPrint, pmExtract}, 4));
      readable = Save(Decrypted(sealed, PublicKeyFileKey(sealed, opened->Seed)), "unsealed.pdf");
      ExpectValidPdf(readable);
    } else {
      password = "user";
      EXPECT_EQ(RunTool("qpdf --requires-password " + Quoted(file)).Status, 0);
      for (const std::string_view each : {"user", "owner"}) {
        const ToolResult check = RunTool("qpdf --check --password=" + std::string(each) + " " + Quoted(file));
        EXPECT_EQ(check.Status, 0) << each << "\n" << check.Output;
        EXPECT_NE(check.Output.find("No syntax or stream encoding errors found"), std::string::npos) << check.Output;
      }
      const ToolResult shown = RunTool("qpdf --show-encryption --password=user " + Quoted(file));
      for (const std::string_view line : {c.Handler, std::string_view("print high resolution: allowed\n"),
                                          std::string_view("extract for any purpose: allowed\n"),
                                          std::string_view("modify other: not allowed\n")}) {
        EXPECT_NE(shown.Output.find(line), std::string::npos) << line << shown.Output;
      }
    }
    EXPECT_EQ(Text(readable, password.empty() ? "" : "-upw " + password + " "), clearText);
    const TRenderer renderers[] = {TRenderer::Poppler, TRenderer::MuPdf};
    for (std::size_t r = 0; r < 2; ++r) {
      // pdftoppm with the user password, mutool with the owner's.
      const std::string with = password.empty() ? "" : r == 0 ? "user" : "owner";
      const TRenderedPage page = RenderPage(renderers[r], readable, 36, true, 1, with);
      EXPECT_EQ(page.Messages, clearPages[r].Messages) << RendererName(renderers[r]);
      EXPECT_TRUE(page.Pixels == clearPages[r].Pixels) << RendererName(renderers[r]) << " draws it otherwise";
    }
  }
}

// The signature of a signed file, as a reader finds it: the CMS signed
// data in /Contents of the dictionary with /ByteRange.
companions::CmsHandle SignatureOf(const pdf::PdfFile& aFile) {
  for (const auto& [number, object] : aFile.Objects) {
    const auto* dictionary = object.Value.As<pdf::PdfDictionary>();
    if (dictionary == nullptr || dictionary->Find("ByteRange") == nullptr) continue;
    const std::string& der = dictionary->Find("Contents")->As<pdf::PdfString>()->Bytes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    return companions::CmsHandle(d2i_CMS_ContentInfo(nullptr, &bytes, static_cast<long>(der.size())));
  }
  return nullptr;
}

// The time-stamp token among the signer's unsigned attributes; empty
// without one.
std::string TimeStampToken(CMS_ContentInfo* aCms) {
  CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(aCms), 0);
  const int at = CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1);
  if (at < 0) return {};
  const ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(CMS_unsigned_get_attr(signer, at), 0);
  if (value == nullptr || value->type != V_ASN1_SEQUENCE) return {};
  return {reinterpret_cast<const char*>(ASN1_STRING_get0_data(value->value.sequence)),
          static_cast<std::size_t>(ASN1_STRING_length(value->value.sequence))};
}

std::string HexSha256(std::string_view aData) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(aData.data()), aData.size(), digest.data());
  std::string hex;
  for (const unsigned char byte : digest) {
    static constexpr std::string_view Digits = "0123456789abcdef";
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0x0F];
  }
  return hex;
}

// A signature with time-stamping parameters is stamped by their server:
// the token, over the signature value, is kept among the signer's unsigned
// attributes, and verifies against the server's certificate. A server
// that gives no time stamp fails the document rather than leaving the
// signature without the stamp asked for.
TEST_F(PdfAdvSecurityTest, ATimeStampFromTheServerIsKeptAmongTheSignaturesUnsignedAttributes) {
  TimeStampResponder responder(Dir() / "tsa");
  ASSERT_TRUE(responder.Running());
  const SelfSigned signer(TestKey::Rsa, "Test Signer");
  const int index = LoadCertificate(signer, "signer.p12");
  const std::string certID = UnicodeToUtf8(quib.GetCertificateID(index));

  const std::string bytes = Write([] {}, certID, "TsaServer=" + responder.Url() + "\r\nTimeout=20\r\n");
  EXPECT_EQ(responder.Requests(), 1);
  const fs::path file = Save(bytes, "stamped.pdf");
  const ToolResult verified = RunTool("pdfsig " + Quoted(file));
  EXPECT_NE(verified.Output.find("Signature Validation: Signature is Valid."), std::string::npos) << verified.Output;
  EXPECT_NE(verified.Output.find("Total document signed"), std::string::npos) << verified.Output;
  EXPECT_EQ(RunTool("qpdf --check " + Quoted(file)).Status, 0);

  const companions::CmsHandle cms = SignatureOf(Read(bytes));
  ASSERT_NE(cms, nullptr);
  const std::string token = TimeStampToken(cms.get());
  ASSERT_FALSE(token.empty());
  CMS_SignerInfo* signerInfo = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms.get()), 0);
  const ASN1_OCTET_STRING* value = CMS_SignerInfo_get0_signature(signerInfo);
  const std::string signatureValue(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                                   static_cast<std::size_t>(ASN1_STRING_length(value)));
  const fs::path tokenFile = Save(token, "token.der");
  const ToolResult stamp = RunTool("openssl ts -verify -token_in -in " + Quoted(tokenFile) + " -digest " +
                                   HexSha256(signatureValue) + " -CAfile " + Quoted(responder.Certificate()));
  EXPECT_NE(stamp.Output.find("Verification: OK"), std::string::npos) << stamp.Output;
  // A token over anything else does not verify.
  const ToolResult other = RunTool("openssl ts -verify -token_in -in " + Quoted(tokenFile) + " -digest " +
                                   HexSha256("other data") + " -CAfile " + Quoted(responder.Certificate()));
  EXPECT_EQ(other.Output.find("Verification: OK"), std::string::npos) << other.Output;
  const ToolResult shown = RunTool("openssl ts -reply -token_in -in " + Quoted(tokenFile) + " -token_out -text");
  EXPECT_NE(shown.Output.find("Policy OID: 1.3.6.1.4.1.55555.1"), std::string::npos) << shown.Output;
  EXPECT_NE(shown.Output.find("Nonce: 0x"), std::string::npos) << shown.Output;

  // Without time-stamping parameters, no token.
  const companions::CmsHandle plain = SignatureOf(Read(Write([] {}, certID)));
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(TimeStampToken(plain.get()).empty());
  EXPECT_EQ(responder.Requests(), 1);

  // A server that refuses, and one that is not there.
  responder.Refuse();
  const std::string nowhere = "http://127.0.0.1:1/tsa";
  for (const std::string& server : {responder.Url(), nowhere}) {
    SCOPED_TRACE(server);
    quib.SetFileName((Dir() / "unstamped.pdf").string());
    const auto error = RaisedError([&] {
      quib.BeginDoc();
      TestSignature& signature = quib.Resources().Make<TestSignature>(quib, certID);
      signature.timeStamp = "TsaServer=" + server + "\r\n";
      signature.SetInUse(true);
      Pdf().SetSignature(const_cast<TQuibSignature*>(signature.Signature()));
      Pdf().TextOut(72, 100, u"Absorption coefficient 0.85 at 500 Hz");
      quib.EndDoc();
    });
    Pdf().SetSignature(nullptr);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 26);
    EXPECT_FALSE(fs::exists(Dir() / "unstamped.pdf"));
  }
  EXPECT_EQ(responder.Requests(), 2);
}

}  // namespace
}  // namespace quib::testing
