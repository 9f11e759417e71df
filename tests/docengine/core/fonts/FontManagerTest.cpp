// Which manager a font gets, its names, the metrics it reads and the fonts
// it refuses.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "docengine/core/errors/QuibError.h"
#include "tests/docengine/core/fonts/FontManagerTestSupport.h"

namespace quib::fonttest {
namespace {

using platform::TFontStyle;

const platform::TFontStyles Bold{TFontStyle::fsBold};
const platform::TFontStyles BoldItalic{TFontStyle::fsBold, TFontStyle::fsItalic};

TEST_F(FontManagerTest, FontsThatDifferOnlyInSizeColourOrUnderlineShareAManager) {
  const TFontManagerSettings ansi = Settings(TTextEncoding::tcAnsi);
  platform::TFont arialBold = MakeFont("Arial", Bold);
  const auto first = Manager(arialBold, ansi);
  arialBold.SetSize(24);
  arialBold.SetColor(0x0000FF);
  arialBold.SetStyle(platform::TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline});
  EXPECT_EQ(Manager(arialBold, ansi), first);
  EXPECT_EQ(Manager(MakeFont("ARIAL", Bold), ansi), first);  // letter case ignored

  const auto boldItalic = Manager(MakeFont("Arial", BoldItalic), ansi);
  EXPECT_NE(boldItalic, first);
  EXPECT_EQ(first->PdfFontName(), "/F0");
  EXPECT_EQ(boldItalic->PdfFontName(), "/F1");
  EXPECT_EQ(boldItalic->PostScriptFontName(), "Arial,BoldItalic");
  EXPECT_EQ(boldItalic->WindowsFontName(), "Arial");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Find(first->FontManagerKey()), first);
}

TEST_F(FontManagerTest, StyledNamesTakeTheScreenFontsSpelling) {
  const std::vector<std::string> screenFonts{"DejaVu Sans", "Liberation Sans"};
  EXPECT_EQ(TFontManager::MakeStyledFontName(MakeFont("liberation SANS"), screenFonts), "Liberation Sans");
  EXPECT_EQ(TFontManager::MakeStyledFontName(MakeFont("dejavu sans", Bold), screenFonts), "DejaVu Sans,Bold");
  EXPECT_EQ(TFontManager::MakeStyledFontName(MakeFont("Arial", {TFontStyle::fsItalic}), screenFonts), "Arial,Italic");
  EXPECT_EQ(TFontManager::MakeStyledFontName(MakeFont("Arial", BoldItalic), screenFonts), "Arial,BoldItalic");
  // Names beyond ASCII compare as their upper-case texts, where a letter
  // beyond ASCII may match one within it (the dotless i is an I).
  const std::vector<std::string> wider{"DejaVu Sans", "Impact", "\u00C9clair Sans", "Stra\u00DFe", "Symbol"};
  const struct {
    std::string Name;
    std::string Styled;
  } spellings[] = {
      {"\u0131mpact", "Impact"},                    // folds to ASCII, matches an ASCII font
      {"\u00E9CLAIR sans", "\u00C9clair Sans"},      // both beyond ASCII
      {"STRA\u00DFE", "Stra\u00DFe"},                // a letter without a capital of its own
      {"STRASSE", "STRASSE"},                       // which is not two letters
      {"\uFF33ymbol", "\uFF33ymbol"},                // a full-width letter stays itself
      {"eclair sans", "eclair sans"},               // an ASCII name, a font beyond it
      {"\u0131mpac", "\u0131mpac"},                  // the shorter name
  };
  for (const auto& spelling : spellings) {
    EXPECT_EQ(TFontManager::MakeStyledFontName(MakeFont(spelling.Name), wider), spelling.Styled) << spelling.Name;
  }
  EXPECT_EQ(TFontManager::EscapeFontName("ABCDEF+Liberation Sans Narrow,Bold"),
            "ABCDEF+Liberation#20Sans#20Narrow,Bold");

  // Through the list, with the installed families.
  EXPECT_EQ(Manager(MakeFont("liberation sans"), Settings(TTextEncoding::tcAnsi))->PostScriptFontName(),
            "Liberation Sans");
}

