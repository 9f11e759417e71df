// The font objects of PDF documents: one-byte TrueType fonts with their
// widths, descriptors and encodings; Unicode Type0 fonts with their CID
// font, embedded subset, CMaps and widths; and what pdffonts, pdftotext
// and the renderers make of them. Metrics are those of the installed
// Liberation Sans (for Arial) and DejaVu Sans as fontTools reads them.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/fonts/FontManagerUnicode.h"
#include "docengine/pdf/PdfFontObjects.h"
#include "platform/text/CodePageText.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/PdfFontReadBack.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/platform/support/TestFonts.h"

namespace quib::testing {
namespace {

class PdfFontTest : public PdfContentTest {
 protected:
  void SetFont(std::u16string_view name, int size = 12) {
    Pdf().SetFontName(std::u16string(name));
    Pdf().SetFontSize(size);
  }
  std::shared_ptr<TFontManager> Manager() { return Pdf().GetFontManager(); }
  // The lines of object n without its first line ("n 0 obj").
  static std::vector<std::string> Body(const std::string& file, int n) {
    std::vector<std::string> lines = Lines(ObjectText(file, n));
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
  }
  // pdffonts' line of each font, without the object number.
  std::vector<std::string> FontsListed(const fs::path& path) {
    const ToolResult fonts = RunTool("pdffonts " + Quoted(path));
    EXPECT_EQ(fonts.Status, 0) << fonts.Output;
    std::vector<std::string> listed;
    const std::vector<std::string> lines = Lines(fonts.Output);
    for (std::size_t i = 2; i < lines.size(); ++i) {
      std::string line = std::regex_replace(lines[i], std::regex(" +[0-9]+ +0 *$"), "");
      listed.push_back(std::regex_replace(line, std::regex(" +"), " "));
    }
    return listed;
  }
  // The lines of an extracted text that hold text, without the tools'
  // warnings.
  static std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string& line : Lines(text)) {
      std::erase(line, '\f');
      if (!line.empty() && !line.starts_with("warning:")) lines.push_back(line);
    }
    return lines;
  }
  std::string TextOf(const fs::path& path) {
    const ToolResult text = RunTool("pdftotext -enc UTF-8 " + Quoted(path) + " -");
    EXPECT_EQ(text.Status, 0) << text.Output;
    return text.Output;
  }
};

// ---- One-byte fonts ------------------------------------------------------------------------

TEST_F(PdfFontTest, AnAnsiFontWritesItsWidthsDescriptorAndDictionaryInOrder) {
  Open();
  SetFont(u"Arial");
  Pdf().TextOut(10, 10, u"AB D");
  const std::shared_ptr<TFontManager> manager = Manager();
  const std::string file = Close();
  const int font = manager->PdfObjNo();
  ASSERT_NE(font, 0);
  const int widths = ReferenceAfter(ObjectText(file, font), "/Widths ");
  const int descriptor = ReferenceAfter(ObjectText(file, font), "/FontDescriptor ");
  EXPECT_EQ(descriptor, widths + 1);
  EXPECT_EQ(font, descriptor + 1);
  EXPECT_EQ(Body(file, font),
            (std::vector<std::string>{"<<", "/Type/Font", "/Subtype/TrueType", "/Name/F0", "/BaseFont/Arial",
                                      "/Encoding/WinAnsiEncoding", "/FirstChar 32", "/LastChar 68",
                                      "/Widths " + std::to_string(widths) + " 0 R",
                                      "/FontDescriptor " + std::to_string(descriptor) + " 0 R", ">>", "endobj"}));
  // Space, the unused codes up to A, A, B, C unused, D.
  std::string expected = "[278 ";
  for (int code = 33; code < 65; ++code) expected += "0 ";
  expected += "667 667 0 722 ]";
  std::string written;
  const std::vector<std::string> widthLines = Body(file, widths);
  ASSERT_GE(widthLines.size(), 3u);
  EXPECT_EQ(widthLines.front(), "");
  for (std::size_t i = 1; i + 1 < widthLines.size(); ++i) written += widthLines[i];
  EXPECT_EQ(written, expected);
  EXPECT_EQ(Body(file, descriptor),
            (std::vector<std::string>{"<<", "/Type/FontDescriptor", "/FontName/Arial", "/Ascent 905", "/Descent -212",
                                      "/ItalicAngle 0", "/CapHeight 905", "/StemV 43", "/Flags 32",
                                      "/FontBBox[-544 -303 1302 980]", ">>", "endobj"}));
  const fs::path path = Save(file);
  ExpectValidPdf(path);
  EXPECT_EQ(FontsListed(path), (std::vector<std::string>{"Arial TrueType WinAnsi no no no"}));
  EXPECT_EQ(TextLines(TextOf(path)), std::vector<std::string>{"AB D"});
}

