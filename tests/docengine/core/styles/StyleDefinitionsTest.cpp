// Style definition texts: Define by key, loading texts over models, the
// text a style is written as, and the model "0".

#include "tests/docengine/core/styles/StyleTestSupport.h"

namespace quib::testing {
namespace {

using Param = TStyleParam;

// Wraps the words in a string variant, so that Define has to read them as text. Integer, Boolean
// and Double variants are passed directly where their own handling is under test.
TQuibVariant Text(std::u16string_view text) { return TQuibVariant::UString(std::u16string(text)); }

// Composes the whole expected message for error 044 around the key exactly as the caller spelled
// it. For FontSize this gives "[Error#044]\r\nInvalid style parameter: FontSize", so a check fails
// if the right error names the wrong key.
std::string InvalidParameter(std::string_view key) {
  return ComposeErrorMessage(ErrorKind, "044:Invalid style parameter", key);
}

TEST_F(StyleTest, DefineReadsEveryTextForm) {
  struct Case {
    std::u16string_view key;
    std::u16string_view value;
    Param param;
    std::u16string_view def;  // ParamDef afterwards
  };
  // Keys and enumeration names match in any letter case, and enclosing quotes are dropped, though
  // a lone quote stays as the bullet. "$10" is hexadecimal and reads as 16. Charset 238 is written
  // back by name, while 1 and 2 stay numbers. A list of four margins runs left, top, right,
  // bottom, so the bottom one is 40; in "5,x,5,5" the unreadable top side counts as 0 instead of
  // failing the definition.
  const Case cases[] = {
      {u"alignment", u"center", Param::stAlignment, u"Center"},
      {u"Alignment", u"3", Param::stAlignment, u"FullJustify"},
      {u"VertAlignment", u"\"BOTTOM\"", Param::stVertAlignment, u"Bottom"},
      {u"TextDirection", u"RightToLeft", Param::stTextDirection, u"RightToLeft"},
      {u"FontCase", u"everyfirstupper", Param::stFontCase, u"EveryFirstUpper"},
      {u"BorderStyle", u"RoundRect", Param::stBorderStyle, u"RoundRect"},
      {u"PenStyle", u"DashDot", Param::stPenStyle, u"DashDot"},
      {u"BrushStyle", u"4", Param::stBrushStyle, u"4"},
      {u"FontCharset", u"greek", Param::stFontCharset, u"Greek"},
      {u"FontCharset", u"238", Param::stFontCharset, u"EastEurope"},
      {u"FontCharset", u"1", Param::stFontCharset, u"1"},
      {u"FontCharset", u"2", Param::stFontCharset, u"2"},
      {u"FontBold", u"True", Param::stFontBold, u"1"},
      {u"FontItalic", u"1", Param::stFontItalic, u"1"},
      {u"FontUnderline", u"false", Param::stFontUnderline, u"0"},
      {u"FontColor", u"Navy", Param::stFontColor, u"Navy"},
      {u"FontColor", u"\"255, 0, 0\"", Param::stFontColor, u"Red"},
      {u"PenColor", u"1,2,3", Param::stPenColor, u"1,2,3"},
      {u"BorderColor", u"BtnFace", Param::stBorderColor, u"BtnFace"},
      {u"FontName", u"\"Times New Roman\"", Param::stFontName, u"Times New Roman"},
      {u"Bullet", u"\"", Param::stBullet, u"\""},
      {u"FontSize", u"$10", Param::stFontSize, u"16"},
      {u"Indent", u"30", Param::stLeftIndent, u"30"},
      {u"Margins", u"10", Param::stMargins, u"10"},
      {u"Margins", u"\"10, 20, 30, 40\"", Param::stBottomMargin, u"40"},
      {u"BorderMargins", u"5,x,5,5", Param::stBorderTopMargin, u"0"},
  };
  for (const Case& c : cases) {
    // A new style for each row keeps a value set by an earlier row, such as one of the four
    // charsets, from making a later row pass.
    TRenderingManager s(context);
    s.Define(c.key, Text(c.value));
    EXPECT_EQ(Utf8(s.ParamDef(c.param)), Utf8(c.def)) << Utf8(c.key) << "=" << Utf8(c.value);
  }
}

// An integer for an enumeration is taken as its ordinal and one for Margins sets all sides, so 7
// can be read back as a single number. Colours hold red in the low byte, which makes 0x00FF00
// Lime.
TEST_F(StyleTest, DefineTakesIntegersAsOrdinalsAndSides) {
  style.Define(u"Alignment", TQuibVariant::Integer(2));
  EXPECT_EQ(style.Alignment(), THorzAlignment::haCenter);
  style.Define(u"Margins", TQuibVariant::Integer(7));
  EXPECT_EQ(style.Margins(), 7);
  style.Define(u"FontColor", TQuibVariant::Integer(0x00FF00));
  EXPECT_EQ(style.ParamDef(Param::stFontColor), u"Lime");
  style.Define(u"FontBold", TQuibVariant::Boolean(true));
  EXPECT_TRUE(style.FontBold());
  style.Define(u"TAB", TQuibVariant::Integer(90));
  style.Define(u"tabs", Text(u"45"));
  // TAB and tabs both add a position instead of replacing the list, and the list is kept sorted:
  // 90 goes in first, then 45, and 45 is read back first.
  EXPECT_EQ(style.Tabs(), (std::vector<std::int32_t>{45, 90}));
  style.Define(u"CheckMark", TQuibVariant::Integer(3));
  // CheckMark is accepted although it sets no style value; it is kept as a line among the extra
  // parameters. An unknown key such as Bogus is refused in the next test, so extras are a known
  // set and not a catch-all.
  EXPECT_EQ(style.ExtraParams().Lines(), (std::vector<std::u16string>{u"CheckMark=3"}));

  // Whether a number is accepted depends on the parameter. FontCase takes names and refuses 1, a
  // Double is refused for Margins even when it is whole, and 3 is refused for VertAlignment
  // although Alignment reads the same number as FullJustify.
  EXPECT_EQ(ErrorText([&] { style.Define(u"FontCase", TQuibVariant::Integer(1)); }), InvalidParameter("FontCase"));
  EXPECT_EQ(ErrorText([&] { style.Define(u"Margins", TQuibVariant::Double(5)); }), InvalidParameter("Margins"));
  EXPECT_EQ(ErrorText([&] { style.Define(u"VertAlignment", TQuibVariant::Integer(3)); }),
            InvalidParameter("VertAlignment"));
}

TEST_F(StyleTest, DefineFailuresAreInvalidParameterWithTheKey) {
  DefineStyle(u"Body", u"0;FontSize=12");
  // The pairs cover unknown names, numbers out of range, wrong counts and unknown keys. Two
  // margins are refused because a list needs all four sides, and 300 is too large for a colour
  // part. A Parent or Model that names no style is reported here as an invalid parameter, not as a
  // style not found.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"Alignment", u"Justify"},   {u"Alignment", u"7"},       {u"Margins", u"10,20"},
      {u"FontSize", u"ten"},        {u"FontBold", u"maybe"},    {u"FontColor", u"Nocolour"},
      {u"FontColor", u"1,2,300"},   {u"FontCharset", u"Latin"}, {u"FontCharset", u"3"},
      {u"FontCase", u"1"},          {u"BorderStyle", u"2"},     {u"Bogus", u"1"},
      {u"AutoPageFeed", u"True"},   {u"Parent", u"Nowhere"},    {u"Model", u"Nowhere"},
      {u"Model", u""},              {u"Tab3", u"x"},            {u"", u""},
  };
  // Sets a value that is not the default, so that the check after the loop can tell an untouched
  // style from one that was reset.
  style.SetFontSize(14);
  for (const auto& [key, value] : cases) {
    EXPECT_EQ(ErrorText([&] { style.Define(key, Text(value)); }), InvalidParameter(Utf8(key))) << Utf8(key);
  }
  // A failing definition leaves what was set before.
  EXPECT_EQ(style.StyleDef(), u"0;FontSize=14");
}

TEST_F(StyleTest, ATextLoadedAgainLoadsAndFailsAsItDidTheFirstTime) {
  // Texts are read once and kept; the second load of each comes from what
  // the first one read.
  DefineStyle(u"Body", u"0;FontSize=12");
  const std::pair<std::u16string_view, std::u16string_view> failing[] = {
      {u"Margins", u"10,20"}, {u"FontSize", u"ten"},      {u"FontColor", u"Nocolour"},
      {u"BorderStyle", u"2"}, {u"Parent", u"Nowhere"},    {u"Tab3", u"x"},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& [key, value] : failing) {
      // The failing item comes after valid ones, so the error must name the key of the item that
      // failed and not the first key of the text.
      const std::u16string text = u"0;FontSize=12;" + std::u16string(key) + u"=" + std::u16string(value);
      EXPECT_EQ(ErrorText([&] { style.LoadFromStyleDef(text, &style); }), InvalidParameter(Utf8(key)))
          << Utf8(key) << " round " << round;
    }
  }

