// Style values: defaults, setters and their cross effects, live
// inheritance, parents that go, cycles, tab stops and extra parameters.

#include "tests/docengine/core/styles/StyleTestSupport.h"
#include "docengine/core/values/ColorNames.h"

namespace quib::testing {
namespace {

using Param = TStyleParam;

TEST_F(StyleTest, FreshStyleHoldsTheDefaults) {
  EXPECT_EQ(style.FontName(), u"Arial");
  EXPECT_EQ(style.FontSize(), 10);
  EXPECT_EQ(style.FontCharset(), DefaultCharset);
  EXPECT_EQ(style.Alignment(), THorzAlignment::haAuto);
  EXPECT_EQ(style.BrushStyle(), TBrushStyle::bsClear);
  EXPECT_EQ(style.BrushColor(), 0xFFFFFFu);
  EXPECT_EQ(style.BrushColorEx(), 0xFFFFFFu);
  EXPECT_EQ(style.FillColor(), 0xFFFFFFu);
  EXPECT_EQ(style.PenWidth(), 1);
  EXPECT_EQ(style.BorderWidth(), 1);
  EXPECT_EQ(style.BorderStyle(), TQuibBorderStyle::brNone);
  EXPECT_EQ(style.TextDirection(), TTextDirection::diLeftToRight);
  EXPECT_EQ(style.Margins(), 0);
  // The defaults above are readable although no parameter counts as assigned: the flag records an
  // explicit setting, not whether a value exists.
  for (std::size_t i = 0; i < StyleParamCount; ++i) EXPECT_FALSE(style.GetParamAssigned(static_cast<Param>(i)));
}

TEST_F(StyleTest, ColourAndItsExtendedValueAreSetTogether) {
  // A system colour keeps its symbolic value 0x8000000F in the plain property, while the extended
  // property receives the RGB value it resolves to, here 240 for each component.
  style.SetFontColor(*ColorFromName("clBtnFace"));
  EXPECT_EQ(style.FontColor(), 0x8000000Fu);
  EXPECT_EQ(style.FontColorEx(), RGBToColor(240, 240, 240));

  // Setting the extended value derives the plain one through ColorExToColor, so 50 percent gray
  // gives 128 in each of red, green and blue.
  const TColorEx halfGray = EncodeColorEx(TColorSpace::csGrayScale, 50);
  style.SetPenColorEx(halfGray);
  EXPECT_EQ(style.PenColorEx(), halfGray);
  EXPECT_EQ(style.PenColor(), ColorExToColor(halfGray));
  EXPECT_TRUE(style.GetParamAssigned(Param::stPenColor));

  // A value that is no colour changes nothing.
  style.SetBorderColor(0x123456);
  // The first twelve characters cover the error number and the carriage return after it, which
  // leaves the wording of the message free to change.
  EXPECT_EQ(ErrorText([&] { style.SetBorderColorEx(0xF0000000); }).substr(0, 12), "[Error#035]\r");
  EXPECT_EQ(style.BorderColor(), 0x123456u);
  EXPECT_EQ(style.BorderColorEx(), 0x123456u);
}

TEST_F(StyleTest, BrushColourAndClearStyleFollowEachOther) {
  // Colours carry red in the lowest byte, so this is pure red. Giving a clear brush a colour must
  // make it solid, or the colour would not show.
  style.SetBrushColor(0x0000FF);
  EXPECT_EQ(style.BrushStyle(), TBrushStyle::bsSolid);
  EXPECT_TRUE(style.GetParamAssigned(Param::stBrushStyle));

  // Returning to clear drops the red and puts white back into both colour properties.
  style.SetBrushStyle(TBrushStyle::bsClear);
  EXPECT_EQ(style.BrushStyle(), TBrushStyle::bsClear);
  EXPECT_EQ(style.BrushColor(), 0xFFFFFFu);
  EXPECT_EQ(style.BrushColorEx(), 0xFFFFFFu);

  TRenderingManager other(context);
  // A fresh style starts with a clear brush, so this checks the same switch to solid through the
  // extended setter. Full magenta and yellow leave only red, 0x0000FF.
  other.SetBrushColorEx(EncodeColorEx(TColorSpace::csCMYK, 0, 100, 100, 0));
  EXPECT_EQ(other.BrushColor(), 0x0000FFu);
  EXPECT_EQ(other.BrushStyle(), TBrushStyle::bsSolid);
  // A hatch keeps its colour.
  other.SetBrushStyle(TBrushStyle::bsCross);
  EXPECT_EQ(other.BrushColor(), 0x0000FFu);
}

TEST_F(StyleTest, FontSizeOfZeroOrBelowIsIgnored) {
  // Sizes that are not positive are dropped without an error, and they must not mark the parameter
  // as assigned, since that would cut it off from a parent.
  style.SetFontSize(0);
  style.SetFontSize(-4);
  EXPECT_EQ(style.FontSize(), 10);
  EXPECT_FALSE(style.GetParamAssigned(Param::stFontSize));
  style.SetFontSize(14);
  EXPECT_EQ(style.FontSize(), 14);
}

TEST_F(StyleTest, MarginsWriteFourSidesAndReadTheCommonValue) {
  style.SetMargins(50);
  EXPECT_EQ(style.Margins(), 50);
  for (const Param side : SidesOf(Param::stMargins)) EXPECT_TRUE(style.GetParamAssigned(side));
  style.SetTopMargin(70);
  // The common value exists only while the four sides agree. With 70 at the top and 50 elsewhere
  // the getter answers -1.
  EXPECT_EQ(style.Margins(), -1);
  quib.SetPageWidth(2100);
  quib.SetPageHeight(2970);
  // The rectangle holds edges, not widths: right is 2100 - 50 = 2050 and bottom is 2970 - 50 =
  // 2920.
  EXPECT_EQ(style.MarginsRect(), (TRect{50, 70, 2050, 2920}));

  style.SetBorderMargins(3);
  style.SetBorderRightMargin(4);
  EXPECT_EQ(style.BorderMargins(), -1);
  EXPECT_EQ(style.BorderLeftMargin(), 3);
}

TEST_F(StyleTest, FontStyleSetsTheFourFlags) {
  style.SetFontStyle({TFontStyle::fsBold, TFontStyle::fsStrikeOut});
  EXPECT_TRUE(style.FontBold());
  EXPECT_FALSE(style.FontItalic());
  EXPECT_TRUE(style.FontStrikeOut());
  EXPECT_FALSE(style.FontUnderline());
  EXPECT_EQ(style.FontStyle(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsStrikeOut}));
  // Flags missing from the set are written as false and still count as assigned, so italic and
  // underline no longer come from a parent.
  for (const Param flag : {Param::stFontBold, Param::stFontItalic, Param::stFontUnderline, Param::stFontStrikeOut}) {
    EXPECT_TRUE(style.GetParamAssigned(flag));
  }
}

TEST_F(StyleTest, UnassignedParametersAreReadFromTheParentAtEachRead) {
  TRenderingManager& body = DefineStyle(u"Body", u"0;FontName=Times New Roman;FontColor=Navy;Tab1=40");
  style.LoadFromStyleDef(u"Parent=Body;FontSize=9", &style);
  EXPECT_EQ(style.Parent(), &body);
  EXPECT_EQ(style.FontName(), u"Times New Roman");
  EXPECT_EQ(style.FontSize(), 9);
  // Navy is 0x800000 because blue sits in the highest of the three colour bytes.
  EXPECT_EQ(style.FontColorEx(), 0x800000u);
  EXPECT_EQ(style.GetTabStop(0), 40);

  // Both values change in the parent after the link was made. The name follows because the style
  // never assigned it; the size stays 9 because the style did.
  body.SetFontName(u"Courier New");
  body.SetFontSize(20);
  EXPECT_EQ(style.FontName(), u"Courier New");
  EXPECT_EQ(style.FontSize(), 9);

  // An assigned flag taken back reads the parent again.
  style.SetParamAssigned(Param::stFontSize, false);
  EXPECT_EQ(style.FontSize(), 20);
}

TEST_F(StyleTest, ParentThatGoesLeavesItsLookWithTheStylesBasedOnIt) {
  TRenderingManager& body = DefineStyle(u"Body", u"0;FontName=Times New Roman;LeftMargin=30;Tab1=40;Tab2=80");
  body.Define(u"ReadOnly", TQuibVariant::UString(u"1"));
  style.LoadFromStyleDef(u"Parent=Body;FontSize=9;CanPrint=0", &style);
  // The definition is taken while the parent still exists, to be compared with the one after it
  // has gone.
  const std::u16string look = style.StyleDef();

  // Clearing the named styles removes the parent, so from here on only the dependent style is
  // read, no longer body.
  Named().Clear();

  EXPECT_EQ(style.Parent(), nullptr);
  EXPECT_EQ(style.StyleDef(), look);
  EXPECT_EQ(style.FontName(), u"Times New Roman");
  EXPECT_EQ(style.Tabs(), (std::vector<std::int32_t>{40, 80}));
  TParamLines extra;
  style.MakeFullExtraParams(extra);
  // The inherited entry was copied as well, and it stays ahead of the style's own.
  EXPECT_EQ(extra.Lines(), (std::vector<std::u16string>{u"ReadOnly=1", u"CanPrint=0"}));
}

TEST_F(StyleTest, StyleCannotBecomeItsOwnAncestor) {
  TRenderingManager& a = DefineStyle(u"A", u"0;FontSize=11");
  TRenderingManager& b = DefineStyle(u"B", u"Parent=A");
  const std::string circular = "[Error#014]\r\nCircular reference in style sheet: ";

  EXPECT_EQ(ErrorText([&] { a.Define(u"Parent", TQuibVariant::UString(u"A")); }), circular + "A");
  // B already has A as parent, so accepting this would close the loop A, B, A. The message names
  // the parent that was refused.
  EXPECT_EQ(ErrorText([&] { a.Define(u"Parent", TQuibVariant::UString(u"B")); }), circular + "B");
  // Copying B would give A B's parent, A itself.
  EXPECT_EQ(ErrorText([&] { a.Define(u"Model", TQuibVariant::UString(u"B")); }), circular + "A");
  EXPECT_EQ(ErrorText([&] { a.LoadFromStyleDef(u"B", nullptr); }), circular + "A");

  // Four refused attempts must leave A a root with its own size, which B still reads through it.
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(a.FontSize(), 11);
  EXPECT_EQ(b.FontSize(), 11);
}

TEST_F(StyleTest, TabStopsStayAscendingAndDefaultToHalfInches) {
  style.DefineTab(100);
  style.DefineTab(50);
  style.DefineTab(100);
  style.DefineTab(0);
  style.DefineTab(-20);
  // The list is sorted, the second 100 is not added, and zero and negative positions are ignored.
  EXPECT_EQ(style.Tabs(), (std::vector<std::int32_t>{50, 100}));
  EXPECT_EQ(style.GetTabStop(1), 100);
  // An index past the last stop gives 0, which cannot be mistaken for a stop because 0 is never
  // stored.
  EXPECT_EQ(style.GetTabStop(2), 0);

  // Tenths of a millimetre: half an inch is 127.
  struct Case {
    std::int32_t x, origin, next, nextRtl;
  };
  // Stops count from the origin and must lie strictly beyond the position. For x 60 and origin 10
  // the distance is 50, so the stop at 50 is passed over and 10 + 100 = 110 results. Beyond the
  // last stop the default grid applies: 300 lies between 254 and 381.
  for (const Case c : {Case{120, 0, 127, -127}, Case{30, 0, 50, -50}, Case{10, 20, 70, -30},
                       Case{60, 10, 110, -90}, Case{300, 0, 381, -381}}) {
    EXPECT_EQ(style.NextTabPos(c.x, c.origin), c.next) << c.x << " " << c.origin;
    // The position is mirrored about the origin: 60 with origin 10 becomes -40, and the next stop
    // to the left is 10 - 100 = -90.
    EXPECT_EQ(style.NextTabPosRTL(c.origin - (c.x - c.origin), c.origin), c.nextRtl) << c.x << " " << c.origin;
  }

  TRenderingManager child(context);
  TRenderingManager& parent = DefineStyle(u"P", u"0;Tab1=200");
  child.Define(u"Parent", TQuibVariant::UString(u"P"));
  EXPECT_EQ(child.GetTabStop(0), 200);
  EXPECT_EQ(child.NextTabPos(10, 0), 200);
  child.DefineTab(60);
  EXPECT_EQ(child.GetTabStop(0), 60);
  // One own stop replaces the inherited list as a whole, so the parent's 200 does not appear
  // behind the 60.
  EXPECT_EQ(child.GetTabStop(1), 0);
  parent.ClearTabs();
  style.ClearTabs();
  EXPECT_EQ(style.NextTabPos(0, 0), 127);
}

TEST_F(StyleTest, ExtraParametersOfTheParentComeFirst) {
  TRenderingManager& field = DefineStyle(u"Field", u"0;MaxLength=10;Required=1");
  style.Define(u"Parent", TQuibVariant::UString(u"Field"));
  style.Define(u"maxlength", TQuibVariant::Integer(20));
  style.Define(u"Visible", TQuibVariant::Boolean(false));
  TParamLines full;
  style.MakeFullExtraParams(full);
  // Names match without regard to case. The style's entry takes the parent's place in the order,
  // with its own spelling and value; names the parent lacks are appended.
  EXPECT_EQ(full.Lines(), (std::vector<std::u16string>{u"maxlength=20", u"Required=1", u"Visible=0"}));
  // Merging must not write into the parent, which keeps its 10.
  EXPECT_EQ(field.ExtraParams().Lines(), (std::vector<std::u16string>{u"MaxLength=10", u"Required=1"}));
}

TEST_F(StyleTest, ResetForgetsEverything) {
  style.LoadFromStyleDef(u"Parent=0;FontSize=30;Tab1=5;Password=1", &style);
  // Set by hand so that the check after Reset has something to clear.
  style.SetLoaded(true);
  style.Reset();
  EXPECT_EQ(style.StyleDef(), u"0");
  EXPECT_EQ(style.Parent(), nullptr);
  EXPECT_TRUE(style.Tabs().empty());
  EXPECT_TRUE(style.ExtraParams().Empty());
  EXPECT_FALSE(style.Loaded());
  EXPECT_FALSE(style.GetParamAssigned(Param::stFontSize));
}

}  // namespace
}  // namespace quib::testing
