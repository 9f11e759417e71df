// Text runs on the PDF canvas: their operators, codes, angles, underlines
// and strike-outs, and where readers find them again.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "docengine/core/values/ColorEx.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/pdf/PdfNumbers.h"
#include "tests/docengine/support/PdfContentTestSupport.h"

namespace quib::testing {
namespace {

// Draws text runs on the PDF canvas and compares the operators they add with values worked out
// from the font's metrics. The operator tests use a page 800 points high, set font, size, angle or
// colour through Pdf(), call TextOut and read the result with Drawn(), which yields only what was
// added since it was last asked. Expected heights are flipped, 800 minus the distance from the
// top, and then lowered by the ascent to reach the baseline. The last test instead lets pdftotext
// locate the words in finished files.
class PdfTextTest : public PdfContentTest {
 protected:
  void SetFont(std::u16string_view name, int size) {
    Pdf().SetFontName(std::u16string(name));
    Pdf().SetFontSize(size);
  }
  TFontManager& Manager() { return *Pdf().GetFontManager(); }
  // Turns an expected value into PDF number text, so operators are compared as strings and need no
  // tolerance.
  static std::string N(double value) { return PdfNumber(value); }
};

TEST_F(PdfTextTest, ARunIsOneTextObjectInTheFontSizeColourAndSpacingOfTheStyle) {
  Open();
  SetFont(u"Arial", 12);
  // TextOut is given the top of the text, but Td wants the baseline: 800 - 100 = 700, less the
  // ascent of 12 points of font.
  const double ascent = 12 * Manager().Ascent();
  Pdf().TextOut(72, 100, u"Hi (1)");
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"BT", "/F0 12 Tf", "0 0 0 rg", "0 Tc", "72 " + N(700 - ascent) + " Td",
                                               "(Hi \\(1\\)) Tj", "ET"}));
  // Drawing marks the codes it uses as selected. The letter x must still be unmarked here, so this
  // check has to stay ahead of the run further down that draws it.
  const TFontCodeRow& row = Manager().CodeRows(0);
  for (const char c : std::string_view("Hi (1)")) EXPECT_TRUE(row.CharSelected(static_cast<std::uint8_t>(c))) << c;
  EXPECT_FALSE(row.CharSelected('x'));

  // Nothing at all for an empty text.
  Pdf().TextOut(72, 100, u"");
  EXPECT_TRUE(Drawn().empty());

  // Colour parts go in as percentages and come out as fractions: 0, 100, 100, 0 becomes "0 1 1 0
  // k".
  Pdf().SetFontColorEx(EncodeColorEx(TColorSpace::csCMYK, 0, 100, 100, 0));
  Pdf().SetCharacterSpacing(2);
  Pdf().SetFontSize(20);
  Pdf().TextOut(0, 0, u"x");
  const std::vector<std::string> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 7u);
  EXPECT_EQ(drawn[1], "/F0 20 Tf");
  EXPECT_EQ(drawn[2], "0 1 1 0 k");
  EXPECT_EQ(drawn[3], "2 Tc");
  EXPECT_EQ(drawn[4], "0 " + N(800 - 20 * Manager().Ascent()) + " Td");

  // Content streams are encrypted as a whole, never their strings.
  Pdf().SetSecurityHandler(std::make_unique<ShiftingSecurity>());
  Pdf().TextOut(0, 0, u"y");
  EXPECT_EQ(Drawn()[5], "(y) Tj");
  // The handler is removed before Close(), so it takes no part in writing the rest of the file.
  Pdf().SetSecurityHandler(nullptr);
  ExpectValidPdf(Save(Close()));
}

TEST_F(PdfTextTest, OneByteCodesComeFromTheFontsCodePageAndUnicodeOnesAreTheCodeUnits) {
  Open();
  SetFont(u"Arial", 10);
  Pdf().TextOut(0, 0, u"\u20ac\u00e9");
  // Index 5 is the show operator, after BT, Tf, colour, Tc and Td. In the Western code page the
  // euro sign is 0x80 and é is 0xE9.
  EXPECT_EQ(Drawn()[5], "(\x80\xE9) Tj");
  Close();

  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  Open();
  SetFont(u"DejaVu Sans", 10);
  Pdf().TextOut(0, 0, u"A\u0416)");
  // Each code unit is two bytes, high byte first: 0041, 0416, 0029. The low byte 0x29 is itself a
  // parenthesis and gets a backslash. The length of 12 is given because the zero bytes would
  // otherwise end the string early.
  EXPECT_EQ(Drawn()[5], std::string("(\0A\x04\x16\0\\)) Tj", 12));
  EXPECT_TRUE(Manager().LocateChar(u'\u0416').Row.CharSelected(0x16));
  ExpectValidPdf(Save(Close()));
}

