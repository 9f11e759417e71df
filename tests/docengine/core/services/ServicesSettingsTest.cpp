// The component's services that only change its state: encryption
// settings, symbolic fonts, named styles, resources, forbidden areas,
// temporary files, file specifications and the order of its destruction.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/resources/QuibLocation.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/services/PdfFileNames.h"
#include "tests/docengine/core/document/LifecycleTestSupport.h"

namespace quib::testing {
namespace {

using TUP = TUserPermission;
using TEA = TEncryptionAlgorithm;

// Adds a readable view of the component's recording to the lifecycle fixture. Records may be
// called only after CreateRecorder, since it goes through the recorder without checking for one.
class ServicesTest : public LifecycleTest {
 protected:
  // The records of the component's recorder, opcode and first string.
  std::vector<std::pair<TQuibOpCode, std::u16string>> Records() const {
    std::vector<std::pair<TQuibOpCode, std::u16string>> records;
    // Decodes from the start at each call, so the result holds everything recorded so far and not
    // just what is new.
    TRecordDecoder decoder(quib.Recorder()->Code(), CurrentFormatVersion);
    while (!decoder.AtEnd()) {
      const TDecodedRecord record = decoder.Next();
      // The test for an empty operand list must come first, as the index is unchecked. A record
      // whose first operand is not a string is listed with an empty one.
      const bool hasString = !record.Operands.empty() && std::holds_alternative<std::u16string>(record.Operands[0]);
      records.emplace_back(record.OpCode(), hasString ? record.String(0) : std::u16string{});
    }
    return records;
  }
};

// ---- Encryption settings ----------------------------------------------------------

TEST_F(ServicesTest, PasswordEncryptionIsCheckedThenStoredForTheNextDocument) {
  // One call of Encrypt and its outcome. For a refused call, param names the argument at fault.
  struct Case {
    const char* owner;
    const char* user;
    TEA algorithm;
    int error;  // 0: accepted
    const char* param;
  };
  // A user password needs an owner password beside it, though both may be empty. Public key
  // encryption cannot be chosen through the password form.
  const Case cases[] = {
      {"", "reader", TEA::enRC40, 41, "OwnerPassword"},
      {"owner", "reader", TEA::enPublicKey, 41, "Algorithm"},
      {"", "", TEA::enRC40, 0, ""},
      {"owner", "", TEA::enRC128, 0, ""},
      {"owner", "reader", TEA::enAES128, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.owner) + "/" + c.user);
    // A new component for each case, so that enNone after a refusal means nothing was stored and
    // is not left over from another case.
    LifecycleQuib fresh;
    const auto error = RaisedError([&] { fresh.Encrypt(c.owner, c.user, c.algorithm, {TUP::pmPrint}); });
    if (c.error != 0) {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->ErrorNo(), c.error);
      EXPECT_EQ(error->Param1(), c.param);
      EXPECT_EQ(error->Param2(), "Encrypt");
      EXPECT_EQ(fresh.EncryptionAlgorithm(), TEA::enNone);
      continue;
    }
    EXPECT_FALSE(error);
    EXPECT_EQ(fresh.EncryptionAlgorithm(), c.algorithm);
    EXPECT_EQ(fresh.PasswordEncryption().OwnerPassword, c.owner);
    EXPECT_EQ(fresh.PasswordEncryption().UserPassword, c.user);
    EXPECT_EQ(fresh.PasswordEncryption().Permissions, TUserPermissions{TUP::pmPrint});
  }
}

// Passing enNone is not a way to switch encryption off: the call changes neither the algorithm,
// the passwords nor the computed key.
TEST_F(ServicesTest, EncryptionWithNoAlgorithmLeavesAnEarlierOneInPlace) {
  quib.Encrypt("owner", "user", TEA::enRC40, {TUP::pmPrint});
  // Sets a recognisable key, so that its survival and its later clearing can both be seen.
  quib.SetEncryptionGlobalKey("12345");
  quib.Encrypt("other", "other", TEA::enNone, TUserPermissions::All());
  EXPECT_EQ(quib.EncryptionAlgorithm(), TEA::enRC40);
  EXPECT_EQ(quib.PasswordEncryption().OwnerPassword, "owner");
  EXPECT_EQ(quib.PasswordEncryption().GlobalKey, "12345");
  // A change of the settings forgets the key computed for the old ones.
  quib.Encrypt("secret");
  // The form with a password alone chooses RC128, takes the password as the user's and grants all
  // permissions.
  EXPECT_EQ(quib.EncryptionAlgorithm(), TEA::enRC128);
  EXPECT_EQ(quib.PasswordEncryption().UserPassword, "secret");
  EXPECT_EQ(quib.PasswordEncryption().Permissions, TUserPermissions::All());
  EXPECT_EQ(quib.PasswordEncryption().GlobalKey, "");
}