TEST_F(PdfFontTest, StyledFontsAndLongWidthArrays) {
  Open();
  SetFont(u"Arial");
  Pdf().SetFontBold(true);
  Pdf().SetFontItalic(true);
  Pdf().TextOut(10, 10, u"Bold italic");
  const std::shared_ptr<TFontManager> boldItalic = Manager();
  Pdf().SetFontBold(true);
  Pdf().SetFontItalic(false);
  Pdf().TextOut(10, 30, u"Bold");
  Pdf().SetFontBold(false);
  Manager()->SetMustSelectAll(true);
  Pdf().TextOut(10, 50, u"Every character");
  const std::shared_ptr<TFontManager> everything = Manager();
  const std::string file = Close();

  const std::string descriptor =
      ObjectText(file, ReferenceAfter(ObjectText(file, boldItalic->PdfObjNo()), "/FontDescriptor "));
  for (const std::string_view entry :
       {"/FontName/Arial,BoldItalic\n", "/ItalicAngle -12\n", "/StemV 125\n", "/Flags 96\n"}) {
    EXPECT_NE(descriptor.find(entry), std::string::npos) << entry << descriptor;
  }
  // Every code the font has, in lines that end once past 80 characters.
  const std::string dictionary = ObjectText(file, everything->PdfObjNo());
  EXPECT_NE(dictionary.find("/FirstChar 32\n/LastChar 255\n"), std::string::npos) << dictionary;
  const std::vector<std::string> widthLines = Body(file, ReferenceAfter(dictionary, "/Widths "));
  ASSERT_GT(widthLines.size(), 5u);
  for (std::size_t i = 1; i + 3 < widthLines.size(); ++i) {
    const std::string& line = widthLines[i];
    const std::size_t lastEntry = line.rfind(' ', line.size() - 2) + 1;
    EXPECT_GT(line.size(), 80u) << line;
    EXPECT_LE(lastEntry, 80u) << line;
  }
  const fs::path path = Save(file);
  ExpectValidPdf(path);
  EXPECT_EQ(FontsListed(path),
            (std::vector<std::string>{"Arial,BoldItalic TrueType WinAnsi no no no",
                                      "Arial,Bold TrueType WinAnsi no no no", "Arial TrueType WinAnsi no no no"}));
}

TEST_F(PdfFontTest, AFontReadersFindThemselvesSpellsOutItsCodePage) {
  Open();
  SetFont(u"Arial", 14);
  Pdf().SetFontCharset(161);
  Pdf().TextOut(72, 100, u"\u039a\u03b1\u03bb\u03b7\u03c3\u03c0\u03ad\u03c1\u03b1");
  const std::shared_ptr<TFontManager> greek = Manager();
  Pdf().SetFontCharset(204);
  Pdf().TextOut(72, 150, u"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440");
  const std::string file = Close();
  const int encoding = ReferenceAfter(ObjectText(file, greek->PdfObjNo()), "/Encoding ");
  ASSERT_NE(encoding, 0);
  EXPECT_EQ(
      Body(file, encoding),
      (std::vector<std::string>{
          "<<", "/Type/Encoding", "/BaseEncoding/WinAnsiEncoding", "/Differences [", "161/dieresistonos/Alphatonos",
          "175/afii00208", "180/tonos", "184/Epsilontonos/Etatonos/Iotatonos", "188/Omicrontonos",
          "190/Upsilontonos/Omegatonos/iotadieresistonos/Alpha/Beta/Gamma/Delta/Epsilon/Zeta/Eta/Theta/Iota/Kappa/"
          "Lambda/Mu/Nu/Xi/Omicron/Pi/Rho",
          "211/Sigma/Tau/Upsilon/Phi/Chi/Psi/Omega/Iotadieresis/Upsilondieresis/alphatonos/epsilontonos/"
          "etatonos/iotatonos/upsilondieresistonos",
          "225/alpha/beta/gamma/delta/epsilon/zeta/eta/theta/iota/kappa/lambda/mu/nu/xi/omicron/pi/rho/sigma1/"
          "sigma/tau/upsilon/phi/chi/psi/omega",
          "250/iotadieresis/upsilondieresis/omicrontonos/upsilontonos/omegatonos", "]", ">>", "endobj"}));
  const fs::path path = Save(file);
  ExpectValidPdf(path);
  EXPECT_EQ(TextLines(TextOf(path)), (std::vector<std::string>{"Καλησπέρα", "Привет, мир"}));

  // An embedded font is read through the same names: its subset's
  // character map is keyed by the characters they stand for.
  quib.SetEmbedFonts(true);
  Open();
  SetFont(u"Arial", 14);
  Pdf().SetFontCharset(161);
  Pdf().TextOut(72, 100, u"\u039a\u03b1\u03bb\u03b7\u03c3\u03c0\u03ad\u03c1\u03b1");
  const std::string embedded = Close();
  const std::string dictionary = ObjectText(embedded, Manager()->PdfObjNo());
  EXPECT_EQ(Body(embedded, ReferenceAfter(dictionary, "/Encoding ")), Body(file, encoding));
  EXPECT_NE(ReferenceAfter(dictionary, "/ToUnicode "), 0) << dictionary;
  ExpectValidPdf(Save(embedded));
}

