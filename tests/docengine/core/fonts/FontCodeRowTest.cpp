// Code rows against what fontTools reads from the installed fonts: PDF
// widths equal to the advance widths at 1000 units to the em, glyph numbers
// from the character map, the used characters, the rows a Unicode text
// makes, the PDF width of a text, and a subset made from a manager.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/TrueTypeFontFile.h"
#include "tests/docengine/core/fonts/FontManagerTestSupport.h"
#include "tests/docengine/pdf/TrueTypeTestFiles.h"

namespace quib::fonttest {
namespace {

struct InstalledFont {
  const char* Family;
  const char* TableStem;
};

void PrintTo(const InstalledFont& font, std::ostream* out) { *out << font.Family; }

const InstalledFont Fonts[] = {{LiberationSans, "LiberationSans"}, {DejaVuSans, "DejaVuSans"}};

// The 256-blocks the font tables hold.
const std::uint8_t Blocks[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x20, 0x21};

class CodeRowTest : public FontManagerTest, public ::testing::WithParamInterface<InstalledFont> {};

TEST_P(CodeRowTest, UnicodeWidthsAreTheFontsAdvanceWidths) {
  const FontTable& table = Table(GetParam().TableStem);
  const auto manager = Manager(MakeFont(GetParam().Family), Settings(TTextEncoding::tcUnicode));
  for (const std::uint8_t block : Blocks) {
    const TFontCodeRow& row = manager->LocateChar(static_cast<char16_t>(block << 8)).Row;
    ASSERT_EQ(row.StartCharNo(), block * 256);
    for (int i = 0; i < 256; ++i) {
      const auto index = static_cast<std::uint8_t>(i);
      const auto code = static_cast<char16_t>(row.StartCharNo() + i);
      const bool covered = index >= row.FirstCharIndexInFont() && index <= row.LastCharIndexInFont();
      EXPECT_EQ(row.CharGlWidth(index), covered ? table.At(code).Width : 0) << std::hex << unsigned(code);
    }
  }
}

TEST_P(CodeRowTest, AnsiWidthsAreTheAdvanceWidthsOfTheCodePagesCharacters) {
  const FontTable& table = Table(GetParam().TableStem);
  for (const platform::TFontCharset charset :
       {platform::ANSI_CHARSET, platform::EASTEUROPE_CHARSET, platform::RUSSIAN_CHARSET, platform::GREEK_CHARSET}) {
    const auto manager = Manager(MakeFont(GetParam().Family, {}, charset), Settings(TTextEncoding::tcAnsi));
    const TFontManager_Ansi& ansi = Ansi(manager);
    const TFontCodeRow& row = ansi.CodeRow();
    EXPECT_EQ(row.FirstCharIndexInFont(), 0x20);
    for (int i = row.FirstCharIndexInFont(); i <= row.LastCharIndexInFont(); ++i) {
      const char16_t character = AnsiToUnicode(std::string(1, static_cast<char>(i)), ansi.CodePage()).at(0);
      EXPECT_EQ(row.CharGlWidth(static_cast<std::uint8_t>(i)), table.At(character).Width)
          << "code page " << ansi.CodePage() << " byte " << i;
    }
  }
}

// Pixel widths are those the measuring bitmap gives for the row's codes at
// the size last loaded, whatever size the bitmap was set to in between and
// in whatever order the characters are asked for; a row never loaded has
// none.
TEST_P(CodeRowTest, PixelWidthsAreTheBitmapsAtTheSizeLastLoaded) {
  const auto manager = Manager(MakeFont(GetParam().Family), Settings(TTextEncoding::tcUnicode));
  const std::uint8_t indices[] = {0x41, 0x20, 0xE9, 0x00, 0xFF, 0x41, 0x7A};
  for (const std::uint8_t block : {std::uint8_t{0x00}, std::uint8_t{0x03}, std::uint8_t{0x21}}) {
    TFontCodeRow& row = manager->LocateChar(static_cast<char16_t>(block << 8)).Row;
    EXPECT_EQ(row.CharPxWidth(0x41), 0);
    for (const std::uint16_t size : {std::uint16_t{12}, std::uint16_t{30}, std::uint16_t{12}}) {
      manager->SetBitmapFontSize(size);
      const std::uint32_t first = row.StartCharNo() + row.FirstCharIndexInFont();
      const std::uint32_t last = row.StartCharNo() + row.LastCharIndexInFont();
      const std::vector<int> expected = manager->Bitmap().CharWidths(first, last, platform::TextCoding::Unicode);
      row.LoadPxWidths(size);
      manager->SetBitmapFontSize(size + 5);
      for (const std::uint8_t index : indices) {
        const bool covered = index >= row.FirstCharIndexInFont() && index <= row.LastCharIndexInFont();
        EXPECT_EQ(row.CharPxWidth(index), covered ? expected.at(index - row.FirstCharIndexInFont()) : 0)
            << "block " << int(block) << " size " << size << " index " << int(index);
      }
      EXPECT_EQ(row.FontSizeForPxWidths(), size);
    }
  }
}

TEST_P(CodeRowTest, GlyphNumbersComeFromTheCharacterMapAndMissingCharactersShowGlyph0) {
  const FontTable& table = Table(GetParam().TableStem);
  const auto manager = Manager(MakeFont(GetParam().Family), Settings(TTextEncoding::tcUnicode));
  std::u16string text;
  for (const std::uint8_t block : Blocks) {
    for (int i = 0; i < 256; ++i) text += static_cast<char16_t>(block * 256 + i);
  }
  manager->RegisterCharacters(text);
  ASSERT_EQ(manager->CodeRowCount(), static_cast<int>(std::size(Blocks)));
  int missing = 0;
  for (int r = 0; r < manager->CodeRowCount(); ++r) {
    TFontCodeRow& row = manager->CodeRows(r);
    row.LoadGlyphIndexes();
    for (int i = 0; i < 256; ++i) {
      const auto code = static_cast<char16_t>(row.StartCharNo() + i);
      const std::uint16_t glyph = row.GlyphIndexInFont(static_cast<std::uint8_t>(i));
      EXPECT_EQ(glyph, table.At(code).Glyph) << std::hex << unsigned(code);
      ASSERT_LT(glyph, table.NumGlyphs);
      if (table.At(code).Glyph == 0) ++missing;
    }
  }
  EXPECT_GT(missing, 0);  // control characters at least
}

INSTANTIATE_TEST_SUITE_P(InstalledFonts, CodeRowTest, ::testing::ValuesIn(Fonts));

TEST_F(FontManagerTest, SelectionsOfUsedCharacters) {
  const auto manager = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcUnicode));
  manager->RegisterCharacters(u"DBA");
  TFontCodeRow& latin = manager->LocateChar(u'A').Row;
  TFontCodeRow& cyrillic = manager->LocateChar(u'Ж').Row;  // measured, nothing used
  manager->ComputeSelections();
  EXPECT_EQ(latin.FirstSelectedCharNo(), 0x41);
  EXPECT_EQ(latin.LastSelectedCharNo(), 0x44);
  EXPECT_EQ(latin.SelectedCharCount(), 3);
  EXPECT_EQ(latin.SelectionLength(), 4);
  EXPECT_FALSE(latin.CharSelected(0x43));
  EXPECT_EQ(cyrillic.FirstSelectedCharIndex(), 255);
  EXPECT_EQ(cyrillic.LastSelectedCharIndex(), 0);
  EXPECT_EQ(cyrillic.SelectionLength(), 0);