  const std::u16string_view text =
      u"Parent=Body;FontName=\"Courier New\";FontColor=Navy;Margins=1,2,3,4;Alignment=center;FontBold=True";
  TRenderingManager first(context);
  TRenderingManager second(context);
  first.LoadFromStyleDef(text, &first);
  second.LoadFromStyleDef(text, &second);
  // The second style must match the first in every form of value used: an inherited size, a quoted
  // name, a colour, a list, an enumeration and a flag.
  for (const TRenderingManager* loaded : {&first, &second}) {
    EXPECT_EQ(loaded->Parent(), Named().FindStyle(u"Body", TFindStyleMode::fsFind));
    EXPECT_EQ(loaded->FontName(), u"Courier New");
    EXPECT_EQ(loaded->FontSize(), 12);
    EXPECT_EQ(loaded->ParamDef(Param::stFontColor), u"Navy");
    EXPECT_EQ((std::array{loaded->LeftMargin(), loaded->TopMargin(), loaded->RightMargin(), loaded->BottomMargin()}),
              (std::array{1, 2, 3, 4}));
    EXPECT_EQ(loaded->ParamDef(Param::stAlignment), u"Center");
    EXPECT_TRUE(loaded->FontBold());
  }
  // The lines each style keeps are its own.
  first.Params().SetValue(u"FontBold", u"False");
  EXPECT_EQ(second.Params().Value(u"FontBold"), u"True");
  // A third load after the edit to the first style shows that the edit did not reach the kept
  // reading of the text: FontBold is still True, and all six items are there.
  TRenderingManager third(context);
  third.LoadFromStyleDef(text, &third);
  EXPECT_EQ(third.Params().Value(u"FontBold"), u"True");
  EXPECT_EQ(third.Params().Lines().size(), 6u);
}

