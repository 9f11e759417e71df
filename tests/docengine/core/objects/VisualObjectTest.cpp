// The content-object base around its put: its making, source and driver,
// statuses and locking, recorded properties, children and clearing, and the
// replay of everything it records.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/values/EnumValues.h"
#include "platform/system/UrlDownload.h"
#include "tests/docengine/core/objects/VisualObjectTestSupport.h"
#include "tests/docengine/support/LoopbackHttpServer.h"
#include "tests/docengine/support/TestFolder.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

using Names = std::vector<std::string>;

// A class whose objects cannot break.
class Stiff : public LinesObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  using LinesObject::LinesObject;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  // SetBreakable asks this before it changes anything, so
  // BreakableIsReadOnlyForClassesThatCannotBreak gets error 29 from an object of this class.
  bool AllowsBreakable() const override { return false; }
};
const TQuibVisualObjectClass Stiff::ClassInfo =
    TestClass("TQuibBarcode", TQuibVisualObjectClassID::voQuibBarcode, MakeVisualObject<Stiff>);

// Notes, which their parents put after themselves.
class NoteLines : public LinesObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  using LinesObject::LinesObject;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
};
const TQuibVisualObjectClass NoteLines::ClassInfo = TestClass(
    "TQuibNote", TQuibVisualObjectClassID::voQuibNote, MakeVisualObject<NoteLines>, u"Note", FindLinesDriver);

// A class that takes any value as source.
class Texts : public LinesObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  using LinesObject::LinesObject;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
};
// The finder accepts whatever source it is given and hands back the lines driver. A long text can
// therefore be assigned here, where a plain LinesObject raises 70 for want of a driver.
const TQuibVisualObjectClass Texts::ClassInfo =
    TestClass("TQuibText", TQuibVisualObjectClassID::voQuibText, MakeVisualObject<Texts>, {},
              [](const TQuibVariant&, const TQuibVariant&, const TQuibVisualObjectDriverClass*& driver, bool) {
                driver = &LinesDriver::ClassInfo;
                return true;
              });

TEST_F(VisualObjectTest, ASetterRecordsAChangeOnceAndNothingForTheSameValue) {
  Begin();
  LinesObject& lines = MakeLines(3);
  // Records hands back what was recorded since its last call and empties the list. Called for that
  // effect alone, it drops the records of making the object, so the expectation below sees the
  // setters' records and no others.
  Records();
  lines.SetLink(u"PAGE2");
  lines.SetLink(u"PAGE2");
  // MakeLines(3) has already left the format at "3", so this sets the same value again and must
  // leave no record.
  lines.SetFormat(u"3");
  lines.SetLocationName(u"Top");
  lines.SetName(u"");  // an empty name is ignored
  EXPECT_EQ(Records(), (Names{"115 Link \"PAGE2\"", "116 LocationName \"Top\""}));
}

TEST_F(VisualObjectTest, BreakableIsReadOnlyForClassesThatCannotBreak) {
  Begin();
  TableObject& table = static_cast<TableObject&>(Canvas().CreateVisualObject(TableObject::ClassInfo, nullptr, true, {}));
  LinesObject& child = static_cast<LinesObject&>(Canvas().CreateVisualObject(LinesObject::ClassInfo, &table, false, {}));
  table.SetBreakable(false);
  // The child is the last object recorded here. That is why turning the table breakable below
  // first has to record CurrentObject #0, to lead a replay back to the table before the Breakable
  // record applies.
  child.SetBreakable(false);
  // Turning the parent breakable turns its children that can break too,
  // without recording them: a replay does the same.
  Records();
  table.SetBreakable(true);
  EXPECT_TRUE(child.Breakable());
  EXPECT_EQ(Records(), (Names{"103 CurrentObject #0", "113 Breakable True"}));

  // The error names the property and then the class, without the prefix of its registered name:
  // TQuibBarcode is reported as Barcode.
  TQuibVisualObject& stiff = Canvas().CreateVisualObject(Stiff::ClassInfo, nullptr, true, {});
  try {
    stiff.SetBreakable(true);
    FAIL() << "a barcode made breakable";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 29);
    EXPECT_EQ(error.Param1(), "Breakable");
    EXPECT_EQ(error.Param2(), "Barcode");
  }
}

TEST_F(VisualObjectTest, CompressTakesParametersInTheRangeOfItsSchemeAndRecordsThem) {
  struct Case {
    TCompressionScheme scheme;
    std::int32_t param;
    int error;  // -1 for none
  };
  // JPEG takes 0 to 100, tried on both sides of both ends. JPEG 2000 still takes 1000 and refuses
  // 1001, Zlib takes 0 and refuses 1, and CCITT refuses 5.
  const std::vector<Case> cases = {
      {TCompressionScheme::csJpeg, 0, -1},       {TCompressionScheme::csJpeg, 100, -1},
      {TCompressionScheme::csJpeg, 101, 41},     {TCompressionScheme::csJpeg, -1, 41},
      {TCompressionScheme::csJpeg2000, 1000, -1}, {TCompressionScheme::csJpeg2000, 1001, 41},
      {TCompressionScheme::csZlib, 0, -1},       {TCompressionScheme::csZlib, 1, 41},
      {TCompressionScheme::csCCITT, 5, 41},
  };
  Begin();
  LinesObject& lines = MakeLines(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.scheme)) + " " + std::to_string(c.param));
    Records();
    // ErrorOf gives the number of the error raised, or -1 when the call returns normally. Zero is
    // a number of its own, that of an internal error, so a test for "no error" has to compare with
    // -1.
    EXPECT_EQ(ErrorOf([&] { lines.Compress(c.scheme, c.param); }), c.error);
    // A refused call must leave the recording untouched, or a replay would stop at a record the
    // live call never carried out. The object is already the current one, so an accepted call adds
    // exactly one record, without a CurrentObject before it.
    EXPECT_EQ(Records().size(), c.error < 0 ? 1u : 0u);
  }
  lines.Compress(TCompressionScheme::csJpeg, 75);
  // The scheme is recorded as its number, 4 for JPEG, followed by the parameter.
  EXPECT_EQ(Records(), (Names{"119 Compress 4 75"}));
}

