/*
 * Checks the metrics, widths, glyph numbers, code pages and font data that a FontDeviceContext
 * answers, against values read from the font files. A test builds a TFont with MakeFont, selects
 * it and then queries the context; the answers depend on the last font selected and on the
 * character spacing set. The reference table and the sample string are shared and match index by
 * index. Tests that use the Dz families call tf::Register first, and those that depend on the
 * system's code page install a locale for their duration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fonts/FontDeviceContext.h"
#include "platform/system/Locale.h"
#include "tests/platform/support/TestFonts.h"

namespace platform {
namespace {

namespace tf = testfonts;

// The size is in points. With DEFAULT_CHARSET the code page of 8-bit text comes from the locale,
// so a caller that checks such text beyond ASCII names a charset or installs a locale.
TFont MakeFont(const char* name, int size, TFontStyles style = {}, TFontCharset charset = DEFAULT_CHARSET) {
  TFont font;
  font.SetName(name);
  font.SetSize(size);
  font.SetStyle(style);
  font.SetCharset(charset);
  return font;
}

LocaleInfo WesternLocale() {
  LocaleInfo info;
  info.AnsiCodePage = 1252;
  return info;
}

// Read from the font files with fontTools, once: units per em, the OS/2
// Windows ascent and descent and average width, and for the characters
// " AaWi1" the glyph numbers of the cmap and the advances of hmtx.
struct FaceReference {
  const char* family;
  int unitsPerEm, winAscent, winDescent, avgCharWidth;
  // Both lists run in the order of Sample, one entry per character, so a change to Sample needs a
  // change to each.
  std::vector<std::uint16_t> glyphs;
  std::vector<int> advances;
  // What the working device context answers at 10 points and at 1000
  // points, 96 pixels per inch: ascent, descent, internal and external
  // leading, average width.
  int ascent10, descent10, internal10, external10, average10;
  int ascent1000, descent1000, average1000;
};

// The working values follow from the font units. At 10 points the em is 13 pixels, so the first
// ascent is 1854 × 13 / 2048 = 11.8, rounded to 12, and the descent 434 × 13 / 2048 = 2.8, rounded
// to 3. At 1000 points the em is 1333 pixels and the ascent 1206.7, rounded to 1207.
const FaceReference References[] = {
    {"Liberation Sans", 2048, 1854, 434, 1187,
     {3, 36, 68, 58, 76, 20}, {569, 1366, 1139, 1933, 455, 1139},
     12, 3, 2, 0, 8, 1207, 282, 773},
    {"DejaVu Sans", 2048, 1901, 483, 1038,
     {3, 36, 68, 58, 76, 20}, {651, 1401, 1255, 2025, 569, 1303},
     12, 3, 2, 0, 7, 1237, 314, 676},
};

const std::u16string Sample = u" AaWi1";

TEST(FontDeviceContext, TextMetricsFromTheWindowsAscentAndDescent) {
  FontDeviceContext dc;
  EXPECT_EQ(dc.PixelsPerInch(), 96);
  for (const FaceReference& ref : References) {
    dc.SelectFont(MakeFont(ref.family, 10));
    TTextMetric tm = dc.TextMetrics(TextCoding::Unicode);
    EXPECT_EQ(tm.tmAscent, ref.ascent10) << ref.family;
    EXPECT_EQ(tm.tmDescent, ref.descent10) << ref.family;
    EXPECT_EQ(tm.tmHeight, ref.ascent10 + ref.descent10) << ref.family;
    // The internal leading is what the cell has over the em: 12 + 3 - 13 = 2.
    EXPECT_EQ(tm.tmInternalLeading, ref.internal10) << ref.family;
    EXPECT_EQ(tm.tmExternalLeading, ref.external10) << ref.family;
    EXPECT_EQ(tm.tmAveCharWidth, ref.average10) << ref.family;
    EXPECT_EQ(tm.tmWeight, 400) << ref.family;

    // At size 1000 the metrics in points are the font's in thousandths of
    // the em, as the PDF font objects write them.
    dc.SelectFont(MakeFont(ref.family, 1000));
    // 1000 × 96 / 72 = 1333.3, rounded to whole pixels.
    EXPECT_EQ(dc.EmPixels(), 1333);
    tm = dc.TextMetrics(TextCoding::Unicode);
    EXPECT_EQ(tm.tmAscent, ref.ascent1000) << ref.family;
    EXPECT_EQ(tm.tmDescent, ref.descent1000) << ref.family;
    EXPECT_EQ(tm.tmAveCharWidth, ref.average1000) << ref.family;
    const auto points = [](int pixels) { return std::nearbyint(pixels * 72.0 / 96.0); };
    // The tolerance of 1 covers two roundings, to pixels and back to points. For Liberation Sans
    // 1207 pixels are 905.25 points, rounded to 905, against 1854 × 1000 / 2048 = 905.3.
    EXPECT_NEAR(points(tm.tmAscent), ref.winAscent * 1000.0 / ref.unitsPerEm, 1) << ref.family;
    EXPECT_NEAR(points(tm.tmDescent), ref.winDescent * 1000.0 / ref.unitsPerEm, 1) << ref.family;
    EXPECT_NEAR(points(tm.tmAveCharWidth), ref.avgCharWidth * 1000.0 / ref.unitsPerEm, 1) << ref.family;
  }
}

TEST(FontDeviceContext, WidthsGlyphsAndExtentAgainstTheFontFiles) {
  FontDeviceContext dc;
  for (const FaceReference& ref : References) {
    dc.SelectFont(MakeFont(ref.family, 10));
    EXPECT_EQ(dc.UnitsPerEm(), ref.unitsPerEm);
    EXPECT_EQ(dc.GlyphIndices(Sample), ref.glyphs) << ref.family;
    for (std::size_t i = 0; i < Sample.size(); ++i) {
      const char16_t c = Sample[i];
      // Both ends of a range are included, so the range from c to c gives one width.
      EXPECT_EQ(dc.CharDesignWidths(c, c, TextCoding::Unicode), std::vector<int>{ref.advances[i]}) << ref.family;
      // Whole pixels at 13 pixels per em.
      const int pixels = static_cast<int>(std::nearbyint(ref.advances[i] * 13.0 / ref.unitsPerEm));
      // For the W of Liberation Sans 1933 × 13 / 2048 = 12.3 gives 12 pixels, and for its i 455 ×
      // 13 / 2048 = 2.9 gives 3.
      EXPECT_EQ(dc.CharWidths(c, c, TextCoding::Unicode), std::vector<int>{pixels}) << ref.family;
      EXPECT_EQ(dc.CharDesignWidth(c, TextCoding::Unicode), ref.advances[i]) << ref.family;
      EXPECT_EQ(dc.CharWidth(c, TextCoding::Unicode), pixels) << ref.family;
    }
    // The extent adds the extra spacing after every character.
    dc.SetTextCharacterExtra(2);
    // The extent is a sum of widths already rounded, not a rounded sum. For Liberation Sans they
    // are 4, 9, 7, 12, 3 and 7, together 42, and six spacings of 2 make 54.
    int sum = 0;
    for (const char16_t c : Sample) sum += dc.CharWidths(c, c, TextCoding::Unicode)[0];
    const TSize extent = dc.TextExtent(Sample);
    EXPECT_EQ(extent.cx, sum + 2 * static_cast<int>(Sample.size())) << ref.family;
    EXPECT_EQ(extent.cy, ref.ascent10 + ref.descent10) << ref.family;
    EXPECT_EQ(dc.TextExtent(std::string(" AaWi1")).cx, extent.cx) << ref.family;
    // No character means no spacing either, though 2 is still set here.
    EXPECT_EQ(dc.TextExtent(u"").cx, 0);
    // The context is shared by the whole loop, so the spacing is taken back before the next
    // family.
    dc.SetTextCharacterExtra(0);
  }

  // Arial's PDF widths, from the unhinted advances and from the pixels at
  // size 1000, alike.
  dc.SelectFont(MakeFont("Arial", 1000));
  const std::vector<int> pdfWidths = {278, 667, 556, 944, 222, 556};
  for (std::size_t i = 0; i < Sample.size(); ++i) {
    const char16_t c = Sample[i];
    const int design = dc.CharDesignWidths(c, c, TextCoding::Unicode)[0];
    // The space has 569 units: 569 × 1000 / 2048 = 277.8, so 278. By way of pixels it is 370, then
    // 277.5, which nearbyint takes to the even 278.
    EXPECT_EQ(std::nearbyint(design * 1000.0 / dc.UnitsPerEm()), pdfWidths[i]);
    EXPECT_EQ(std::nearbyint(dc.CharWidths(c, c, TextCoding::Unicode)[0] * 72.0 / 96.0), pdfWidths[i]);
  }
  EXPECT_EQ(dc.CharWidths(0x41, 0x43, TextCoding::Ansi).size(), 3u);
  EXPECT_THROW(dc.CharWidths(0x43, 0x41, TextCoding::Unicode), std::invalid_argument);
  // An 8-bit code ends at 0xFF, so a range that begins with a valid code but runs past it is
  // refused whole.
  EXPECT_THROW(dc.CharWidths(0x41, 0x100, TextCoding::Ansi), std::invalid_argument);
  EXPECT_THROW(dc.CharWidth(0x100, TextCoding::Ansi), std::invalid_argument);
}

TEST(FontDeviceContext, AnExtentBeyondAnIntIsRefusedNotWrapped) {
  FontDeviceContext dc;
  dc.SelectFont(MakeFont("Liberation Sans", 10));
  const int w = dc.CharWidths(u'W', u'W', TextCoding::Unicode)[0];
  const int most = std::numeric_limits<int>::max();
  // One character: its advance and the spacing, exactly an int's largest.
  dc.SetTextCharacterExtra(most - w);
  EXPECT_EQ(dc.TextExtent(u"W").cx, most);
  EXPECT_EQ(dc.TextExtent(std::string("W")).cx, most);
  // Each step fits an int, their sum does not: both ways.
  EXPECT_THROW(dc.TextExtent(u"WW"), std::overflow_error);
  EXPECT_THROW(dc.TextExtent(std::string("WW")), std::overflow_error);
  // Half of the smallest int, taken twice, is exactly that smallest int, so the two advances keep
  // the sum of two characters just inside the range. A third character takes it far below.
  dc.SetTextCharacterExtra(std::numeric_limits<int>::min() / 2);
  EXPECT_EQ(dc.TextExtent(u"WW").cx, std::numeric_limits<int>::min() + 2 * w);
  EXPECT_THROW(dc.TextExtent(u"WWW"), std::overflow_error);
}

TEST(FontDeviceContext, AFontTooLargeForWholePixelMetricsIsRefused) {
  FontDeviceContext dc;
  dc.SelectFont(MakeFont("Liberation Sans", 10));
  const TSize before = dc.TextExtent(u"W");
  // Metrics of a 12 million point font still fit; a billion points do not.
  dc.SelectFont(MakeFont("Liberation Sans", 12'000'000));
  // 12 million points are an em of 16 million pixels, and the cell is taller still.
  EXPECT_GT(dc.TextMetrics(TextCoding::Unicode).tmHeight, 12'000'000);
  // A small font is selected again so that the loop can show what a refused selection leaves
  // behind.
  dc.SelectFont(MakeFont("Liberation Sans", 10));
  // The larger sizes do not fit 32 bits once multiplied by 96, though 1,500,000,000 points would
  // be 2,000,000,000 pixels, which an int can hold.
  for (const int points : {20'000'000, 1'000'000'000, 1'500'000'000}) {
    EXPECT_THROW(dc.SelectFont(MakeFont("Liberation Sans", points)), FontError) << points;
    // A refused selection must leave the earlier font selected and still measuring as before.
    EXPECT_EQ(dc.Font().Size(), 10) << points;
    EXPECT_EQ(dc.TextExtent(u"W").cx, before.cx) << points;
  }
}

TEST(FontDeviceContext, MissingGlyphsAreMarked) {
  // The font below asks for the default charset, so without this locale the bytes 0x80 and 0x81
  // would be read in whatever code page the system has.
  const ScopedLocale locale(WesternLocale());
  FontDeviceContext dc;
  dc.SelectFont(MakeFont("Liberation Sans", 10));
  // Not in the font: a CJK ideograph; each half of a surrogate pair.
  EXPECT_EQ(dc.GlyphIndices(u"A\u4E00\U0001F600"),
            (std::vector<std::uint16_t>{36, MissingGlyph, MissingGlyph, MissingGlyph}));
  // 8-bit text in code page 1252: 0x80 is the euro sign, 0x81 is undefined
  // there (so U+0081, which the font lacks).
  EXPECT_EQ(dc.GlyphIndices(std::string("\x80\x81", 2)), (std::vector<std::uint16_t>{2088, MissingGlyph}));
  // A missing character measures as the missing glyph.
  EXPECT_EQ(dc.CharWidths(0x4E00, 0x4E00, TextCoding::Unicode)[0],
            static_cast<int>(std::nearbyint(dc.Face().AdvanceInFontUnits(0) * 13.0 / 2048)));
}

TEST(FontDeviceContext, CharsetsChooseTheCodePageOfEightBitText) {
  tf::Register();
  LocaleInfo centralEurope;
  centralEurope.AnsiCodePage = 1250;
  // Code page 1250 differs from the western 1252, so the rows show which answers come from the
  // system and which from the charset asked for.
  const ScopedLocale locale(centralEurope);
  struct Case {
    const char* family;
    TFontCharset asked;
    // This differs from the charset asked for when the default is resolved through the locale,
    // when the face does not cover the request, or when the face is a symbol font.
    TFontCharset answered;
    int codePage;
    unsigned char byte;
    // Zero means that the glyph is not compared in the loop.
    std::uint16_t glyph;  // of the byte
    std::uint16_t firstChar, lastChar;  // for 8-bit text
  } cases[] = {
      {"Arial", RUSSIAN_CHARSET, RUSSIAN_CHARSET, 1251, 0xC0, 961, 0x20, 0xFF},     // U+0410
      {"Arial", DEFAULT_CHARSET, EASTEUROPE_CHARSET, 1250, 0x41, 36, 0x20, 0xFF},  // the system's
      {"Arial", ARABIC_CHARSET, ANSI_CHARSET, 1252, 0x80, 2088, 0x20, 0xFF},       // not covered
      // U+05D0; the last byte, undefined in code page 1255, stands for U+00FF.
      {"Arial", HEBREW_CHARSET, HEBREW_CHARSET, 1255, 0xE0, 1280, 0x20, 0xFF},
      {"Dz Symbol", ANSI_CHARSET, SYMBOL_CHARSET, 1250, 0x41, 0, 0x20, 0x7E},
  };
  // One context serves all rows, so each selection must replace the charset and code page of the
  // one before. The checks after the loop use the font of the last row, so the symbol face has to
  // stay last.
  FontDeviceContext dc;
  for (const Case& c : cases) {
    dc.SelectFont(MakeFont(c.family, 10, {}, c.asked));
    EXPECT_EQ(dc.Charset(), c.answered) << c.family << " " << int(c.asked);
    EXPECT_EQ(dc.CodePage(), c.codePage) << c.family << " " << int(c.asked);
    const TTextMetric tm = dc.TextMetrics(TextCoding::Ansi);
    EXPECT_EQ(tm.tmCharSet, c.answered) << c.family;
    EXPECT_EQ(tm.tmFirstChar, c.firstChar) << c.family << " " << int(c.asked);
    EXPECT_EQ(tm.tmLastChar, c.lastChar) << c.family << " " << int(c.asked);
    // The space is the break character in every code page, and U+F020 in
    // the symbol face.
    EXPECT_EQ(tm.tmBreakChar, 0x20) << c.family << " " << int(c.asked);
    const std::vector<std::uint16_t> glyphs = dc.GlyphIndices(std::string(1, static_cast<char>(c.byte)));
    if (c.glyph != 0) {
      EXPECT_EQ(glyphs[0], c.glyph) << c.family << " " << int(c.asked);
    }
  }
  // A symbol face takes bytes, and wide codes below 256, as its U+F0xx codes.
  EXPECT_EQ(dc.GlyphIndices(std::string("A")), dc.GlyphIndices(u"\uF041"));
  EXPECT_EQ(dc.GlyphIndices(u"A"), dc.GlyphIndices(u"\uF041"));
  // Without this the two comparisons above would also hold if both sides were merely missing.
  EXPECT_NE(dc.GlyphIndices(u"A")[0], MissingGlyph);
  const TTextMetric wide = dc.TextMetrics(TextCoding::Unicode);
  // The wide range is the 8-bit one, 0x20 to 0x7E, moved up by 0xF000.
  EXPECT_EQ(wide.tmFirstChar, 0xF020);
  EXPECT_EQ(wide.tmLastChar, 0xF07E);
  dc.SelectFont(MakeFont("Arial", 10));
  EXPECT_EQ(dc.TextMetrics(TextCoding::Unicode).tmLastChar, 0xFFFC);
}

TEST(FontDeviceContext, PitchAndFamilyWithTheTrueTypeBitOnlyForGlyfOutlines) {
  tf::Register();
  struct Case {
    const char* family;
    // TMPF_FIXED_PITCH means the opposite of its name in the Windows interface: it is set for a
    // variable pitch, so Courier New is the row without it.
    std::uint8_t pitchAndFamily;
  } cases[] = {
      {"Arial", FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH},
      {"Times New Roman", FF_ROMAN | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH},
      {"Courier New", FF_MODERN | TMPF_TRUETYPE | TMPF_VECTOR},
      {"Dz Cff Sans", FF_SWISS | TMPF_VECTOR | TMPF_FIXED_PITCH},
  };
  FontDeviceContext dc;
  for (const Case& c : cases) {
    dc.SelectFont(MakeFont(c.family, 10));
    EXPECT_EQ(dc.TextMetrics(TextCoding::Ansi).tmPitchAndFamily, c.pitchAndFamily) << c.family;
  }
}

TEST(FontDeviceContext, OutlineMetricsAtSize1000) {
  tf::Register();
  FontDeviceContext dc;
  // Underlining is drawn and not part of a face, so it shows in tmUnderlined while the style name
  // stays "Regular".
  dc.SelectFont(MakeFont("Arial", 1000, {TFontStyle::fsUnderline}));
  TOutlineTextMetric otm = dc.OutlineTextMetrics(TextCoding::Unicode);
  EXPECT_EQ(otm.otmTextMetrics.tmAscent, 1207);
  EXPECT_EQ(otm.otmTextMetrics.tmUnderlined, TM_SET);
  EXPECT_EQ(otm.otmTextMetrics.tmItalic, 0);
  EXPECT_EQ(otm.otmfsType, 0u);
  EXPECT_EQ(otm.otmEMSquare, 2048u);
  EXPECT_EQ(otm.otmItalicAngle, 0);
  // Font units × 1333 / 2048, rounded.
  EXPECT_EQ(otm.otmAscent, 970);
  // Outline descents are measured upwards from the baseline and so are negative, unlike the
  // positive tmDescent. The underscore position below has the same sign rule, the strikeout lies
  // above the baseline.
  EXPECT_EQ(otm.otmDescent, -281);
  EXPECT_EQ(otm.otmsCapEmHeight, 917);
  EXPECT_EQ(otm.otmsXHeight, 704);
  EXPECT_EQ(otm.otmrcFontBox.left, -725);
  EXPECT_EQ(otm.otmrcFontBox.top, 1306);
  EXPECT_EQ(otm.otmsUnderscorePosition, -44);
  EXPECT_EQ(otm.otmsUnderscoreSize, 98);
  EXPECT_EQ(otm.otmsStrikeoutPosition, 345);
  EXPECT_EQ(otm.otmsStrikeoutSize, 66);
  // The names are those of the face that was found, not of the Arial that was asked for.
  EXPECT_EQ(otm.otmpFamilyName, "Liberation Sans");
  EXPECT_EQ(otm.otmpFaceName, "Liberation Sans");
  EXPECT_EQ(otm.otmpStyleName, "Regular");

  dc.SelectFont(MakeFont("Arial", 1000, {TFontStyle::fsBold, TFontStyle::fsItalic}));
  otm = dc.OutlineTextMetrics(TextCoding::Unicode);
  // The angle is in tenths of a degree, counted anticlockwise from the vertical, so a slant to the
  // right is negative.
  EXPECT_EQ(otm.otmItalicAngle, -120);  // -12 degrees
  EXPECT_EQ(otm.otmTextMetrics.tmItalic, TM_SET);
  EXPECT_EQ(otm.otmTextMetrics.tmWeight, 700);
  EXPECT_EQ(otm.otmpStyleName, "Bold Italic");

  dc.SelectFont(MakeFont("Dz NoEmbed Sans", 1000));
  // Only this one bit is tested, as otmfsType is a set of flags; Arial above has none of them.
  EXPECT_NE(dc.OutlineTextMetrics(TextCoding::Ansi).otmfsType & EMBED_NOT_ALLOWED, 0u);
}

TEST(FontDeviceContext, SimulatedBoldAddsAPixel) {
  tf::Register();
  FontDeviceContext dc;
  dc.SelectFont(MakeFont("Dz NoEmbed Sans", 10));
  const std::vector<int> regular = dc.CharWidths('A', 'C', TextCoding::Unicode);
  const int regularWeight = dc.TextMetrics(TextCoding::Unicode).tmWeight;
  dc.SelectFont(MakeFont("Dz NoEmbed Sans", 10, {TFontStyle::fsBold}));
  const std::vector<int> bold = dc.CharWidths('A', 'C', TextCoding::Unicode);
  EXPECT_EQ(regularWeight, 400);
  EXPECT_EQ(dc.TextMetrics(TextCoding::Unicode).tmWeight, 700);
  // The extra pixel is added to each character's width, so a line of n characters grows by n
  // pixels.
  for (std::size_t i = 0; i < regular.size(); ++i) EXPECT_EQ(bold[i], regular[i] + 1);
  // The unhinted advances stay the font's.
  EXPECT_EQ(dc.CharDesignWidths('A', 'A', TextCoding::Unicode)[0], 1366);
}

TEST(FontDeviceContext, SizeCarriesOverToTheResolution) {
  FontDeviceContext dc(300);
  EXPECT_EQ(dc.PixelsPerInch(), 300);
  dc.SelectFont(MakeFont("Arial", 10));  // a 96-dpi font
  EXPECT_EQ(dc.Font().Size(), 10);
  // 10 × 300 / 72 = 41.7, rounded to 42; the minus sign marks a height that is the em and not the
  // cell.
  EXPECT_EQ(dc.Font().Height(), -42);
  EXPECT_EQ(dc.TextMetrics(TextCoding::Unicode).tmAscent, 38);  // 1854 × 42 / 2048

  // A positive height is the cell: the em is what makes ascent + descent.
  TFont cell = MakeFont("Arial", 10);
  cell.SetPixelsPerInch(300);
  // 2288 is 1854 + 434, the font's ascent and descent in its own units, so the em comes out at
  // 2048 and one unit is one pixel. The resolution set above equals the context's, so nothing is
  // scaled.
  cell.SetHeight(2288);
  dc.SelectFont(cell);
  EXPECT_EQ(dc.EmPixels(), 2048);
  EXPECT_EQ(dc.TextMetrics(TextCoding::Unicode).tmHeight, 2288);
}

TEST(FontDeviceContext, PlacesEightBitTextInTheFontsCodePage) {
  FontDeviceContext dc;
  dc.SelectFont(MakeFont("Arial", 10, {}, HEBREW_CHARSET));
  // In code page 1255 the bytes 0xE0 and 0xE1 are U+05D0 and U+05D1, the letters of the wide text
  // below.
  const CharacterPlacement placement = dc.PlaceCharacters(std::string("\xE0\xE1 12"), ReadingOrder::RightToLeft);
  // Each entry is the visual position of one character: the Hebrew letters stand at 4 and 3, the
  // space at 2, and the digits at 0 and 1 in their own order.
  EXPECT_EQ(placement.Order, (std::vector<unsigned>{4, 3, 2, 0, 1}));
  EXPECT_EQ(placement.Classes, (std::vector<std::uint8_t>{GCPCLASS_HEBREW, GCPCLASS_HEBREW, GCPCLASS_NEUTRAL,
                                                          GCPCLASS_LATINNUMBER, GCPCLASS_LATINNUMBER}));
  EXPECT_EQ(dc.PlaceCharacters(u"\u05D0\u05D1 12", ReadingOrder::RightToLeft).Order, placement.Order);
}

TEST(FontDeviceContext, FontDataOfTheSelectedFace) {
  FontDeviceContext dc;
  dc.SelectFont(MakeFont("Arial", 10));
  const std::vector<std::byte> file = tf::FileBytes(tf::LiberationSans);
  // Table 0 stands for the whole font file. The size is asserted first, since the header
  // comparison below makes sense only for the same file.
  ASSERT_EQ(dc.FontDataSize(0), file.size());
  std::vector<std::byte> header(12);
  ASSERT_EQ(dc.ReadFontData(0, 0, header), 12u);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
  // A table the font lacks gives an empty result, not a size of zero. The tag has four characters,
  // hence the space.
  EXPECT_FALSE(dc.FontDataSize(FontTableTag("CFF ")));
}

}  // namespace
}  // namespace platform
