// Certificates loaded through the installed security library: from a
// self-signed PKCS#12 file the test makes, from a certificate store folder,
// and again from their IDs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "tests/docengine/core/document/LifecycleTestSupport.h"
#include "tests/docengine/support/TestCertificates.h"

namespace quib::testing {
namespace {

// Runs certificate loading end to end against a PKCS#12 file written afresh for each test and a
// store folder under the test's own directory. The fixture points the library path and the store
// variable, both process-wide, at test values and puts the old ones back on teardown. The tests
// load by file or by store and names, read parameters through the returned index, and feed the
// resulting ID to other components. The last one uses an index to set up encryption.
class CertificatesTest : public LifecycleTest {
 protected:
  CertificatesTest() {
    savedLibraryPath_ = QuibEnvironment().LibraryPath;
    QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR;
    // Copied into a string because the setenv that follows may invalidate the pointer getenv
    // returned.
    if (const char* stores = std::getenv("QUIB_CERTIFICATE_STORES")) savedStores_ = stores;
    ::setenv("QUIB_CERTIFICATE_STORES", (Dir() / "stores").c_str(), 1);
    // The password holds a bar and quotes, the characters an ID uses as separator and quoting, so
    // IDs made from it exercise the escaping.
    signer_.WritePkcs12(P12(), "s3cret|\"pw\"");
  }
  ~CertificatesTest() override {
    QuibEnvironment().LibraryPath = savedLibraryPath_;
    // No saved value means the variable was unset at the start, so it is removed again rather than
    // left empty.
    if (savedStores_) {
      ::setenv("QUIB_CERTIFICATE_STORES", savedStores_->c_str(), 1);
    } else {
      ::unsetenv("QUIB_CERTIFICATE_STORES");
    }
  }

  fs::path P12() const { return Dir() / "signer one.p12"; }

  SelfSigned signer_;