// Defining Parent drops the values the style had assigned itself, so the 9 is lost and the size
// comes from Body as 12. With single Define calls the parent therefore has to come first.
TEST_F(StyleTest, ParentGivenLastLosesWhatWasDefinedBefore) {
  DefineStyle(u"Body", u"0;FontName=Courier New;FontSize=12");
  style.Define(u"FontSize", Text(u"9"));
  style.Define(u"Parent", Text(u"Body"));
  EXPECT_EQ(style.FontSize(), 12);

  // A definition text applies its parent first.
  TRenderingManager other(context);
  other.LoadFromStyleDef(u"FontSize=9;Parent=Body", &other);
  EXPECT_EQ(other.FontSize(), 9);
  EXPECT_EQ(other.FontName(), u"Courier New");
  // BaseStyle is another key for the parent. FontBold stands before it in the text and still
  // survives, and FontName counts as inherited from Body, not as assigned.
  other.LoadFromStyleDef(u"FontBold=1;BaseStyle=Body;FontSize=8", &other);
  EXPECT_EQ(other.FontSize(), 8);
  EXPECT_TRUE(other.FontBold());
  EXPECT_FALSE(other.GetParamAssigned(Param::stFontName));
}

// The second argument is the style to start from when the text names no model. Passing the style
// itself keeps its present values, so Courier New survives the first load; a null pointer starts
// from the defaults.
TEST_F(StyleTest, DefinitionTextsLoadOverTheirModel) {
  DefineStyle(u"Heading", u"0;FontSize=16;FontBold=1;Alignment=Center");
  style.SetFontName(u"Courier New");

  style.LoadFromStyleDef(u"FontSize=12", &style);
  EXPECT_EQ(style.StyleDef(), u"0;FontName=Courier New;FontSize=12");
  // A leading item without "=" names the model, whose values replace those of the style before the
  // other items apply. With "0" the font name set earlier is gone.
  style.LoadFromStyleDef(u"0;FontSize=12", &style);
  EXPECT_EQ(style.StyleDef(), u"0;FontSize=12");
  style.LoadFromStyleDef(u"Heading;FontItalic=1", &style);
  EXPECT_EQ(style.StyleDef(), u"0;FontSize=16;FontBold=1;FontItalic=1;Alignment=Center");
  // A text may consist of the model's name alone, matched in any letter case. The italic flag from
  // the load before does not survive.
  style.LoadFromStyleDef(u"heading", &style);
  EXPECT_EQ(style.StyleDef(), u"0;FontSize=16;FontBold=1;Alignment=Center");
  style.LoadFromStyleDef(u"Model=0;FontItalic=1", &style);
  EXPECT_EQ(style.StyleDef(), u"0;FontItalic=1");
  // Model is applied first wherever it stands in the text, as Parent is.
  style.LoadFromStyleDef(u"FontBold=1;Model=Heading", &style);
  EXPECT_EQ(style.StyleDef(), u"0;FontSize=16;FontBold=1;Alignment=Center");
  style.LoadFromStyleDef(u"0", &style);
  EXPECT_EQ(style.StyleDef(), u"0");

  TRenderingManager copy(context);
  copy.LoadFromStyleDef(u"", nullptr);
  EXPECT_EQ(copy.StyleDef(), u"0");
  copy.LoadFromStyleDef(u"", Named().FindStyle(u"Heading", TFindStyleMode::fsFind));
  EXPECT_EQ(copy.StyleDef(), u"0;FontSize=16;FontBold=1;Alignment=Center");

  // An unknown leading name raises error 066 with the name of the style, unlike an unknown style
  // given under the key Parent, which raises error 044 with the key.
  EXPECT_EQ(ErrorText([&] { style.LoadFromStyleDef(u"Nope;FontBold=1", &style); }),
            "[Error#066]\r\nStyle not found: Nope");
  EXPECT_EQ(ErrorText([&] { style.LoadFromStyleDef(u"Nope", &style); }), "[Error#066]\r\nStyle not found: Nope");
  EXPECT_EQ(ErrorText([&] { style.LoadFromStyleDef(u"Margins=10,20", &style); }), InvalidParameter("Margins"));
  // The text after the last ";" is an item, even when empty.
  EXPECT_EQ(ErrorText([&] { style.LoadFromStyleDef(u"0;FontSize=12;", &style); }), InvalidParameter(""));
  // Loading does not roll back. The items before the failing one stay applied, here a size of 12,
  // and the kept lines include the empty item that failed.
  EXPECT_EQ(style.FontSize(), 12);
  EXPECT_EQ(style.Params().Lines(), (std::vector<std::u16string>{u"0", u"FontSize=12", u""}));
}