// A character the font's code page lacks keeps its place in the run: it
// is written in the same face as a composite font, embedded, between the
// one-byte parts, and readers draw and extract the text the page was given.
TEST_F(PdfFontTest, CharactersTheCodePageLacksAreWrittenInTheSameFaceAsACompositeFont) {
  const std::u16string sentence = u"Absorption \u03b1 = 0.85, \u0394L \u2264 3 dB";
  Open();
  SetFont(u"Arial", 12);
  Pdf().TextOut(40, 20, sentence);
  const std::vector<std::string> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 19u);
  EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + 2), (std::vector<std::string>{"BT", "/F0 12 Tf"}));
  EXPECT_EQ(std::vector<std::string>(drawn.begin() + 5, drawn.end()),
            (std::vector<std::string>{"(Absorption ) Tj", "/F1 12 Tf", std::string("(\x03\xB1) Tj"), "/F0 12 Tf",
                                      "( = 0.85, ) Tj", "/F1 12 Tf", std::string("(\x03\x94) Tj"), "/F0 12 Tf",
                                      "(L ) Tj", "/F1 12 Tf", "(\"d) Tj", "/F0 12 Tf", "( 3 dB) Tj", "ET"}));
  // Its width takes the characters' own widths.
  const int width = Pdf().TextWidth(sentence, TOutputChannel::chPDF);
  EXPECT_NE(width, Pdf().TextWidth(u"Absorption ? = 0.85, ?L ? 3 dB", TOutputChannel::chPDF));
  // Text of the code page alone is written as it always was.
  Pdf().TextOut(40, 60, u"Absorption a = 0.85");
  EXPECT_EQ(Drawn().size(), 7u);
  const fs::path path = Save(Close());
  ExpectValidPdf(path);
  const std::vector<std::string> fonts = FontsListed(path);
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0], "Arial TrueType WinAnsi no no no");
  EXPECT_TRUE(std::regex_match(fonts[1], std::regex("[A-Y]{6}\\+Arial-Identity-H CID TrueType Custom yes yes yes"))) << fonts[1];
  EXPECT_EQ(TextLines(TextOf(path)), (std::vector<std::string>{UnicodeToUtf8(sentence), "Absorption a = 0.85"}));
  EXPECT_EQ(TextLines(RunTool("mutool draw -q -F txt -o - " + Quoted(path) + " 1").Output),
            (std::vector<std::string>{UnicodeToUtf8(sentence), "Absorption a = 0.85"}));

  // Drawn as the same text in a Unicode font draws it: glyph for glyph at
  // the same places.
  const std::u16string large = u"a\u03b1\u0394b";
  const auto drawLarge = [&](TTextEncoding aEncoding, const std::string& aName) {
    quib.SetTextEncoding(aEncoding);
    quib.SetEmbedFonts(true);
    Open();
    SetFont(u"Arial", 60);
    Pdf().TextOut(40, 40, large);
    return Save(Close(), aName);
  };
  const fs::path reference = drawLarge(TTextEncoding::tcUnicode, "reference.pdf");
  const fs::path mixed = drawLarge(TTextEncoding::tcAnsi, "mixed.pdf");
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage expected = RenderPage(renderer, reference, 72);
    const TRenderedPage got = RenderPage(renderer, mixed, 72);
    ASSERT_EQ(got.Pixels.size(), expected.Pixels.size()) << got.Messages;
    EXPECT_EQ(got.Messages, "");
    std::int64_t ink = 0;
    std::int64_t difference = 0;
    for (int y = 20; y < 140; ++y) {
      for (int x = 30; x < 300; ++x) {
        ink += 255 - expected.At(x, y);
        difference += std::abs(got.At(x, y) - expected.At(x, y));
      }
    }
    EXPECT_GT(ink, 0);
    EXPECT_LT(difference * 20, ink);
  }
}

