// The font objects of PDF documents: one-byte TrueType fonts with their
// widths, descriptors and encodings; Unicode Type0 fonts with their CID
// font, embedded subset, CMaps and widths; and what pdffonts, pdftotext
// and the renderers make of them. Metrics are those of the installed
// Liberation Sans (for Arial) and DejaVu Sans as fontTools reads them.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "docengine/core/AnsiText.h"
#include "docengine/core/FontManager.h"
#include "docengine/pdf/PdfFontObjects.h"
#include "tests/docengine/PdfContentTestSupport.h"

namespace quib::testing {
namespace {

// These tests draw text through the document, close it, and compare the bytes of the finished file
// with the font objects they expect. A test keeps the font manager of the font it drew with,
// because the manager's object number leads to the font dictionary, and the references in that
// dictionary lead to the widths, descriptor, encoding and CMaps. The saved file then goes to
// outside tools, which must accept it and read the text back. The Unicode tests build on the same
// fixture and change only the text encoding, which has to be set before the document is opened.
class PdfFontTest : public PdfContentTest {
 protected:
  // Sets name and size only; style and charset are left to the tests. The size does not show in
  // the expected widths, which are in thousandths of the font size.
  void SetFont(std::u16string_view name, int size = 12) {
    Pdf().SetFontName(std::u16string(name));
    Pdf().SetFontSize(size);
  }
  // The manager follows the font set at the moment of the call, so a test that draws with several
  // fonts must keep each pointer before it changes name, style or charset.
  std::shared_ptr<TFontManager> Manager() { return Pdf().GetFontManager(); }
  // The lines of object n without its first line ("n 0 obj").
  static std::vector<std::string> Body(const std::string& file, int n) {
    std::vector<std::string> lines = Lines(ObjectText(file, n));
    // Erasing from an empty vector is undefined, so an object without lines gives an empty list,
    // and the comparison in the test fails normally.
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
  }
  // pdffonts' line of each font, without the object number.
  std::vector<std::string> FontsListed(const fs::path& path) {
    const ToolResult fonts = RunTool("pdffonts " + Quoted(path));
    // An EXPECT rather than an ASSERT, since GoogleTest's fatal checks only compile in functions
    // that return void.
    EXPECT_EQ(fonts.Status, 0) << fonts.Output;
    std::vector<std::string> listed;
    const std::vector<std::string> lines = Lines(fonts.Output);
    // The first two lines are the column headings and the rule under them.
    for (std::size_t i = 2; i < lines.size(); ++i) {
      // The object number and generation close the line and would tie the tests to the file's
      // layout, so they go first. Then runs of blanks shrink to one, as pdffonts pads its columns:
      // what remains reads like "Arial TrueType WinAnsi no no no".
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
      // pdftotext ends a page with a form feed. Without removing it, a line holding nothing else
      // would count as text.
      std::erase(line, '\f');
      if (!line.empty() && !line.starts_with("warning:")) lines.push_back(line);
    }
    return lines;
  }
  std::string TextOf(const fs::path& path) {
    // The final "-" sends the text to standard output, and UTF-8 lets it be compared directly with
    // the literals in this source.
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
  // Zero is the number of a font that was never written, so there would be no object to look into
  // below.
  ASSERT_NE(font, 0);
  const int widths = ReferenceAfter(ObjectText(file, font), "/Widths ");
  const int descriptor = ReferenceAfter(ObjectText(file, font), "/FontDescriptor ");
  // The three objects are numbered in the order they are written: with the widths in object n, the
  // descriptor is n + 1 and the dictionary that refers to both is n + 2.
  EXPECT_EQ(descriptor, widths + 1);
  EXPECT_EQ(font, descriptor + 1);
  // The range runs from the lowest to the highest code drawn, here the space (32) and D (68).
  EXPECT_EQ(Body(file, font),
            (std::vector<std::string>{"<<", "/Type/Font", "/Subtype/TrueType", "/Name/F0", "/BaseFont/Arial",
                                      "/Encoding/WinAnsiEncoding", "/FirstChar 32", "/LastChar 68",
                                      "/Widths " + std::to_string(widths) + " 0 R",
                                      "/FontDescriptor " + std::to_string(descriptor) + " 0 R", ">>", "endobj"}));
  // Space, the unused codes up to A, A, B, C unused, D.
  std::string expected = "[278 ";
  // Codes 33 to 64 give 32 zeros. With the space before them and the four entries for A to D after
  // them, the array has 37 entries, which is 68 - 32 + 1 as /FirstChar and /LastChar demand.
  for (int code = 33; code < 65; ++code) expected += "0 ";
  expected += "667 667 0 722 ]";
  std::string written;
  const std::vector<std::string> widthLines = Body(file, widths);
  // At least the empty line, one line of the array and "endobj". The loop below drops the first
  // and the last and joins the rest, so line breaks inside the array do not matter.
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
  // The three "no" are pdffonts' columns for embedded, subset and Unicode map.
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
  // Must come after bold is switched off, so that the setting reaches the plain font's manager and
  // not the bold one's.
  Manager()->SetMustSelectAll(true);
  Pdf().TextOut(10, 50, u"Every character");
  const std::shared_ptr<TFontManager> everything = Manager();
  const std::string file = Close();

  const std::string descriptor =
      ObjectText(file, ReferenceAfter(ObjectText(file, boldItalic->PdfObjNo()), "/FontDescriptor "));
  // Flags 96 is the 32 of the upright font plus 64, the italic bit of a PDF descriptor.
  for (const std::string_view entry :
       {"/FontName/Arial,BoldItalic\n", "/ItalicAngle -12\n", "/StemV 125\n", "/Flags 96\n"}) {
    EXPECT_NE(descriptor.find(entry), std::string::npos) << entry << descriptor;
  }
  // Every code the font has, in lines that end once past 80 characters.
  const std::string dictionary = ObjectText(file, everything->PdfObjNo());
  // The full range appears although the text uses only a few letters, which is the effect of
  // SetMustSelectAll.
  EXPECT_NE(dictionary.find("/FirstChar 32\n/LastChar 255\n"), std::string::npos) << dictionary;
  const std::vector<std::string> widthLines = Body(file, ReferenceAfter(dictionary, "/Widths "));
  ASSERT_GT(widthLines.size(), 5u);
  // Starts after the empty first line and stops before the closing lines of the array, which may
  // be short.
  for (std::size_t i = 1; i + 3 < widthLines.size(); ++i) {
    const std::string& line = widthLines[i];
    // Finds where the line's last width begins, searching from before the blank that ends the
    // line. In a line of 83 characters ending in "278 ", that is position 79: the line had not
    // passed 80 before this entry and has passed it after, so both checks hold.
    const std::size_t lastEntry = line.rfind(' ', line.size() - 2) + 1;
    EXPECT_GT(line.size(), 80u) << line;
    EXPECT_LE(lastEntry, 80u) << line;
  }
  const fs::path path = Save(file);
  ExpectValidPdf(path);
  // Each style is a font object of its own, listed here in the order the styles were drawn.
  EXPECT_EQ(FontsListed(path),
            (std::vector<std::string>{"Arial,BoldItalic TrueType WinAnsi no no no",
                                      "Arial,Bold TrueType WinAnsi no no no", "Arial TrueType WinAnsi no no no"}));
}

TEST_F(PdfFontTest, AFontReadersFindThemselvesSpellsOutItsCodePage) {
  Open();
  SetFont(u"Arial", 14);
  Pdf().SetFontCharset(161);
  Pdf().TextOut(72, 100, u"\u039a\u03b1\u03bb\u03b7\u03c3\u03c0\u03ad\u03c1\u03b1");
  // Kept before the charset changes, since the Cyrillic text below is drawn with another manager.
  const std::shared_ptr<TFontManager> greek = Manager();
  Pdf().SetFontCharset(204);
  Pdf().TextOut(72, 150, u"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440");
  const std::string file = Close();
  const int encoding = ReferenceAfter(ObjectText(file, greek->PdfObjNo()), "/Encoding ");
  ASSERT_NE(encoding, 0);
  // In a /Differences array a number sets the code of the next name, and further names take the
  // codes that follow: 184/Epsilontonos/Etatonos/Iotatonos covers 184 to 186. Code 187 is not
  // listed, so it keeps its WinAnsi glyph, and the list resumes at 188.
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

  // An embedded font brings its own glyphs, so the names are not needed.
  quib.SetEmbedFonts(true);
  Open();
  SetFont(u"Arial", 14);
  Pdf().SetFontCharset(161);
  Pdf().TextOut(72, 100, u"\u039a\u03b1\u03bb\u03b7\u03c3\u03c0\u03ad\u03c1\u03b1");
  const std::string embedded = Close();
  EXPECT_NE(ObjectText(embedded, Manager()->PdfObjNo()).find("/Encoding/WinAnsiEncoding\n"), std::string::npos);
  EXPECT_EQ(embedded.find("/Type/Encoding"), std::string::npos);
  ExpectValidPdf(Save(embedded));
}

TEST_F(PdfFontTest, AFontThatDrewNothingWritesNothing) {
  for (const TTextEncoding encoding : {TTextEncoding::tcAnsi, TTextEncoding::tcUnicode}) {
    quib.SetTextEncoding(encoding);
    Open();
    SetFont(u"Arial");
    // Measuring needs the font's metrics, and so a manager, but it must not count as use of the
    // characters.
    EXPECT_GT(Pdf().TextWidth(u"Measured only"), 0);
    const std::shared_ptr<TFontManager> measured = Manager();
    const std::string file = Close();
    EXPECT_EQ(measured->PdfObjNo(), 0);
    // This search also covers descriptors, because "/Type/FontDescriptor" begins with the same
    // text.
    EXPECT_EQ(file.find("/Type/Font"), std::string::npos);
    ExpectValidPdf(Save(file));
  }
}

// ---- Unicode fonts -----------------------------------------------------------------------------

class PdfUnicodeFontTest : public PdfFontTest {
 protected:
  // Runs before the body of each test, so the encoding is in place when the document opens.
  PdfUnicodeFontTest() { quib.SetTextEncoding(TTextEncoding::tcUnicode); }
  // The objects of the Type0 font the manager wrote.
  struct Objects {
    int type0, descendant, descriptor, cmap, toUnicode, fontFile, systemInfo;
  };
  // Follows the references down from the Type0 dictionary: it names the descendant font and both
  // CMaps, the descendant names the descriptor and the system information, and the descriptor
  // names the font program.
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
  // The CMaps are compared below as plain lines, so they must not be deflated.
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
  // In a PDF name a space is written as #20.
  const std::string name = "DejaVu#20Sans";
  // The subset tag is six letters and a plus sign. It is taken from the manager instead of being
  // spelled out, and the same tag must then appear in each name below.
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
  // This CMap leads from the codes in the text, which are UTF-16, to the subset's glyphs. The
  // range <0041><0042>1 gives A glyph 1 and B glyph 2; C is not drawn, so D stands alone as a
  // single character with glyph 3.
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
  // This map leads from the codes back to Unicode. The codes are Unicode already, so each range
  // maps to itself: <0041><0042><0041> sends 0041 to 0041 and 0042 to 0042. D is written as a
  // range of one, unlike in the CMap above.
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
  // /Length1 is the length of the TrueType program once decoded, which PDF requires of such a
  // stream.
  EXPECT_NE(ObjectText(file, o.fontFile).find("/Length1 "), std::string::npos);
  ExpectValidPdf(Save(file));
}

TEST_F(PdfUnicodeFontTest, DefaultAndIndividualWidthsBySubsetGlyph) {
  struct Case {
    std::u16string_view font, text;
    std::vector<std::string> entries;
  };
  // In a /W array "1[318]" gives widths one by one from glyph 1 on, while "7 9 278" gives one
  // width to glyphs 7 to 9. The default in the last two cases is the width most glyphs share: five
  // of nine, then ten of thirteen.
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
    // The exact comparison also shows that a font of a single width has no /W entry; the search in
    // the file below could not tell.
    EXPECT_EQ(CidWidthEntries(*manager), c.entries) << UnicodeToUtf8(c.text);
    const std::string descendant = ObjectText(file, ObjectsOf(file, *manager).descendant);
    for (const std::string& entry : c.entries) EXPECT_NE(descendant.find(entry + "\n"), std::string::npos) << entry;
    ExpectValidPdf(Save(file));
  }
}

TEST_F(PdfUnicodeFontTest, TheCMapsAreCompressedUnderNormalCompressionAndTheFontProgramIsNot) {
  // No policy is chosen here, so the component's own setting applies.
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
  // BeginDoc and EndDoc write to File() themselves, so the tools read that file and no Save is
  // needed.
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
  // The loop below would pass on an empty or short list, so the count is checked first: DejaVu
  // Sans, Arial and Arial Bold.
  ASSERT_EQ(fonts.size(), 3u);
  const std::regex listed("[A-Y]{6}\\+(DejaVu Sans|Arial|Arial,Bold)-Identity-H CID TrueType Custom yes yes yes");
  for (const std::string& font : fonts) EXPECT_TRUE(std::regex_match(font, listed)) << font;
  const std::vector<std::string> lines = {"Καλημέρα κόσμε", "Привет, мир! Ёж", "Καλημέρα κόσμε Привет, мир! Ёж"};
  EXPECT_EQ(TextLines(TextOf(File())), lines);
  // A second, independent reader must find the same lines.
  EXPECT_EQ(TextLines(RunTool("mutool draw -q -F txt -o - " + Quoted(File())).Output), lines);
  // The glyphs are drawn: the page's text area is far from white.
  const ToolResult gray = RunTool("pdftoppm -r 72 -gray -x 72 -y 100 -W 400 -H 150 " + Quoted(File()) +
                                  " | tail -c 60000 | od -An -tu1 -v");
  ASSERT_EQ(gray.Status, 0);
  // At 72 dots per inch a pixel is a point, so the area of 400 by 150 is 60000 gray bytes, and
  // taking that many from the end drops the image header.
  std::size_t dark = 0;
  std::istringstream values(gray.Output);
  // Reading stops at the first thing that is no number. The -v of od matters for this: without it,
  // repeated rows, such as white ones, would be printed as an asterisk and end the count early.
  for (int value = 0; values >> value;) dark += value < 128 ? 1 : 0;
  EXPECT_GT(dark, 1000u);
}

}  // namespace
}  // namespace quib::testing
