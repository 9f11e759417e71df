// INI style sheets: sections become named styles resolved in passes over
// their base styles; a sheet that fails leaves the styles that were there.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/docengine/core/styles/StyleTestSupport.h"

namespace quib::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own for sheet files. The name joins the process id and the
// test's name, so test processes running at the same time do not overwrite each other's sheets.
class StyleSheetTest : public StyleTest {
 protected:
  StyleSheetTest() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("quib-styles-" + std::to_string(getpid()) + "-" + test->name());
    fs::create_directories(dir_);
  }
  ~StyleSheetTest() override { fs::remove_all(dir_); }

  fs::path WriteSheet(std::string_view text, std::string_view name = "sheet.ini") {
    const fs::path file = dir_ / name;
    // Binary mode keeps the line endings exactly as the test spells them. The temporary stream
    // closes at the end of the statement, so the text is on disk before the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // Lists the names in index order, which lets a test check the order of the styles as well as
  // which ones exist.
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < Named().Count(); ++i) names.push_back(Named()[i].Name());
    return names;
  }

  fs::path dir_;
};

// Heading stands before the Body it is based on, so it can't be resolved when it is first reached
// and needs a later pass.
TEST_F(StyleSheetTest, SectionsBecomeNamedStylesOnTheirBaseStyles) {
  Named().LoadStyleSheet(WriteSheet(
      "; body text and headings\r\n"
      "[Heading]\r\nParent=Body\r\nFontSize=16\r\nFontBold=1\r\n"
      "[Body]\r\nModel=0\r\nFontName=\"Times New Roman\"\r\nTab1=100\r\nRequired=1\r\n"
      "[Plain]\r\nFontItalic=1\r\n"
      "[Note]\r\nBaseStyle=Heading\r\nFontSize=8\r\n"
      "[Copy]\r\nModel=Note\r\nFontUnderline=1\r\n"));

  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Heading", u"Body", u"Plain", u"Note", u"Copy"}));
  for (std::size_t i = 0; i < Named().Count(); ++i) EXPECT_TRUE(Named()[i].Loaded());
  TRenderingManager& heading = *Named().FindStyle(u"Heading", TFindStyleMode::fsRaise);
  TRenderingManager& body = *Named().FindStyle(u"Body", TFindStyleMode::fsRaise);
  EXPECT_EQ(heading.Parent(), &body);
  EXPECT_EQ(heading.StyleDef(), u"0;FontName=Times New Roman;FontSize=16;FontBold=1;Tab1=100");
  EXPECT_EQ(Named()[2].StyleDef(), u"0;FontItalic=1");
  // A section that names no base gets the line Model=0 added, so it starts from the defaults.
  EXPECT_EQ(Named()[2].Params().Lines(), (std::vector<std::u16string>{u"FontItalic=1", u"Model=0"}));
  EXPECT_EQ(Named()[3].Parent(), &heading);
  EXPECT_EQ(Named()[3].FontSize(), 8);
  // Copy takes the effective values of Note: size 8 from Note itself, bold from Heading, font name
  // and tab from Body. Required=1 is found the same way, up the chain to Body.
  EXPECT_EQ(Named()[4].StyleDef(), u"0;FontName=Times New Roman;FontSize=8;FontBold=1;FontUnderline=1;Tab1=100");
  TParamLines extra;
  Named()[4].MakeFullExtraParams(extra);
  EXPECT_EQ(extra.Lines(), (std::vector<std::u16string>{u"Required=1"}));

  // The parents stay live.
  body.SetFontName(u"Courier New");
  EXPECT_EQ(Named()[3].FontName(), u"Courier New");
}

