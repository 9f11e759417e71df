// The explorer's worked-out texts: attachment sizes in the locale, search
// result lines, and the encryption and signature memos.

#include <gtest/gtest.h>

#include <map>

#include "docengine/devices/ViewerTranslations.h"
#include "docengine/viewer/ExplorerTexts.h"
#include "platform/system/Locale.h"

namespace quib::testing {
namespace {

TEST(AttachmentSizeText, KilobytesUpTo1000ThenMegabytesWithTheLocalesSeparator) {
  const struct {
    std::uint64_t bytes;
    std::u16string_view point;
    std::u16string_view comma;
  } cases[] = {
      {0, u"0KB", u"0KB"},
      {500'000, u"488KB", u"488KB"},
      {1'023'487, u"999KB", u"999KB"},
      // 1000 KB is under a megabyte: no digit before the separator.
      {1'024'000, u".977MB", u",977MB"},
      {3'000'000, u"2.861MB", u"2,861MB"},
      {1'073'741'824, u"1024.000MB", u"1024,000MB"},
  };
  platform::LocaleInfo german;
  german.DecimalSeparator = ",";
  for (const auto& c : cases) {
    // This check has to come before the German locale is installed below. That locale lasts only
    // to the end of the loop body, so the next case starts with the point again.
    EXPECT_EQ(AttachmentSizeText(c.bytes, DefaultTranslations()), c.point) << c.bytes;
    const platform::ScopedLocale locale(german);
    EXPECT_EQ(AttachmentSizeText(c.bytes, DefaultTranslations()), c.comma) << c.bytes;
  }
  // Only the unit names are translated here. The separator still comes from the locale, which is
  // back to the point after the loop, hence 2.861Mo.
  TParamLines french;
  french.Add(u"KB=Ko");
  french.Add(u"MB=Mo");
  EXPECT_EQ(AttachmentSizeText(500'000, french), u"488Ko");
  EXPECT_EQ(AttachmentSizeText(3'000'000, french), u"2.861Mo");
}

// Zero and one have wordings of their own, and only larger counts use the plural. The two spaces
// on either side of the thumbnail's number are part of the expected label.
TEST(SearchResultText, NoneOneOrMany) {
  EXPECT_EQ(SearchResultText(0, DefaultTranslations()), u"Not found");
  EXPECT_EQ(SearchResultText(1, DefaultTranslations()), u"1 occurrence found:");
  EXPECT_EQ(SearchResultText(12, DefaultTranslations()), u"12 occurrences found:");
  EXPECT_EQ(ThumbnailLabel(7), u"  7  ");
}

using Lines = std::vector<std::u16string>;

TEST(EncryptionLines, PasswordPermissionsAllOrEachOnItsLine) {
  EXPECT_EQ(EncryptionLines(TEncryptionAlgorithm::enRC128, TUserPermissions::All(), {}),
            (Lines{u"RC4 encryption with 128-bit key", u"", u"All User permissions"}));
  // Modify is given before Print but expected after it: the lines do not follow the order in which
  // the caller names the permissions.
  EXPECT_EQ(EncryptionLines(TEncryptionAlgorithm::enRC40,
                            TUserPermissions{TUserPermission::pmModify, TUserPermission::pmPrint}, {}),
            (Lines{u"RC4 encryption with 40-bit key", u"", u"User permissions:", u"     - Print", u"     - Modify"}));
  // An empty set still gets its heading, with no lines below it.
  EXPECT_EQ(EncryptionLines(TEncryptionAlgorithm::enAES128, TUserPermissions{}, {}),
            (Lines{u"AES encryption with 128-bit key", u"", u"User permissions:"}));
}

// Recipients are numbered from 1, and an empty line precedes each block. Their lines are indented
// by five spaces and single permissions by ten.
TEST(EncryptionLines, EachRecipientWithItsSubjectAndPermissions) {
  const TEncryptionRecipient recipients[] = {
      {u"Ann Example", TUserPermissions::All()},
      {u"Bob Example", TUserPermissions{TUserPermission::pmExtractForAccessibility, TUserPermission::pmAssemble}},
  };
  // Password permissions count for nothing in a public-key encryption.
  EXPECT_EQ(EncryptionLines(TEncryptionAlgorithm::enPublicKey, TUserPermissions::All(), recipients),
            (Lines{u"Encryption by Public key", u"", u"Recipient #1:", u"     Ann Example",
                   u"     All User permissions", u"", u"Recipient #2:", u"     Bob Example",
                   u"     User permissions:", u"          - Extract for accessibility", u"          - Assemble"}));
}

TEST(SignatureLines, CertificateParametersWithValuesOnlyAndTheTimeStamp) {
  // The transparent comparator std::less<> lets find() take the string view directly, without
  // building a string for each lookup.
  const std::map<std::u16string, std::u16string, std::less<>> params = {
      {u"LocalTime", u"12/13/2026 7:10:00 AM"}, {u"SerialNumber", u"0A1B"},  {u"Issuer_Name", u"Test CA"},
      {u"Issuer_Country", u"DE"},                 {u"Subject_Name", u"Ann"}, {u"Subject_Email", u"ann@example.org"}};
  TSignatureFacts facts;
  facts.Visible = true;
  facts.Reason = u"Approved";
  facts.ContactInfo = u"Desk 4";
  // The lambda holds params by reference, so the map must outlive every use of facts. An unknown
  // name yields an empty string, the sign for a line to be left out.
  facts.CertificateParam = [&params](std::u16string_view name) {
    const auto found = params.find(name);
    return found == params.end() ? std::u16string() : found->second;
  };
  // Underscores in parameter names become spaces in the labels. Issuer Name comes before Issuer
  // Country although the map sorts them the other way, so the order is not the map's.
  const Lines expected = {u"This signature will be certified when saving the PDF document.",
                          u" ",
                          u"Signature",
                          u"     Visible",
                          u"     Reason: Approved",
                          u"     ContactInfo: Desk 4",
                          u"     LocalTime: 12/13/2026 7:10:00 AM",
                          u" ",
                          u"Certificate",
                          u"     SerialNumber: 0A1B",
                          u" ",
                          u"Certificate Issuer:",
                          u"     Issuer Name: Test CA",
                          u"     Issuer Country: DE",
                          u" ",
                          u"Certificate Subject:",
                          u"     Subject Name: Ann",
                          u"     Subject Email: ann@example.org"};
  EXPECT_EQ(SignatureLines(facts, DefaultTranslations()), expected);

  // An empty translated note is left out; a time stamp names its server.
  TParamLines silent;
  silent.Add(u"SignatureInfo=");
  facts.Visible = false;
  facts.TimeStamped = true;
  facts.TsaServer = u"http://tsa.example.org";
  const Lines lines = SignatureLines(facts, silent);
  // Stops the test before lines[2] or end() - 3 could reach outside a list that came out too
  // short.
  ASSERT_GE(lines.size(), 4U);
  // With the note gone the list starts at the separator, so the heading is at index 1 and the
  // visibility at index 2.
  EXPECT_EQ(lines[0], u" ");
  EXPECT_EQ(lines[2], u"     Invisible");
  EXPECT_EQ((Lines{lines.end() - 3, lines.end()}), (Lines{u" ", u"Time stamp", u"     http://tsa.example.org"}));
}

}  // namespace
}  // namespace quib::testing
