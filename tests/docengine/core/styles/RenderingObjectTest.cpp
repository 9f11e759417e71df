// Rendering objects: style values as recorded properties, the own font, pen
// and brush feeding changes back, the style as a whole, resolved values.

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "docengine/core/environment/QuibEnvironment.h"
#include "tests/docengine/core/styles/RenderingTestSupport.h"

namespace quib::testing {
namespace {

using platform::TBrushStyle;
using platform::TFontStyle;
using platform::TPenStyle;

// The canvas is the current object after StartDocument, so its record comes without a naming
// record: opcode 27 and the size 12 as a 32-bit little-endian integer.
TEST_F(RenderingTest, CanvasFontSizeRecordsTheSizeOnceTheDocumentHasStarted) {
  StartDocument();
  canvas.Font().SetSize(12);
  EXPECT_EQ(Appended(), Hex("27 0C000000"));
  EXPECT_EQ(canvas.FontSize(), 12);
  EXPECT_TRUE(canvas.RenderingManager().GetParamAssigned(TStyleParam::stFontSize));

  // The same size again, through the font or the property: nothing.
  canvas.Font().SetSize(12);
  canvas.SetFontSize(12);
  EXPECT_EQ(Appended(), "");
}

// Opcode 67 names an object, with 00000000 for the text and FFFFFFFF for the canvas. Returning to
// the text after the canvas needs a new naming record, because a record applies to the object
// named last.
TEST_F(RenderingTest, SettersOnTwoObjectsNameTheObjectBeforeItsRecords) {
  StartDocument();
  text.SetFontBold(true);
  canvas.SetPenWidth(3);
  text.SetFontItalic(true);
  text.SetFontUnderline(true);  // still the current object: no second naming
  EXPECT_EQ(Appended(), Hex("67 00000000 3B 01"
                            "67 FFFFFFFF 2D 03000000"
                            "67 00000000 3C 01 3E 01"));
}

TEST_F(RenderingTest, EachKindOfValueIsRecordedWithItsOpcodeAndOperand) {
  StartDocument();
  // Integers and colours take four bytes, lowest first, so -7 is F9FFFFFF and 0x80000005 is
  // 05000080. Booleans and enumerated values take one byte. Texts have a kind byte, a 32-bit
  // length and the characters: "Courier New" is kind 0 and length 0B.
  const struct {
    const char* name;
    std::function<void()> set;
    const char* bytes;
  } cases[] = {
      {"integer", [&] { canvas.SetCharacterSpacing(-7); }, "1D F9FFFFFF"},
      {"system colour", [&] { canvas.SetFontColor(0x80000005); }, "24 05000080"},
      {"extended colour", [&] { canvas.SetBorderColorEx(0x01020304); }, "42 04030201"},
      {"charset as an integer", [&] { canvas.SetFontCharset(204); }, "23 CC000000"},
      {"text", [&] { canvas.SetFontName(u"Courier New"); }, "26 00 0B000000 436F7572696572204E6577"},
      {"Boolean", [&] { canvas.SetFontStrikeOut(true); }, "3D 01"},
      {"pen style byte", [&] { canvas.SetPenStyle(TPenStyle::psDot); }, "2C 02"},
      {"border style byte", [&] { canvas.SetBorderStyle(TQuibBorderStyle::brShadow); }, "46 09"},
      {"font case byte", [&] { canvas.SetFontCase(TFontCase::fcUpper); }, "3F 01"},
      {"text direction byte", [&] { canvas.SetTextDirection(TTextDirection::diRightToLeft); }, "62 01"},
      {"vertical alignment byte", [&] { canvas.SetVertAlignment(TVertAlignment::vaCenter); }, "4F 02"},
      {"bullet text", [&] { canvas.SetBullet(u"-"); }, "58 00 01000000 2D"},
      {"children style text", [&] { canvas.SetChildrenStyle(u""); }, ""},  // already empty
      {"bookmark level", [&] { canvas.SetBookmarkLevel(2); }, "59 02000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    // Appended moves its mark on, so each call shows just what was recorded since the one before.
    EXPECT_EQ(Appended(), Hex(c.bytes));
    // A repeated value records once.
    c.set();
    EXPECT_EQ(Appended(), "");
  }
}

TEST_F(RenderingTest, AnInheritedValueSetToTheSameValueStaysInherited) {
  DefineStyle(u"Body", u"FontSize=14");
  text.SetStyle(u"Parent=Body");
  StartDocument();
  // The setter compares with the value in effect, here the 14 that comes from Body. As they agree,
  // nothing is recorded and the parameter stays unassigned, so it keeps following the parent.
  text.SetFontSize(14);
  EXPECT_EQ(Appended(), "");
  EXPECT_FALSE(text.RenderingManager().GetParamAssigned(TStyleParam::stFontSize));

  // A different value is the object's own; the parent's later changes no
  // longer show through.
  text.SetFontSize(16);
  EXPECT_EQ(Appended(), Hex("67 00000000 27 10000000"));
  // Body is changed after the object got its own 16, which must win over the new 18.
  NamedStyle(u"Body").SetFontSize(18);
  EXPECT_EQ(text.FontSize(), 16);
}

TEST_F(RenderingTest, MarginsRecordEvenAnUnchangedValueAndSidesGoLeftTopRightBottom) {
  StartDocument();
  // Unlike the other setters, the common margin is written again even when it is already 50 (32 in
  // hex).
  canvas.SetMargins(50);
  canvas.SetMargins(50);
  EXPECT_EQ(Appended(), Hex("49 32000000 49 32000000"));
  EXPECT_EQ(canvas.LeftMargin(), 50);
  EXPECT_EQ(canvas.BottomMargin(), 50);

  // Each side has a record of its own, and only those that change are written: 10, 30 and 40 give
  // three records, and the top margin, still 50, gives none.
  canvas.SetMargins(10, 50, 30, 40);  // the top margin does not change
  EXPECT_EQ(Appended(), Hex("4A 0A000000 4C 1E000000 4D 28000000"));
  // With sides that differ there is no common value, and -1 stands for that.
  EXPECT_EQ(canvas.Margins(), -1);

  // The opcodes 43, 47, 45 and 40 are not in ascending order; it is the order of the sides that
  // counts.
  canvas.SetBorderMargins(1, 2, 3, 4);
  EXPECT_EQ(Appended(), Hex("43 01000000 47 02000000 45 03000000 40 04000000"));
  // The border margins differ, so their common value already reads -1.
  canvas.SetBorderMargins(-1);
  EXPECT_EQ(Appended(), "");
  EXPECT_EQ(canvas.BorderLeftMargin(), 1);
  // One record sets all four border sides, so the bottom margin changes from 4 to 6 without a
  // record of its own.
  canvas.SetBorderMargins(6);
  EXPECT_EQ(Appended(), Hex("44 06000000"));
  EXPECT_EQ(canvas.BorderBottomMargin(), 6);
}

TEST_F(RenderingTest, FontStyleSetsTheFourFlagsInTurn) {
  StartDocument();
  // Only flags that change are recorded, in the fixed order bold, italic, strike-out, underline,
  // whatever the order in the set. Bold and underline give two records here; the next call turns
  // both off and the other two on, which gives four.
  canvas.SetFontStyle({TFontStyle::fsUnderline, TFontStyle::fsBold});
  EXPECT_EQ(Appended(), Hex("3B 01 3E 01"));
  canvas.SetFontStyle({TFontStyle::fsItalic, TFontStyle::fsStrikeOut});
  EXPECT_EQ(Appended(), Hex("3B 00 3C 01 3D 01 3E 00"));
  EXPECT_EQ(canvas.FontStyle(), (TFontStyles{TFontStyle::fsItalic, TFontStyle::fsStrikeOut}));
}

TEST_F(RenderingTest, OwnFontPenAndBrushCarryChangesBackInTheirOrder) {
  StartDocument();
  platform::TFont font;
  font.SetName("Times New Roman");
  font.SetSize(14);
  font.SetCharset(238);
  font.SetColor(0x0000FF);
  font.SetStyle({TFontStyle::fsItalic});
  // Assign brings the values back in a fixed order: name, size, charset, colour, then style flags.
  // It does not follow the order in which the font was filled.
  canvas.Font().Assign(font);  // one change of five values
  EXPECT_EQ(Appended(), Hex("26 00 0F000000 54696D6573204E657720526F6D616E"
                            "27 0E000000 23 EE000000 24 FF000000 3C 01"));

  // The name in other letter case is another name.
  canvas.Font().SetName("TIMES NEW ROMAN");
  EXPECT_EQ(Appended(), Hex("26 00 0F000000 54494D4553204E455720524F4D414E"));

  platform::TPen pen;
  pen.SetColor(0x00FF00);
  pen.SetWidth(4);
  pen.SetStyle(TPenStyle::psDash);
  // The pen goes style, width, colour, while the brush below goes colour first and then style.
  canvas.Pen().Assign(pen);
  EXPECT_EQ(Appended(), Hex("2C 01 2D 04000000 2B 00FF0000"));

  platform::TBrush brush;
  brush.SetColor(0xFF0000);
  brush.SetStyle(TBrushStyle::bsDiagCross);
  canvas.Brush().Assign(brush);
  EXPECT_EQ(Appended(), Hex("29 0000FF00 2A 07"));

  // Reading gives the style's values and records nothing.
  canvas.SetFontSize(20);
  // Drops the record of the new size, so that the check further down sees only what the reads
  // might add.
  Appended();
  // The size was set on the canvas and not on this font, so the font has to take over the style's
  // current values when it is asked for.
  EXPECT_EQ(canvas.Font().Size(), 20);
  EXPECT_EQ(canvas.Pen().Width(), 4);
  EXPECT_EQ(canvas.Brush().Style(), TBrushStyle::bsDiagCross);
  EXPECT_EQ(Appended(), "");
  // The style's own font is another object than the copy.
  EXPECT_NE(&canvas.GetStyleFont(), &canvas.Font());
  EXPECT_EQ(canvas.GetStyleFont().Size(), 20);
}

TEST_F(RenderingTest, NothingIsRecordedWhileTheCanvasSaysSo) {
  // Before the document, with recording off, and without a canvas at all,
  // the style still changes.
  quib.CreateRecorder();
  // There is a recorder, but the document is not open yet. The style changes, and StartDocument
  // then begins with a fresh recorder.
  canvas.SetFontSize(11);
  StartDocument();
  // With recording off the sink answers no before it looks at the object, so the text does not
  // become the current object.
  sink.recording = false;
  text.SetFontSize(12);
  sink.recording = true;
  // The null sink stands for an object without a canvas; its setters must do without one.
  TestRenderingObject orphan(context, nullptr, TRecordedObjectRef::Content(1));
  orphan.SetFontSize(13);
  EXPECT_EQ(Appended(), "");
  EXPECT_EQ(canvas.FontSize(), 11);
  EXPECT_EQ(text.FontSize(), 12);
  EXPECT_EQ(orphan.FontSize(), 13);
  // No object was named either: the next record for the text names it.
  text.SetFontSize(14);
  EXPECT_EQ(Appended(), Hex("67 00000000 27 0E000000"));
}

// The style management switch is a setting of the shared environment. Its value is saved when the
// fixture is made and put back after each test, so that a test which turns it on does not affect
// later ones.
class RenderingStyleTest : public RenderingTest {
 protected:
  void TearDown() override { QuibEnvironment().OldStyleManagement = savedOldStyleManagement_; }

 private:
  bool savedOldStyleManagement_ = QuibEnvironment().OldStyleManagement;
};

TEST_F(RenderingStyleTest, StyleAppliesADefinitionAndIsRecordedEvenWhenEmpty) {
  DefineStyle(u"Heading", u"FontSize=16;FontBold=1");
  StartDocument();
  // A style text can mix a style name and single parameters. It is recorded as written, with its
  // length of 24 characters (18 in hex), and not as the values it leads to.
  text.SetStyle(u"Heading;Alignment=Center");
  EXPECT_EQ(text.FontSize(), 16);
  EXPECT_EQ(text.Alignment(), THorzAlignment::haCenter);
  text.SetStyle(u"");
  // An empty text applies nothing, so the 16 from Heading stays, yet it is still recorded, with
  // length 0.
  EXPECT_EQ(text.FontSize(), 16);
  EXPECT_EQ(Appended(), Hex("67 00000000 56 00 18000000 48656164696E673B416C69676E6D656E743D43656E746572"
                            "56 00 00000000"));
  EXPECT_EQ(text.Style(), text.RenderingManager().StyleDef());

  // The older management resets on an empty text and reads as a style name.
  QuibEnvironment().OldStyleManagement = true;
  text.SetStyle(u"Heading");
  EXPECT_EQ(text.Style(), u"Heading");
  text.SetStyle(u"");
  // Here the empty text does reset the style: the size is back to 10 instead of staying at 16.
  EXPECT_EQ(text.FontSize(), 10);
  EXPECT_EQ(text.Style(), u"");
}

TEST_F(RenderingStyleTest, StyleNameIsTheFirstNamedStyleWithTheSameValues) {
  DefineStyle(u"Plain", u"FontSize=12");
  DefineStyle(u"Body", u"FontSize=14");
  DefineStyle(u"Text", u"FontSize=14");
  EXPECT_EQ(text.StyleName(), u"");
  text.SetFontSize(14);
  // Body and Text both have size 14, and the one defined first is given. The name follows from the
  // values; the text was never linked to Body.
  EXPECT_EQ(text.StyleName(), u"Body");
  text.SetFontSize(13);
  EXPECT_EQ(text.StyleName(), u"");
}

TEST_F(RenderingTest, FontAngleIsTheDegreeAngleInRadians) {
  // The angle is kept in degrees: pi/4 becomes 45, and reading converts 45 back to radians.
  canvas.SetFontAngle(std::numbers::pi / 4);
  EXPECT_EQ(canvas.FontDegreeAngle(), 45);
  EXPECT_DOUBLE_EQ(canvas.FontAngle(), 45 * std::numbers::pi / 180);
  canvas.SetFontAngle(-std::numbers::pi);
  EXPECT_EQ(canvas.FontDegreeAngle(), -180);

  // NaN and infinity have no degree value, and 1e12 radians, finite as it is, makes about 5.7e13
  // degrees, far beyond a 32-bit integer. A refused value must leave the old angle of -180 in
  // place.
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e12}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ErrorText([&] { canvas.SetFontAngle(bad); }), "[Error#042]\r\nInvalid property value: FontAngle");
    EXPECT_EQ(canvas.FontDegreeAngle(), -180);
  }
}