TEST_F(StyleSheetTest, ResolutionThatMakesNoProgressIsCircular) {
  DefineStyle(u"Kept", u"0;FontSize=30");
  struct Case {
    std::string_view sheet;
    std::string error;
  };
  // A pass that resolves nothing ends the loading, and the error names the first style left over:
  // Z loads, A and B wait for each other, so A is reported. A base that exists nowhere is error
  // 066 instead. The name "0" is refused because it stands for the defaults.
  const Case cases[] = {
      {"[A]\nParent=A\n", "[Error#014]\r\nCircular reference in style sheet: A"},
      {"[Z]\nFontBold=1\n[A]\nParent=B\n[B]\nModel=A\n", "[Error#014]\r\nCircular reference in style sheet: A"},
      {"[A]\nParent=Missing\n", "[Error#066]\r\nStyle not found: Missing"},
      {"[A]\nFontSize=9\n[Bad:Name]\n", "[Error#040]\r\nInvalid name: Bad:Name"},
      {"[A]\nFontSize=9\n[0]\nFontBold=1\n", "[Error#040]\r\nInvalid name: 0"},
      {"[]\nFontSize=9\n", "[Error#040]\r\nInvalid name"},
      {"[A]\nFontSize=big\n", "[Error#044]\r\nInvalid style parameter: FontSize"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorText([&] { Named().LoadStyleSheet(WriteSheet(c.sheet)); }), c.error) << c.sheet;
    // Styles a failed sheet had already added, such as A before the bad name, must be gone again,
    // with Kept still in place.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Kept"})) << c.sheet;
  }
  EXPECT_EQ(Named()[0].FontSize(), 30);
}

TEST_F(StyleSheetTest, MissingOrUnreadableFileAbortsTheDocument) {
  DefineStyle(u"Kept", u"0;FontSize=30");
  const fs::path missing = dir_ / "missing.ini";
  // The document has to be open first, so that the checks below can see the failure abort it.
  quib.OpenDocument();
  EXPECT_EQ(ErrorText([&] { Named().LoadStyleSheet(missing); }),
            ComposeErrorMessage(ErrorKind, "023:File not found", missing.string()));
  EXPECT_TRUE(quib.Aborted());
  EXPECT_FALSE(quib.Active());

  const fs::path folder = dir_ / "folder.ini";
  // A directory exists under the name but can't be read as a file, which leads to error 012
  // instead of 023.
  fs::create_directory(folder);
  EXPECT_EQ(ErrorText([&] { Named().LoadStyleSheet(folder); }),
            ComposeErrorMessage(ErrorKind, "012:Can't open file", folder.string()));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Kept"}));
}

// The second sheet replaces Body, the parent of this style. The style is cut loose and takes over
// the inherited values, so its font name, size 11 and tab 70 remain, and the new Body's size of 20
// does not reach it.
TEST_F(StyleSheetTest, StylesBasedOnReplacedNamedStylesKeepTheirLook) {
  Named().LoadStyleSheet(WriteSheet("[Body]\nFontName=Courier New\nFontSize=11\nTab1=70\n"));
  style.LoadFromStyleDef(u"Parent=Body;FontBold=1", &style);
  const std::u16string look = style.StyleDef();

  Named().LoadStyleSheet(WriteSheet("[Body]\nFontSize=20\n", "second.ini"));
  EXPECT_EQ(style.Parent(), nullptr);
  EXPECT_EQ(style.StyleDef(), look);
  EXPECT_EQ(Named()[0].FontSize(), 20);
}

// The styles are created child first, so none of them has its base ahead of it, and Child can load
// only after Mid, which waits for Top.
TEST_F(StyleSheetTest, NamedStylesMadeByProgramsResolveInPasses) {
  // As a replayed document brings them: parameter lines, then resolution.
  NamedStyle(u"Child").Params().SetText(u"BaseStyle=Mid\r\nFontItalic=1\r\n");
  NamedStyle(u"Mid").Params().SetText(u"Parent=Top\r\nFontSize=14\r\n");
  NamedStyle(u"Top").Params().SetText(u"Model=0\r\nFontName=Courier New\r\n");
  Named().ResolveStyleSheet();
  EXPECT_EQ(Named()[0].StyleDef(), u"0;FontName=Courier New;FontSize=14;FontItalic=1");
  // Loaded styles are not loaded again.
  Named()[0].SetFontSize(5);
  // Child's lines inherit size 14 from Mid, so loading it again would undo the 5 set by hand.
  Named().ResolveStyleSheet();
  EXPECT_EQ(Named()[0].FontSize(), 5);
}

}  // namespace
}  // namespace quib::testing