  // A font readers type with holds every character of its rows that it
  // has: one it lacks (the delete control, the C1 controls) would only
  // bring a copy of the .notdef glyph that no text of the document shows.
  manager->SetMustSelectAll(true);
  manager->ComputeSelections();
  const FontTable& table = Table("LiberationSans");
  int present = 0;
  for (char16_t code = 0x20; code <= 0xFF; ++code) present += table.At(code).Glyph != 0 ? 1 : 0;
  ASSERT_LT(present, 0x100 - 0x20);
  EXPECT_EQ(latin.FirstSelectedCharIndex(), 0x20);
  EXPECT_EQ(latin.SelectedCharCount(), present);
  EXPECT_TRUE(latin.CharSelected(0x43));
  EXPECT_FALSE(latin.CharSelected(0x7F));
  EXPECT_FALSE(latin.CharSelected(0x85));
  EXPECT_EQ(cyrillic.SelectedCharCount(), 256);

  const auto ansi = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcAnsi));
  Ansi(ansi).RegisterCharacters_Ansi("\xE9z");
  ansi->ComputeSelections();
  EXPECT_EQ(Ansi(ansi).CodeRow().FirstSelectedCharNo(), 'z');
  EXPECT_EQ(Ansi(ansi).CodeRow().LastSelectedCharNo(), 0xE9);
}