// One-byte text of four code pages, in a font the reader supplies and in
// an embedded one: both renderers draw every character of the code page as
// the same text in a Unicode font draws it (no .notdef box in its place),
// and both extraction tools give back the characters written.
TEST_F(PdfFontTest, OneByteTextOfFourCodePagesIsDrawnAndExtractedExactly) {
  struct Case {
    int CodePage;
    platform::TFontCharset Charset;
    std::u16string Sentence;
  };
  const Case cases[] = {
      {1250, platform::EASTEUROPE_CHARSET,
       u"P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl "
       u"\u201eZa\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105\u201c \u2013 \u20ac 5 \u2022 \u0150\u0171"},
      {1251, platform::RUSSIAN_CHARSET,
       u"\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u00ab\u0401\u0436\u00bb "
       u"\u2013 \u20ac 5 \u2022 \u0402\u0452\u040f\u045f \u201e\u0434\u0430\u201c"},
      {1252, platform::ANSI_CHARSET,
       u"Gr\u00f6\u00dfe \u201cna\u00efve\u201d \u2013 \u0153uvre, \u0160\u00e1rka, caf\u00e9 \u20ac 5 \u2022 "
       u"\u2122 \u00bd"},
      {1253, platform::GREEK_CHARSET,
       u"\u039e\u03b5\u03c3\u03ba\u03b5\u03c0\u03ac\u03b6\u03c9 \u03c4\u03b7\u03bd "
       u"\u03c8\u03c5\u03c7\u03bf\u03c6\u03b8\u03cc\u03c1\u03b1 \u2013 \u0394\u03a9 \u03bc \u20ac 5 \u2022 "
       u"\u201c\u0390\u201d"},
  };
  // Every character of the code page in a cell of its own (controls,
  // undefined bytes, the no-break space and the soft hyphen draw nothing).
  constexpr int Columns = 16;
  constexpr int Cell = 34;
  constexpr int Left = 20;
  constexpr int Top = 60;
  const auto drawSheet = [&](const Case& c) {
    SetFont(u"Arial", 16);
    Pdf().SetFontCharset(c.Charset);
    std::u16string characters;
    const std::array<char32_t, 256>& codePage = platform::CodePageCharacters(c.CodePage);
    for (int byte = 0x21; byte < 0x100; ++byte) {
      const char32_t character = codePage[static_cast<std::size_t>(byte)];
      if (character < 0x20 || (character >= 0x7F && character < 0xA1) || character == 0xAD) continue;
      const int n = static_cast<int>(characters.size());
      characters += static_cast<char16_t>(character);
      Pdf().TextOut(Left + n % Columns * Cell, Top + n / Columns * Cell, characters.substr(n));
    }
    return characters;
  };
  const auto cellInks = [&](const TRenderedPage& page, std::size_t count) {
    std::vector<std::int64_t> inks;
    for (std::size_t n = 0; n < count; ++n) {
      inks.push_back(CellInk(page, Left + static_cast<int>(n) % Columns * Cell,
                             Top + static_cast<int>(n) / Columns * Cell - 4, Cell));
    }
    return inks;
  };

  for (const Case& c : cases) {
    // The sheet as a Unicode font draws it: what the one-byte fonts must draw.
    quib.SetTextEncoding(TTextEncoding::tcUnicode);
    quib.SetEmbedFonts(true);
    Open();
    const std::u16string characters = drawSheet(c);
    const fs::path reference = Save(Close(), "reference.pdf");
    quib.SetTextEncoding(TTextEncoding::tcAnsi);
    for (const bool embedded : {false, true}) {
      SCOPED_TRACE("code page " + std::to_string(c.CodePage) + (embedded ? ", embedded" : ", not embedded"));
      quib.SetEmbedFonts(embedded);
      Open();
      SetFont(u"Arial", 12);
      Pdf().SetFontCharset(c.Charset);
      Pdf().TextOut(40, 20, c.Sentence);
      quib.NewPage();
      EXPECT_EQ(drawSheet(c), characters);
      const fs::path path = Save(Close());
      ExpectValidPdf(path);
      const std::string sentence = UnicodeToUtf8(c.Sentence);
      EXPECT_EQ(TextLines(RunTool("pdftotext -enc UTF-8 -f 1 -l 1 " + Quoted(path) + " -").Output),
                std::vector<std::string>{sentence});
      EXPECT_EQ(TextLines(RunTool("mutool draw -q -F txt -o - " + Quoted(path) + " 1").Output),
                std::vector<std::string>{sentence});
      for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
        const TRenderedPage expected = RenderPage(renderer, reference, 72);
        const TRenderedPage drawn = RenderPage(renderer, path, 72, false, 2);
        ASSERT_FALSE(drawn.Pixels.empty()) << RendererName(renderer) << drawn.Messages;
        EXPECT_EQ(drawn.Messages, "") << RendererName(renderer);
        const std::vector<std::int64_t> expectedInk = cellInks(expected, characters.size());
        const std::vector<std::int64_t> drawnInk = cellInks(drawn, characters.size());
        for (std::size_t n = 0; n < characters.size(); ++n) {
          // A reader's own font draws a little differently; a .notdef box,
          // or nothing, draws very differently.
          EXPECT_GT(expectedInk[n], 0);
          EXPECT_TRUE(drawnInk[n] * 10 > expectedInk[n] * 6 && drawnInk[n] * 10 < expectedInk[n] * 16)
              << RendererName(renderer) << ": " << UnicodeToUtf8(characters.substr(n, 1)) << " ink " << drawnInk[n]
              << " instead of " << expectedInk[n];
        }
      }
    }
  }
}

// An embedded symbol font keeps its symbol character map (U+F000 plus the
// byte): both renderers draw its codes with its glyphs, here Liberation
// Sans's letters under a symbol map.
TEST_F(PdfFontTest, AnEmbeddedSymbolFontIsDrawnByItsCodes) {
  platform::testfonts::Register();
  const std::u16string text = u"Ab3#xZ";
  quib.SetEmbedFonts(true);
  const auto write = [&](std::u16string_view aFont, const std::string& aName) {
    Open();
    for (std::size_t n = 0; n < text.size(); ++n) {
      SetFont(aFont, 24);
      Pdf().TextOut(40 + 40 * static_cast<int>(n), 40, text.substr(n, 1));
    }
    return Save(Close(), aName);
  };
  const fs::path reference = write(u"Liberation Sans", "reference.pdf");
  const fs::path symbol = write(u"Dz Symbol", "symbol.pdf");
  ExpectValidPdf(symbol);
  EXPECT_NE(FileBytes(symbol).find("/Flags 4\n"), std::string::npos);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage expected = RenderPage(renderer, reference, 72);
    const TRenderedPage drawn = RenderPage(renderer, symbol, 72);
    ASSERT_FALSE(drawn.Pixels.empty()) << RendererName(renderer) << drawn.Messages;
    for (std::size_t n = 0; n < text.size(); ++n) {
      const int x = 40 + 40 * static_cast<int>(n) - 4;
      EXPECT_GT(CellInk(expected, x, 36, 40), 0);
      EXPECT_LT(CellDifference(drawn, x, 36, expected, x, 36, 40), 8)
          << RendererName(renderer) << ": " << UnicodeToUtf8(text.substr(n, 1));
    }
  }
}

