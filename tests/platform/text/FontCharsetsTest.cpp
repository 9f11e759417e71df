/*
 * Checks fixed tables from both sides. The first test runs font charsets through their code page,
 * their bit in a font's code page ranges and, for one page, the way back to the charset. The
 * second indexes a code page's character table by byte and compares single entries, including
 * bytes that have no character of their own.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/text/CodePageText.h"
#include "platform/text/FontCharsets.h"

namespace platform {
namespace {

TEST(FontCharsets, CodePagesAndCoverage) {
  struct Case {
    TFontCharset charset;
    int codePage;
    int rangeBit;  // -1: no bit
  } cases[] = {
      {ANSI_CHARSET, 1252, 0},        {EASTEUROPE_CHARSET, 1250, 1}, {RUSSIAN_CHARSET, 1251, 2},
      {GREEK_CHARSET, 1253, 3},       {TURKISH_CHARSET, 1254, 4},    {HEBREW_CHARSET, 1255, 5},
      {ARABIC_CHARSET, 1256, 6},      {BALTIC_CHARSET, 1257, 7},     {VIETNAMESE_CHARSET, 1258, 8},
      {THAI_CHARSET, 874, 16},        {SHIFTJIS_CHARSET, 932, 17},   {GB2312_CHARSET, 936, 18},
      {HANGEUL_CHARSET, 949, 19},     {CHINESEBIG5_CHARSET, 950, 20}, {JOHAB_CHARSET, 1361, 21},
      {SYMBOL_CHARSET, 1250, 31},     {DEFAULT_CHARSET, 1250, -1},   {OEM_CHARSET, 437, -1},
  };
  for (const Case& c : cases) {
    // The 1250 passed in is what DEFAULT_CHARSET and SYMBOL_CHARSET come back with; OEM_CHARSET
    // gives 437 regardless.
    EXPECT_EQ(CharsetCodePage(c.charset, 1250), c.codePage) << int(c.charset);
    if (c.rangeBit >= 0) {
      // The charset's own bit must be enough, and all the others together must not be: for
      // RUSSIAN_CHARSET, bit 2, 0x4 covers and 0xFFFFFFFB does not.
      EXPECT_TRUE(CodePageRangeCovers(1u << c.rangeBit, 0, c.charset)) << int(c.charset);
      EXPECT_FALSE(CodePageRangeCovers(~(1u << c.rangeBit), 0xFFFFFFFF, c.charset)) << int(c.charset);
    }
  }
  // Both have -1 above, yet they differ: DEFAULT_CHARSET is covered with no bit set, OEM_CHARSET
  // not even with every bit set.
  EXPECT_TRUE(CodePageRangeCovers(0, 0, DEFAULT_CHARSET));
  EXPECT_FALSE(CodePageRangeCovers(0xFFFFFFFF, 0xFFFFFFFF, OEM_CHARSET));
  EXPECT_EQ(CodePageCharset(1255), HEBREW_CHARSET);
  EXPECT_EQ(CodePageCharset(65001), std::nullopt);
}

TEST(CodePageCharacters, ByteForByteWithUndefinedBytesKept) {
  struct Case {
    int codePage;
    unsigned char byte;
    char32_t character;
  } cases[] = {
      {1252, 0x41, U'A'},      {1252, 0x80, U'\u20AC'}, {1252, 0x81, U'\u0081'},  // undefined in 1252
      {1251, 0xC0, U'\u0410'}, {1255, 0xE0, U'\u05D0'}, {1250, 0x8A, U'\u0160'},
      {874, 0xA1, U'\u0E01'},  {10000, 0x80, U'\u00C4'}, {437, 0x80, U'\u00C7'},
      {932, 0x82, U'\u0082'},  // half of a double-byte character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageCharacters(c.codePage)[c.byte], c.character) << c.codePage << " " << int(c.byte);
  }
  EXPECT_THROW(CodePageCharacters(99999), std::invalid_argument);
}

}  // namespace
}  // namespace platform