// The collection face holds ASCII only: a block beyond it is not covered.
TEST_F(FontManagerTest, ABlockTheFontDoesNotReachHasNoWidthsAndSelectsNothing) {
  const auto manager = Manager(MakeFont("Dz Collection One"), Settings(TTextEncoding::tcUnicode));
  TFontCodeRow& latin = manager->LocateChar(u'A').Row;
  EXPECT_EQ(latin.FirstCharIndexInFont(), 0x20);
  EXPECT_EQ(latin.LastCharIndexInFont(), 0x7E);
  TFontCodeRow& cyrillic = manager->LocateChar(u'Ж').Row;
  EXPECT_GT(cyrillic.FirstCharIndexInFont(), cyrillic.LastCharIndexInFont());
  EXPECT_EQ(manager->PdfTextWidth(u"ЖЖ", {}), 0);
  const TScannedText scanned = manager->ScanText(u"Ж", false, {});
  EXPECT_EQ(scanned.PxWidths, std::vector<int>{0});

  manager->RegisterCharacters(u"Ж");
  manager->SetMustSelectAll(true);
  manager->ComputeSelections();
  EXPECT_EQ(cyrillic.SelectedCharCount(), 1);  // only the character used
  cyrillic.LoadGlyphIndexes();
  EXPECT_EQ(cyrillic.GlyphIndexInFont(0x16), 0);
}

TEST_F(FontManagerTest, UnicodeRowsStayInIdentifierOrderWhateverTheOrderOfUse) {
  const auto manager = Manager(MakeFont(DejaVuSans), Settings(TTextEncoding::tcUnicode));
  EXPECT_EQ(manager->CodeRowCount(), 0);
  manager->PdfTextWidth(u"€", {});  // measuring makes rows too
  manager->RegisterCharacters(u"Жa");
  ASSERT_EQ(manager->CodeRowCount(), 3);
  EXPECT_EQ(manager->CodeRows(0).CodeRowID(), 0x00u);
  EXPECT_EQ(manager->CodeRows(1).CodeRowID(), 0x04u);
  EXPECT_EQ(manager->CodeRows(2).CodeRowID(), 0x20u);
  EXPECT_EQ(&manager->LocateChar(u'Я').Row, &manager->CodeRows(1));
  EXPECT_EQ(manager->LocateChar(u'Я').Index, 0x2F);
}