// Two separate refusals: 52 under PDF/A, for each of the three forms of Encrypt, and 33 once a
// document is open.
TEST_F(ServicesTest, EncryptionIsRefusedWhileActiveAndUnderPdfA) {
  quib.SetPDF_A(true);
  for (const auto& encrypt : std::vector<std::function<void()>>{
           [&] { quib.Encrypt("o", "u", TEA::enRC40, {}); }, [&] { quib.Encrypt("pw"); },
           [&] { quib.Encrypt(0, TUserPermissions::All()); }}) {
    const auto error = RaisedError(encrypt);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNo(), 52);
    EXPECT_EQ(error->Param1(), "Encrypt");
  }
  // PDF/A is switched off again so that the open document is the only reason left for a refusal.
  quib.SetPDF_A(false);
  quib.BeginDoc();
  const auto error = RaisedError([&] { quib.Encrypt("pw"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 33);
  // Refused while the document is open, which is abandoned.
  EXPECT_FALSE(quib.Active());
  // A caller who catches error 33 cannot go on with the document; it has to be begun again.
  EXPECT_TRUE(quib.Aborted());
}

TEST_F(ServicesTest, AnEncryptionHoldsForOneDocument) {
  quib.Encrypt("owner", "", TEA::enRC40, {});
  quib.SetFileName((Dir() / "one.pdf").string());
  Produce(1);
  // The lifecycle canvas writes no encryption; the settings ask for one
  // document only.
  quib.SetFileName((Dir() / "two.pdf").string());
  quib.BeginDoc();
  // The algorithm is read while the second document is open, and the encryption asked for before
  // the first no longer applies. A caller who wants every file encrypted has to call Encrypt
  // before each one.
  EXPECT_EQ(quib.EncryptionAlgorithm(), TEA::enNone);
  quib.EndDoc();
}

// Each of the older calls sets one password and takes the rest from an RC40 encryption already in
// place. Four flags make up the permissions: true, false, true, false gives print and comment, and
// the opposite pattern gives extract and modify.
TEST_F(ServicesTest, TheOlderPasswordCallsBuildOnAnEarlierRc40Encryption) {
  quib.SetUserPassword("reader", true, false, true, false);
  // Without an owner password the user's is the owner's too.
  EXPECT_EQ(quib.EncryptionAlgorithm(), TEA::enRC40);
  EXPECT_EQ(quib.PasswordEncryption().OwnerPassword, "reader");
  EXPECT_EQ(quib.PasswordEncryption().Permissions, (TUserPermissions{TUP::pmPrint, TUP::pmComment}));
  // Only the owner password changes; the user password and the permissions stay as the first call
  // set them.
  quib.SetOwnerPassword("boss");
  EXPECT_EQ(quib.PasswordEncryption().OwnerPassword, "boss");
  EXPECT_EQ(quib.PasswordEncryption().UserPassword, "reader");
  EXPECT_EQ(quib.PasswordEncryption().Permissions, (TUserPermissions{TUP::pmPrint, TUP::pmComment}));
  // The reverse case: the owner password "boss" stays, while the permissions are replaced as a
  // whole and not added to the earlier ones.
  quib.SetUserPassword("guest", false, true, false, true);
  EXPECT_EQ(quib.PasswordEncryption().OwnerPassword, "boss");
  EXPECT_EQ(quib.PasswordEncryption().Permissions, (TUserPermissions{TUP::pmExtract, TUP::pmModify}));

  // After another algorithm the older calls start afresh.
  LifecycleQuib other;
  // The earlier encryption is RC128, so nothing of it is taken over: the user password becomes
  // empty, and of all the permissions only printing is left.
  other.Encrypt("owner", "user", TEA::enRC128, TUserPermissions::All());
  other.SetOwnerPassword("boss");
  EXPECT_EQ(other.PasswordEncryption().UserPassword, "");
  EXPECT_EQ(other.PasswordEncryption().Permissions, TUserPermissions{TUP::pmPrint});
}

// Lengths are in bytes: 5 for 40 bits and 16 for 128. AES128 gives 0 just as no encryption does,
// so a zero length does not show that encryption is off.
TEST_F(ServicesTest, KeyLengthsByAlgorithm) {
  EXPECT_EQ(quib.EncryptionKeyLength(), 0);
  quib.Encrypt("o", "u", TEA::enRC40, {});
  EXPECT_EQ(quib.EncryptionKeyLength(), 5);
  quib.Encrypt("o", "u", TEA::enRC128, {});
  EXPECT_EQ(quib.EncryptionKeyLength(), 16);
  quib.Encrypt("o", "u", TEA::enAES128, {});
  EXPECT_EQ(quib.EncryptionKeyLength(), 0);
}

// Unlike the password form, which stores nothing when it refuses, this form sets the algorithm
// before it looks for a certificate. After catching the error a caller finds enPublicKey selected
// with an empty recipient list.
TEST_F(ServicesTest, PublicKeyEncryptionNeedsALoadedCertificate) {
  const auto error = RaisedError([&] { quib.Encrypt(0, TUserPermissions::All()); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 41);
  EXPECT_EQ(error->Param1(), "Certificate");
  // The algorithm is chosen all the same, with no recipient.
  EXPECT_EQ(quib.EncryptionAlgorithm(), TEA::enPublicKey);
  EXPECT_TRUE(quib.CertEncryptionParams().empty());
}

// ---- Symbolic fonts and named styles -------------------------------------------------

TEST_F(ServicesTest, ASymbolicFontIsDeclaredRecordedAndReplayed) {
  // Both steps are needed for a record: a recorder to write to, and recording enabled on the
  // canvas. RestoreRecording undoes the enabling, so nothing later in the test is recorded.
  quib.CreateRecorder();
  quib.Canvas().EnableRecording();
  quib.DeclareSymbolicFont(u"Marlett");
  quib.Canvas().RestoreRecording();
  // The font set is searched without regard to case, while the record keeps the spelling of the
  // call, as the check of "Marlett" below shows.
  EXPECT_EQ(quib.Canvas().SymbolicFonts().count(u"MARLETT"), 1u);
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].first, TQuibOpCode::SymbolicFont);
  EXPECT_EQ(records[0].second, u"Marlett");

  LifecycleQuib replaying;
  // Plays the recording into a second component that never declared the font itself, so finding it
  // there shows that the record alone carries the declaration.
  quib.Recorder()->Play(replaying, 1, ToTheEnd, true, false, true, false);
  EXPECT_EQ(replaying.Canvas().SymbolicFonts().count(u"Marlett"), 1u);

  // From here on a document is open, and the declaration is refused before it changes the set of
  // fonts.
  quib.BeginDoc();
  const auto error = RaisedError([&] { quib.DeclareSymbolicFont(u"Other"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 33);
  EXPECT_EQ(error->Param1(), "DeclareSymbolicFont");
  EXPECT_EQ(quib.Canvas().SymbolicFonts().count(u"Other"), 0u);
}

// The find mode decides what happens to an unknown name: fsCreate adds the style, fsFind gives a
// null pointer and fsRaise raises error 66.
TEST_F(ServicesTest, ResolvingTheStyleSheetRecordsTheNamedStyles) {
  TRenderingManager& base = *quib.FindStyle(u"Base", TFindStyleMode::fsCreate);
  base.Params().Add(u"FontSize=14");
  TRenderingManager& heading = *quib.FindStyle(u"Heading", TFindStyleMode::fsCreate);
  heading.Params().Add(u"Parent=Base");
  heading.Params().Add(u"FontBold=1");
  // Names match without regard to case, and the result is the same object, not a copy.
  EXPECT_EQ(quib.FindStyle(u"heading", TFindStyleMode::fsFind), &heading);
  EXPECT_EQ(quib.FindStyle(u"Missing", TFindStyleMode::fsFind), nullptr);
  EXPECT_EQ(RaisedError([&] { quib.FindStyle(u"Missing", TFindStyleMode::fsRaise); })->ErrorNo(), 66);

  quib.CreateRecorder();
  // A recorder exists but recording is not enabled, so resolving writes nothing.
  quib.ResolveStyleSheet();
  EXPECT_TRUE(Records().empty());
  quib.Canvas().EnableRecording();
  // The styles were already resolved once. A second call with recording enabled still writes all
  // of them.
  quib.ResolveStyleSheet();
  quib.Canvas().RestoreRecording();
  EXPECT_TRUE(heading.Loaded());
  const auto records = Records();
  // Two styles and a closing marker. Base comes before Heading, which names it as its parent.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], std::make_pair(TQuibOpCode::NamedStyle, std::u16string(u"Base")));
  EXPECT_EQ(records[1], std::make_pair(TQuibOpCode::NamedStyle, std::u16string(u"Heading")));
  EXPECT_EQ(records[2].first, TQuibOpCode::NamedStylesEnd);
}

// A and B each name the other as parent, so neither can ever load, and error 14 is raised. Plain
// depends on nobody and is loaded all the same, so a failed call can leave part of the sheet
// resolved.
TEST_F(ServicesTest, StylesBasedOnEachOtherAreACircleEvenWhenOthersLoad) {
  quib.FindStyle(u"Plain", TFindStyleMode::fsCreate)->Params().Add(u"FontSize=10");
  quib.FindStyle(u"A", TFindStyleMode::fsCreate)->Params().Add(u"Parent=B");
  quib.FindStyle(u"B", TFindStyleMode::fsCreate)->Params().Add(u"Parent=A");
  const auto error = RaisedError([&] { quib.ResolveStyleSheet(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 14);
  EXPECT_TRUE(quib.FindStyle(u"Plain", TFindStyleMode::fsFind)->Loaded());
}

// ---- Resources, forbidden areas, temporary files --------------------------------------

TEST_F(ServicesTest, ResourcesInUseAreListedByKindAndSortedByName) {
  // Four resources in a fixed order: zeta, one without a name, Alpha and unused. All but the last
  // are marked as in use.
  TQuibResources& resources = quib.Resources();
  resources.Make<TQuibLocation>(quib, 0, 0, u"zeta").SetInUse(true);
  resources.Make<TQuibResource>(quib).SetInUse(true);
  resources.Make<TQuibLocation>(quib, 0, 0, u"Alpha").SetInUse(true);
  resources.Make<TQuibLocation>(quib, 0, 0, u"unused");

  const auto names = [](const std::vector<TListedResource>& listed) {
    std::vector<std::u16string> result;
    for (const TListedResource& item : listed) result.push_back(item.Name);
    return result;
  };
  // The argument asks for sorting; without it the order is that of creation. The template argument
  // limits the list to one kind, which leaves out the nameless resource.
  EXPECT_EQ(names(quib.ListResources<TQuibLocation>(false)), (std::vector<std::u16string>{u"zeta", u"Alpha"}));
  EXPECT_EQ(names(quib.ListResources<TQuibLocation>(true)), (std::vector<std::u16string>{u"Alpha", u"zeta"}));
  EXPECT_EQ(names(quib.ListResources(false)), (std::vector<std::u16string>{u"zeta", u"", u"Alpha"}));
  // List positions are not collection positions: Alpha is second among the listed locations but
  // third in the collection. The entry points at the stored resource itself.
  EXPECT_EQ(quib.ListResources<TQuibLocation>(false)[1].Resource, &resources[2]);

  // Only "unused" goes, leaving three of four. Once the marks are reset nothing counts as in use,
  // and the same call empties the collection.
  quib.DeleteUnusedResources();
  EXPECT_EQ(resources.Count(), 3u);
  quib.ResetResourcesInUse();
  EXPECT_TRUE(quib.ListResources(false).empty());
  quib.DeleteUnusedResources();
  EXPECT_EQ(resources.Count(), 0u);
}

// The second argument marks an area that counts only for queries about the text area; the first
// area is added without that mark. Until SetActive is called no query finds either of them.
TEST_F(ServicesTest, ForbiddenAreasHoldOnlyWhileSwitchedOn) {
  TQuibForbiddenAreas& areas = quib.ForbiddenAreas();
  areas.Add({100, 100, 200, 200}, false);
  areas.Add({500, 500, 600, 600}, true);
  // Shares only the edge at x = 200 with the first area, which runs from 100 to 200. Touching
  // already counts as being inside.
  const TRect touching{200, 150, 300, 160};
  const TRect inTextArea{550, 550, 560, 560};
  const TRect elsewhere{300, 300, 400, 400};
  EXPECT_FALSE(quib.IsInForbiddenArea(touching, false));
  areas.SetActive(true);
  EXPECT_TRUE(quib.IsInForbiddenArea(touching, false));
  EXPECT_TRUE(quib.IsInForbiddenArea(inTextArea, true));
  // The same rectangle that was forbidden a line earlier is free when the query is not about the
  // text area.
  EXPECT_FALSE(quib.IsInForbiddenArea(inTextArea, false));
  EXPECT_FALSE(quib.IsInForbiddenArea(elsewhere, true));
}

// Destroying a component with an open document first reports the abort and then deletes the
// registered files. A handler may therefore still read them.
TEST_F(ServicesTest, TheComponentAbandonsItsDocumentAndDeletesItsTemporaryFilesWhenItGoes) {
  // Exists like the other file but is never registered, so it has to survive.
  const fs::path kept = Dir() / "kept.tmp";
  const fs::path removed = Dir() / "removed.tmp";
  std::ofstream(kept) << "x";
  std::ofstream(removed) << "x";
  // Declared before the component, because the handler writes to it during the component's
  // destruction.
  std::vector<std::string> events;
  {
    LifecycleQuib component;
    component.SetFileName((Dir() / "open.pdf").string());
    component.OnAbort = [&](TQuib& sender) {
      // Still whole when it learns of the abort: its files are there.
      events.push_back(fs::exists(removed) ? "abort, files there" : "abort, files gone");
      (void)sender;
    };
    component.AddTempFile(removed.string());
    // An empty name is ignored, while a file that does not exist is listed like any other. That
    // makes two names, and the destruction has to cope with the missing file.
    component.AddTempFile("");
    component.AddTempFile((Dir() / "never-made.tmp").string());
    EXPECT_EQ(component.TempFiles().Names().size(), 2u);
    // There is no EndDoc, so the end of the block finds the document open and has to abandon it.
    component.BeginDoc();
  }
  EXPECT_EQ(events, std::vector<std::string>{"abort, files there"});
  EXPECT_FALSE(fs::exists(removed));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_FALSE(fs::exists(Dir() / "open.pdf"));
}

// ---- File specifications -----------------------------------------------------------------

TEST(FileSpecTest, PosixNamesKeepTheirColonsAndLoseDoubledSlashes) {
  // A colon is dropped only in a drive prefix, a single letter and colon followed by a slash or
  // backslash: "C:\dir" becomes "/C/dir", but "a:b.pdf" stays. The letter keeps its case.
  // Backslashes become slashes, and doubled ones collapse even at the start, so a share loses its
  // leading pair.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"/home/user/report 2024-05-01 10:30.pdf", u"/home/user/report 2024-05-01 10:30.pdf"},
      {u"/home//user///a.pdf", u"/home/user/a.pdf"},
      {u"//srv/share/a.pdf", u"/srv/share/a.pdf"},
      {u"notes/a:b.pdf", u"notes/a:b.pdf"},
      {u"a:b.pdf", u"a:b.pdf"},
      // Windows names, as recorded documents bring them.
      {u"C:\\dir\\f.pdf", u"/C/dir/f.pdf"},
      {u"c:/dir/f.pdf", u"/c/dir/f.pdf"},
      {u"\\\\srv\\share\\f.pdf", u"/srv/share/f.pdf"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(TQuib::StandardFileSpec(path), expected);
  // An empty name has no standard form and raises error 37 instead of giving an empty result.
  EXPECT_EQ(RaisedError([] { TQuib::StandardFileSpec(u""); })->ErrorNo(), 37);
}

}  // namespace
}  // namespace quib::testing