TEST_F(PdfFontTest, AFontThatDrewNothingWritesNothing) {
  for (const TTextEncoding encoding : {TTextEncoding::tcAnsi, TTextEncoding::tcUnicode}) {
    quib.SetTextEncoding(encoding);
    Open();
    SetFont(u"Arial");
    EXPECT_GT(Pdf().TextWidth(u"Measured only"), 0);
    const std::shared_ptr<TFontManager> measured = Manager();
    const std::string file = Close();
    EXPECT_EQ(measured->PdfObjNo(), 0);
    EXPECT_EQ(file.find("/Type/Font"), std::string::npos);
    ExpectValidPdf(Save(file));
  }
}

// ---- Unicode fonts -----------------------------------------------------------------------------

class PdfUnicodeFontTest : public PdfFontTest {
 protected:
  PdfUnicodeFontTest() { quib.SetTextEncoding(TTextEncoding::tcUnicode); }
  // The objects of the Type0 font the manager wrote.
  struct Objects {
    int type0, descendant, descriptor, cmap, toUnicode, fontFile, systemInfo;
  };
  static Objects ObjectsOf(const std::string& file, const TFontManager& manager) {
    Objects o{};
    o.type0 = manager.PdfObjNo();
    const std::string type0 = ObjectText(file, o.type0);
    o.descendant = ReferenceAfter(type0, "/DescendantFonts[");
    o.cmap = ReferenceAfter(type0, "/Encoding ");
    o.toUnicode = ReferenceAfter(type0, "/ToUnicode ");
    const std::string descendant = ObjectText(file, o.descendant);
    o.descriptor = ReferenceAfter(descendant, "/FontDescriptor ");
    o.systemInfo = ReferenceAfter(descendant, "/CIDSystemInfo ");
    o.fontFile = ReferenceAfter(ObjectText(file, o.descriptor), "/FontFile2 ");
    return o;
  }
};

TEST_F(PdfUnicodeFontTest, ATypeZeroFontOverItsSubsetWithBothCMapsInOrder) {
  quib.SetCompressionPolicy(TCompressionPolicy::cpFast);
  Open();
  SetFont(u"DejaVu Sans");
  Pdf().TextOut(10, 10, u"DAB");
  const std::shared_ptr<TFontManager> manager = Manager();
  const std::string file = Close();
  const Objects o = ObjectsOf(file, *manager);
  // System information, font program, CMap, ToUnicode, descriptor,
  // descendant, Type0.
  EXPECT_EQ((std::vector<int>{o.systemInfo, o.fontFile, o.cmap, o.toUnicode, o.descriptor, o.descendant, o.type0}),
            (std::vector<int>{o.systemInfo, o.systemInfo + 1, o.systemInfo + 2, o.systemInfo + 3, o.systemInfo + 4,
                              o.systemInfo + 5, o.systemInfo + 6}));
  const std::string name = "DejaVu#20Sans";
  const std::string tag = manager->PostScriptFontName().substr(0, 7);
  ASSERT_TRUE(std::regex_match(tag, std::regex("[A-Y]{6}\\+"))) << tag;
  EXPECT_EQ(
      Body(file, o.type0),
      (std::vector<std::string>{
          "<<", "/Type/Font", "/Subtype/Type0", "/Name/F0", "/BaseFont/" + tag + name + "-Identity-H",
          "/Encoding " + std::to_string(o.cmap) + " 0 R", "/DescendantFonts[" + std::to_string(o.descendant) + " 0 R]",
          "/ToUnicode " + std::to_string(o.toUnicode) + " 0 R", ">>", "endobj"}));
  // A, B and D are the subset's glyphs 1, 2 and 3; the widths of B and D
  // differ from the default, A's.
  EXPECT_EQ(Body(file, o.descendant),
            (std::vector<std::string>{"<<", "/Type/Font", "/Subtype/CIDFontType2", "/BaseFont/" + tag + name,
                                      "/CIDSystemInfo " + std::to_string(o.systemInfo) + " 0 R",
                                      "/FontDescriptor " + std::to_string(o.descriptor) + " 0 R", "/DW 684",
                                      "/W[2[686 770]]", ">>", "endobj"}));
  EXPECT_EQ(Body(file, o.systemInfo), (std::vector<std::string>{"<<", "/Registry(Adobe)", "/Ordering(Identity)",
                                                                "/Supplement 0", ">>", "endobj"}));
  const std::vector<std::string> prologue = {"/CIDInit /ProcSet findresource begin", "12 dict begin", "begincmap"};
  const std::vector<std::string> epilogue = {"endcmap", "CMapName currentdict /CMap defineresource pop", "end", "end",
                                             ""};
  std::vector<std::string> cmap = prologue;
  for (const std::string& line :
       std::vector<std::string>{"/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def",
                                "/CMapName /" + tag + name + " def", "/CMapType 1 def", "1 begincodespacerange",
                                "<0000><FFFF>", "endcodespacerange", "1 begincidrange", "<0041><0042>1", "endcidrange",
                                "1 begincidchar", "<0044>3", "endcidchar"}) {
    cmap.push_back(line);
  }
  cmap.insert(cmap.end(), epilogue.begin(), epilogue.end());
  EXPECT_EQ(Lines(StreamData(file, o.cmap) + "\n"), cmap);
  EXPECT_NE(
      ObjectText(file, o.cmap)
          .find("/Type/CMap\n/CMapName/" + tag + name + "\n/CIDSystemInfo " + std::to_string(o.systemInfo) + " 0 R\n"),
      std::string::npos);
  std::vector<std::string> toUnicode = prologue;
  for (const std::string_view line :
       {"/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def", "/CMapName /Adobe-Identity-UCS def",
        "/CMapType 2 def", "1 begincodespacerange", "<0000><FFFF>", "endcodespacerange", "2 beginbfrange",
        "<0041><0042><0041>", "<0044><0044><0044>", "endbfrange"}) {
    toUnicode.emplace_back(line);
  }
  toUnicode.insert(toUnicode.end(), epilogue.begin(), epilogue.end());
  EXPECT_EQ(Lines(StreamData(file, o.toUnicode) + "\n"), toUnicode);
  // DejaVu Sans, as its header and OS/2 table give it.
  const std::string descriptor = ObjectText(file, o.descriptor);
  for (const std::string_view entry :
       {"/Ascent 928\n", "/Descent -236\n", "/FontBBox[-1021 -463 1793 1232]\n", "/StemV 43\n", "/Flags 32\n"}) {
    EXPECT_NE(descriptor.find(entry), std::string::npos) << entry << descriptor;
  }
  EXPECT_NE(ObjectText(file, o.fontFile).find("/Length1 "), std::string::npos);
  ExpectValidPdf(Save(file));
}