// The bytes of Ansi text are characters of the charset's code page, so one
// face in two charsets is two fonts; Unicode codes are the same in both.
TEST_F(FontManagerTest, TheCharsetSeparatesAnsiFontsButNotUnicodeFonts) {
  const TFontManagerSettings ansi = Settings(TTextEncoding::tcAnsi);
  const auto western = Manager(MakeFont(LiberationSans, {}, platform::ANSI_CHARSET), ansi);
  const auto greek = Manager(MakeFont(LiberationSans, {}, platform::GREEK_CHARSET), ansi);
  ASSERT_NE(western, greek);
  // The default charset is the system's (1252 here).
  EXPECT_EQ(Manager(MakeFont(LiberationSans, {}, platform::DEFAULT_CHARSET), ansi), western);

  EXPECT_EQ(Ansi(western).CodePage(), 1252);
  EXPECT_EQ(Ansi(greek).CodePage(), 1253);
  EXPECT_EQ(Ansi(greek).Charset(), platform::GREEK_CHARSET);
  EXPECT_EQ(Ansi(greek).EncodeText(u"αβ€x"), "\xE1\xE2\x80x");
  EXPECT_EQ(Ansi(western).EncodeText(u"αβ€x"), "??\x80x");

  // Registering marks the code-page byte, not the low byte of the code unit.
  greek->RegisterCharacters(u"α");
  EXPECT_TRUE(Ansi(greek).CodeRow().CharSelected(0xE1));
  EXPECT_FALSE(Ansi(greek).CodeRow().CharSelected(0xB1));

  // Greek widths are the Greek letters' widths.
  const FontTable& table = Table("LiberationSans");
  EXPECT_EQ(Ansi(greek).CodeRow().CharGlWidth(0xE1), table.At(u'α').Width);
  EXPECT_EQ(Ansi(western).CodeRow().CharGlWidth(0xE1), table.At(u'á').Width);

  list.Clear();
  const TFontManagerSettings unicode = Settings(TTextEncoding::tcUnicode);
  EXPECT_EQ(Manager(MakeFont(LiberationSans, {}, platform::GREEK_CHARSET), unicode),
            Manager(MakeFont(LiberationSans, {}, platform::ANSI_CHARSET), unicode));
}