// A surrogate pair is one character beyond U+FFFF, in the row of its
// block; a surrogate without its partner stands for U+FFFD.
TEST_F(FontManagerTest, CharactersBeyondUFFFFAreOneCharacterOfTheirOwnBlock) {
  const auto manager = Manager(MakeFont(DejaVuSans), Settings(TTextEncoding::tcUnicode));
  const platform::FontFace& face = manager->Bitmap().Face();
  const auto glyphWidth = [&face](char32_t c) {
    const int advance = face.AdvanceInFontUnits(face.GlyphIndex(c));
    return static_cast<int>(std::nearbyint(advance * 1000.0 / face.Info().UnitsPerEm));
  };
  // Double-struck A and a, a grinning face: DejaVu Sans has all three.
  const std::u16string text = u"A\U0001D538\U0001D552\U0001F600";
  manager->RegisterCharacters(text);
  manager->ComputeSelections();
  ASSERT_EQ(manager->CodeRowCount(), 3);
  EXPECT_EQ(manager->CodeRows(0).CodeRowID(), 0x00u);
  EXPECT_EQ(manager->CodeRows(1).CodeRowID(), 0x1D5u);
  EXPECT_EQ(manager->CodeRows(2).CodeRowID(), 0x1F6u);
  const TFontCodeRow& math = manager->CodeRows(1);
  EXPECT_EQ(math.StartCharNo(), 0x1D500u);
  EXPECT_EQ(math.SelectedCharCount(), 2);
  EXPECT_EQ(math.FirstSelectedCharNo(), 0x1D538u);
  EXPECT_EQ(math.LastSelectedCharNo(), 0x1D552u);
  // Each takes a two-byte code of the surrogate range in the text, in the
  // order they are first written; one never written has none yet.
  TFontManager_Unicode& unicode = Unicode(manager);
  EXPECT_EQ(unicode.TextCode(U'\U0001F600'), 0xD800);
  EXPECT_EQ(unicode.TextCode(U'\U0001D552'), 0xD801);
  EXPECT_EQ(unicode.TextCode(U'\U0001F600'), 0xD800);
  EXPECT_EQ(unicode.TextCode(U'A'), 0x0041);
  EXPECT_EQ(unicode.CodeOf(math, 0x38), 0xFFFD);
  unicode.GiveUsedCharactersCodes();
  EXPECT_EQ(unicode.CodeOf(math, 0x38), 0xD802);
  EXPECT_EQ(unicode.CodeOf(math, 0x52), 0xD801);
  EXPECT_EQ(unicode.CodeOf(manager->CodeRows(0), 0x41), 0x0041);
  for (const char32_t c : {U'\U0001D538', U'\U0001D552', U'\U0001F600'}) {
    const TCharLocation location = manager->LocateChar(c);
    EXPECT_NE(glyphWidth(c), glyphWidth(U'\U000E0001')) << std::hex << unsigned(c);  // not the missing glyph's
    EXPECT_EQ(location.Row.CharGlWidth(location.Index), glyphWidth(c)) << std::hex << unsigned(c);
  }

  // Widths count the pair once, with one character spacing between two
  // characters; the line breaker sees the width on the pair's first unit.
  const int wide = glyphWidth(U'\U0001D538');
  const TFontTextState state{100, 7, TLengthUnit::luPoint};
  EXPECT_EQ(manager->PdfTextWidth(u"\U0001D538\U0001D538", state), static_cast<int>(std::nearbyint(wide * 0.2)) + 7);
  const TScannedText scanned = manager->ScanText(u"\U0001D538x", false, state);
  ASSERT_EQ(scanned.GlWidths.size(), 3u);
  EXPECT_EQ(scanned.GlWidths, (std::vector<int>{wide, 0, glyphWidth(U'x')}));
  EXPECT_GT(scanned.PxWidths[0], 0);
  EXPECT_EQ(scanned.PxWidths[1], 0);

  // A lone surrogate is no character: U+FFFD stands in for it.
  const auto lone = Manager(MakeFont(DejaVuSans, {platform::TFontStyle::fsBold}), Settings(TTextEncoding::tcUnicode));
  const std::u16string loneSurrogates{u'a', char16_t{0xD835}, u'b', char16_t{0xDD38}};
  lone->RegisterCharacters(loneSurrogates);
  lone->ComputeSelections();
  ASSERT_EQ(lone->CodeRowCount(), 2);
  EXPECT_EQ(lone->CodeRows(1).CodeRowID(), 0xFFu);
  EXPECT_EQ(lone->CodeRows(1).FirstSelectedCharNo(), 0xFFFDu);
  EXPECT_EQ(lone->CodeRows(1).SelectedCharCount(), 1);
  EXPECT_EQ(lone->CodeRows(0).SelectedCharCount(), 2);
  EXPECT_EQ(CharacterCount(loneSurrogates + u"\U0001D538"), 5u);
}

struct WidthCase {
  std::u16string Text;
  TFontTextState State;
  int Expected;
};

// Liberation Sans: A and B are 1366 of 2048 units, 667 at 1000 to the em.
TEST_F(FontManagerTest, PdfTextWidthInDocumentUnits) {
  const WidthCase cases[] = {
      {u"", {10, 5, TLengthUnit::luPoint}, 0},
      {u"A", {10, 5, TLengthUnit::luPoint}, 7},        // 6.67 points, no spacing after one character
      {u"AB", {10, 0, TLengthUnit::luPoint}, 13},      // 13.34 points
      {u"AB", {10, 5, TLengthUnit::luPoint}, 18},      // one spacing between two characters
      {u"AB", {-10, 0, TLengthUnit::luPoint}, 13},     // the size's magnitude
      {u"AB", {10, 0, TLengthUnit::luTenth}, 47},      // 13.34 points are 47.06 tenths of a millimetre
      {u"AB", {10, 0, TLengthUnit::luTwip}, 267},      // 266.8 twips
      {u"ABAB", {100, -3, TLengthUnit::luPoint}, 258}, // 266.8 points, three spacings of -3
  };
  const auto unicode = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcUnicode));
  list.Clear();
  const auto ansi = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcAnsi));
  for (const WidthCase& c : cases) {
    EXPECT_EQ(unicode->PdfTextWidth(c.Text, c.State), c.Expected) << c.Text.size() << " characters";
    EXPECT_EQ(ansi->PdfTextWidth(c.Text, c.State), c.Expected) << c.Text.size() << " characters";
  }
}