TEST_F(PdfUnicodeFontTest, DefaultAndIndividualWidthsBySubsetGlyph) {
  struct Case {
    std::u16string_view font, text;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      // Every glyph of one width: only the default.
      {u"DejaVu Sans Mono", u"Mono 123", {"/DW 602"}},
      // Glyphs 2 to 6 are the digits of the default width; the others are
      // listed one by one, the i, j and l of one width as a range.
      {u"DejaVu Sans", u" 01234ijl", {"/DW 636", "/W[1[318]7 9 278]"}},
      // The digits between "/" and ":" keep the default: a range never
      // spans a gap in the glyphs.
      {u"DejaVu Sans", u"/0123456789:;", {"/DW 636", "/W[1[337]12 13 337]"}},
  };
  for (const Case& c : cases) {
    Open();
    SetFont(c.font);
    Pdf().TextOut(10, 10, c.text);
    const std::shared_ptr<TFontManager> manager = Manager();
    const std::string file = Close();
    EXPECT_EQ(CidWidthEntries(*manager), c.entries) << UnicodeToUtf8(c.text);
    const std::string descendant = ObjectText(file, ObjectsOf(file, *manager).descendant);
    for (const std::string& entry : c.entries) EXPECT_NE(descendant.find(entry + "\n"), std::string::npos) << entry;
    ExpectValidPdf(Save(file));
  }
}

TEST_F(PdfUnicodeFontTest, TheCMapsAreCompressedUnderNormalCompressionAndTheFontProgramIsNot) {
  Open();
  SetFont(u"DejaVu Sans");
  Pdf().TextOut(10, 10, u"x");
  const std::shared_ptr<TFontManager> manager = Manager();
  const std::string file = Close();
  const Objects o = ObjectsOf(file, *manager);
  EXPECT_NE(ObjectText(file, o.cmap).find("/Filter/FlateDecode"), std::string::npos);
  EXPECT_NE(ObjectText(file, o.toUnicode).find("/Filter/FlateDecode"), std::string::npos);
  EXPECT_EQ(ObjectText(file, o.fontFile).find("/Filter"), std::string::npos);
  ExpectValidPdf(Save(file));
}

TEST_F(PdfUnicodeFontTest, GreekAndCyrillicComeBackExactlyAndAreDrawn) {
  const std::u16string greek = u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u03ba\u03cc\u03c3\u03bc\u03b5";
  const std::u16string cyrillic = u"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440! \u0401\u0436";
  quib.SetCompressionPolicy(TCompressionPolicy::cpHigh);
  quib.BeginDoc();
  SetFont(u"DejaVu Sans", 24);
  Pdf().TextOut(72, 100, greek);
  SetFont(u"Arial", 24);
  Pdf().TextOut(72, 160, cyrillic);
  Pdf().SetFontBold(true);
  Pdf().TextOut(72, 220, greek + u" " + cyrillic);
  quib.EndDoc();
  ExpectValidPdf(File());
  const std::vector<std::string> fonts = FontsListed(File());
  ASSERT_EQ(fonts.size(), 3u);
  const std::regex listed("[A-Y]{6}\\+(DejaVu Sans|Arial|Arial,Bold)-Identity-H CID TrueType Custom yes yes yes");
  for (const std::string& font : fonts) EXPECT_TRUE(std::regex_match(font, listed)) << font;
  const std::vector<std::string> lines = {"Καλημέρα κόσμε", "Привет, мир! Ёж", "Καλημέρα κόσμε Привет, мир! Ёж"};
  EXPECT_EQ(TextLines(TextOf(File())), lines);
  EXPECT_EQ(TextLines(RunTool("mutool draw -q -F txt -o - " + Quoted(File())).Output), lines);
  // The glyphs are drawn: the page's text area is far from white.
  const ToolResult gray = RunTool("pdftoppm -r 72 -gray -x 72 -y 100 -W 400 -H 150 " + Quoted(File()) +
                                  " | tail -c 60000 | od -An -tu1 -v");
  ASSERT_EQ(gray.Status, 0);
  std::size_t dark = 0;
  std::istringstream values(gray.Output);
  for (int value = 0; values >> value;) dark += value < 128 ? 1 : 0;
  EXPECT_GT(dark, 1000u);
}