// Setting a brush colour also turns the brush style from its default, clear, to Solid, so both are
// written. Without the style in the text, the round trip would depend on that side effect.
TEST_F(StyleTest, StyleDefWritesTheEffectiveValuesThatDifferFromTheDefaults) {
  EXPECT_EQ(style.StyleDef(), u"0");
  style.SetBrushColor(0x0000FF);
  EXPECT_EQ(style.StyleDef(), u"0;BrushColor=Red;BrushStyle=Solid");

  struct Case {
    std::u16string_view def;
    std::u16string_view written;
  };
  // The output follows a fixed order, whatever the order of the source, so Tab1 moves behind
  // FontSize. Margins are written side by side and zero sides are left out: "0,5,0,0" becomes
  // TopMargin=5 alone. Indent=30 also yields LeftIndent=30. Charset 1 is the default and
  // disappears, while 2 is written. Values that contain ";" are quoted, or they would split into
  // separate items when loaded.
  const Case cases[] = {
      {u"FontName=Times New Roman;Tab1=100;FontSize=12", u"0;FontName=Times New Roman;FontSize=12;Tab1=100"},
      {u"Indent=30", u"0;Indent=30;LeftIndent=30"},
      {u"Margins=0,5,0,0;BorderMargins=2", u"0;TopMargin=5;BorderLeftMargin=2;BorderTopMargin=2;"
                                           u"BorderRightMargin=2;BorderBottomMargin=2"},
      {u"FontColor=10,20,30;PenStyle=Clear;FontCharset=2", u"0;FontCharset=2;FontColor=10,20,30;PenStyle=Clear"},
      {u"Bullet=\"a;b\";TitleStyle=\"FontName=Arial;FontBold=1\"",
       u"0;Bullet=\"a;b\";TitleStyle=\"FontName=Arial;FontBold=1\""},
      {u"FontCharset=1;FontCase=Upper;VertAlignment=Center;BookmarkLevel=2",
       u"0;FontCase=Upper;VertAlignment=Center;BookmarkLevel=2"},
  };
  for (const Case& c : cases) {
    TRenderingManager s(context);
    s.LoadFromStyleDef(c.def, nullptr);
    EXPECT_EQ(Utf8(s.StyleDef()), Utf8(c.written)) << Utf8(c.def);
    // The text loads back to the same look.
    TRenderingManager again(context);
    again.LoadFromStyleDef(s.StyleDef(), nullptr);
    EXPECT_EQ(Utf8(again.StyleDef()), Utf8(c.written));
    // Comparing the values themselves shows that the quotes added for writing are taken off again
    // on loading, which equal texts alone would not prove.
    EXPECT_EQ(again.Bullet(), s.Bullet());
    EXPECT_EQ(again.TitleStyle(), s.TitleStyle());
  }
}