// Where PDF widths are not wanted (a screen canvas without synchronized
// channels) they are never loaded, and count 0.
TEST_F(FontManagerTest, WidthsThatWereNeverLoadedCountZero) {
  const TFontTextState state{10, 4, TLengthUnit::luPoint};
  const auto unicode = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcUnicode, true, false));
  EXPECT_EQ(unicode->PdfTextWidth(u"AB", state), 4);
  list.Clear();
  const auto ansi = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcAnsi, false, false));
  EXPECT_EQ(ansi->PdfTextWidth(u"AB", state), 4);
  Ansi(ansi).CodeRow().LoadGlWidths();
  EXPECT_EQ(ansi->PdfTextWidth(u"AB", state), 17);
}

// The subsetter reads the manager's font and rows. A character the font
// lacks shows glyph 0: in a composite font a copy of its own, as a reader
// gives each glyph of such a font one character and one width; in a
// simple font the subset's glyph 0 itself, however many such characters
// there are.
TEST_F(FontManagerTest, ASubsetOfTheUsedCharacters) {
  const FontTable& table = Table("LiberationSans");
  const auto manager = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcUnicode));
  // Liberation Sans has no Arabic, Thai, Devanagari or Han.
  const std::u16string missing = u"\u0627\u0E01\u0915\u4E2D";
  manager->RegisterCharacters(u"AAB" + missing);
  manager->ComputeSelections();
  TQuibMemoryStream stream;
  TTrueTypeFontFile(*manager).MakeSubset(stream, true);

  const TFontCodeRow& latin = manager->LocateChar(u'A').Row;
  EXPECT_EQ(latin.GlyphIndexInFont(0x41), table.At(u'A').Glyph);
  EXPECT_EQ(latin.GlyphIndexInSubset(0x41), 1);
  EXPECT_EQ(latin.GlyphIndexInSubset(0x42), 2);
  std::set<std::uint16_t> copies;
  for (const char16_t c : missing) {
    const TCharLocation location = manager->LocateChar(c);
    EXPECT_EQ(location.Row.GlyphIndexInFont(location.Index), 0) << std::hex << unsigned(c);
    const std::uint16_t copy = location.Row.GlyphIndexInSubset(location.Index);
    EXPECT_GE(copy, 3) << std::hex << unsigned(c);
    copies.insert(copy);
  }
  EXPECT_EQ(copies.size(), missing.size());
  const subsettest::FontFileView subset(stream.Memory());
  EXPECT_EQ(subset.NumGlyphs(), 3 + static_cast<int>(missing.size()));

  list.Clear();
  const auto ansi = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcAnsi, true));
  // The euro sign, then four bytes code page 1252 leaves undefined.
  Ansi(ansi).RegisterCharacters_Ansi("BA\x80\x81\x8D\x8F\x90");
  ansi->ComputeSelections();
  TQuibMemoryStream ansiStream;
  TTrueTypeFontFile(*ansi).MakeSubset(ansiStream, true);
  EXPECT_EQ(subsettest::FontFileView(ansiStream.Memory()).NumGlyphs(), 4);
  const TFontCodeRow& row = Ansi(ansi).CodeRow();
  EXPECT_EQ(row.GlyphIndexInFont(0x80), table.At(u'€').Glyph);
  EXPECT_EQ(row.GlyphIndexInSubset(0x80), 3);
  for (const std::uint8_t undefined : {0x81, 0x8D, 0x8F, 0x90}) EXPECT_EQ(row.GlyphIndexInSubset(undefined), 0);
}

