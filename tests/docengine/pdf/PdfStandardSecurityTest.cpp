// Documents encrypted by the PDF canvas itself (RC4, 40 and 128 bits):
// opened by qpdf with the user and with the owner password and refused
// without one, the handler's values and permissions as qpdf reads them,
// and, decrypted, the same text as the document written in clear.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "docengine/core/crypto/MD5.h"
#include "docengine/core/crypto/RC4.h"
#include "docengine/pdf/PdfStandardSecurity.h"
#include "docengine/pdf/PdfStandardSecurityKeys.h"
#include "tests/docengine/support/PdfContentTestSupport.h"

namespace quib::testing {
namespace {

using enum TUserPermission;
using enum TEncryptionAlgorithm;

std::string Hex(std::string_view aBytes) {
  std::string text;
  for (const char c : aBytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    text += digits;
  }
  return text;
}

// A shell word of any text.
std::string Shell(std::string_view aText) {
  std::string quoted = "'";
  for (const char c : aText) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

class PdfStandardSecurityTest : public PdfContentTest {
 protected:
  PdfStandardSecurityTest() { quib.SetTitle("Slotted absorber"); }

  // A page of text in the fixed identity, encrypted as chosen (or not).
  std::string Write(TEncryptionAlgorithm aAlgorithm, std::string_view aOwner = "owner",
                    std::string_view aUser = "user", TUserPermissions aPermissions = TUserPermissions::All()) {
    if (aAlgorithm != enNone) quib.Encrypt(aOwner, aUser, aAlgorithm, aPermissions);
    quib.SetFixedIdentity();
    Open();
    Pdf().SetFontName(u"Arial");
    Pdf().SetFontSize(14);
    Pdf().TextOut(72, 100, u"Absorption coefficient 0.85 at 500 Hz");
    Pdf().TextOut(72, 140, u"Flow resistivity (Pa s/m\u00b2) 12000");
    quib.NewPage();
    Pdf().SetFontName(u"Arial");
    Pdf().TextOut(72, 100, u"Second page");
    handler_ = dynamic_cast<const TPdfStandardSecurity*>(Pdf().SecurityHandler());
    return Close();
  }

  // The text pdftotext reads from the file.
  std::string Text(const fs::path& aPath) {
    const ToolResult text = RunTool("pdftotext " + Quoted(aPath) + " -");
    EXPECT_EQ(text.Status, 0) << text.Output;
    return text.Output;
  }

  ToolResult Qpdf(const std::string& aArguments) { return RunTool("qpdf " + aArguments); }

  const TPdfStandardSecurity* handler_ = nullptr;
};

TEST_F(PdfStandardSecurityTest, FilesOpenWithEitherPasswordAndReadAsTheFileInClear) {
  const fs::path clear = Save(Write(enNone), "clear.pdf");
  const std::string clearText = Text(clear);
  ASSERT_NE(clearText.find("Absorption coefficient 0.85"), std::string::npos) << clearText;

  struct Case {
    TEncryptionAlgorithm Algorithm;
    TPDFVersion Version;
    int Revision;
    std::string_view Dictionary;
    // Every permission: revision 2 has no bit 9 (filling in fields).
    std::uint32_t Flags;
  };
  const Case cases[] = {
      // 40 bits are always revision 2, also in a later version.
      {enRC40, TPDFVersion::vsPDF16, 2, "/Filter/Standard\n/V 1\n/R 2\n", 4294967036u},
      {enRC40, TPDFVersion::vsPDF13, 2, "/Filter/Standard\n/V 1\n/R 2\n", 4294967036u},
      {enRC128, TPDFVersion::vsPDF14, 3, "/Filter/Standard\n/V 2\n/Length 128\n/R 3\n", 4294967292u},
      {enRC128, TPDFVersion::vsPDF17, 3, "/Filter/Standard\n/V 2\n/Length 128\n/R 3\n", 4294967292u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "revision " << c.Revision << ", version " << static_cast<int>(c.Version));
    quib.SetPDFVersion(c.Version);
    const std::string bytes = Write(c.Algorithm);
    ASSERT_NE(handler_, nullptr);
    EXPECT_EQ(handler_->Revision(), c.Revision);
    EXPECT_EQ(quib.PasswordEncryption().GlobalKey, handler_->FileKey());
    const fs::path file = Save(bytes, "encrypted.pdf");

    // The dictionary as written, its values in clear; the identifier too.
    const int encryptObjNo = ReferenceAfter(bytes, "/Encrypt ");
    const std::string dictionary = ObjectText(bytes, encryptObjNo);
    EXPECT_NE(dictionary.find(c.Dictionary), std::string::npos) << dictionary;
    EXPECT_NE(dictionary.find("/P " + std::to_string(c.Flags) + "\n"), std::string::npos) << dictionary;
    std::string upperO = Hex(handler_->OwnerValue());
    for (char& ch : upperO) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_NE(dictionary.find("/O <" + upperO + ">\n"), std::string::npos) << dictionary;
    EXPECT_NE(bytes.find("/ID[(0123456789abcdef)(0123456789abcdef)]"), std::string::npos);
    // Neither the title nor the page's text is there to read.
    EXPECT_EQ(bytes.find("Slotted absorber"), std::string::npos);
    EXPECT_EQ(bytes.find("Absorption coefficient"), std::string::npos);

    const ToolResult asks = Qpdf("--requires-password " + Quoted(file));
    EXPECT_EQ(asks.Status, 0) << asks.Output;
    const ToolResult refused = Qpdf("--check " + Quoted(file));
    EXPECT_NE(refused.Status, 0);
    EXPECT_NE(refused.Output.find("invalid password"), std::string::npos) << refused.Output;

    for (const std::string_view password : {"user", "owner"}) {
      SCOPED_TRACE(password);
      const ToolResult check = Qpdf("--check --password=" + std::string(password) + " " + Quoted(file));
      EXPECT_EQ(check.Status, 0) << check.Output;
      EXPECT_NE(check.Output.find("No syntax or stream encoding errors found"), std::string::npos) << check.Output;
      const ToolResult shown =
          Qpdf("--show-encryption --show-encryption-key --password=" + std::string(password) + " " + Quoted(file));
      EXPECT_EQ(shown.Status, 0) << shown.Output;
      EXPECT_NE(shown.Output.find("R = " + std::to_string(c.Revision) + "\n"), std::string::npos) << shown.Output;
      EXPECT_NE(shown.Output.find("P = " + std::to_string(static_cast<std::int32_t>(c.Flags)) + "\n"),
                std::string::npos)
          << shown.Output;
      EXPECT_NE(shown.Output.find("Supplied password is " + std::string(password) + " password"), std::string::npos)
          << shown.Output;
      EXPECT_NE(shown.Output.find("Encryption key = " + Hex(handler_->FileKey()) + "\n"), std::string::npos)
          << shown.Output;
    }

    const fs::path decrypted = Dir() / "decrypted.pdf";
    const ToolResult decrypt = Qpdf("--decrypt --password=user " + Quoted(file) + " " + Quoted(decrypted));
    ASSERT_EQ(decrypt.Status, 0) << decrypt.Output;
    EXPECT_EQ(Text(decrypted), clearText);
    EXPECT_EQ(InfoField(ExpectValidPdf(decrypted), "Title"), "Slotted absorber");
    // Poppler and MuPDF open it with the password themselves.
    const ToolResult poppler = RunTool("pdftotext -upw user " + Quoted(file) + " -");
    EXPECT_EQ(poppler.Output, clearText);
    const ToolResult mupdf = RunTool("mutool draw -q -p owner -r 20 -o " + Quoted(Dir() / "mu.png") + " " +
                                     Quoted(file) + " 1");
    EXPECT_EQ(mupdf.Status, 0) << mupdf.Output;
  }
}

TEST_F(PdfStandardSecurityTest, PermissionsAreTheBitsOfTheirRevision) {
  struct Case {
    TEncryptionAlgorithm Algorithm;
    TUserPermissions Permissions;
    std::uint32_t Flags;
    std::vector<std::string_view> QpdfSays;
  };
  const Case cases[] = {
      // Bits 7, 8 and 13 to 32 alone.
      {enRC128, {}, 4294963392u,
       {"print high resolution: not allowed", "extract for any purpose: not allowed", "modify forms: not allowed",
        "modify annotations: not allowed", "modify document assembly: not allowed"}},
      {enRC128, {pmPrint, pmFillFields}, 4294963392u | 0x4 | 0x800 | 0x100,
       {"print high resolution: allowed", "modify forms: allowed", "modify other: not allowed",
        "extract for accessibility: not allowed"}},
      {enRC128, {pmExtractForAccessibility, pmAssemble, pmComment}, 4294963392u | 0x200 | 0x400 | 0x20,
       {"extract for accessibility: allowed", "extract for any purpose: not allowed",
        "modify document assembly: allowed", "modify annotations: allowed", "print low resolution: not allowed"}},
      // Revision 2 has no bits of its own for these two: filling in fields
      // takes modifying's, extracting for accessibility extracting's.
      {enRC40, {pmFillFields}, 4294963392u | 0x8, {"modify other: allowed", "print low resolution: not allowed"}},
      {enRC40, {pmExtractForAccessibility}, 4294963392u | 0x10, {"extract for any purpose: allowed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "permissions " << int{c.Permissions.ToByte()});
    const std::string bytes = Write(c.Algorithm, "owner", "user", c.Permissions);
    ASSERT_NE(handler_, nullptr);
    EXPECT_EQ(handler_->Flags(), c.Flags);
    EXPECT_NE(ObjectText(bytes, ReferenceAfter(bytes, "/Encrypt ")).find("/P " + std::to_string(c.Flags) + "\n"),
              std::string::npos);
    const ToolResult shown = Qpdf("--show-encryption --password=user " + Quoted(Save(bytes)));
    EXPECT_NE(shown.Output.find("P = " + std::to_string(static_cast<std::int32_t>(c.Flags)) + "\n"),
              std::string::npos)
        << shown.Output;
    for (const std::string_view line : c.QpdfSays) {
      EXPECT_NE(shown.Output.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << shown.Output;
    }
  }
}

TEST_F(PdfStandardSecurityTest, AnotherDocumentHasAnotherKeyButTheSameOwnerValue) {
  std::vector<TPdfStandardSecurity> values;
  for (int i = 0; i < 2; ++i) {
    quib.Encrypt("owner", "user", enRC128, TUserPermissions::All());
    ProduceToStream();
    const auto* handler = dynamic_cast<const TPdfStandardSecurity*>(Pdf().SecurityHandler());
    ASSERT_NE(handler, nullptr);
    values.push_back(*handler);
  }
  EXPECT_EQ(values[0].OwnerValue(), values[1].OwnerValue());
  EXPECT_NE(values[0].FileKey(), values[1].FileKey());
  EXPECT_NE(values[0].UserValue(), values[1].UserValue());
  // Without an encryption set again the next document is in clear.
  ProduceToStream();
  EXPECT_EQ(Pdf().SecurityHandler(), nullptr);
}

TEST_F(PdfStandardSecurityTest, ObjectsAreEncryptedUnderTheirOwnKeysAndContentStringsOnlyWithTheirStream) {
  quib.Encrypt("owner", "", enRC40, TUserPermissions::All());
  quib.SetFixedIdentity();
  Open();
  const std::string key = dynamic_cast<const TPdfStandardSecurity&>(*Pdf().SecurityHandler()).FileKey();
  // The key of an object: MD5 of the file key, three bytes of the number
  // and two of the generation, cut to the key's length and five.
  const std::string objectKey = ObjectKey(key, 1);
  EXPECT_EQ(objectKey, MD5Digest(key + std::string("\x01\x00\x00\x00\x00", 5)).substr(0, 10));
  EXPECT_EQ(Pdf().PdfLiteralString("abc", 1), "(" + RC4Crypt("abc", objectKey) + ")");
  // Object 0 is a content stream's: never encrypted on its own.
  EXPECT_EQ(Pdf().PdfLiteralString("abc", 0), "(abc)");
  const std::string bytes = Close();
  // An empty user password opens the file without asking.
  const fs::path file = Save(bytes);
  EXPECT_EQ(RunTool("qpdf --requires-password " + Quoted(file)).Status, 3 << 8);
  EXPECT_EQ(InfoField(ExpectValidPdf(file), "Title"), "Slotted absorber");
}

TEST_F(PdfStandardSecurityTest, PasswordsAreTakenInPdfDocEncoding) {
  // "é" is the byte E9 there, "€" the byte A0.
  const std::string bytes = Write(enRC128, "Schallabsorber\u00e9", "caf\u00e9\u20ac");
  ASSERT_NE(handler_, nullptr);
  EXPECT_EQ(handler_->OwnerValue(), ComputeOwnerValue("Schallabsorber\xE9", "caf\xE9\xA0", 3, 16));
  const fs::path file = Save(bytes);
  for (const std::string_view password : {"caf\u00e9\u20ac", "Schallabsorber\u00e9"}) {
    const ToolResult check = RunTool("qpdf --check --password=" + Shell(password) + " " + Quoted(file));
    EXPECT_EQ(check.Status, 0) << password << "\n" << check.Output;
  }

  // A character PDFDocEncoding lacks: nothing is written.
  quib.SetFileName((Dir() / "refused.pdf").string());
  quib.Encrypt("owner", "\u5bc6\u7801", enRC128, TUserPermissions::All());
  const auto error = RaisedError([&] { quib.BeginDoc(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 83);
  EXPECT_EQ(error->Param1(), "UserPassword");
  EXPECT_FALSE(quib.Active());
  EXPECT_FALSE(fs::exists(Dir() / "refused.pdf"));
}

}  // namespace
}  // namespace quib::testing