// A character the code page lacks is not made "?": the same face as a
// composite font measures and writes it, made only when such a character
// comes, embedded where the canvas writes PDF.
TEST_F(FontManagerTest, CharactersTheCodePageLacksGoToTheWideManagerOfTheSameFace) {
  TFontManagerSettings pdf = Settings(TTextEncoding::tcAnsi);
  pdf.WritesPdf = true;
  const FontTable& table = Table("LiberationSans");
  const auto western = Manager(MakeFont(LiberationSans, {}, platform::ANSI_CHARSET), pdf);
  const TFontTextState state{1000, 0, TLengthUnit::luPoint};
  // Text of the code page alone needs no second font.
  EXPECT_EQ(western->PdfTextWidth(u"a?b", state), table.At(u'a').Width + table.At(u'?').Width + table.At(u'b').Width);
  ASSERT_EQ(western->FontRuns(u"a?b").size(), 1u);
  EXPECT_EQ(list.Count(), 1);

  // At 1000 points a glyph unit is a point: α measures as α, not as "?".
  EXPECT_EQ(western->PdfTextWidth(u"aαb", state),
            table.At(u'a').Width + table.At(u'α').Width + table.At(u'b').Width);
  ASSERT_EQ(list.Count(), 2);
  const std::shared_ptr<TFontManager> wide = list.Items(1);
  EXPECT_EQ(Ansi(western).WideManager(), wide);
  EXPECT_EQ(&Unicode(wide), wide.get());
  EXPECT_EQ(wide->FontManagerKey(), "Liberation Sans");
  EXPECT_EQ(wide->PdfFontName(), "/F1");
  // Embedded in the PDF, so it has a subset tag.
  EXPECT_EQ(wide->PostScriptFontName(), "AAAAAA+Liberation Sans");
  // The same face in another charset shares it.
  const auto greek = Manager(MakeFont(LiberationSans, {}, platform::GREEK_CHARSET), pdf);
  EXPECT_EQ(greek->FontRuns(u"αЖ").at(1).Manager, wide);

  // The parts of a run, each in its font; a pair beyond U+FFFF stays whole.
  const std::u16string text = u"ab αβ c𝛼";
  const std::vector<TFontRun> runs = western->FontRuns(text);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].Manager, western);
  EXPECT_EQ(runs[0].Text, u"ab ");
  EXPECT_EQ(runs[1].Manager, wide);
  EXPECT_EQ(runs[1].Text, u"αβ");
  EXPECT_EQ(runs[2].Text, u" c");
  EXPECT_EQ(runs[3].Manager, wide);
  EXPECT_EQ(runs[3].Text, u"𝛼");
  std::string codes;
  runs[1].Manager->RegisterAndEncode(runs[1].Text, codes);
  EXPECT_EQ(codes, "\x03\xB1\x03\xB2");
  EXPECT_TRUE(wide->LocateChar(u'α').Row.CharSelected(0xB1));
  EXPECT_FALSE(Ansi(western).CodeRow().CharSelected('?'));

  // The line breaker gets the wide widths; the second half of a pair none.
  const TScannedText scanned = western->ScanText(u"aα𝛼", true, state);
  EXPECT_EQ(scanned.GlWidths,
            (std::vector<int>{table.At(u'a').Width, table.At(u'α').Width,
                              wide->LocateChar(U'𝛼').Row.CharGlWidth(0xFC), 0}));
  EXPECT_EQ(scanned.PxWidths.size(), 4u);
  EXPECT_GT(scanned.PxWidths[1], 0);
  EXPECT_EQ(scanned.Directions, (std::vector<bool>{false, false, false, false}));

  // A symbolic font's text is its bytes: nothing goes elsewhere.
  const auto symbol = Manager(MakeFont("Dz Symbol"), pdf);
  ASSERT_TRUE(symbol->Symbolic());
  EXPECT_FALSE(Ansi(symbol).HasWideSource());
  EXPECT_EQ(symbol->FontRuns(u"aα").size(), 1u);

  // A manager its list has let go of makes no managers there any more.
  list.Clear();
  EXPECT_FALSE(Ansi(western).HasWideSource());
  EXPECT_EQ(Ansi(western).WideManager(), nullptr);
  EXPECT_EQ(western->FontRuns(u"aα").size(), 1u);
  EXPECT_EQ(list.Count(), 0);

  // Away from PDF the wide manager only measures: embedded no more than
  // the document's fonts are.
  const auto screen = Manager(MakeFont(LiberationSans, {}, platform::ANSI_CHARSET), Settings(TTextEncoding::tcAnsi));
  EXPECT_EQ(Ansi(screen).WideManager()->PostScriptFontName(), "Liberation Sans");
}

TEST_F(FontManagerTest, EmbeddedFontsGetDistinctSubsetTags) {
  const TFontManagerSettings embedded = Settings(TTextEncoding::tcAnsi, true);
  const auto western = Manager(MakeFont(LiberationSans, {}, platform::ANSI_CHARSET), embedded);
  EXPECT_EQ(western->PostScriptFontName(), "AAAAAA+Liberation Sans");
  // The second draw gives the same name again: a new tag is drawn.
  draws = 0;
  const auto greek = Manager(MakeFont(LiberationSans, {}, platform::GREEK_CHARSET), embedded);
  EXPECT_EQ(greek->PostScriptFontName(), "BBBBBB+Liberation Sans");
  EXPECT_EQ(Manager(MakeFont("Arial", BoldItalic), embedded)->PostScriptFontName(), "CCCCCC+Arial,BoldItalic");
}

TEST(SubsetTag, SixLettersFromAToY) {
  TFontManagerList list;  // tags from the system's generator
  std::uint32_t counter = 0;
  const TFontManagerList::TRandomSource counting = [&counter] { return counter++; };
  EXPECT_EQ(TFontManagerList::MakeSubsetTag(counting), "ABCDEF+");
  counter = 24;
  EXPECT_EQ(TFontManagerList::MakeSubsetTag(counting), "YABCDE+");  // 25 wraps to A, never Z

  std::set<char> letters;
  for (int i = 0; i < 500; ++i) {
    const std::string name = list.MakePostScriptFontName("Arial", true);
    ASSERT_EQ(name.size(), 12u);
    ASSERT_EQ(name.substr(6), "+Arial");
    for (const char c : name.substr(0, 6)) {
      ASSERT_TRUE(c >= 'A' && c <= 'Y') << name;
      letters.insert(c);
    }
  }
  EXPECT_EQ(letters.size(), 25u);
  EXPECT_EQ(list.MakePostScriptFontName("Arial,Bold", false), "Arial,Bold");
}