TEST_F(VisualObjectTest, PdfARefusesLzwAndJpeg2000Compression) {
  quib.SetPDF_A(true);
  Begin();
  LinesObject& lines = MakeLines(1);
  for (const auto& [scheme, name] : {std::pair{TCompressionScheme::csLZW, "LZW"},
                                     std::pair{TCompressionScheme::csJpeg2000, "Jpeg2000"}}) {
    try {
      lines.Compress(scheme, 0);
      FAIL() << name;
    } catch (const EQuibError& error) {
      EXPECT_EQ(error.ErrorNo(), 52);
      EXPECT_EQ(error.Param1(), name);
    }
  }
  // Zlib stays allowed under PDF/A. There is no expectation around the call because an exception
  // from it fails the test by itself.
  lines.Compress(TCompressionScheme::csZlib, 0);
}

TEST_F(VisualObjectTest, NamesAreUniqueAmongPersistentObjectsOfAClassWhateverTheirCase) {
  Begin();
  LinesObject& first = MakeLines(1);
  LinesObject& second = MakeLines(1);
  first.SetName(u"Intro");
  EXPECT_EQ(first.FullName(), u"Lines:Intro");
  EXPECT_EQ(Canvas().FindPersistentObject(LinesObject::ClassInfo, u"INTRO"), &first);
  EXPECT_EQ(Canvas().FindPersistentObject(LinesObject::ClassInfo, u"Other"), nullptr);
  // The comparison ignores case, so "intro" collides with "Intro" and the second object is refused
  // with error 80.
  EXPECT_EQ(ErrorOf([&] { second.SetName(u"intro"); }), 80);
  // Another class has names of its own.
  TQuibVisualObject& edit = Canvas().CreateVisualObject(BoundLines::ClassInfo, nullptr, true, {});
  edit.SetName(u"Intro");
  EXPECT_EQ(Canvas().FindPersistentObject(BoundLines::ClassInfo, u"intro"), &edit);
  // A temporary object is not found by name.
  TQuibVisualObject& temporary = MakeLines(1, false);
  temporary.SetName(u"Scratch");
  EXPECT_EQ(Canvas().FindPersistentObject(LinesObject::ClassInfo, u"Scratch"), nullptr);
}

TEST_F(VisualObjectTest, TheDescriptionShowsTheClassAndTheStartOfItsSource) {
  Begin();
  LinesObject& lines = MakeLines(1);
  EXPECT_EQ(lines.GetDescription(), u"\r\nLines (\"1\")");
  TQuibVisualObject& text = Canvas().CreateVisualObject(Texts::ClassInfo, nullptr, true, {});
  const std::u16string seventy(70, u'x');
  text.Assign(TQuibVariant::UString(seventy));
  // The description holds the first 60 characters of a longer source and then three dots: of 70
  // characters, 10 are left out. The line break at the front is part of the text.
  EXPECT_EQ(text.GetDescription(), u"\r\nText (\"" + std::u16string(60, u'x') + u"...\")");
  EXPECT_EQ(text.SourceKind(), TQuibVisualObjectSourceKind::srValue);
  // A value the class has no driver for.
  EXPECT_EQ(ErrorOf([&] { lines.Assign(TQuibVariant::UString(u"abc")); }), 70);
  // A text marked as a value stays a value without its mark.
  text.Assign(TQuibVariant::UString(u"\x01name"));
  EXPECT_EQ(VariantToStr(text.Source()), u"name");
}

// Runs CheckSource against a local server. The list of temporary files serves as the measure of
// transfers: one successful download adds one entry, and texts that are left alone add none.
TEST_F(VisualObjectTest, AWebAddressAsTextBecomesTheFileItHoldsAndNoOtherSchemeIsFetched) {
  using Server = LoopbackHttpServer;
  Server server{{{"/notes.txt", {Server::Answer::Content, "downloaded"}}}};
  platform::ScopedDownloadTimeouts timeouts{{std::chrono::seconds(5), std::chrono::seconds(1)}};
  // An assertion and not an expectation, since without a listening server the cases below would
  // fail for reasons that have nothing to do with CheckSource.
  ASSERT_TRUE(server.Running());
  TestFolder folder{"dz-visual-download"};
  quib.SetTempDir(folder.Path().string());
  Begin();
  using enum TQuibVisualObjectSourceKind;
  // CheckSource works in place on two arguments. The source goes in as text and may come out as
  // the path of a downloaded file, and the kind goes in as a hint and comes out as what was found.
  // The lambda returns the changed source and passes the kind through by reference.
  const auto settle = [&](const std::string& text, TQuibVisualObjectSourceKind& kind) {
    TQuibVariant source = TQuibVariant::UString(Utf8ToUnicode(text));
    TQuibSourceObject* object = nullptr;
    Canvas().CheckSource(source, object, TQuibVariant(), kind);
    return UnicodeToUtf8(VariantToStr(source));
  };

  TQuibVisualObjectSourceKind kind = srUnknown;
  const std::string file = settle(server.Url("/notes.txt"), kind);
  EXPECT_EQ(kind, srFile);
  EXPECT_EQ(TestFolder::ReadBytes(file), "downloaded");
  EXPECT_EQ(quib.TempFiles().Names(), std::vector<std::string>{file});

  // Texts that stay texts, without a transfer.
  const std::string ftp = "ftp://127.0.0.1:" + server.Url("").substr(server.Url("").rfind(':') + 1) + "/notes.txt";
  // Three ways to stay a text: a leading mark, which is stripped from the result, a kind already
  // given as srValue, which keeps even a web address unfetched, and a scheme that is not fetched.
  const struct {
    std::string text;
    TQuibVisualObjectSourceKind kind;
    std::string settled;
  } values[] = {
      {"\x01" + server.Url("/notes.txt"), srUnknown, server.Url("/notes.txt")},
      {server.Url("/notes.txt"), srValue, server.Url("/notes.txt")},
      {ftp, srUnknown, ftp},
  };
  for (const auto& v : values) {
    kind = v.kind;
    EXPECT_EQ(settle(v.text, kind), v.settled) << v.text;
    EXPECT_EQ(kind, srValue) << v.text;
  }
  // Still the one file of the first download, so none of the three texts above left another
  // behind.
  EXPECT_EQ(quib.TempFiles().Names().size(), 1u);

  // A failed download is an error, not the address as text.
  kind = srUnknown;
  EXPECT_EQ(ErrorOf([&] { settle(server.Url("/missing.txt"), kind); }), 23);
}

