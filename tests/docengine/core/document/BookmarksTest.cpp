// The bookmark tree: levels, the errors of a level without a parent, the
// recorded call, the nodes the output canvas makes, and clearing.

#include <string>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "tests/docengine/support/RecorderTestSupport.h"
#include "tests/docengine/core/resources/ResourceTestSupport.h"

namespace quib::testing {
namespace {

// The tree as text: each node's text, its children in brackets.
std::string Outline(const TQuibBookmark& node) {
  // The root's text is empty, so a whole tree starts with its bracket, as in "[A[A.1]]". This
  // recurses once per level, so it suits only shallow trees.
  std::string text = UnicodeToUtf8(node.Text());
  if (node.Children().empty()) return text;
  text += "[";
  for (std::size_t i = 0; i < node.Children().size(); ++i) {
    if (i > 0) text += " ";
    text += Outline(*node.Children()[i]);
  }
  return text + "]";
}

TEST_F(ResourceTest, BookmarksGoBelowTheLastEntryOfTheLevelAbove) {
  StartDocument(1);
  TQuibBookmark& root = Canvas().RootBookmark();
  Canvas().SetBookmark(10, 20, u"A", 1, true);
  quib.NewPage();
  Canvas().SetBookmark(11, 21, u"A.1", 2, false);
  Canvas().SetBookmark(12, 22, u"B", 1, false);
  Canvas().SetBookmark(0, 0, u"B.1", 2, false);
  Canvas().SetBookmark(0, 0, u"B.1.1", 3, false);
  // Going back from level 3 to level 2 makes a sibling of B.1 under B. The next level 3 entry then
  // belongs to B.2, because only the last entry of the level above counts.
  Canvas().SetBookmark(0, 0, u"B.2", 2, false);
  Canvas().SetBookmark(0, 0, u"B.2.1", 3, false);
  EXPECT_EQ(Outline(root), "[A[A.1] B[B.1[B.1.1] B.2[B.2.1]]]");

  const TQuibBookmark& a = *root.Children()[0];
  const TQuibBookmark& a1 = *a.Children()[0];
  EXPECT_EQ(a.Parent(), &root);
  EXPECT_EQ(a1.Parent(), &a);
  EXPECT_EQ((std::vector<std::int32_t>{a.PageNumber(), a.X(), a.Y()}), (std::vector<std::int32_t>{1, 10, 20}));
  EXPECT_EQ((std::vector<std::int32_t>{a1.PageNumber(), a1.X(), a1.Y()}), (std::vector<std::int32_t>{2, 11, 21}));
  EXPECT_TRUE(a.OpenAtStart());
  EXPECT_FALSE(a1.OpenAtStart());
  // The output canvas made every node, the root too.
  EXPECT_NE(dynamic_cast<TestBookmark*>(&root), nullptr);
  EXPECT_NE(dynamic_cast<const TestBookmark*>(&a1), nullptr);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_TRUE(root.OpenAtStart());
  EXPECT_TRUE(root.Text().empty());
}

TEST_F(ResourceTest, ABookmarkWithoutAnEntryAboveAbortsTheDocument) {
  struct Case {
    const char* name;
    std::int32_t level;
    // Expected first parameter of the error: a level below 1 is reported as its number, while a
    // level that only lacks its parent leaves the parameter empty.
    std::string param;
  };
  const Case cases[] = {
      {"level 2 first", 2, ""},
      {"level 0", 0, "0"},
      {"negative level", -3, "-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The error aborts the document, so each case needs a fresh one.
    StartDocument(1);
    const auto error = RaisedError([&] { Canvas().SetBookmark(0, 0, u"X", c.level, false); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 3);
    EXPECT_EQ(error->Param1(), c.param);
    EXPECT_TRUE(quib.Aborted());
    EXPECT_TRUE(Canvas().RootBookmark().Children().empty());
  }

  // Deeper than the tree below the last top entry.
  StartDocument(1);
  Canvas().SetBookmark(0, 0, u"A", 1, false);
  // Level 3 needs a level 2 entry under A, and there is none; the level is not moved up to fit.
  EXPECT_EQ(RaisedError([&] { Canvas().SetBookmark(0, 0, u"X", 3, false); })->ErrorNo(), 3);
  EXPECT_TRUE(quib.Aborted());
}

TEST_F(ResourceTest, SetBookmarkRecordsItsCallWithTheTextCut) {
  StartDocument(1);
  const std::size_t mark = quib.Recorder()->CodeSize();
  Canvas().SetBookmark(5, 6, u"Ab", 1, true);
  // Numbers are recorded as 32-bit values, low byte first: x 5 and y 6, then, after a zero byte,
  // the text's length 2 and its bytes 41 62, the level 1 and the open flag.
  EXPECT_EQ(Hex(quib.Recorder()->Code().subspan(mark)), Hex("08 05000000 06000000 00 02000000 4162 01000000 01"));

  const std::size_t second = quib.Recorder()->CodeSize();
  Canvas().SetBookmark(0, 0, std::u16string(300, u'x'), 2, false);
  // The tree and the record must hold the same cut text: 255 of the 300 characters here, and below
  // the length FF000000 followed by 255 times 78, the code of 'x'.
  EXPECT_EQ(Canvas().RootBookmark().Children().back()->Children().back()->Text(), std::u16string(255, u'x'));
  std::string texts;
  for (int i = 0; i < 255; ++i) texts += "78";
  EXPECT_EQ(Hex(quib.Recorder()->Code().subspan(second)),
            Hex("08 00000000 00000000 00 FF000000") + texts + Hex("02000000 00"));
}

TEST_F(ResourceTest, ABookmarkTextIsCutBetweenCharactersNeverInsideOne) {
  // U+1F3B5, a musical note: two code units, one character.
  const std::u16string note = u"\U0001F3B5";
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string kept;
  };
  // The limit is 255 code units. After 253 letters the note's two units end exactly at 255 and
  // stay. After 254 its second unit would be the 256th, so the whole note goes and 254 units
  // remain, one less than the limit.
  const std::u16string a253(253, u'a'), a254(254, u'a');
  const Case cases[] = {
      {"pair ends at the limit", a253 + note + u"tail", a253 + note},
      {"pair across the limit", a254 + note + u"tail", a254},
      {"pair just past the limit", a254 + u"b" + note, a254 + u"b"},
      // A lone high surrogate at the limit is no pair: it is kept.
      {"lone high surrogate", a254 + u"\xD83C" + u"b", a254 + u"\xD83C"},
  };
  // The records checked above hold one byte per character, which could not carry the note, so this
  // test records its text as Unicode.
  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartDocument(1);
    const std::size_t mark = quib.Recorder()->CodeSize();
    Canvas().SetBookmark(0, 0, c.text, 1, false);
    ASSERT_EQ(Canvas().RootBookmark().Children().size(), 1u);
    EXPECT_EQ(Canvas().RootBookmark().Children()[0]->Text(), c.kept);
    // Recorded as kept.
    TRecordDecoder decoder(quib.Recorder()->Code(), CurrentFormatVersion, mark);
    // Arguments count from 0, so 2 is the text, after x and y. The decoder starts at the mark,
    // where the bookmark's record begins.
    EXPECT_EQ(decoder.Next().String(2), c.kept);
  }
}

TEST_F(ResourceTest, BookmarksAreRefusedOnLayers) {
  StartDocument(1);
  char layer = 0;
  // Only a non-null pointer is needed to make a layer active. There is no layer object behind it,
  // so the refusal must come before anything reads through the pointer.
  Canvas().SetActiveLayer(reinterpret_cast<TQuibLayer*>(&layer));
  for (const bool write : {false, true}) {
    const std::size_t mark = quib.Recorder()->CodeSize();
    const auto error = RaisedError([&] {
      if (write) {
        Canvas().WriteBookmark(0, 0, u"A", 1, false);
      } else {
        Canvas().SetBookmark(0, 0, u"A", 1, false);
      }
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 25);
    // The error names the method that was called, so WriteBookmark has to refuse by itself, before
    // it writes text or passes the work on to SetBookmark.
    EXPECT_EQ(error->Param1(), write ? "WriteBookmark" : "SetBookmark");
    EXPECT_EQ(quib.Recorder()->CodeSize(), mark);  // nothing written before the refusal
  }
  // Unlike a wrong level, this refusal does not abort the document, which is why both calls can be
  // tried in the same one.
  EXPECT_TRUE(quib.Active());
}

TEST_F(ResourceTest, WriteBookmarkWritesTheTextThenSetsTheBookmark) {
  StartDocument(1);
  const std::size_t mark = quib.Recorder()->CodeSize();
  Canvas().PrintBookmark(5, 6, u"Ab", 1, true);
  ASSERT_EQ(Canvas().RootBookmark().Children().size(), 1u);
  EXPECT_EQ(Canvas().RootBookmark().Children()[0]->Text(), u"Ab");
  // The text's own record comes first, the bookmark's last.
  const auto code = quib.Recorder()->Code().subspan(mark);
  const std::string bookmark = Hex("08 05000000 06000000 00 02000000 4162 01000000 01");
  const std::string all = Hex(code);
  // Guards the subtraction below: the sizes are unsigned and would wrap if less had been recorded
  // than the bookmark alone.
  ASSERT_GT(all.size(), bookmark.size());
  EXPECT_EQ(all.substr(all.size() - bookmark.size()), bookmark);
  EXPECT_NE(all.substr(0, 2), "08");
}

TEST_F(ResourceTest, ANewDocumentFreesTheTreeBelowTheRoot) {
  StartDocument(1);
  Canvas().SetBookmark(0, 0, u"A", 1, false);
  Canvas().SetBookmark(0, 0, u"A.1", 2, false);
  TQuibBookmark& root = Canvas().RootBookmark();

  // Clearing while closing leaves the tree for the output to write.
  Canvas().clearOnClose = true;
  quib.EndDocument();
  EXPECT_EQ(Outline(root), "[A[A.1]]");

  StartDocument(1);
  // The root outlives the document and is used again for the next one, so a reference to it stays
  // valid. References to nodes below it do not.
  EXPECT_EQ(&Canvas().RootBookmark(), &root);
  EXPECT_TRUE(root.Children().empty());
}

TEST_F(ResourceTest, ADeepTreeIsBuiltAndFreedWithoutRecursion) {
  StartDocument(1);
  TQuibBookmark* node = &Canvas().RootBookmark();
  constexpr int Depth = 200000;
  // Each new node becomes the parent of the next, giving a chain 200000 levels deep. Code that
  // called itself once per level could exhaust the stack here, both when finding the parent and
  // when freeing the nodes.
  for (int i = 0; i < Depth; ++i) node = &node->AddDescendant(1, 0, 0, u"x", false);
  // One level below the chain's last node, so the search for the parent has to walk the full
  // depth.
  Canvas().SetBookmark(0, 0, u"deepest", Depth + 1, false);
  EXPECT_EQ(node->Children().back()->Text(), u"deepest");
  Canvas().RootBookmark().Clear();
  EXPECT_TRUE(Canvas().RootBookmark().Children().empty());
}

}  // namespace
}  // namespace quib::testing