TEST_F(FontManagerTest, MetricsPerPointOfSize) {
  const FontTable& table = Table("LiberationSans");
  const auto manager = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcAnsi));
  // One pixel of the measuring bitmap at size 1000 is 0.00075 of the size.
  EXPECT_NEAR(manager->Ascent(), double(table.WinAscent) / table.UnitsPerEm, 0.00075);
  EXPECT_NEAR(manager->AverageCharWidth(), table.AvgCharWidth * 1000.0 / table.UnitsPerEm, 1);
  EXPECT_LT(manager->UnderlineOffset(), 0);
  EXPECT_GT(manager->UnderlineThickness(), 0);
  EXPECT_GT(manager->StrikeOutOffset(), 0);
  EXPECT_GT(manager->StrikeOutThickness(), 0);
  EXPECT_FALSE(manager->Symbolic());
  EXPECT_EQ(manager->TextMetrics().tmFirstChar, 0x20);
  EXPECT_EQ(manager->TextMetrics().tmLastChar, 0xFF);
}

TEST_F(FontManagerTest, SymbolicFontsByNameAndByCharset) {
  TFontManagerSettings settings = Settings(TTextEncoding::tcAnsi);
  settings.SymbolicFonts.push_back("Liberation Sans");
  EXPECT_TRUE(Manager(MakeFont("liberation sans"), settings)->Symbolic());
  const auto symbol = Manager(MakeFont("Dz Symbol"), Settings(TTextEncoding::tcAnsi));
  EXPECT_TRUE(symbol->Symbolic());
  EXPECT_EQ(Ansi(symbol).Charset(), platform::SYMBOL_CHARSET);
}

void ExpectError(const std::function<void()>& aCall, int aErrorNo, const std::string& aParam) {
  try {
    aCall();
    ADD_FAILURE() << "no error " << aErrorNo;
  } catch (const EQuibError& e) {
    EXPECT_EQ(e.ErrorNo(), aErrorNo) << e.what();
    EXPECT_EQ(e.Param1(), aParam);
  }
}

TEST_F(FontManagerTest, RefusedFontsRaiseTheirErrorEveryTimeAndStayOutOfTheList) {
  const platform::TFont cff = MakeFont("Dz Cff Sans");
  const platform::TFont noEmbedding = MakeFont("Dz NoEmbed Sans");
  const platform::TFont vietnamese = MakeFont(LiberationSans, {}, platform::VIETNAMESE_CHARSET);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ExpectError([&] { Manager(cff, Settings(TTextEncoding::tcAnsi)); }, 53, "Dz Cff Sans");
    ExpectError([&] { Manager(cff, Settings(TTextEncoding::tcUnicode)); }, 53, "Dz Cff Sans");
    ExpectError([&] { Manager(noEmbedding, Settings(TTextEncoding::tcAnsi, true)); }, 4, "Dz NoEmbed Sans");
    ExpectError([&] { Manager(noEmbedding, Settings(TTextEncoding::tcUnicode)); }, 4, "Dz NoEmbed Sans");
    ExpectError([&] { Manager(vietnamese, Settings(TTextEncoding::tcAnsi)); }, 13, LiberationSans);
  }
  EXPECT_EQ(list.Count(), 0);

  // Not embedded, the restricted font serves; the next manager is /F0.
  const auto manager = Manager(noEmbedding, Settings(TTextEncoding::tcAnsi, false));
  EXPECT_EQ(manager->PdfFontName(), "/F0");
  // Unicode text has no charset to refuse.
  EXPECT_NO_THROW(Manager(vietnamese, Settings(TTextEncoding::tcUnicode)));
}

TEST_F(FontManagerTest, ClearingTheListFreesTheManagersAndRestartsTheNames) {
  const std::weak_ptr<TFontManager> first = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcAnsi));
  Manager(MakeFont(DejaVuSans), Settings(TTextEncoding::tcAnsi));
  list.Clear();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(Manager(MakeFont(DejaVuSans), Settings(TTextEncoding::tcAnsi))->PdfFontName(), "/F0");
}

}  // namespace
}  // namespace quib::fonttest