// The ink FreeType gives a character of a font file at aPixels pixels to
// the em, unhinted: about what a renderer's drawing of it holds.
std::int64_t GlyphInk(const char* aFile, char32_t aCharacter, int aPixels) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::int64_t ink = 0;
  if (FT_Init_FreeType(&library) != 0) return 0;
  if (FT_New_Face(library, aFile, 0, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(aPixels));
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, aCharacter), FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned x = 0; x < bitmap.width; ++x) ink += bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + x];
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return ink;
}

// A character beyond U+FFFF is one character in the text, the CMaps and
// the subset's character map: it is drawn with its own glyph and extracted
// as itself.
TEST_F(PdfUnicodeFontTest, CharactersBeyondUFFFFAreDrawnAndExtracted) {
  const char* const dejaVuFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Double-struck A and a, double-struck digits 0 and 1, a grinning face.
  const std::u16string wide[] = {u"\U0001D538", u"\U0001D552", u"\U0001D7D8", u"\U0001D7D9", u"\U0001F600"};
  const std::u16string sentence =
      u"Sets " + wide[0] + wide[1] + u", digits " + wide[2] + wide[3] + u", a smile " + wide[4] + u" and \u00c5";
  quib.SetCompressionPolicy(TCompressionPolicy::cpFast);
  Open();
  SetFont(u"DejaVu Sans", 14);
  Pdf().TextOut(40, 20, sentence);
  const std::shared_ptr<TFontManager> manager = Manager();
  // Each character alone in a cell, 40 points apart.
  quib.NewPage();
  SetFont(u"DejaVu Sans", 32);
  for (std::size_t n = 0; n < std::size(wide); ++n) Pdf().TextOut(20 + 60 * static_cast<int>(n), 40, wide[n]);
  const std::string file = Close();
  const fs::path path = Save(file);
  ExpectValidPdf(path);

  // Each takes a code of the surrogate range in the order of first use,
  // which the CMaps map to its glyph and to its surrogate pair.
  const std::string sentenceUtf8 = UnicodeToUtf8(sentence);
  EXPECT_EQ(TextLines(RunTool("pdftotext -enc UTF-8 -f 1 -l 1 " + Quoted(path) + " -").Output),
            std::vector<std::string>{sentenceUtf8});
  EXPECT_EQ(TextLines(RunTool("mutool draw -q -F txt -o - " + Quoted(path) + " 1").Output),
            std::vector<std::string>{sentenceUtf8});
  EXPECT_NE(PageContent(file, Pdf().PageObjNos(), 1).find(std::string("\0S\0e\0t\0s\0 \xD8\0\xD8\x01\0,", 15)),
            std::string::npos);
  const Objects o = ObjectsOf(file, *manager);
  const std::string cmap = StreamData(file, o.cmap);
  const std::string toUnicode = StreamData(file, o.toUnicode);
  for (const std::string* map : {&cmap, &toUnicode}) {
    EXPECT_NE(map->find("1 begincodespacerange\n<0000><FFFF>\nendcodespacerange"), std::string::npos) << *map;
  }
  const TCharLocation smile = manager->LocateChar(U'\U0001F600');
  const std::uint16_t smileGlyph = smile.Row.GlyphIndexInSubset(smile.Index);
  EXPECT_NE(smileGlyph, 0);
  EXPECT_NE(cmap.find("<D804>" + std::to_string(smileGlyph) + "\n"), std::string::npos) << cmap;
  EXPECT_NE(toUnicode.find("<D804><D83DDE00>\n"), std::string::npos) << toUnicode;
  EXPECT_NE(toUnicode.find("<D800><D835DD38>\n"), std::string::npos) << toUnicode;

  // Each glyph drawn by both renderers holds about the ink FreeType gives
  // it (a .notdef box, or two for the halves of a pair, would not).
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage page = RenderPage(renderer, path, 72, false, 2);
    ASSERT_FALSE(page.Pixels.empty()) << RendererName(renderer) << page.Messages;
    EXPECT_EQ(page.Messages, "") << RendererName(renderer);
    for (std::size_t n = 0; n < std::size(wide); ++n) {
      const std::int64_t expected = GlyphInk(dejaVuFile, CharacterAt(wide[n], 0).Code, 32);
      const std::int64_t drawn = CellInk(page, 20 + 60 * static_cast<int>(n) - 4, 36, 56);
      EXPECT_TRUE(drawn * 10 > expected * 7 && drawn * 10 < expected * 14)
          << RendererName(renderer) << ": " << UnicodeToUtf8(wide[n]) << " ink " << drawn << " instead of "
          << expected;
    }
  }
}