TEST_F(PdfTextTest, AngledTextUsesATextMatrixAndTakesTheAscentAlongItsDownwardDirection) {
  Open();
  SetFont(u"Arial", 10);
  const double ascent = 10 * Manager().Ascent();
  Pdf().SetFontAngle(std::numbers::pi / 2);
  Pdf().TextOut(100, 200, u"up");
  // At a quarter turn the text's own downward direction points right on the page, so the ascent is
  // added to x, while y stays at 800 - 200 = 600.
  EXPECT_EQ(Drawn()[4], "0 1 -1 0 " + N(100 + ascent) + " 600 Tm");

  // The older placement moves the origin straight down, but still turns.
  QuibEnvironment().OldAngledTextPositioning = true;
  Pdf().TextOut(100, 200, u"up");
  QuibEnvironment().OldAngledTextPositioning = false;
  EXPECT_EQ(Drawn()[4], "0 1 -1 0 100 " + N(600 - ascent) + " Tm");

  Pdf().SetFontAngle(std::numbers::pi / 6);
  Pdf().TextOut(100, 200, u"up");
  // The matrix is cos, sin, -sin, cos. Down along the turned text is (sin, -cos), so the ascent
  // moves the origin by 0.5 of it to the right and 0.866 of it down.
  EXPECT_EQ(Drawn()[4], "0.866 0.5 -0.5 0.866 " + N(100 + 0.5 * ascent) + " " +
                            N(600 - std::cos(std::numbers::pi / 6) * ascent) + " Tm");
  ExpectValidPdf(Save(Close()));
}

TEST_F(PdfTextTest, UnderlineThenStrikeOutAfterTheRunInTheFontsMetrics) {
  Open();
  SetFont(u"Arial", 20);
  Pdf().SetFontColorEx(EncodeColorEx(TColorSpace::csRGB, 255, 0, 0));
  Pdf().SetFontUnderline(true);
  Pdf().SetFontStrikeOut(true);
  const TFontManager& manager = Manager();
  const double baseline = 800 - 100 - 20 * manager.Ascent();
  const double width = Pdf().TextWidth(u"Struck");
  Pdf().TextOut(50, 100, u"Struck");
  const std::vector<std::string> drawn = Drawn();
  // Offsets and thicknesses are fractions of the font size, hence the factor 20. A positive offset
  // lies above the baseline, as y grows upwards in PDF.
  const auto line = [&](double offset, double thickness) {
    const double y = baseline + offset * 20;
    return std::vector<std::string>{"1 0 0 RG", "[]0 d", N(thickness * 20) + " w",
                                    "50 " + N(y) + " m " + N(50 + width) + " " + N(y) + " l S"};
  };
  std::vector<std::string> expected = {"BT",          "/F0 20 Tf", "1 0 0 rg", "0 Tc", "50 " + N(baseline) + " Td",
                                       "(Struck) Tj", "ET"};
  for (const auto& part : {line(manager.UnderlineOffset(), manager.UnderlineThickness()),
                           line(manager.StrikeOutOffset(), manager.StrikeOutThickness())}) {
    expected.insert(expected.end(), part.begin(), part.end());
  }
  EXPECT_EQ(drawn, expected);
  EXPECT_LT(manager.UnderlineOffset(), 0);
  EXPECT_GT(manager.StrikeOutOffset(), 0);

  // Turned with the text: the line starts below the origin across the text.
  Pdf().SetFontStrikeOut(false);
  Pdf().SetFontAngle(std::numbers::pi / 2);
  Pdf().TextOut(50, 100, u"Struck");
  const std::vector<std::string> turned = Drawn();
  // Seven text operators and four for the one remaining line; index 10 is the path itself.
  ASSERT_EQ(turned.size(), 11u);
  const double shift = manager.UnderlineOffset() * 20;
  // The underline offset is negative, so subtracting it moves the line further right, which is
  // below the text after a quarter turn. The line then runs upwards from y 700 by the width of the
  // text.
  const double x = 50 + 20 * manager.Ascent() - shift;
  EXPECT_EQ(turned[10], N(x) + " 700 m " + N(x) + " " + N(700 + width) + " l S");
  ExpectValidPdf(Save(Close()));
}