TEST_F(StyleTest, StyleDefStandsOnItsOwnWithoutTheParent) {
  DefineStyle(u"Body", u"0;FontName=Times New Roman;FontCharset=Greek;Tab1=50;Tab2=150");
  // Charset 1 is assigned here to override the parent's Greek. It is left out of the written text
  // because values are compared with the defaults and not with the parent; the text starts from
  // "0", so the default applies there anyway.
  style.LoadFromStyleDef(u"Parent=Body;FontCharset=1;PenWidth=3", &style);
  const std::u16string def = style.StyleDef();
  // The font name and the two tabs belong to Body and are written out as if they were the style's
  // own.
  EXPECT_EQ(def, u"0;FontName=Times New Roman;PenWidth=3;Tab1=50;Tab2=150");

  TRenderingManager alone(context);
  alone.LoadFromStyleDef(def, nullptr);
  EXPECT_EQ(alone.Parent(), nullptr);
  EXPECT_EQ(alone.FontCharset(), DefaultCharset);
  EXPECT_EQ(alone.StyleDef(), def);
}

TEST_F(StyleTest, ParamValueAndDefaults) {
  TRenderingManager& body = DefineStyle(u"Body", u"0;FontBold=1");
  style.LoadFromStyleDef(u"BaseStyle=Body;Margins=1,2,3,4;Indent=6;Alignment=Right", &style);

  // A model is copied into the style and not remembered, so there is no value to give back,
  // whereas the parent stays linked and can be named.
  EXPECT_EQ(style.ParamValue(Param::stModel).VarType(), varEmpty);
  EXPECT_EQ(style.ParamValue(Param::stParent).TextValue(), u"Body");
  EXPECT_EQ(style.ParamDef(Param::stBaseStyle), u"Body");
  // -1 stands for sides that differ, as 1, 2, 3 and 4 do; equal sides give their common value.
  EXPECT_EQ(style.ParamValue(Param::stMargins).IntegerValue(), -1);
  EXPECT_EQ(style.ParamValue(Param::stIndent).IntegerValue(), 6);
  EXPECT_EQ(style.ParamValue(Param::stAlignment).IntegerValue(), 1);
  EXPECT_EQ(style.ParamValue(Param::stFontBold).VarType(), varBoolean);
  // The flag comes from Body, since values are read with inheritance. The check asks only for a
  // number other than 0, because a true Boolean variant need not convert to 1.
  EXPECT_NE(style.ParamValue(Param::stFontBold).IntegerValue(), 0);
  EXPECT_EQ(style.ParamValue(Param::stBrushColor).IntegerValue(), 0xFFFFFF);
  EXPECT_EQ(style.ParamDef(Param::stModel), u"");
  EXPECT_EQ(body.ParamDef(Param::stParent), u"");

  EXPECT_EQ(TRenderingManager::DefaultParamValue(Param::stFontName).TextValue(), u"Arial");
  EXPECT_EQ(TRenderingManager::DefaultParamValue(Param::stParent).TextValue(), u"");
  EXPECT_EQ(TRenderingManager::DefaultParamValue(Param::stFontSize).IntegerValue(), 10);
  EXPECT_EQ(TRenderingManager::DefaultParamValue(Param::stFontCharset).IntegerValue(), 1);
  EXPECT_EQ(TRenderingManager::DefaultParamValue(Param::stBrushStyle).IntegerValue(), 1);
  EXPECT_EQ(TRenderingManager::DefaultParamValue(Param::stFontBold).VarType(), varInteger);
}