 private:
  std::string savedLibraryPath_;
  std::optional<std::string> savedStores_;
};

TEST_F(CertificatesTest, APkcs12FileLoadsOnceUnderOneIndex) {
  const int index = quib.LoadCertificate(P12().string(), "s3cret|\"pw\"");
  EXPECT_EQ(index, 0);
  EXPECT_NE(quib.hQuibAdvSecurityManager.Handle(), 0u);
  // Loading the same file and password again gives back the existing index and adds no entry.
  EXPECT_EQ(quib.LoadCertificate(P12().string(), "s3cret|\"pw\""), index);
  EXPECT_EQ(quib.CertificateCount(), 1);

  struct Expected {
    std::u16string_view param;
    std::u16string_view value;
  };
  // A field the certificate lacks and an unknown parameter name both read as empty text, without
  // an error.
  const Expected expected[] = {
      {u"Store", u"FILE"},         {u"SelfSigned", u"True"},        {u"SerialNumber", u"1234"},
      {u"Version", u"3"},          {u"Algorithm", u"ecdsa-with-SHA256"}, {u"Subject_Name", u"Test Signer"},
      {u"Subject_Org", u"Acoustics Lab"}, {u"Subject_Country", u"SE"}, {u"Issuer_Name", u"Test Signer"},
      {u"Subject_Email", u""},     {u"NoSuchParameter", u""},
  };
  for (const Expected& e : expected) EXPECT_EQ(quib.CertificateParam(index, e.param), e.value) << UnicodeToUtf8(e.param);
  // Only the length, 23 characters, is compared, so the test does not depend on the expiry date
  // itself.
  EXPECT_EQ(quib.CertificateParam(index, u"ValidTo").size(), std::u16string_view(u"2025-01-01 00:00:00 UTC").size());
  EXPECT_EQ(quib.GetCertificateID(index), quib.CertificateParam(index, u"CertID"));
  // Fields are joined by bars, with path and password in quotes and inner quotes doubled: x"y
  // would become "x""y".
  EXPECT_EQ(quib.GetCertificateID(index), Utf8ToUnicode("FILE|\"" + P12().string() + "\"|\"s3cret|\"\"pw\"\"\""));

  // With one certificate loaded, 1 is the first index out of range.
  const auto outOfRange = RaisedError([&] { quib.CertificateParam(1, u"Store"); });
  ASSERT_TRUE(outOfRange);
  EXPECT_EQ(outOfRange->ErrorNo(), 41);
  EXPECT_EQ(outOfRange->Param1(), "CertIndex");
}

TEST_F(CertificatesTest, AnIdFindsTheCertificateAgainInAnotherComponent) {
  const std::u16string id = quib.GetCertificateID(quib.LoadCertificate(P12().string(), "s3cret|\"pw\""));
  LifecycleQuib other;
  other.LoadCertificate(P12().string(), "s3cret|\"pw\"");
  // Here the certificate is already loaded, so the ID resolves to its index; the fresh component
  // below has to load it from the file the ID names.
  EXPECT_EQ(other.LoadCertificateFromID(id), 0);
  LifecycleQuib fresh;
  EXPECT_EQ(fresh.LoadCertificateFromID(id), 0);
  EXPECT_EQ(fresh.GetCertificateID(0), id);
  EXPECT_EQ(fresh.CertificateParam(0, u"Subject_Name"), u"Test Signer");
  const auto malformed = RaisedError([&] { fresh.LoadCertificateFromID(u"FILE"); });
  ASSERT_TRUE(malformed);
  EXPECT_EQ(malformed->ErrorNo(), 0);
  EXPECT_EQ(malformed->Param1(), "TQuib.LoadCertificateFromID");
}

TEST_F(CertificatesTest, FilesThatCannotBeLoaded) {
  struct Case {
    std::string file;
    std::string password;
    int error;
  };
  // The temporary stream closes at the end of the statement, so the text is on disk before any
  // load reads it.
  std::ofstream(Dir() / "not-a-certificate.p12") << "hello";
  const Case cases[] = {
      {P12().string(), "wrong", 21},
      {(Dir() / "not-a-certificate.p12").string(), "", 21},
      {(Dir() / "missing.p12").string(), "", 23},
      {P12().string(), "\xE5\xAF\x86\xE7\xA0\x81", 83},  // no ANSI text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " / " + c.password);
    const auto error = RaisedError([&] { quib.LoadCertificate(c.file, c.password); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNo(), c.error);
  }
  // A failed load leaves no entry behind.
  EXPECT_EQ(quib.CertificateCount(), 0);
}

TEST_F(CertificatesTest, AStoreFolderStandsInForTheSystemStore) {
  fs::create_directories(Dir() / "stores" / "My");
  // An unreadable file beside the real certificate must not stop the search.
  std::ofstream(Dir() / "stores" / "My" / "0-unreadable.pem") << "not a certificate";
  signer_.WritePem(Dir() / "stores" / "My" / "signer.pem");

  // Store and issuer differ in letter case from the folder and the certificate, and still match.
  const int index = quib.LoadCertificate("MY", "test signer", "Test Signer");
  EXPECT_EQ(quib.CertificateParam(index, u"Store"), u"MY");
  EXPECT_EQ(quib.CertificateParam(index, u"Subject_Org"), u"Acoustics Lab");
  // The ID keeps the names as the caller spelled them, not as the certificate does.
  EXPECT_EQ(quib.GetCertificateID(index), u"MY|\"test signer\"|\"Test Signer\"");
  LifecycleQuib fresh;
  EXPECT_EQ(fresh.LoadCertificateFromID(quib.GetCertificateID(index)), 0);

  // No matching subject and a store without a folder give the same error; an empty issuer is
  // rejected as a bad parameter instead of matching everything.
  EXPECT_EQ(RaisedError([&] { quib.LoadCertificate("MY", "Test Signer", "Someone Else"); })->ErrorNo(), 21);
  EXPECT_EQ(RaisedError([&] { quib.LoadCertificate("CA", "Test Signer", "Test Signer"); })->ErrorNo(), 21);
  const auto noIssuer = RaisedError([&] { quib.LoadCertificate("MY", "", "Test Signer"); });
  EXPECT_EQ(noIssuer->ErrorNo(), 41);
  EXPECT_EQ(noIssuer->Param1(), "IssuerName");
}

TEST_F(CertificatesTest, APublicKeyEncryptionNamesItsRecipientsByCertificate) {
  const int index = quib.LoadCertificate(P12().string(), "s3cret|\"pw\"");
  quib.Encrypt(index, {TUserPermission::pmPrint, TUserPermission::pmExtract});
  EXPECT_EQ(quib.EncryptionAlgorithm(), TEncryptionAlgorithm::enPublicKey);
  ASSERT_EQ(quib.CertEncryptionParams().size(), 1u);
  EXPECT_EQ(quib.CertEncryptionParams()[0].CertID, quib.GetCertificateID(index));
  // Each permission is one bit, so the two together give 5.
  EXPECT_EQ(quib.CertEncryptionParams()[0].Permissions.ToByte(), 1 + 4);
}

}  // namespace
}  // namespace quib::testing
