// A style taken from a rich-text selection, read through the selection
// interface the rich-text reader implements.

#include "tests/docengine/core/styles/StyleTestSupport.h"
#include "docengine/core/styles/RichEditStyle.h"

namespace quib::testing {
namespace {

// Hands out its public fields unchanged, so a test alters them between loads to describe the next
// selection. The length of 5 makes it a non-empty selection by default.
class FakeSelection : public TRichEditSelection {
 public:
  TRichTextAttributes SelAttributes() const override { return text; }
  TRichParagraphAttributes Paragraph() const override { return paragraph; }
  std::int32_t SelLength() const override { return length; }

  TRichTextAttributes text{u"Courier New", 12, 204, 0x0000FF, {platform::TFontStyle::fsItalic}};
  TRichParagraphAttributes paragraph;
  std::int32_t length = 5;
};

class RichEditStyleTest : public StyleTest {
 protected:
  // With points as the length unit, the expected indents and tabs can be read directly from the
  // selection's numbers.
  RichEditStyleTest() { quib.SetLengthUnit(TLengthUnit::luPoint); }
  FakeSelection selection;
};

TEST_F(RichEditStyleTest, TakesFontParagraphAndTabs) {
  // The selection's left indent is relative to its first line, while the style measures the first
  // line from its left indent. So 10 and 20 become a left indent of 10 + 20 = 30 and a first
  // indent of -20.
  selection.paragraph = {TAlignment::taCenter, 10, 20, 5, false, {36, 72}, {}, {}};
  // This tab and the bullet below must be gone after loading: the paragraph has tabs of its own
  // and no bullet.
  style.DefineTab(500);
  style.SetBullet(u"*");
  style.LoadFromRichEdit(selection);

  EXPECT_EQ(style.StyleDef(),
            u"0;FontName=Courier New;FontSize=12;FontCharset=Russian;FontColor=Red;FontItalic=1;Alignment=Center;"
            u"Indent=30;LeftIndent=30;RightIndent=5;FirstIndent=-20;Tab1=36;Tab2=72");
  EXPECT_TRUE(style.GetParamAssigned(TStyleParam::stFontName));
}

TEST_F(RichEditStyleTest, LeftAlignedParagraphKeepsAJustifiedStyle) {
  const std::pair<THorzAlignment, THorzAlignment> cases[] = {
      {THorzAlignment::haFullJustify, THorzAlignment::haFullJustify},
      {THorzAlignment::haAuto, THorzAlignment::haLeft},
      {THorzAlignment::haRight, THorzAlignment::haLeft},
  };
  for (const auto& [before, after] : cases) {
    style.SetAlignment(before);
    // The paragraph is left-aligned in each pass. Only full justification survives that; automatic
    // and right alignment become left.
    style.LoadFromRichEdit(selection);
    EXPECT_EQ(style.Alignment(), after);
  }
  selection.paragraph.Alignment = TAlignment::taRightJustify;
  style.LoadFromRichEdit(selection);
  EXPECT_EQ(style.Alignment(), THorzAlignment::haRight);
}

TEST_F(RichEditStyleTest, BulletedParagraphGetsAHangingSymbolBullet) {
  selection.paragraph.Bulleted = true;
  style.LoadFromRichEdit(selection);
  // An eighth of an inch is 9 points.
  EXPECT_EQ(style.FirstIndent(), -9);
  EXPECT_EQ(style.LeftIndent(), 9);
  EXPECT_EQ(style.Bullet(), u"\u00B7");
  EXPECT_EQ(style.BulletStyle(), u"FontName=Symbol");

  // An empty selection gets the hanging indent but no bullet text or bullet style, and those of
  // the previous load are removed.
  selection.length = 0;
  selection.paragraph.FirstIndent = 30;
  selection.paragraph.LeftIndent = 0;
  style.LoadFromRichEdit(selection);
  EXPECT_EQ(style.FirstIndent(), -9);
  // The 30 already leaves room for the 9 points of hang, so nothing is added. In the first load
  // the indent was 0 and had to become 9.
  EXPECT_EQ(style.LeftIndent(), 30);
  EXPECT_EQ(style.Bullet(), u"");
  EXPECT_EQ(style.BulletStyle(), u"");

  // A hanging indent of its own stays.
  selection.paragraph.LeftIndent = 15;
  style.LoadFromRichEdit(selection);
  EXPECT_EQ(style.FirstIndent(), -15);
  EXPECT_EQ(style.LeftIndent(), 45);
}

// A list item's label is its bullet, in the font its list names, shown as
// it stands.
TEST_F(RichEditStyleTest, AListParagraphGetsItsLabelAsItsBullet) {
  selection.paragraph.ListLabel = u"1.";
  style.LoadFromRichEdit(selection);
  EXPECT_EQ(style.FirstIndent(), -9);
  EXPECT_EQ(style.Bullet(), u"1.");
  EXPECT_EQ(style.BulletStyle(), u"");
  EXPECT_TRUE(style.BulletIsLabel());

  selection.paragraph.ListLabel = u"o";
  selection.paragraph.ListLabelFont = u"Courier New";
  style.LoadFromRichEdit(selection);
  EXPECT_EQ(style.Bullet(), u"o");
  EXPECT_EQ(style.BulletStyle(), u"FontName=Courier New");

  // A bullet of the program's own is numbered again.
  style.SetBullet(u"1.");
  EXPECT_FALSE(style.BulletIsLabel());
  selection.paragraph = {};
  style.LoadFromRichEdit(selection);
  EXPECT_EQ(style.Bullet(), u"");
  EXPECT_FALSE(style.BulletIsLabel());
}

TEST_F(RichEditStyleTest, ParentIsDroppedKeepingItsValues) {
  // Pen width, space after and the extra parameter have no counterpart in the selection, so they
  // must be copied into the style before the parent goes. The tab does have one, and the
  // paragraph's empty list replaces it.
  DefineStyle(u"Body", u"0;PenWidth=4;SpaceAfter=6;Tab1=100;Required=1");
  style.LoadFromStyleDef(u"Parent=Body", &style);
  selection.paragraph.Tabs = {};
  style.LoadFromRichEdit(selection);
  EXPECT_EQ(style.Parent(), nullptr);
  EXPECT_EQ(style.PenWidth(), 4);
  EXPECT_EQ(style.SpaceAfter(), 6);
  EXPECT_TRUE(style.Tabs().empty());
  EXPECT_EQ(style.ExtraParams().Value(u"Required"), u"1");
}

}  // namespace
}  // namespace quib::testing