// Goes round three times because a style for "0" created by mistake would show up in the count at
// the end. Each Model=0 must also restore the defaults after the values or parent set before it.
TEST_F(StyleTest, ModelZeroIsTheDefaultsWithoutBecomingANamedStyle) {
  DefineStyle(u"Body", u"0;FontSize=12");
  style.SetFontSize(30);
  for (int i = 0; i < 3; ++i) {
    style.Define(u"Model", Text(u"0"));
    EXPECT_EQ(style.StyleDef(), u"0");
    style.Define(u"Parent", Text(u"0"));
    EXPECT_EQ(style.ParamDef(Param::stParent), u"0");
  }
  EXPECT_EQ(Named().Count(), 1u);
  // "0" resolves to the default style owned by the context, which is not an entry of the list, so
  // the count stays at 1 for Body.
  EXPECT_EQ(Named().FindStyle(u"0", TFindStyleMode::fsFind), &context.DefaultStyle());
  EXPECT_EQ(Named().FindStyle(u"body", TFindStyleMode::fsFind), &Named()[0]);
  // An empty name means no style and gives null even in the mode that raises for names it can't
  // find.
  EXPECT_EQ(Named().FindStyle(u"", TFindStyleMode::fsRaise), nullptr);
  EXPECT_EQ(Named().FindStyle(u"Other", TFindStyleMode::fsFind), nullptr);
  EXPECT_EQ(ErrorText([&] { Named().FindStyle(u"A:B", TFindStyleMode::fsCreate); }),
            "[Error#040]\r\nInvalid name: A:B");
  EXPECT_EQ(Named().Count(), 1u);
}