// The subset's character map is keyed by the characters the codes stand
// for, as readers look glyphs up: a Unicode font's characters, those beyond
// U+FFFF in a format 12 subtable beside format 4; a one-byte font's code
// page characters (and the characters readers take some glyph names for);
// a symbol font's U+F000 plus the byte, in a (3,0) map of its own.
TEST_F(FontManagerTest, TheSubsetsCharacterMapIsKeyedByCharacters) {
  struct Mapped {
    std::uint32_t Character;
    std::uint16_t Glyph;
  };
  struct Subset {
    std::vector<std::byte> Bytes;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> Encodings;  // platform, encoding
  };
  const auto subsetOf = [](TFontManager& aManager) {
    aManager.ComputeSelections();
    TQuibMemoryStream stream;
    TTrueTypeFontFile(aManager).MakeSubset(stream, true);
    Subset subset;
    subset.Bytes.assign(stream.Memory().begin(), stream.Memory().end());
    const subsettest::FontFileView view(subset.Bytes);
    for (std::size_t r = 0; r < view.Word("cmap", 2); ++r) {
      subset.Encodings.emplace_back(view.Word("cmap", 4 + 8 * r), view.Word("cmap", 6 + 8 * r));
    }
    return subset;
  };
  // What FreeType finds in the subset's map of an encoding.
  const auto lookUp = [](const Subset& aSubset, FT_Encoding aEncoding, std::uint32_t aCharacter) -> unsigned {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    unsigned glyph = 0xFFFFFFFF;
    if (FT_Init_FreeType(&library) != 0) return glyph;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(aSubset.Bytes.data()),
                           static_cast<FT_Long>(aSubset.Bytes.size()), 0, &face) == 0) {
      if (FT_Select_Charmap(face, aEncoding) == 0) glyph = FT_Get_Char_Index(face, aCharacter);
      FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyph;
  };

  const auto unicode = Manager(MakeFont(DejaVuSans), Settings(TTextEncoding::tcUnicode));
  unicode->RegisterCharacters(u"A\U0001D538\u0416\U0001F600");
  const Subset wide = subsetOf(*unicode);
  EXPECT_EQ(wide.Encodings, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{3, 1}, {3, 10}}));
  for (const char32_t c : {U'A', U'\u0416', U'\U0001D538', U'\U0001F600'}) {
    const TCharLocation location = unicode->LocateChar(c);
    const std::uint16_t glyph = location.Row.GlyphIndexInSubset(location.Index);
    EXPECT_NE(glyph, 0) << std::hex << unsigned(c);
    EXPECT_EQ(lookUp(wide, FT_ENCODING_UNICODE, c), glyph) << std::hex << unsigned(c);
  }
  list.Clear();

  // Greek: Delta, mu and the euro sign; readers take "Delta" for the
  // increment sign and "mu" for the micro sign.
  const auto greek = Manager(MakeFont(LiberationSans, {}, platform::GREEK_CHARSET), Settings(TTextEncoding::tcAnsi));
  Ansi(greek).RegisterCharacters_Ansi("\xC4\xEC\x80");
  const Subset named = subsetOf(*greek);
  EXPECT_EQ(named.Encodings, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{3, 1}}));
  const TFontCodeRow& row = Ansi(greek).CodeRow();
  const Mapped greekMapped[] = {{0x0394, row.GlyphIndexInSubset(0xC4)}, {0x2206, row.GlyphIndexInSubset(0xC4)},
                                {0x03BC, row.GlyphIndexInSubset(0xEC)}, {0x00B5, row.GlyphIndexInSubset(0xEC)},
                                {0x20AC, row.GlyphIndexInSubset(0x80)}, {0x00C4, 0}, {0x0080, 0}};
  for (const Mapped& m : greekMapped) {
    EXPECT_EQ(lookUp(named, FT_ENCODING_UNICODE, m.Character), m.Glyph) << std::hex << m.Character;
  }
  EXPECT_EQ(subsettest::FontFileView(named.Bytes).NumGlyphs(), 4);
  list.Clear();

  const auto symbol = Manager(MakeFont("Dz Symbol"), Settings(TTextEncoding::tcAnsi));
  Ansi(symbol).RegisterCharacters_Ansi("Ab");
  const Subset symbolic = subsetOf(*symbol);
  EXPECT_EQ(symbolic.Encodings, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{3, 0}}));
  EXPECT_EQ(lookUp(symbolic, FT_ENCODING_MS_SYMBOL, 0xF041), Ansi(symbol).CodeRow().GlyphIndexInSubset('A'));
  EXPECT_EQ(lookUp(symbolic, FT_ENCODING_MS_SYMBOL, 0xF062), Ansi(symbol).CodeRow().GlyphIndexInSubset('b'));
}

}  // namespace
}  // namespace quib::fonttest
