// What the line breaker learns of a text: the class of every character,
// its glyph and pixel widths, and which characters run right to left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docengine/core/text/CharTypes.h"
#include "platform/fonts/FontDeviceContext.h"
#include "tests/docengine/core/fonts/FontManagerTestSupport.h"

namespace quib::fonttest {
namespace {

using T = TCharType;

struct ClassCase {
  // Expected holds one class for each UTF-16 unit of Text, in order.
  std::u16string Text;
  std::vector<TCharType> Expected;
};

TEST(CharTypes, BreakClassesOfCharacters) {
  // A carriage return and line feed together are one line end: the first unit is chEOP and the
  // second chNeutral. In "\n\n\r" no return is followed by a feed, so it counts as three ends.
  const ClassCase cases[] = {
      {u"A-B D", {T::chStandard, T::chHyphen, T::chStandard, T::chSpace, T::chStandard}},
      {u"\r\n", {T::chEOP, T::chNeutral}},
      {u"\n", {T::chEOP}},
      {u"\n\n\r", {T::chEOP, T::chEOP, T::chEOP}},
      {u"x\ty", {T::chStandard, T::chTab, T::chStandard}},
      {u"!*+,./:;=?", std::vector<TCharType>(10, T::chPunctuation)},
      {u"'()\"&%$-", {T::chStandard, T::chStandard, T::chStandard, T::chStandard, T::chStandard, T::chStandard,
                      T::chStandard, T::chHyphen}},
      {u"\u00A0\u2010\u3002", {T::chStandard, T::chStandard, T::chStandard}},  // only the ASCII marks break
      {u"", {}},
  };
  for (const ClassCase& c : cases) {
    EXPECT_EQ(ClassifyCharacters(c.Text), c.Expected) << c.Text.size() << " characters";
  }
}

// Pixel widths of a code at a size, measured on a device context of our own.
int PixelWidth(const std::string& aFamily, int aSize, std::uint32_t aCode, platform::TextCoding aCoding,
               platform::TFontCharset aCharset = platform::DEFAULT_CHARSET) {
  platform::FontDeviceContext dc;
  platform::TFont font = MakeFont(aFamily, {}, aCharset);
  // The size has to be set before SelectFont, because the widths are measured with the font as
  // selected.
  font.SetSize(aSize);
  dc.SelectFont(font);
  // The range runs from aCode to aCode, so the result has one element, and at() throws if it is
  // empty.
  return dc.CharWidths(aCode, aCode, aCoding).at(0);
}

TEST_F(FontManagerTest, ScannedWidthsInGlyphUnitsAndInPixelsAtTheTextsSize) {
  const FontTable& table = Table("DejaVuSans");
  const auto unicode = Manager(MakeFont(DejaVuSans), Settings(TTextEncoding::tcUnicode));
  // Going back to 12 after 36 shows that pixel widths follow the size of the current call. If
  // widths kept from the 36 point pass were reused, the third pass would fail. The glyph widths
  // are expected to be the same in all three passes.
  for (const int size : {12, 36, 12}) {
    const TScannedText scanned = unicode->ScanText(u"A Жω", false, {size, 0, TLengthUnit::luPoint});
    EXPECT_EQ(scanned.GlWidths, (std::vector<int>{table.At(u'A').Width, table.At(u' ').Width, table.At(u'Ж').Width,
                                                  table.At(u'ω').Width}));
    // The expected pixels come from a separate device context, so the manager's stored widths are
    // not compared with themselves.
    const std::vector<int> pixels{PixelWidth(DejaVuSans, size, u'A', platform::TextCoding::Unicode),
                                  PixelWidth(DejaVuSans, size, u' ', platform::TextCoding::Unicode),
                                  PixelWidth(DejaVuSans, size, u'Ж', platform::TextCoding::Unicode),
                                  PixelWidth(DejaVuSans, size, u'ω', platform::TextCoding::Unicode)};
    EXPECT_EQ(scanned.PxWidths, pixels) << size << " points";
    EXPECT_EQ(scanned.CharTypes, (std::vector<TCharType>{T::chStandard, T::chSpace, T::chStandard, T::chStandard}));
    // The second argument of ScanText was false, so no directions are worked out and the vector
    // stays empty instead of holding four false values.
    EXPECT_TRUE(scanned.Directions.empty());
  }
  // The row holding Ж remembers the size its pixel widths belong to, which is that of the last
  // scan and not the largest.
  EXPECT_EQ(unicode->LocateChar(u'Ж').Row.FontSizeForPxWidths(), 12);

  // The local pointer still owns the Unicode manager after this; only the list is emptied before
  // the Ansi one is made.
  list.Clear();
  const auto ansi = Manager(MakeFont(DejaVuSans, {}, platform::RUSSIAN_CHARSET), Settings(TTextEncoding::tcAnsi));
  const TScannedText scanned = ansi->ScanText(u"Ж-\r\n", false, {20, 0, TLengthUnit::luPoint});
  // The scan starts from the code page byte of Ж, yet its width must equal the table entry under
  // the Unicode code.
  EXPECT_EQ(scanned.GlWidths[0], table.At(u'Ж').Width);
  EXPECT_EQ(scanned.PxWidths[0], PixelWidth(DejaVuSans, 20, 0xC6, platform::TextCoding::Ansi,
                                             platform::RUSSIAN_CHARSET));  // Ж in code page 1251
  // The hyphen is 0x2D both in the code page and in Unicode, so measuring it as Unicode gives the
  // same character.
  EXPECT_EQ(scanned.PxWidths[1], PixelWidth(DejaVuSans, 20, u'-', platform::TextCoding::Unicode));
  EXPECT_EQ(scanned.CharTypes, (std::vector<TCharType>{T::chStandard, T::chHyphen, T::chEOP, T::chNeutral}));
}

struct DirectionCase {
  const char* Family;
  TTextEncoding Encoding;
  platform::TFontCharset Charset;
  std::u16string Text;
  // One flag for each UTF-16 unit of Text, true where it runs right to left.
  std::vector<bool> Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DirectionCase. Without it a failing case would be shown as raw bytes. The cast makes the charset
// print as a number.
void PrintTo(const DirectionCase& c, std::ostream* out) {
  *out << c.Family << (c.Encoding == TTextEncoding::tcAnsi ? " Ansi " : " Unicode ") << int(c.Charset);
}

// FontManagerTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DirectionTest : public FontManagerTest, public ::testing::WithParamInterface<DirectionCase> {};

// Hebrew and Arabic letters run right to left, and so do the local digits:
// Arabic-Indic ones, and European digits within Arabic text.
TEST_P(DirectionTest, RightToLeftCharacters) {
  const DirectionCase& c = GetParam();
  const auto manager = Manager(MakeFont(c.Family, {}, c.Charset), Settings(c.Encoding));
  // The default text state is enough here, since only directions and the number of widths are
  // checked, not pixel sizes.
  const TScannedText scanned = manager->ScanText(c.Text, true, {});
  EXPECT_EQ(scanned.Directions, c.Expected);
  EXPECT_EQ(scanned.GlWidths.size(), c.Text.size());
}

// Spaces and the full stop stay false even beside right-to-left letters. In the third text five
// letters are true, the space is false, the two Arabic-Indic digits are true, and the last space
// and "ok" are false. In the fourth the European digits 1 and 2 are true because they follow
// Arabic letters.
const DirectionCase DirectionCases[] = {
    {LiberationSans, TTextEncoding::tcAnsi, platform::HEBREW_CHARSET, u"abc שלום.",
     {false, false, false, false, true, true, true, true, false}},
    {LiberationSans, TTextEncoding::tcUnicode, platform::DEFAULT_CHARSET, u"שלום abc",
     {true, true, true, true, false, false, false, false}},
    {DejaVuSans, TTextEncoding::tcUnicode, platform::DEFAULT_CHARSET, u"مرحبا ١٢ ok",
     {true, true, true, true, true, false, true, true, false, false, false}},
    {DejaVuSans, TTextEncoding::tcAnsi, platform::ARABIC_CHARSET, u"سلام 12",
     {true, true, true, true, false, true, true}},
};

// Each array entry becomes a test of its own, numbered from 0 in array order, so inserting a case
// in the middle renumbers the later ones.
INSTANTIATE_TEST_SUITE_P(HebrewAndArabic, DirectionTest, ::testing::ValuesIn(DirectionCases));

}  // namespace
}  // namespace quib::fonttest