TEST_F(PdfTextTest, TheAscentOfTheCurrentFontInDocumentUnits) {
  quib.SetLengthUnit(TLengthUnit::luTenth);
  Open();
  SetFont(u"Arial", 100);
  // 100 points of a 0.905 ascent: 90.5 points, 319.3 tenths of a millimetre.
  EXPECT_EQ(Pdf().CurrentFontAscent(), static_cast<int>(std::nearbyint(100 * Manager().Ascent() / (72 / 254.0))));
  EXPECT_EQ(Pdf().CurrentFontAscent(), 319);
  Close();
}

// ---- Where readers find the text -------------------------------------------------------

struct FoundWord {
  std::string text;
  // Points measured from the top left corner of the page with y growing downwards, as pdftotext
  // reports them; they compare directly with the TextOut arguments.
  double xMin, yMin, xMax, yMax;
};

// Collects the words in the order of the output, and gives an empty list if nothing matches. The
// text is taken as it stands in the markup, without resolving entities such as &amp;.
std::vector<FoundWord> WordsOf(const std::string& bboxOutput) {
  static const std::regex word(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  std::vector<FoundWord> words;
  for (auto it = std::sregex_iterator(bboxOutput.begin(), bboxOutput.end(), word); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    words.push_back({m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
  }
  return words;
}

TEST_F(PdfTextTest, ReadersFindEachRunWithItsTopLeftCornerWhereItWasDrawn) {
  struct Run {
    std::u16string_view font;
    int size;
    std::int32_t x, y;
    std::u16string_view text;
    std::string_view word;
    bool unicodeOnly;
  };
  const Run runs[] = {
      {u"Arial", 12, 72, 100, u"Twelve", "Twelve", false},
      {u"Arial", 30, 300, 140, u"Thirty", "Thirty", false},
      {u"DejaVu Sans", 9, 40, 700, u"Nine", "Nine", false},
      {u"DejaVu Sans", 18, 250, 420, u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1", "Καλημέρα", true},
  };
  // Encoding and embedding are set before BeginDoc, once for each pass. The Greek run has no place
  // in the Ansi pass, so both the drawing and the checking loop skip it by the same condition.
  for (const TTextEncoding encoding : {TTextEncoding::tcAnsi, TTextEncoding::tcUnicode}) {
    const bool unicode = encoding == TTextEncoding::tcUnicode;
    quib.SetTextEncoding(encoding);
    // A reader measures a font that is not embedded with metrics of its
    // own (Arial as Helvetica), so the fonts travel with the file.
    quib.SetEmbedFonts(true);
    quib.BeginDoc();
    for (const Run& run : runs) {
      if (run.unicodeOnly && !unicode) continue;
      SetFont(run.font, run.size);
      Pdf().TextOut(run.x, run.y, run.text);
    }
    quib.EndDoc();
    ExpectValidPdf(File());
    const ToolResult found = RunTool("pdftotext -bbox " + Quoted(File()) + " -");
    ASSERT_EQ(found.Status, 0) << found.Output;
    const std::vector<FoundWord> words = WordsOf(found.Output);
    for (const Run& run : runs) {
      if (run.unicodeOnly && !unicode) continue;
      // Each run is a single word with a text of its own, so the first match is the right one.
      const auto word = std::ranges::find(words, std::string(run.word), &FoundWord::text);
      ASSERT_NE(word, words.end()) << run.word << "\n" << found.Output;
      EXPECT_NEAR(word->xMin, run.x, 1) << run.word;
      EXPECT_NEAR(word->yMin, run.y, 1) << run.word;
    }
  }
}

}  // namespace
}  // namespace quib::testing