// A copy begins by replacing what the target holds. With source and target being one object that
// would destroy the very content to be copied, so the test looks at the child, the source kind and
// the driver, and finally puts the object.
TEST_F(VisualObjectTest, AssigningAnObjectToItselfChangesNothing) {
  Begin();
  LinesObject& lines = MakeLines(5);
  TQuibVisualObject& child = Canvas().CreateVisualObject(LinesObject::ClassInfo, &lines, false, {});
  Records();
  // The cast picks the overload of Assign that takes a source object.
  lines.Assign(static_cast<TQuibSourceObject&>(lines));
  lines.CopyFrom(lines, {}, true);
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(lines.FirstChild(), &child);
  EXPECT_EQ(lines.SourceKind(), TQuibVisualObjectSourceKind::srValue);
  EXPECT_NE(lines.Driver(), nullptr);
  EXPECT_EQ(lines.Put(0, 0, 1000, 1000), TStatus::stOk);
}

// The tree is top with the children middle and sibling, and bottom under middle. Copying along a
// line of descent would change the tree being read, so both CopyFrom and Assign refuse it with
// error 48, at any of the distances tried here.
TEST_F(VisualObjectTest, AnObjectCannotCopyItsAncestorsOrItsDescendants) {
  Begin();
  LinesObject& top = MakeLines(3);
  auto& middle = static_cast<LinesObject&>(Canvas().CreateVisualObject(LinesObject::ClassInfo, &top, false, {}));
  auto& bottom = static_cast<LinesObject&>(Canvas().CreateVisualObject(LinesObject::ClassInfo, &middle, false, {}));
  auto& sibling = static_cast<LinesObject&>(Canvas().CreateVisualObject(LinesObject::ClassInfo, &top, false, {}));
  Records();
  const struct {
    const char* name;
    std::function<void()> copy;
  } cases[] = {
      {"a parent", [&] { middle.CopyFrom(top, {}, true); }},
      {"a grandparent", [&] { bottom.CopyFrom(top, u"FontSize=9", false); }},
      {"a child", [&] { top.CopyFrom(middle, {}, true); }},
      {"a grandchild", [&] { top.CopyFrom(bottom, {}, true); }},
      {"a parent as source", [&] { middle.Assign(static_cast<TQuibSourceObject&>(top)); }},
      {"a child as source", [&] { middle.Assign(static_cast<TQuibSourceObject&>(bottom)); }},
  };
  // The cases share one tree without rebuilding it. This works because each refusal has to leave
  // the tree as it was, which the counts below check after every round.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string param;
    EXPECT_EQ(ErrorOf(c.copy, &param), 48);
    EXPECT_NE(param.find("Lines"), std::string::npos) << param;
    // Nothing was taken, cleared or recorded.
    EXPECT_EQ(top.ChildrenCount(), 2);
    EXPECT_EQ(middle.ChildrenCount(), 1);
    EXPECT_EQ(middle.FirstChild(), &bottom);
    EXPECT_EQ(top.Format(), u"3");
    EXPECT_TRUE(Records().empty());
  }
  // A sibling, or the sibling's own parent's other child, is no kin.
  sibling.CopyFrom(middle, {}, true);
  ASSERT_EQ(sibling.ChildrenCount(), 1);
  EXPECT_EQ(top.Put(0, 0, 1000, 1000), TStatus::stOk);
}

TEST_F(VisualObjectTest, AnotherContentObjectAsSourceIsCopiedWithItsChildren) {
  Begin();
  LinesObject& source = MakeLines(4);
  source.SetLink(u"PAGE1");
  source.SetBreakable(false);
  Canvas().CreateVisualObject(LinesObject::ClassInfo, &source, false, u"FontSize=20");
  // Made persistent, without a parent and without a source, so the link, format, breakable state
  // and child found below can have come from the assignment alone.
  LinesObject& copy = static_cast<LinesObject&>(Canvas().CreateVisualObject(LinesObject::ClassInfo, nullptr, true, {}));
  Records();
  copy.Assign(static_cast<TQuibSourceObject&>(source));
  EXPECT_EQ(copy.Link(), u"PAGE1");
  EXPECT_FALSE(copy.Breakable());
  EXPECT_EQ(copy.Format(), u"4");
  ASSERT_EQ(copy.ChildrenCount(), 1);
  EXPECT_EQ(copy.FirstChild()->FontSize(), 20);
  EXPECT_EQ(copy.FirstChild()->Parent(), &copy);
  // The copy and its children are made and taken silently; the copy and
  // the driver choice are recorded.
  EXPECT_EQ(RecordNames(), (Names{"CurrentObject", "CopyFrom", "AssignDriver"}));
  EXPECT_EQ(copy.Put(0, 0, 1000, 1000), TStatus::stOk);
  // The format was copied as "4", and four lines are drawn, so the copy carries a working source
  // and not just the properties.
  EXPECT_EQ(copy.drawnLines, 4);

  // The style given to CreateClone is applied over the copied properties: the font size becomes 9
  // while the link remains that of the copied object.
  TQuibVisualObject& clone = copy.CreateClone(u"FontSize=9");
  EXPECT_EQ(clone.FontSize(), 9);
  EXPECT_EQ(clone.Link(), u"PAGE1");
  EXPECT_TRUE(clone.Persistent());
}

TEST_F(VisualObjectTest, AssigningAValueUnbindsTheObjectAndAssigningWithASelectionKeepsTheBinding) {
  Begin();
  TableObject& table = static_cast<TableObject&>(Canvas().CreateVisualObject(TableObject::ClassInfo, nullptr, true, {}));
  auto& bound = static_cast<BoundLines&>(Canvas().CreateVisualObject(BoundLines::ClassInfo, &table, false, {}));
  // Binding looks the name up among the table's fields and keeps its index, 0 for Count. It needs
  // the fields to be known, so the table has been loaded once by now.
  bound.Bind(TQuibVariant::UString(u"Count"));
  EXPECT_EQ(bound.FieldIndex(), 0);
  EXPECT_EQ(table.loads, 1);
  // Takes the bound field's present value, 7, as the source. The object is then assigned but not
  // yet loaded or put.
  bound.AssignFieldValue();
  EXPECT_EQ(VariantToStr(bound.Source()), u"7");
  EXPECT_EQ(bound.Status(), TStatus::stAssigned);
  // With a selection as second argument the field index survives the assignment. The same value
  // without a selection, two lines on, resets it to -1, which means unbound.
  bound.Assign(TQuibVariant::Integer(3), TQuibVariant::Integer(0));
  EXPECT_EQ(bound.FieldIndex(), 0);
  bound.Assign(TQuibVariant::Integer(3));
  EXPECT_EQ(bound.FieldIndex(), -1);

  // A field of texts, a missing field, no table, and a class that cannot bind.
  EXPECT_EQ(ErrorOf([&] { bound.Bind(TQuibVariant::UString(u"Title")); }), 74);
  EXPECT_EQ(ErrorOf([&] { bound.Bind(TQuibVariant::UString(u"Price")); }), 74);
  TQuibVisualObject& alone = Canvas().CreateVisualObject(BoundLines::ClassInfo, nullptr, true, {});
  EXPECT_EQ(ErrorOf([&] { alone.Bind(TQuibVariant::UString(u"Count")); }), 74);
  // A class that cannot bind at all has an error of its own, 79, while trouble with the table or
  // the field is 74.
  EXPECT_EQ(ErrorOf([&] { MakeLines(1).Bind(TQuibVariant::UString(u"Count")); }), 79);
}