// A character the font lacks advances as the layout measured it, in every
// reader: the text after it lands where the page put it, and it extracts
// as itself. Under Ansi text it goes to the composite font of the face.
TEST_F(PdfUnicodeFontTest, CharactersTheFontLacksAdvanceAsLaidOutAndExtract) {
  const std::u16string lacking = u"A\u4e2d\u6587B";  // no face here has the two ideographs
  const std::string expected = UnicodeToUtf8(lacking) + "|next";
  for (const TTextEncoding encoding : {TTextEncoding::tcUnicode, TTextEncoding::tcAnsi}) {
    SCOPED_TRACE(encoding == TTextEncoding::tcUnicode ? "Unicode" : "Ansi");
    quib.SetTextEncoding(encoding);
    Open();
    SetFont(u"Arial", 20);
    Pdf().TextOut(100, 100, lacking);
    const int width = Pdf().TextWidth(lacking, TOutputChannel::chPDF);
    Pdf().TextOut(100 + width, 100, u"|next");
    const fs::path path = Save(Close());
    ExpectValidPdf(path);
    EXPECT_EQ(TextLines(TextOf(path)), std::vector<std::string>{expected});
    EXPECT_EQ(TextLines(RunTool("mutool draw -q -F txt -o - " + Quoted(path) + " 1").Output),
              std::vector<std::string>{expected});

    // mupdf: each character starts where the one before it ends, the
    // ideographs take the .notdef's 750 units, and "B" ends before "|".
    const std::vector<TMuPdfChar> chars = MuPdfChars(path);
    const std::u32string codes = U"A\u4e2d\u6587B|next";
    ASSERT_EQ(chars.size(), codes.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
      EXPECT_EQ(chars[i].Code, codes[i]) << i;
      if (i > 0 && i != 4) {
        EXPECT_NEAR(chars[i].Left, chars[i - 1].Right, 0.01) << i;
      }
    }
    EXPECT_NEAR(chars[1].Right - chars[1].Left, 15, 0.01);
    EXPECT_NEAR(chars[2].Right - chars[2].Left, 15, 0.01);
    EXPECT_LE(chars[3].Right, chars[4].Left);
    EXPECT_NEAR(chars[3].Right, 100 + width, 0.5);
    EXPECT_NEAR(chars[4].Left, 100 + width, 0.01);
    // poppler: one word from the "A" to the "t", where mupdf has them.
    const std::vector<TPopplerWord> words = PopplerWords(path);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].Text, expected);
    EXPECT_NEAR(words[0].Left, chars.front().Left, 0.05);
    EXPECT_NEAR(words[0].Right, chars.back().Right, 0.05);
  }
}

// Every code the font's text holds is in its encoding CMap, each character
// the font lacks under a CID of its own (a reader gives a CID one
// character), with the width the layout gave it both in /W and in the
// embedded font program: the .notdef's for a character in the range the
// font covers, none for one outside it.
TEST_F(PdfUnicodeFontTest, EveryWrittenCodeHasItsCidAndItsLaidOutWidth) {
  quib.SetCompressionPolicy(TCompressionPolicy::cpFast);
  Open();
  SetFont(u"Arial", 12);
  // Ideographs, a control character below the font's first character, a
  // character beyond U+FFFF, and letters the font has.
  const std::u16string text = u"a\u4e2d\u0001\u6587b\u4e2d \U0001F600 Ab";
  Pdf().TextOut(40, 40, text);
  const std::shared_ptr<TFontManager> manager = Manager();
  const TCharLocation control = manager->LocateChar(U'\u0001');
  ASSERT_EQ(control.Row.CharGlWidth(control.Index), 0);
  const std::string file = Close();
  const Objects o = ObjectsOf(file, *manager);
  const std::map<std::uint32_t, std::uint32_t> cids = CMapCids(StreamData(file, o.cmap));
  const TCidWidths widths = CidWidths(ObjectText(file, o.descendant));
  const std::vector<int> advances = FontProgramAdvances(StreamData(file, o.fontFile));
  ASSERT_FALSE(advances.empty());

  std::map<std::uint32_t, char32_t> characterOfCid;
  for (std::size_t at = 0; at < text.size();) {
    const TTextCharacter character = CharacterAt(text, at);
    at += character.Units;
    const auto tagged = static_cast<std::uint32_t>(std::static_pointer_cast<TFontManager_Unicode>(manager)->TextCode(
        character.Code));
    SCOPED_TRACE(static_cast<std::uint32_t>(character.Code));
    ASSERT_TRUE(cids.contains(tagged));
    const std::uint32_t cid = cids.at(tagged);
    EXPECT_NE(cid, 0u);
    const auto [entry, isNew] = characterOfCid.emplace(cid, character.Code);
    EXPECT_EQ(entry->second, character.Code) << "CID " << cid << " shared";
    const TCharLocation location = manager->LocateChar(character.Code);
    const int laidOut = location.Row.CharGlWidth(location.Index);
    EXPECT_EQ(widths.Of(cid), laidOut) << "CID " << cid;
    ASSERT_LT(cid, advances.size());
    EXPECT_EQ(advances[cid], laidOut) << "CID " << cid;
  }
  // The ideographs take the .notdef's width, 750 units in this font, and
  // show its box; the control character, laid out without width, draws
  // nothing (a box there would lie over the character after it).
  const TCharLocation ideograph = manager->LocateChar(U'\u4e2d');
  EXPECT_EQ(ideograph.Row.CharGlWidth(ideograph.Index), 750);
  EXPECT_EQ(manager->NotdefWidth(), 750);
  const std::vector<int> points = FontProgramOutlinePoints(StreamData(file, o.fontFile));
  const auto outlineOf = [&](char16_t aCharacter) {
    const std::uint32_t cid = cids.at(static_cast<std::uint32_t>(
        std::static_pointer_cast<TFontManager_Unicode>(manager)->TextCode(aCharacter)));
    return cid < points.size() ? points[cid] : -1;
  };
  EXPECT_GT(outlineOf(u'\u4e2d'), 0);
  EXPECT_EQ(outlineOf(u'\u0001'), 0);
  ExpectValidPdf(Save(file));
}

}  // namespace
}  // namespace quib::testing