TEST_F(RenderingTest, AutomaticAlignmentAndDirectionResolveByTheTextDirection) {
  using H = THorzAlignment;
  using D = TTextDirection;
  // An automatic direction resolves to left-to-right here, and an automatic alignment goes to the
  // side where the text starts. The leading margin follows the direction alone: centred
  // right-to-left text still has 30, the right margin.
  const struct {
    THorzAlignment alignment;
    TTextDirection direction;
    THorzAlignment realAlignment;
    TTextDirection realDirection;
    std::int32_t leadingMargin;
  } cases[] = {
      {H::haAuto, D::diLeftToRight, H::haLeft, D::diLeftToRight, 10},
      {H::haAuto, D::diRightToLeft, H::haRight, D::diRightToLeft, 30},
      {H::haAuto, D::diAuto, H::haLeft, D::diLeftToRight, 10},
      {H::haCenter, D::diRightToLeft, H::haCenter, D::diRightToLeft, 30},
      {H::haFullJustify, D::diAuto, H::haFullJustify, D::diLeftToRight, 10},
  };
  // Four different values, so that the leading margin found below shows which side it was taken
  // from.
  text.SetMargins(10, 20, 30, 40);
  for (const auto& c : cases) {
    text.SetAlignment(c.alignment);
    text.SetTextDirection(c.direction);
    EXPECT_EQ(text.GetRealAlignment(), c.realAlignment);
    EXPECT_EQ(text.GetRealTextDirection(), c.realDirection);
    EXPECT_EQ(text.GetLeadingMargin(), c.leadingMargin);
  }
}

TEST(RenderingObject, NoFileMarksASourceTextAsAValue) {
  // A character with code 1 is put before the text, and an empty text gets it too, so it remains
  // distinguishable from a plain empty one.
  EXPECT_EQ(TQuibRenderingObject::NoFile(u"picture.bmp"), u"\x01picture.bmp");
  EXPECT_EQ(TQuibRenderingObject::NoFile(u""), u"\x01");
}

}  // namespace
}  // namespace quib::testing