TEST_F(VisualObjectTest, TemporaryUnlockingPairsAndLetsOnlySourceChangesThrough) {
  Begin();
  LinesObject& lines = MakeLines(3);
  // Locking again without an earlier unlock breaks the pairing.
  EXPECT_EQ(ErrorOf([&] { lines.TempUnlock(false); }), 0);  // "000": an internal error
  // The handler runs inside Put, while the object is locked. IsLocked(true) asks about changes of
  // the source and IsLocked(false) about other changes, so the temporary unlock opens the first
  // and leaves the second closed. A second unlock raises 56, and the handler has to lock again
  // before it returns.
  lines.onDraw = [](LinesObject& self) {
    self.TempUnlock(true);
    EXPECT_FALSE(self.IsLocked(true));
    EXPECT_TRUE(self.IsLocked(false));
    EXPECT_EQ(ErrorOf([&] { self.TempUnlock(true); }), 56);
    self.TempUnlock(false);
  };
  EXPECT_EQ(lines.Put(0, 0, 500, 500), TStatus::stOk);
  // A child is locked by its parent's put.
  TQuibVisualObject& child = Canvas().CreateVisualObject(LinesObject::ClassInfo, &lines, false, {});
  // Replaces the handler above. The child is not itself being put, yet changing its link during
  // the parent's put raises 56, since the lock reaches down from the parent.
  lines.onDraw = [&child](LinesObject&) { EXPECT_EQ(ErrorOf([&] { child.SetLink(u"x"); }), 56); };
  lines.Put(0, 0, 500, 500);
}

TEST_F(VisualObjectTest, ClearEmptiesTheObjectAndFreeRecordsItsEnd) {
  Begin();
  LinesObject& lines = MakeLines(3);
  Canvas().CreateVisualObject(LinesObject::ClassInfo, &lines, false, {});
  lines.SetLink(u"PAGE1");
  Records();
  lines.Clear();
  EXPECT_EQ(lines.ChildrenCount(), 0);
  EXPECT_EQ(lines.Status(), TStatus::stNull);
  EXPECT_EQ(lines.Driver(), nullptr);
  EXPECT_TRUE(lines.Link().empty());
  EXPECT_TRUE(lines.Breakable());  // what the class allows
  // A cleared object has no source left to put, which is error 69. The refused put leaves no
  // record, as the list of records below shows.
  EXPECT_EQ(ErrorOf([&] { lines.Put(); }), 69);
  lines.Free();
  // Two records stand for everything: the child removed by Clear gets no DestroyObject of its own,
  // since a replayed Clear removes it again. No CurrentObject is needed either, because SetLink
  // had already made this the current object.
  EXPECT_EQ(Records(), (Names{"110 Clear", "109 DestroyObject"}));
  EXPECT_EQ(Canvas().OwnedObjectCount(), 0u);
  // The next record names its object again.
  EXPECT_EQ(Canvas().CurrentObject(), nullptr);
}

TEST_F(VisualObjectTest, ABrokenObjectFreedBeforeThePageEndsIsNoLongerContinued) {
  // Without automatic page feed a put that runs out of room returns stBroken and leaves the object
  // waiting to be continued, which is the state this test needs.
  quib.SetAutoPageFeed(false);
  Begin();
  TQuibVisualObject* seen = nullptr;
  bool fired = false;
  // Declared after the two variables its handler writes to, so it is destroyed before them.
  const ScopedHandler topOfPageHeard(quib.OnTopOfPage, [&](TQuib&, TQuibVisualObject* broken) {
    seen = broken;
    fired = true;
  });
  LinesObject& lines = MakeLines(100);
  EXPECT_EQ(lines.Put(), TStatus::stBroken);
  lines.Free();
  // Reset here so that a true value afterwards can come from NewPage alone.
  fired = false;
  quib.NewPage();
  EXPECT_TRUE(fired);
  // The event still fires, but with a null pointer. Had Free left the object noted as broken, the
  // handler would receive a pointer to an object that no longer exists.
  EXPECT_EQ(seen, nullptr);
}

TEST_F(VisualObjectTest, ANewDocumentFreesTheObjectsOfTheLastOne) {
  Begin();
  MakeLines(1);
  MakeLines(1, false);
  // Both the persistent and the temporary object are owned by the canvas until they are freed.
  EXPECT_EQ(Canvas().OwnedObjectCount(), 2u);
  quib.EndDoc();
  EXPECT_EQ(Canvas().OwnedObjectCount(), 2u);  // until the next document
  quib.BeginDoc();
  EXPECT_EQ(Canvas().OwnedObjectCount(), 0u);
  // The numbering of objects starts again at 0 with each document. Tests that write records by
  // hand for several documents in a row rely on this.
  EXPECT_EQ(MakeLines(1).QuibIndex(), 0);
}

TEST_F(VisualObjectTest, ObjectsAreMadeOnlyInAnOpenDocumentAndAsTheDocumentAllows) {
  // Called before Begin on purpose: without an open document the making is refused with error 16.
  EXPECT_EQ(ErrorOf([&] { Canvas().CreateVisualObject(LinesObject::ClassInfo, nullptr, true, {}); }), 16);
  static TQuibVisualObjectClass later =
      TestClass("TQuibLayer", TQuibVisualObjectClassID::voQuibLayer, MakeVisualObject<LinesObject>);
  // The class asks for PDF 1.4 and the document below is set to 1.3, so making the object fails
  // with error 51.
  later.MinPdfVersion = TPDFVersion::vsPDF14;
  quib.SetPDFVersion(TPDFVersion::vsPDF13);
  Begin();
  EXPECT_EQ(ErrorOf([&] { Canvas().CreateVisualObject(later, nullptr, true, {}); }), 51);
}

