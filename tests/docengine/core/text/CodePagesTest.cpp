/*
 * Checks conversion between UTF-16 text and single-byte, multi-byte and UTF-8 encodings, and the
 * mapping between font charsets and code pages. Characters a page lacks are handled in three ways:
 * the Try form returns false, the plain form writes "?", and the checked form throws. Calls that
 * name no page depend on the current locale, which tests replace through a scoped object. Such a
 * scope must stay alive during the calls it is meant to affect.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/Charsets.h"
#include "docengine/core/errors/QuibError.h"
#include "platform/system/Locale.h"

namespace quib {
namespace {

platform::LocaleInfo WithCodePage(int codePage) {
  platform::LocaleInfo info;
  info.AnsiCodePage = codePage;
  return info;
}

TEST(CodePages, EverySingleByteCodePageRoundTripsAllBytes) {
  struct Case {
    int codePage;
    char byte;
    char16_t character;  // one known character of the page
  } cases[] = {
      {874, '\xA1', u'\u0E01'},  {1250, '\x8A', u'\u0160'}, {1251, '\xC0', u'\u0410'}, {1252, '\x80', u'\u20AC'},
      {1253, '\xC1', u'\u0391'}, {1254, '\xD0', u'\u011E'}, {1255, '\xE0', u'\u05D0'}, {1256, '\xC7', u'\u0627'},
      {1257, '\xC0', u'\u0104'}, {1258, '\xEC', u'\u0301'},
  };
  std::string all;
  // Appending one byte at a time keeps the zero byte, at which a string built from a C literal
  // would end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    const std::u16string unicode = AnsiToUnicode(all, c.codePage);
    ASSERT_EQ(unicode.size(), 256u);
    // 256 different characters mean that no two bytes share one, so the way back is unambiguous.
    EXPECT_EQ(std::set<char16_t>(unicode.begin(), unicode.end()).size(), 256u);
    std::string back;
    ASSERT_TRUE(TryUnicodeToAnsi(unicode, c.codePage, back));
    EXPECT_EQ(back, all);
    // The round trip alone would also pass with a wrong but one-to-one table; a known character
    // ties the table to its page.
    EXPECT_EQ(AnsiToUnicode(std::string(1, c.byte), c.codePage), std::u16string(1, c.character));
  }
}

TEST(CodePages, CombiningMarksStayCharactersOfTheirOwn) {
  // A base letter and a combining accent are two bytes and two characters.
  EXPECT_EQ(AnsiToUnicode("A\xEC", 1258), u"A\u0301");
  EXPECT_EQ(UnicodeToAnsi(u"A\u0301", 1258), "A\xEC");
  // A precomposed letter the page lacks is not decomposed behind the caller's back.
  std::string ansi;
  // This letter could be spelled as "a" with a combining dot below, but that would turn one
  // character into two, so the conversion reports failure instead.
  EXPECT_FALSE(TryUnicodeToAnsi(u"\u1EA1", 1258, ansi));
  EXPECT_EQ(UnicodeToAnsi(u"\u1EA1", 1258), "?");
  // Hebrew points and the last letter of a text survive.
  EXPECT_EQ(AnsiToUnicode("\xE0\xC8", 1255), u"\u05D0\u05B8");
}

TEST(CodePages, MultiByteCodePages) {
  const std::u16string japanese = u"\u65E5\u672C";
  std::string ansi;
  ASSERT_TRUE(TryUnicodeToAnsi(japanese, 932, ansi));
  // Each character takes two bytes. The last byte, 0x7B, is "{" in ASCII, so decoding must consume
  // bytes in pairs.
  EXPECT_EQ(ansi, "\x93\xFA\x96\x7B");
  EXPECT_EQ(AnsiToUnicode(ansi, 932), japanese);
  EXPECT_FALSE(TryUnicodeToAnsi(u"\u0E01", 932, ansi));
  EXPECT_EQ(UnicodeToAnsi(u"a\u0E01b", 932), "a?b");
}

TEST(CodePages, CheckedConversionTestsTheSystemCodePage) {
  {
    platform::ScopedLocale western(WithCodePage(1252));
    EXPECT_EQ(UnicodeToAnsiChecked(u"\u20AC\u00E9"), "\x80\xE9");
    // U+0080 fails too, since byte 0x80 of page 1252 already means the euro sign.
    for (const std::u16string_view text : {u"x\u0080", u"\u0416", u"\U0001F600"}) {
      try {
        UnicodeToAnsiChecked(text);
        ADD_FAILURE() << "no error";
      } catch (const EQuibError& e) {
        EXPECT_EQ(e.ErrorNo(), 83);
      }
    }
    // The same byte is read again under the Cyrillic locale below, where it gives a different
    // letter.
    EXPECT_EQ(AnsiToUnicode("\xC6"), u"\u00C6");
  }
  platform::ScopedLocale cyrillic(WithCodePage(1251));
  EXPECT_EQ(SystemAnsiCodePage(), 1251);
  EXPECT_EQ(UnicodeToAnsiChecked(u"\u0416"), "\xC6");
  EXPECT_EQ(AnsiToUnicode("\xC6"), u"\u0416");
  // Page 1251 has a euro sign but no "é"; one missing character is enough for the error.
  EXPECT_THROW(UnicodeToAnsiChecked(u"\u20AC\u00E9"), EQuibError);
}

TEST(CodePages, Utf8BothWays) {
  // The four characters need one, two, three and four bytes, the last coming from a surrogate
  // pair.
  EXPECT_EQ(UnicodeToUtf8(u"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToUnicode("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), u"a\u00E9\u20AC\U0001F600");
  // Lone surrogates, overlong forms and cut sequences become U+FFFD.
  EXPECT_EQ(UnicodeToUtf8(std::u16string(1, char16_t{0xDC00}) + u"x"), "\xEF\xBF\xBDx");
  // The replacement is written once per rejected byte, not once per sequence: two bytes give two
  // marks here, and the three bytes of an encoded surrogate give three.
  EXPECT_EQ(Utf8ToUnicode("\xC0\x80z"), u"\uFFFD\uFFFDz");
  EXPECT_EQ(Utf8ToUnicode("\xE2\x82"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utf8ToUnicode("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
}

TEST(Charsets, TableBothWays) {
  const std::pair<int, int> table[] = {{0, 1252},   {128, 932},  {129, 949},  {130, 1361}, {134, 936},
                                       {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
                                       {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};
  for (const auto& [charset, codePage] : table) {
    EXPECT_EQ(CharsetToCodePage(static_cast<TFontCharset>(charset)), codePage) << charset;
    EXPECT_EQ(CodePageToCharset(codePage), charset) << codePage;
  }
  platform::ScopedLocale cyrillic(WithCodePage(1251));
  EXPECT_EQ(CharsetToCodePage(DefaultCharset), 1251);
  // Charset 2 has no page of its own and takes the system page, just as the default charset does.
  // In the other direction, a page outside the table gives the default charset.
  EXPECT_EQ(CharsetToCodePage(2), 1251);
  EXPECT_EQ(CodePageToCharset(437), DefaultCharset);
  EXPECT_EQ(DefaultAnsiCharset(), 204);
}

TEST(Charsets, ShortNames) {
  const std::pair<int, std::string_view> names[] = {{0, "Ansi"},     {178, "Arabic"}, {186, "Baltic"},
                                                    {238, "EastEurope"}, {161, "Greek"}, {177, "Hebrew"},
                                                    {204, "Russian"}, {162, "Turkish"}, {128, ""},
                                                    {1, ""},          {163, ""}};
  for (const auto& [charset, name] : names) EXPECT_EQ(CharsetToName(static_cast<TFontCharset>(charset)), name);
}

}  // namespace
}  // namespace quib