TEST_F(StyleTest, CopyingTakesValuesParentFlagsTabsAndExtras) {
  TRenderingManager& body = DefineStyle(u"Body", u"0;FontSize=12");
  TRenderingManager source(context);
  source.LoadFromStyleDef(u"Parent=Body;FontItalic=1;Tab1=20;Required=1", &source);
  source.Params().SetValue(u"V3_Style", u"1");

  // The copy keeps the link to the parent and the record of which values are assigned, so FontSize
  // stays inherited and follows Body from 12 to 13 below. The parameter lines stay behind, which
  // is why Params is empty, while the extra parameters come along.
  style.LoadFromRenderingManager(source);
  EXPECT_EQ(style.Parent(), &body);
  EXPECT_TRUE(style.GetParamAssigned(Param::stFontItalic));
  EXPECT_FALSE(style.GetParamAssigned(Param::stFontSize));
  EXPECT_EQ(style.Tabs(), (std::vector<std::int32_t>{20}));
  EXPECT_EQ(style.ExtraParams().Value(u"required"), u"1");
  EXPECT_TRUE(style.Params().Empty());
  body.SetFontSize(13);
  EXPECT_EQ(style.FontSize(), 13);
}

TEST(ParamLines, KeysAreTrimmedAndMatchedWithoutLetterCase) {
  TParamLines lines;
  // Mixes the three line endings, and all of them split. Lines are stored as written, spaces
  // included; trimming happens when a key or value is looked up, so "Parent = Body" yields Body. A
  // line without "=" has an empty value.
  lines.SetText(u"Parent = Body\r\nFontSize=9\nTab1=5\rnoequals");
  EXPECT_EQ(lines.Lines(), (std::vector<std::u16string>{u"Parent = Body", u"FontSize=9", u"Tab1=5", u"noequals"}));
  EXPECT_EQ(lines.Value(u"parent"), u"Body");
  EXPECT_EQ(lines.Value(u"noequals"), u"");
  EXPECT_EQ(lines.IndexOfKey(u"TAB1"), 2);
  // Replacing keeps the line's position but takes the new spelling of the key, a new key goes to
  // the end, and an empty value removes the line.
  lines.SetValue(u"fontsize", u"10");
  lines.SetValue(u"Model", u"0");
  lines.SetValue(u"Tab1", u"");
  EXPECT_EQ(lines.Text(), u"Parent = Body\r\nfontsize=10\r\nnoequals\r\nModel=0\r\n");
}

TEST(ParamLines, ACopyAndTheLinesItWasGivenStayAsTheyWere) {
  TParamLines original;
  original.SetText(u"A=1\nB=2");
  TParamLines copy = original;
  copy.SetValue(u"A", u"9");
  copy.Add(u"C=3");
  EXPECT_EQ(original.Lines(), (std::vector<std::u16string>{u"A=1", u"B=2"}));
  EXPECT_EQ(copy.Lines(), (std::vector<std::u16string>{u"A=9", u"B=2", u"C=3"}));
  // Holds the lines as they are now. A later SetValue has to leave this list alone and give the
  // object a changed one of its own, or other holders would see their lines change.
  const std::shared_ptr<const TParamLines::TLines> held = original.Shared();
  original.SetValue(u"B", u"5");
  EXPECT_EQ(*held, (TParamLines::TLines{u"A=1", u"B=2"}));
  EXPECT_EQ(original.Value(u"B"), u"5");

  const auto given = std::make_shared<const TParamLines::TLines>(TParamLines::TLines{u"A=1"});
  TParamLines taker;
  // The taker starts from a list it shares with the caller, so removing, adding and clearing must
  // all work on its own lines.
  taker.Assign(given);
  taker.SetValue(u"A", u"");
  EXPECT_TRUE(taker.Empty());
  taker.Add(u"B=2");
  taker.Clear();
  taker.SetValue(u"D", u"4");
  EXPECT_EQ(taker.Lines(), (std::vector<std::u16string>{u"D=4"}));
  EXPECT_EQ(*given, (TParamLines::TLines{u"A=1"}));
}

}  // namespace
}  // namespace quib::testing