TEST_F(VisualObjectTest, AChildTakesTheChildrenStyleOfItsParentUnderItsOwnStyle) {
  Begin();
  // The inner quotes keep the semicolon between FontSize and FontBold from ending the
  // ChildrenStyle value. The parent's own size of 30 must not reach the children.
  LinesObject& parent = MakeLines(1, true, u"FontSize=30;ChildrenStyle=\"FontSize=12;FontBold=1\"");
  TQuibVisualObject& plain = Canvas().CreateVisualObject(LinesObject::ClassInfo, &parent, false, {});
  TQuibVisualObject& styled = Canvas().CreateVisualObject(LinesObject::ClassInfo, &parent, false, u"FontSize=8");
  EXPECT_EQ(plain.FontSize(), 12);
  EXPECT_TRUE(plain.FontBold());
  // The child's own style is applied last: its size 8 replaces the 12 of the children style, while
  // the bold it does not mention is kept.
  EXPECT_EQ(styled.FontSize(), 8);
  EXPECT_TRUE(styled.FontBold());
  EXPECT_EQ(styled.ChildIndex(), 1);
  EXPECT_EQ(parent.LastChild(), &styled);
  // An index past the last child gives a null pointer and not an error. An object without a parent
  // has the child index -1.
  EXPECT_EQ(parent.GetChildren(2), nullptr);
  EXPECT_EQ(parent.ChildIndex(), -1);
}

TEST_F(VisualObjectTest, AnObjectInACellIsPlacedByItsVerticalAlignment) {
  Begin();
  auto& cell = static_cast<CellObject&>(Canvas().CreateVisualObject(CellObject::ClassInfo, nullptr, true, {}));
  cell.SetBorderRect({100, 100, 500, 500});
  struct Case {
    std::u16string style;
    std::int32_t top;
  };
  // The cell runs from 100 to 500 and the child is 100 high. The expected tops keep a distance of
  // 10 from the border: 100 + 10 = 110 at the top, 500 - 10 - 100 = 390 at the bottom, and 250 in
  // the middle.
  for (const Case& c : {Case{u"VertAlignment=0", 110}, Case{u"VertAlignment=1", 390}, Case{u"VertAlignment=2", 250}}) {
    auto& child = static_cast<LinesObject&>(Canvas().CreateVisualObject(LinesObject::ClassInfo, &cell, false, c.style));
    child.SetClientRect({120, 200, 300, 300});
    // The result is the distance the child was moved from its old top of 200, negative when it
    // moved up: -90, 190 and 50 for the three cases.
    EXPECT_EQ(child.FitToParentCell(), c.top - 200);
    EXPECT_EQ(child.ClientRect(), (TRect{120, c.top, 300, c.top + 100}));
    // The child takes over the border rectangle of its cell, while its client rectangle keeps its
    // left and right edges and its height.
    EXPECT_EQ(child.BorderRect(), cell.BorderRect());
  }
  // The cell was made without a parent, so there is no parent cell to fit into, and the call ends
  // in an internal error.
  EXPECT_EQ(ErrorOf([&] { cell.FitToParentCell(); }), 0);
}

TEST_F(VisualObjectTest, BorderStylesDrawTheirSides) {
  struct Case {
    TQuibBorderStyle style;
    std::array<bool, 4> sides;
  };
  // The sides are in the order left, top, right, bottom, which is also the numbering HasBorder
  // takes: side 3 is the bottom.
  const std::vector<Case> cases = {
      {TQuibBorderStyle::brNone, {false, false, false, false}},
      {TQuibBorderStyle::brLeft, {true, false, false, false}},
      {TQuibBorderStyle::brBottom, {false, false, false, true}},
      {TQuibBorderStyle::brLeftRight, {true, false, true, false}},
      {TQuibBorderStyle::brTopBottom, {false, true, false, true}},
      {TQuibBorderStyle::brShadow, {true, true, true, true}},
  };
  Begin();
  LinesObject& lines = MakeLines(1);
  for (const Case& c : cases) {
    lines.SetBorderStyle(c.style);
    for (int side = 0; side < 4; ++side) {
      EXPECT_EQ(TQuibVisualObject::HasBorder(lines, side), c.sides[static_cast<std::size_t>(side)])
          << static_cast<int>(c.style) << " side " << side;
    }
  }
  EXPECT_EQ(lines.ClassID(), TQuibVisualObjectClassID::voQuibText);
}

TEST_F(VisualObjectTest, TheFirstNoteAmongTheChildrenIsPutIntoTheClientRectangle) {
  Begin();
  LinesObject& parent = MakeLines(1);
  EXPECT_EQ(parent.Put(100, 100, 900, 900), TStatus::stOk);
  // The return type is spelled out because a lambda without one would drop the reference and
  // return by value, and the statuses checked below would then not be those of the objects in the
  // tree.
  const auto child = [&](const TQuibVisualObjectClass& cls, TQuibVisualObject* owner) -> LinesObject& {
    auto& made = static_cast<LinesObject&>(Canvas().CreateVisualObject(cls, owner, false, {}));
    made.SetFormat(u"1");
    made.Assign(TQuibVariant::Integer(1));
    return made;
  };
  LinesObject& plain = child(LinesObject::ClassInfo, &parent);
  LinesObject& nested = child(NoteLines::ClassInfo, &plain);
  LinesObject& first = child(NoteLines::ClassInfo, &parent);
  LinesObject& second = child(NoteLines::ClassInfo, &parent);
  // Goes down into the children before it deals with the object's own notes, so the note under the
  // plain child is put as well, although that child itself is not put.
  parent.PutNotes();
  // The children's notes first, then the first note of the object itself.
  EXPECT_EQ(nested.Status(), TStatus::stOk);
  EXPECT_EQ(first.Status(), TStatus::stOk);
  // The note starts at the top left of the rectangle given to the parent's put and ends one line
  // lower, 100 + 40 = 140, not at 900.
  EXPECT_EQ(first.ClientRect(), (TRect{100, 100, 900, 140}));
  // One note is put for each parent. The second one keeps the status its assignment gave it.
  EXPECT_EQ(second.Status(), TStatus::stAssigned);
}

