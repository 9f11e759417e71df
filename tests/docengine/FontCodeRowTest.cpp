// Code rows against what fontTools reads from the installed fonts: PDF
// widths equal to the advance widths at 1000 units to the em, glyph numbers
// from the character map, the used characters, the rows a Unicode text
// makes, the PDF width of a text, and a subset made from a manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docengine/core/AnsiText.h"
#include "docengine/core/QuibMemoryStream.h"
#include "docengine/pdf/TrueTypeFontFile.h"
#include "tests/docengine/FontManagerTestSupport.h"
#include "tests/docengine/TrueTypeTestFiles.h"

namespace quib::fonttest {
namespace {

struct InstalledFont {
  const char* Family;
  const char* TableStem;
};

// GoogleTest finds this by its name and argument type, and shows the family in test names and
// messages instead of the raw bytes of the struct.
void PrintTo(const InstalledFont& font, std::ostream* out) { *out << font.Family; }

const InstalledFont Fonts[] = {{LiberationSans, "LiberationSans"}, {DejaVuSans, "DejaVuSans"}};

// The 256-blocks the font tables hold.
const std::uint8_t Blocks[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x20, 0x21};

class CodeRowTest : public FontManagerTest, public ::testing::WithParamInterface<InstalledFont> {};

TEST_P(CodeRowTest, UnicodeWidthsAreTheFontsAdvanceWidths) {
  const FontTable& table = Table(GetParam().TableStem);
  const auto manager = Manager(MakeFont(GetParam().Family), Settings(TTextEncoding::tcUnicode));
  for (const std::uint8_t block : Blocks) {
    // Locating the first character of a block is enough to get its row: block 0x20 asks for
    // U+2000, and the row starts at 0x20 * 256 = 8192.
    const TFontCodeRow& row = manager->LocateChar(static_cast<char16_t>(block << 8)).Row;
    ASSERT_EQ(row.StartCharNo(), block * 256);
    for (int i = 0; i < 256; ++i) {
      const auto index = static_cast<std::uint8_t>(i);
      const auto code = static_cast<char16_t>(row.StartCharNo() + i);
      // Outside the covered range the width must be 0. Inside it, a character the font lacks is
      // still compared with the width in the table.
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
    // The counter is an int because a byte could never pass 255, and the loop would not end if
    // that were the last index.
    for (int i = row.FirstCharIndexInFont(); i <= row.LastCharIndexInFont(); ++i) {
      // In an ANSI row the index is a byte of the code page, so it has to be turned into its
      // character before the table can be asked. Byte 0xC0 in code page 1251, for example, is
      // U+0410.
      const char16_t character = AnsiToUnicode(std::string(1, static_cast<char>(i)), ansi.CodePage()).at(0);
      EXPECT_EQ(row.CharGlWidth(static_cast<std::uint8_t>(i)), table.At(character).Width)
          << "code page " << ansi.CodePage() << " byte " << i;
    }
  }
}

TEST_P(CodeRowTest, GlyphNumbersComeFromTheCharacterMapAndMissingCharactersShowGlyph0) {
  const FontTable& table = Table(GetParam().TableStem);
  const auto manager = Manager(MakeFont(GetParam().Family), Settings(TTextEncoding::tcUnicode));
  std::u16string text;
  for (const std::uint8_t block : Blocks) {
    // Nine blocks of 256 give 2304 characters, U+0000 among them, which a u16string carries like
    // any other.
    for (int i = 0; i < 256; ++i) text += static_cast<char16_t>(block * 256 + i);
  }
  manager->RegisterCharacters(text);
  ASSERT_EQ(manager->CodeRowCount(), static_cast<int>(std::size(Blocks)));
  int missing = 0;
  for (int r = 0; r < manager->CodeRowCount(); ++r) {
    TFontCodeRow& row = manager->CodeRows(r);
    // The glyph numbers are read from the row after this call, which fills them from the font's
    // character map.
    row.LoadGlyphIndexes();
    for (int i = 0; i < 256; ++i) {
      const auto code = static_cast<char16_t>(row.StartCharNo() + i);
      const std::uint16_t glyph = row.GlyphIndexInFont(static_cast<std::uint8_t>(i));
      EXPECT_EQ(glyph, table.At(code).Glyph) << std::hex << unsigned(code);
      // ASSERT, because a number at or past the glyph count points at no glyph in the font, and
      // one such number is enough to end the test.
      ASSERT_LT(glyph, table.NumGlyphs);
      if (table.At(code).Glyph == 0) ++missing;
    }
  }
  EXPECT_GT(missing, 0);  // control characters at least
}

// Runs the three tests above once for each entry of Fonts, six tests in all. A font added there
// needs a table under its stem as well.
INSTANTIATE_TEST_SUITE_P(InstalledFonts, CodeRowTest, ::testing::ValuesIn(Fonts));

TEST_F(FontManagerTest, SelectionsOfUsedCharacters) {
  const auto manager = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcUnicode));
  manager->RegisterCharacters(u"DBA");
  TFontCodeRow& latin = manager->LocateChar(u'A').Row;
  // Locating a character makes its row but does not mark it as used, which only registering does.
  TFontCodeRow& cyrillic = manager->LocateChar(u'Ж').Row;  // measured, nothing used
  // The selection getters give what this call worked out, so it must be repeated after characters
  // are registered or the select-all flag changes.
  manager->ComputeSelections();
  EXPECT_EQ(latin.FirstSelectedCharNo(), 0x41);
  EXPECT_EQ(latin.LastSelectedCharNo(), 0x44);
  EXPECT_EQ(latin.SelectedCharCount(), 3);
  // The length spans the whole range from first to last, gaps included: 0x44 - 0x41 + 1 = 4, while
  // the count is 3 because C was not used.
  EXPECT_EQ(latin.SelectionLength(), 4);
  EXPECT_FALSE(latin.CharSelected(0x43));
  // An empty selection is kept as a reversed range, 255 to 0, so a loop from first to last does
  // nothing. The length is given as 0, not as the negative difference.
  EXPECT_EQ(cyrillic.FirstSelectedCharIndex(), 255);
  EXPECT_EQ(cyrillic.LastSelectedCharIndex(), 0);
  EXPECT_EQ(cyrillic.SelectionLength(), 0);