TEST_F(VisualObjectTest, TheItemCountIsCountedOnceTheSourceIsLoaded) {
  Begin();
  LinesObject& lines = MakeLines(12);
  // Asking for the count loads the source when that has not happened yet. The status therefore
  // becomes stLoaded without any put.
  EXPECT_EQ(lines.GetItemCount(), 12);
  EXPECT_EQ(lines.Status(), TStatus::stLoaded);
}

// ---- Replay ---------------------------------------------------------------------------

class VisualObjectReplayTest : public VisualObjectTest {};

// Records a document that uses each kind of object record, plays it into a second engine that
// records in turn, and compares both recordings and the lines drawn. A record that is written but
// not replayed, or replayed with other values, shows up as a difference.
TEST_F(VisualObjectReplayTest, ARecordingWithContentObjectsReplaysToTheSameRecordingAndTheSameLines) {
  Begin();
  LinesObject& lines = MakeLines(200);
  lines.SetLink(u"PAGE1");
  lines.SetLocationName(u"Start");
  lines.SetName(u"Report");
  lines.IgnoreRichInfo();
  lines.Compress(TCompressionScheme::csJpeg, 80);
  lines.SetBreakable(false);
  // The call before makes this one a real change, which is what gets recorded, and it leaves the
  // object breakable so that its 200 lines can run over several pages.
  lines.SetBreakable(true);
  auto& cell = static_cast<CellObject&>(Canvas().CreateVisualObject(CellObject::ClassInfo, nullptr, false, u"FontSize=7"));
  Canvas().CreateVisualObject(LinesObject::ClassInfo, &cell, false, {});
  cell.Clear();
  LinesObject& copy = MakeLines(1);
  copy.CopyFrom(lines, u"FontSize=11", false);
  copy.Free();
  EXPECT_EQ(lines.Put(), TStatus::stOk);
  LinesObject& boxed = MakeLines(3);
  boxed.Put(100, 2000, 900, 2500);
  quib.EndDoc();
  const auto recorded = quib.Recorder()->Code();
  const std::vector<std::byte> original(recorded.begin(), recorded.end());
  const std::vector<DrawnLine> drawn = quib.Lines().drawn;
  const std::string dump = DumpRecordedCode(original, CurrentFormatVersion);
  // Guards the test itself: a record kind that dropped out of the recording would otherwise go
  // untested without notice.
  for (const char* name : {"CreateObject", "AssignDriver", "DestroyObject", "Clear", "CopyFrom", "Put", "Breakable",
                           "Format", "Link", "LocationName", "Name", "IgnoreRichInfo", "Compress"}) {
    // The blank in front and the blank or line end behind make this match whole names. Without the
    // blank in front, Name would already be found inside LocationName.
    const std::string word = std::string(" ") + name;
    EXPECT_TRUE(dump.find(word + " ") != std::string::npos || dump.find(word + "\n") != std::string::npos) << name;
  }

  VisualQuib other;
  other.CreateRecorder();
  TQuibDocument player(&other);
  player.AssignCode(original);
  player.Play(other, 1, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
  // The readable dumps are compared before the bytes, so a failure shows which record differs.
  EXPECT_EQ(DumpRecordedCode(other.Recorder()->Code(), CurrentFormatVersion), dump);
  EXPECT_EQ(Hex(other.Recorder()->Code()), Hex(original));
  // An assertion, because the loop below indexes both lists by the length of the first.
  ASSERT_EQ(other.Lines().drawn.size(), drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(other.Lines().drawn[i].page, drawn[i].page) << i;
    EXPECT_EQ(other.Lines().drawn[i].text, drawn[i].text) << i;
  }
  EXPECT_EQ(other.PageNumber(), 3);
  other.FreePlayer();
}

TEST_F(VisualObjectReplayTest, DamagedObjectRecordsAreRefused) {
  Begin();
  LinesObject& lines = MakeLines(2);
  quib.EndDoc();
  const auto code = quib.Recorder()->Code();
  std::vector<std::byte> bytes(code.begin(), code.end());
  // The driver byte after the first driver choice.
  const std::string dump = DumpRecordedCode(code, CurrentFormatVersion);
  (void)lines;
  std::size_t driverOffset = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (std::to_integer<int>(bytes[i]) == static_cast<int>(TQuibOpCode::AssignDriver) &&
        std::to_integer<int>(bytes[i + 1]) == 1) {
      driverOffset = i + 1;
      break;
    }
  }
  // Zero can stand for "not found", since the driver byte always follows an opcode and so cannot
  // be at offset 0.
  ASSERT_NE(driverOffset, 0u) << dump;
  // Beyond the registry, and a number no class of this engine holds.
  for (const auto& [value, error] : {std::pair{31, 108}, std::pair{2, 0}}) {
    // Both rounds overwrite the same byte, so the second one needs no restoring of the first.
    bytes[driverOffset] = static_cast<std::byte>(value);
    VisualQuib other;
    TQuibDocument player(&other);
    player.AssignCode(bytes);
    EXPECT_EQ(ErrorOf([&] {
                player.Play(other, 1, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
              }),
              error)
        << value;
    // The refused replay stopped partway, so the document it had begun is abandoned before the
    // player is let go.
    other.Abort();
    other.FreePlayer();
  }
}


// A class whose making always fails, as a constructor that cannot get what
// it needs does.
const TQuibVisualObjectClass Unmakeable =
    TestClass("TQuibBarcode", TQuibVisualObjectClassID::voQuibBarcode,
              [](TQuib&, TQuibVisualObject*, std::u16string_view, bool) -> std::unique_ptr<TQuibVisualObject> {
                // This is the error 70 that BeginWithGaps expects.
                RaiseQuibError(TQuibMessage::InvalidSource);
              });

// The tests here build a recording with BeginWithGaps or Begin, often add records by hand that the
// public calls would refuse to write, close it with Ended and hand the bytes to ReplayError, which
// plays them into a fresh engine.
class PlayerObjectListTest : public VisualObjectReplayTest {
 protected:
  // Begins a document with object 0 (lines), index 1 left by a making that
  // failed and object 2 freed again.
  void BeginWithGaps() {
    Begin();
    MakeLines(2);
    // The failed making has already used up index 1, so the next object gets 2. With that one
    // freed, the next free index is 3, which the hand-written CreateObject records below use.
    EXPECT_EQ(ErrorOf([&] { Canvas().CreateVisualObject(Unmakeable, nullptr, true, {}); }), 70);
    MakeLines(1).Free();
  }
  std::vector<std::byte> Ended() {
    // The document is ended first so that the bytes form a complete recording. They are copied
    // out, which lets a test begin another document on the same recorder afterwards.
    quib.EndDoc();
    const auto code = quib.Recorder()->Code();
    return {code.begin(), code.end()};
  }
  // The error a replay of `code` ends in: its number and parameters; empty
  // when it ends without one.
  static std::string ReplayError(const std::vector<std::byte>& code) {
    VisualQuib other;
    TQuibDocument player(&other);
    player.AssignCode(code);
    std::string text;
    try {
      player.Play(other, 1, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
    } catch (const EQuibError& error) {
      // The parts are joined with blanks, so a test can check the number and first parameter as a
      // prefix, as in "108 TQuibDocument.Play ".
      text = std::to_string(error.ErrorNo()) + " " + error.Param1() + " " + error.Param2();
    }
    try {
      // Runs after a successful replay as well as a failed one. An error raised here is dropped so
      // that it cannot take the place of the replay's own result.
      other.Abort();
    } catch (...) {
    }
    other.FreePlayer();
    return text;
  }

  // Being a member, it keeps the class registered for as long as the fixture of each test lives.
  const TVisualObjectClassRegistration unmakeable{Unmakeable};
};

TEST_F(PlayerObjectListTest, IndexesOfObjectsWithoutARecordStayUnmadeAndTheRestKeepTheirOwn) {
  BeginWithGaps();
  // Internal work makes an object of its own and leaves no record of it.
  Canvas().DisableRecording();
  MakeLines(4, false).Free();
  Canvas().RestoreRecording();
  LinesObject& last = MakeLines(3);
  ASSERT_EQ(last.QuibIndex(), 4);
  last.SetLink(u"PAGE1");
  EXPECT_EQ(last.Put(100, 1000, 900, 2000), TStatus::stOk);
  const std::vector<DrawnLine> drawn = quib.Lines().drawn;
  const std::vector<std::byte> original = Ended();

  VisualQuib other;
  other.CreateRecorder();
  TQuibDocument player(&other);
  player.AssignCode(original);
  player.Play(other, 1, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
  using enum TPlayingObjects::TState;
  const TPlayingObjects& objects = player.PlayingVisualObjects();
  EXPECT_EQ(objects.Count(), 5u);
  // By index: 0 is the first lines object, 1 the failed making, 2 the object made and freed, 3 the
  // one made while recording was off, and 4 the last. Indexes 1 and 3 look alike to a replay,
  // since neither has a record.
  const std::vector<TPlayingObjects::TState> states = {psMade, psUnmade, psFreed, psUnmade, psMade};
  for (std::size_t i = 0; i < states.size(); ++i) EXPECT_EQ(objects.State(i), states[i]) << i;
  ASSERT_EQ(other.Lines().drawn.size(), drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(other.Lines().drawn[i].text, drawn[i].text) << i;
  // Recorded again under the indexes this replay gave its objects: a stream
  // in step with itself, which replays the same.
  const auto again = other.Recorder()->Code();
  EXPECT_EQ(ReplayError({again.begin(), again.end()}), "");
  other.FreePlayer();
}

TEST_F(PlayerObjectListTest, ARecordCopyingAnAncestorOrADescendantIsRefused) {
  using Ref = TRecordedObjectRef;
  // Object 0 is the parent and object 1 its child, so the pairs try a child copying its parent and
  // the reverse.
  for (const auto& [copying, copied] : {std::pair{1, 0}, std::pair{0, 1}}) {
    SCOPED_TRACE(std::to_string(copying) + " copies " + std::to_string(copied));
    Begin();
    LinesObject& parent = MakeLines(2);
    Canvas().CreateVisualObject(LinesObject::ClassInfo, &parent, false, {});
    // Written straight to the recorder, because CopyFrom itself refuses such a pair before it
    // records anything. The replay must come to the same error 48 as the live call.
    quib.Recorder()->WriteRecord<TQuibOpCode::CurrentObject>(Ref::Content(copying));
    quib.Recorder()->WriteRecord<TQuibOpCode::CopyFrom>(Ref::Content(copied), u"", true);
    const std::string error = ReplayError(Ended());
    EXPECT_TRUE(error.starts_with("48 ")) << error;
  }
}

TEST_F(PlayerObjectListTest, RecordsNamingAnUnmadeIndexOrAFreedObjectAreRefused) {
  using Ref = TRecordedObjectRef;
  // The first field is not just a label: it is the text that has to appear in the error's
  // parameters.
  const struct {
    const char* what;
    std::function<void(TQuibDocument&)> write;
  } cases[] = {
      {"CurrentObject for object 1, which this replay has not made",
       [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::CurrentObject>(Ref::Content(1)); }},
      {"CurrentObject for object 2, which was freed",
       [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::CurrentObject>(Ref::Content(2)); }},
      {"CurrentObject for object 9, which this replay has not made",
       [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::CurrentObject>(Ref::Content(9)); }},
      {"CopyFrom for object 2, which was freed",
       [](TQuibDocument& d) {
         d.WriteRecord<TQuibOpCode::CurrentObject>(Ref::Content(0));
         d.WriteRecord<TQuibOpCode::CopyFrom>(Ref::Content(2), u"", false);
       }},
      {"CreateObject for object 1, which this replay has not made",
       [](TQuibDocument& d) {
         // Index 3 is the next free one after BeginWithGaps, so the record is in step and fails
         // over its parent, object 1, alone.
         d.WriteRecord<TQuibOpCode::CreateObject>(TQuibVisualObjectClassID::voQuibText, std::int32_t{3},
                                                  Ref::Content(1), u"", true);
       }},
      // Freed by its record, the object is never reached again.
      {"Name for object 0, which was freed",
       [](TQuibDocument& d) {
         d.WriteRecord<TQuibOpCode::CurrentObject>(Ref::Content(0));
         d.WriteRecord<TQuibOpCode::DestroyObject>();
         d.WriteRecord<TQuibOpCode::Name>(u"gone");
       }},
  };
  for (const auto& c : cases) {
    // Each case gets a document of its own, with the indexes starting at 0 again, so the records
    // of one case do not carry over into the next.
    BeginWithGaps();
    c.write(*quib.Recorder());
    const std::string error = ReplayError(Ended());
    EXPECT_TRUE(error.starts_with("108 TQuibDocument.Play ")) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
  }
}

TEST_F(PlayerObjectListTest, ObjectRecordsOutOfStepOrOfClassesNotMadeHereAreRefused) {
  // A content class no part of this program registers.
  std::optional<TQuibVisualObjectClassID> unregistered;
  // Looks for the first class number without a registration. Which one that is depends on what is
  // linked into the program, and there may be none, in which case its test case is left out below.
  for (int id = 0; id <= static_cast<int>(LastValue<TQuibVisualObjectClassID>()); ++id) {
    if (FindVisualObjectClass(static_cast<TQuibVisualObjectClassID>(id)) == nullptr) {
      unregistered = static_cast<TQuibVisualObjectClassID>(id);
      break;
    }
  }
  const auto create = [](TQuibVisualObjectClassID id, std::int32_t index) {
    // Captures by value, since the returned function is called after the parameters of the outer
    // one are gone.
    return [id, index](TQuibDocument& d) {
      d.WriteRecord<TQuibOpCode::CreateObject>(id, index, TRecordedObjectRef::None(), u"", true);
    };
  };
  std::vector<std::pair<std::function<void(TQuibDocument&)>, std::string>> cases = {
      // Index 2 was given already.
      {create(TQuibVisualObjectClassID::voQuibText, 2), "0 TQuibDocument.Play|CreateObject "},
      {[](TQuibDocument& d) {
         // The class is written as a raw byte, 21, and not as an enumerator. The replay refuses it
         // as damage, 108, whereas a valid number without a registered class is an internal error,
         // 0.
         d.WriteRecord<TQuibOpCode::CreateObject>(static_cast<std::uint8_t>(21), std::int32_t{3},
                                                  TRecordedObjectRef::None(), u"", true);
       },
       "108 TQuibDocument.Play "},
  };
  if (unregistered) cases.emplace_back(create(*unregistered, 3), "0 TQuibDocument.Play|CreateObject ");
  for (const auto& [write, error] : cases) {
    BeginWithGaps();
    write(*quib.Recorder());
    EXPECT_TRUE(ReplayError(Ended()).starts_with(error)) << error;
  }

  // An index far beyond the objects made costs nothing for the indexes between.
  BeginWithGaps();
  // The value still fits a signed 32-bit integer. Two more records then select and name the
  // object, which shows that it can be found under its far index.
  create(TQuibVisualObjectClassID::voQuibText, 2'000'000'000)(*quib.Recorder());
  quib.Recorder()->WriteRecord<TQuibOpCode::CurrentObject>(TRecordedObjectRef::Content(2'000'000'000));
  quib.Recorder()->WriteRecord<TQuibOpCode::Name>(u"far");
  EXPECT_EQ(ReplayError(Ended()), "");
}

// The replay a content library would hold for its class's record: the
// lines count of a table object from a Boolean, as a stand-in for a setter.
void ReplayTableLines(TContentReplay& replay) {
  // ObjectAs checks the class of the current object, so a record on an object of another class
  // ends the replay before the format is touched. A true value gives "5" and a false one "1".
  replay.ObjectAs<TableObject>().SetFormat(replay.Record().Boolean(0) ? u"5" : u"1");
}

TEST_F(PlayerObjectListTest, AContentRecordIsReplayedByTheReplayItsLibraryHolds) {
  // The replay makes objects by their class number, so the table class has to be registered while
  // the recording below is played.
  const TVisualObjectClassRegistration tables(TableObject::ClassInfo);
  Begin();
  Canvas().CreateVisualObject(TableObject::ClassInfo, nullptr, true, {});
  MakeLines(2);
  const auto write = [](TQuibDocument& d, std::int32_t object) {
    // Object 1 was made after the table, so the record has to name its object first. In the second
    // document object 0 is a lines object, and the same two records then meet another class.
    d.WriteRecord<TQuibOpCode::CurrentObject>(TRecordedObjectRef::Content(object));
    d.WriteRecord<TQuibOpCode::Wrapable>(true);
  };
  write(*quib.Recorder(), 0);
  const std::vector<std::byte> onTable = Ended();
  Begin();
  MakeLines(2);
  write(*quib.Recorder(), 0);
  const std::vector<std::byte> onLines = Ended();

  // Until a library holds a replay for the record, a replay ends at it.
  const TContentReplayFunction before = FindContentReplay(TQuibOpCode::Wrapable);
  // A replay may already be held for this record when a library that brings one is linked in. The
  // refusal can be checked only when there is none.
  if (before == nullptr) {
    EXPECT_FALSE(IsReplayedOpCode(TQuibOpCode::Wrapable));
    EXPECT_TRUE(ReplayError(onTable).starts_with("0 TQuibDocument.Play|Wrapable ")) << ReplayError(onTable);
  }
  {
    // Holds the replay until the end of this block. The check after the block depends on it being
    // destroyed there.
    const TContentReplayRegistration held(TQuibOpCode::Wrapable, ReplayTableLines);
    EXPECT_TRUE(IsReplayedOpCode(TQuibOpCode::Wrapable));
    VisualQuib other;
    TQuibDocument player(&other);
    player.AssignCode(onTable);
    player.Play(other, 1, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
    // Asserted first, because the next line uses the pointer.
    ASSERT_NE(player.PlayingVisualObjects().Find(0), nullptr);
    EXPECT_EQ(player.PlayingVisualObjects().Find(0)->Format(), u"5");
    other.FreePlayer();
    // On an object of another class the record is damage.
    const std::string error = ReplayError(onLines);
    EXPECT_TRUE(error.starts_with("108 TQuibDocument.Play ")) << error;
    EXPECT_NE(error.find("Wrapable for an object of another class"), std::string::npos) << error;
  }
  // The replay held before comes back.
  EXPECT_EQ(FindContentReplay(TQuibOpCode::Wrapable), before);
  // Records of the core's own calls are the player's.
  EXPECT_EQ(ErrorOf([] { TContentReplayRegistration(TQuibOpCode::TextOut, ReplayTableLines); }), 0);
}

}  // namespace
}  // namespace quib::testing