  manager->SetMustSelectAll(true);
  manager->ComputeSelections();
  EXPECT_EQ(latin.FirstSelectedCharIndex(), 0x20);
  // All the characters the font covers from 0x20 up are selected, 256 - 32 = 224, although only
  // three were used.
  EXPECT_EQ(latin.SelectedCharCount(), 0x100 - 0x20);
  EXPECT_EQ(cyrillic.SelectedCharCount(), 256);

  const auto ansi = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcAnsi));
  Ansi(ansi).RegisterCharacters_Ansi("\xE9z");
  ansi->ComputeSelections();
  // The row starts at 0, so character numbers equal the bytes: z, 0x7A, comes before 0xE9 although
  // it was registered after it.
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
  // A block without coverage has its first index above its last, the same reversed form as an
  // empty selection.
  EXPECT_GT(cyrillic.FirstCharIndexInFont(), cyrillic.LastCharIndexInFont());
  EXPECT_EQ(manager->PdfTextWidth(u"ЖЖ", {}), 0);
  const TScannedText scanned = manager->ScanText(u"Ж", false, {});
  EXPECT_EQ(scanned.PxWidths, std::vector<int>{0});

  manager->RegisterCharacters(u"Ж");
  manager->SetMustSelectAll(true);
  manager->ComputeSelections();
  // Select-all goes by the covered range, which is empty here, so it adds nothing. The used
  // character stays selected even though its glyph is 0.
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
  // Addresses are compared, to show that a second character of the block finds the existing row
  // and not an equal copy.
  EXPECT_EQ(&manager->LocateChar(u'Я').Row, &manager->CodeRows(1));
  EXPECT_EQ(manager->LocateChar(u'Я').Index, 0x2F);
}

// State is filled in the order size, character spacing, unit.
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
  // Empties the shared list before the second manager is made. `unicode` is still used below, so
  // its handle must keep the manager alive without the list.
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
  // Both characters count 0, so only the single spacing of 4 between them is left.
  EXPECT_EQ(unicode->PdfTextWidth(u"AB", state), 4);
  list.Clear();
  const auto ansi = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcAnsi, false, false));
  EXPECT_EQ(ansi->PdfTextWidth(u"AB", state), 4);
  Ansi(ansi).CodeRow().LoadGlWidths();
  // With the widths loaded by hand the same text gives 13.34 + 4 = 17.34, rounded to 17, so the
  // width is worked out afresh at each call.
  EXPECT_EQ(ansi->PdfTextWidth(u"AB", state), 17);
}

// The subsetter reads the manager's font and rows: a character the font
// lacks takes glyph 0 into the subset, never a number past the font's
// glyph table.
TEST_F(FontManagerTest, ASubsetOfTheUsedCharacters) {
  const FontTable& table = Table("LiberationSans");
  const auto manager = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcUnicode));
  manager->RegisterCharacters(u"AAB\u0627");  // Liberation Sans has no Arabic
  manager->ComputeSelections();
  TQuibMemoryStream stream;
  // The selections must be computed before this, as they decide which characters go in. The call
  // also leaves the glyph numbers, in the font and in the subset, in the manager's rows, where the
  // checks below read them.
  TTrueTypeFontFile(*manager).MakeSubset(stream, true);

  const TFontCodeRow& latin = manager->LocateChar(u'A').Row;
  const TFontCodeRow& arabic = manager->LocateChar(u'\u0627').Row;
  EXPECT_EQ(latin.GlyphIndexInFont(0x41), table.At(u'A').Glyph);
  EXPECT_EQ(arabic.GlyphIndexInFont(0x27), 0);
  // Number 0 is kept for the missing glyph, so used characters are numbered from 1 in row and
  // character order. The repeated A takes one place, and the Arabic letter gets its own number 3
  // though its glyph in the font is 0. That makes four glyphs.
  EXPECT_EQ(latin.GlyphIndexInSubset(0x41), 1);
  EXPECT_EQ(latin.GlyphIndexInSubset(0x42), 2);
  EXPECT_EQ(arabic.GlyphIndexInSubset(0x27), 3);
  const subsettest::FontFileView subset(stream.Memory());
  EXPECT_EQ(subset.NumGlyphs(), 4);

  list.Clear();
  const auto ansi = Manager(MakeFont(LiberationSans), Settings(TTextEncoding::tcAnsi, true));
  // Registered as B, A, euro but numbered by byte: A is 1, B is 2 and 0x80 is 3, which with glyph
  // 0 makes four again.
  Ansi(ansi).RegisterCharacters_Ansi("BA\x80");  // the euro sign in code page 1252
  ansi->ComputeSelections();
  TQuibMemoryStream ansiStream;
  TTrueTypeFontFile(*ansi).MakeSubset(ansiStream, true);
  EXPECT_EQ(subsettest::FontFileView(ansiStream.Memory()).NumGlyphs(), 4);
  EXPECT_EQ(Ansi(ansi).CodeRow().GlyphIndexInFont(0x80), table.At(u'€').Glyph);
  EXPECT_EQ(Ansi(ansi).CodeRow().GlyphIndexInSubset(0x80), 3);
}

}  // namespace
}  // namespace quib::fonttest
