// The platform's one home of the text encodings and of byte order: exact
// bytes at every boundary, and what malformed input becomes.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/ByteOrder.h"
#include "platform/text/CodePageText.h"
#include "platform/text/PdfDocEncoding.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

std::u16string Units(std::initializer_list<char16_t> units) { return std::u16string(units); }

TEST(Utf8, EncodesEachLengthAtItsBoundaries) {
  const struct {
    char32_t character;
    std::string bytes;
  } cases[] = {
      {U'\0', std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    std::string out = "x";
    AppendUtf8(out, c.character);
    EXPECT_EQ(out, "x" + c.bytes);
    std::u16string utf16;
    AppendUtf16(utf16, c.character);
    EXPECT_EQ(Utf16ToUtf8(utf16), c.bytes);
    EXPECT_EQ(Utf8ToUtf16(c.bytes), utf16);
  }
}

TEST(Utf8, EveryScalarValueRoundTrips) {
  std::u16string all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!IsSurrogate(c)) AppendUtf16(all, c);
  }
  const std::string utf8 = Utf16ToUtf8(all);
  EXPECT_EQ(utf8.size(), 0x80 + 2 * 0x780 + 3 * (0x10000 - 0x800 - 0x800) + 4 * 0x100000);
  EXPECT_EQ(Utf8ToUtf16(utf8), all);
}

TEST(Utf8, MalformedBytesBecomeOneReplacementEach) {
  const struct {
    const char* what;
    std::string bytes;
    std::u16string utf16;
  } cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"overlong two bytes", "\xC0\x80z", u"\uFFFD\uFFFDz"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"no sequence starts with F5", "\xF5\x80", u"\uFFFD\uFFFD"},
      {"cut at the end", "\xE2\x82", u"\uFFFD\uFFFD"},
      {"cut by an ASCII letter", "\xE2\x82" "A\xC3\xA9", u"\uFFFD\uFFFDA\u00E9"},
      {"FF", "\xFF", u"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.bytes), c.utf16) << c.what;
}

TEST(Utf8, LoneSurrogatesBecomeReplacements) {
  EXPECT_EQ(Utf16ToUtf8(Units({0xD800})), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(Units({u'a', 0xDC00, u'b'})), "a\xEF\xBF\xBD" "b");
  // A low surrogate before a high one is two lone halves, not a pair.
  EXPECT_EQ(Utf16ToUtf8(Units({0xDC00, 0xD800})), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(Units({0xD83D, 0xDE00})), "\xF0\x9F\x98\x80");
}

TEST(Utf8, ContinuationBytes) {
  for (int b = 0; b < 256; ++b) EXPECT_EQ(IsUtf8Continuation(static_cast<char>(b)), b >= 0x80 && b < 0xC0) << b;
}

TEST(Utf16, CharactersAndTheirUnits) {
  const std::u16string text = Units({u'a', 0xD83D, 0xDE00, 0xDC00, 0xD800, u'b', 0xD800});
  const struct {
    std::size_t at;
    char32_t code;
    std::size_t units;
  } cases[] = {
      {0, U'a', 1}, {1, 0x1F600, 2}, {2, 0xDE00, 1}, {3, 0xDC00, 1}, {4, 0xD800, 1}, {5, U'b', 1}, {6, 0xD800, 1},
  };
  for (const auto& c : cases) {
    const Utf16Character character = Utf16CharacterAt(text, c.at);
    EXPECT_EQ(character.Code, c.code) << c.at;
    EXPECT_EQ(character.Units, c.units) << c.at;
  }
  EXPECT_EQ(EncodeUtf16(0xFFFF).Count, 1u);
  const Utf16Units last = EncodeUtf16(0x10FFFF);
  ASSERT_EQ(last.Count, 2u);
  EXPECT_EQ(last.Units[0], 0xDBFF);
  EXPECT_EQ(last.Units[1], 0xDFFF);
  static_assert(CombineSurrogates(0xD800, 0xDC00) == 0x10000);

  EXPECT_TRUE(IsWellFormedUtf16(u""));
  EXPECT_TRUE(IsWellFormedUtf16(Units({u'a', 0xD83D, 0xDE00})));
  EXPECT_FALSE(IsWellFormedUtf16(Units({u'a', 0xD83D})));
  EXPECT_FALSE(IsWellFormedUtf16(Units({0xDE00, 0xD83D})));
}

TEST(Utf16, CodeUnitsAsBytePairs) {
  const std::u16string text = Units({u'A', 0x0416, 0xD83D, 0xDE00});
  const std::string le("A\0\x16\x04\x3D\xD8\x00\xDE", 8);
  const std::string be("\0A\x04\x16\xD8\x3D\xDE\x00", 8);
  EXPECT_EQ(Utf16LEBytes(text), le);
  EXPECT_EQ(Utf16BEBytes(text), be);
  EXPECT_EQ(Utf16FromLEBytes(le), text);
  EXPECT_EQ(Utf16FromBEBytes(be), text);
  // An odd last byte is no code unit.
  EXPECT_EQ(Utf16FromLEBytes(le + 'x'), text);
  EXPECT_EQ(Utf16FromBEBytes(std::string_view("\0", 1)), u"");
}

TEST(ByteOrder, BigEndianValuesAndSwaps) {
  std::array<std::byte, 6> bytes{};
  StoreBigEndian16(bytes, 0, 0x1234);
  StoreBigEndian32(bytes, 2, 0x89ABCDEF);
  const std::array<std::byte, 6> expected{std::byte{0x12}, std::byte{0x34}, std::byte{0x89},
                                          std::byte{0xAB}, std::byte{0xCD}, std::byte{0xEF}};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(LoadBigEndian16(bytes, 0), 0x1234);
  EXPECT_EQ(LoadBigEndian16(bytes, 3), 0xABCD);
  EXPECT_EQ(LoadBigEndian32(bytes, 2), 0x89ABCDEFu);
  EXPECT_EQ(LoadBigEndian32(bytes, 1), 0x3489ABCDu);
  static_assert(SwapBytes16(0x1234) == 0x3412);
  static_assert(SwapBytes32(0x12345678) == 0x78563412);
  static_assert(SwapBytes32(0xFF000080) == 0x800000FF);
}

TEST(PdfDocEncoding, LatinOneWithTypographicCharactersAndTheEuro) {
  const struct {
    std::u16string text;
    std::string bytes;
  } encodable[] = {
      {u"caf\u00e9", "caf\xE9"},
      {u"\u20ac", "\xA0"},  // the euro sign where Latin-1 has its no-break space
      {u"\u2022\u2026\u0141\u017e\ufb02", "\x80\x83\x95\x9E\x94"},
      {u"\u02d8\u02dc", "\x18\x1F"},
      {u"\u00ae\u00ff\t\n\r", "\xAE\xFF\t\n\r"},
      {u"", ""},
  };
  for (const auto& c : encodable) {
    std::string bytes;
    EXPECT_TRUE(Utf16ToPdfDocEncoding(c.text, bytes));
    EXPECT_EQ(bytes, c.bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      EXPECT_EQ(PdfDocEncodingCharacter(static_cast<unsigned char>(bytes[i])), c.text[i]);
    }
  }
  // Characters the encoding has no byte for, among them the ones of the
  // bytes it leaves undefined.
  for (const std::u16string text : {u"\u5bc6", u"\u00a0", u"\u00ad", u"\u0001", u"\u007f", u"\u0179", u"\xd800"}) {
    std::string bytes;
    EXPECT_FALSE(Utf16ToPdfDocEncoding(u"a" + text, bytes)) << static_cast<int>(text[0]);
  }
  for (const unsigned char undefined : {0x00, 0x7F, 0x9F, 0xAD}) EXPECT_EQ(PdfDocEncodingCharacter(undefined), 0);
}

TEST(PercentEncoding, AnAddressBeyondAsciiBecomesAUriByItsUtf8Bytes) {
  const std::pair<std::string, std::string> cases[] = {
      // ASCII stays as written: delimiters, blanks and what is encoded already.
      {"https://example.org/a b?x=%20&y=(1)#top", "https://example.org/a b?x=%20&y=(1)#top"},
      {"https://example.org/stra\xC3\x9F" "e?q=\xC3\xBC", "https://example.org/stra%C3%9Fe?q=%C3%BC"},
      {"mailto:\xE2\x82\xAC@example.org", "mailto:%E2%82%AC@example.org"},
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
  };
  for (const auto& [utf8, uri] : cases) EXPECT_EQ(PercentEncodedBeyondAscii(utf8), uri) << utf8;
  // Unchanged: every byte but the unreserved and those allowed.
  EXPECT_EQ(PercentEncoded("/a b/\xC3\xBC", "/"), "/a%20b/%C3%BC");
}

TEST(CodePageText, SingleByteCodePagesByteForByte) {
  EXPECT_EQ(CodePageToUtf16("A\x80\xE9\x9F", 1252), u"A\u20AC\u00E9\u0178");
  // Undefined bytes stand for the code point of their value, both ways.
  EXPECT_EQ(CodePageToUtf16("\x81\x8D\x90", 1252), u"\u0081\u008D\u0090");
  std::string out;
  EXPECT_TRUE(Utf16ToCodePage(u"\u0081\u20AC", 1252, out));
  EXPECT_EQ(out, "\x81\x80");
  EXPECT_TRUE(Utf16ToCodePage(u"\u0410\u044F", 1251, out));
  EXPECT_EQ(out, "\xC0\xFF");
  // One "?" per missing character: a pair is one, a lone surrogate one too.
  EXPECT_FALSE(Utf16ToCodePage(u"x\U0001F600y\u0416", 1252, out));
  EXPECT_EQ(out, "x?y?");
  EXPECT_FALSE(Utf16ToCodePage(Units({0xDC00, u'z', 0xD800}), 1252, out));
  EXPECT_EQ(out, "?z?");
  EXPECT_TRUE(Utf16ToCodePage(u"", 1252, out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(IsSingleByteCodePage(1258));
  EXPECT_FALSE(IsSingleByteCodePage(932));
}

TEST(CodePageText, CodePagesConvertedAsAWhole) {
  std::string out;
  EXPECT_TRUE(Utf16ToCodePage(u"a\u65E5\u672C", 932, out));
  EXPECT_EQ(out, "a\x93\xFA\x96\x7B");
  EXPECT_EQ(CodePageToUtf16(out, 932), u"a\u65E5\u672C");
  // A lead byte cut off at the end keeps its value.
  EXPECT_EQ(CodePageToUtf16("a\x93", 932), u"a\u0093");
  EXPECT_FALSE(Utf16ToCodePage(Units({u'a', 0xD83D, 0xDE00, 0xDC00, u'b'}), 932, out));
  EXPECT_EQ(out, "a??b");
  // Macintosh Roman, by its Windows number.
  EXPECT_EQ(CodePageToUtf16("\x80\xA5", 10000), u"\u00C4\u2022");
  EXPECT_TRUE(Utf16ToCodePage(u"\u00C4\u2022", 10000, out));
  EXPECT_EQ(out, "\x80\xA5");
}

// The code pages whose characters may take more than one byte: the Windows
// double-byte ones, and the host ones that shift into double bytes (SO).
constexpr int StatelessMultiByteCodePages[] = {932, 936, 949, 950, 1361};
constexpr int ShiftingMultiByteCodePages[] = {930, 933, 935, 937, 939, 1364, 1371, 1388, 1390, 1399};
constexpr char ShiftOut = '\x0E';

std::string Byte(unsigned value) { return std::string(1, static_cast<char>(value)); }

TEST(CodePageText, APairThatIsNoCharacterKeepsBothBytes) {
  // The system's converter steps over A2 E8 in code page 949 without a
  // character, at the end of a text saying all was used.
  EXPECT_EQ(CodePageToUtf16("\xA2\xE8", 949), u"\u00A2\u00E8");
  EXPECT_EQ(CodePageToUtf16("a\xA2\xE8", 949), u"a\u00A2\u00E8");
  EXPECT_EQ(CodePageToUtf16("a\xA2\xE8" "b\xB0\xA1", 949), u"a\u00A2\u00E8b\uAC00");
  // The characters around it are those of the text converted whole; the
  // second byte starts afresh, and may start a character.
  EXPECT_EQ(CodePageToUtf16("\xB0\xA1\xA2\xE8 \xB0\xA1", 949), u"\uAC00\u00A2\u00E8 \uAC00");
  EXPECT_EQ(CodePageToUtf16("\xA2\xE8\xB0", 949), u"\u00A2\u761F");
}

// Second bytes at the edges of the ranges the code pages take.
constexpr unsigned char SecondBytes[] = {0x00, 0x20, 0x30, 0x39, 0x40, 0x41, 0x5A, 0x5B, 0x61, 0x7E,
                                         0x7F, 0x80, 0x81, 0xA0, 0xA1, 0xE8, 0xFD, 0xFE, 0xFF};

TEST(CodePageText, EveryLastByteAndPairOfEveryMultiByteCodePageConverts) {
  const auto convertsAfter = [](const std::string& head, const std::string& tail, int codePage) {
    const std::u16string whole = CodePageToUtf16(head + tail, codePage);
    return whole == CodePageToUtf16(head, codePage) + CodePageToUtf16(tail, codePage);
  };
  for (const int codePage : StatelessMultiByteCodePages) {
    SCOPED_TRACE(codePage);
    for (unsigned lead = 0; lead < 256; ++lead) {
      ASSERT_TRUE(convertsAfter("Ab", Byte(lead), codePage)) << lead;
      for (const unsigned trail : SecondBytes) {
        const std::string pair = Byte(lead) + Byte(trail);
        ASSERT_TRUE(convertsAfter("Ab", pair, codePage)) << lead << " " << trail;
        // Two bytes are one character, or each stands on its own: none is
        // lost.
        const std::u16string together = CodePageToUtf16(pair, codePage);
        const std::u16string apart = CodePageToUtf16(Byte(lead), codePage) + CodePageToUtf16(Byte(trail), codePage);
        ASSERT_TRUE(together == apart || (together.size() == 1 && together != u"\uFFFD")) << lead << " " << trail;
      }
    }
  }
  for (const int codePage : ShiftingMultiByteCodePages) {
    SCOPED_TRACE(codePage);
    for (unsigned lead = 0; lead < 256; ++lead) {
      ASSERT_TRUE(convertsAfter("Ab", Byte(lead), codePage)) << lead;
      ASSERT_TRUE(convertsAfter("Ab", ShiftOut + Byte(lead), codePage)) << lead;
      for (const unsigned trail : SecondBytes) {
        ASSERT_TRUE(convertsAfter("Ab", ShiftOut + Byte(lead) + Byte(trail), codePage)) << lead << " " << trail;
      }
    }
  }
}

// The question mark is the code page's own (0x6F in the host ones).
TEST(CodePageText, TextTheCodePageLacksBecomesQuestionMarksInEveryMultiByteCodePage) {
  // A character none of them has, a lone surrogate and a cut pair.
  const std::u16string missing = Units({u'A', 0xD83D, 0xDE00, u'b', 0xDC00, u'c', 0xD800});
  std::vector<int> all(std::begin(StatelessMultiByteCodePages), std::end(StatelessMultiByteCodePages));
  all.insert(all.end(), std::begin(ShiftingMultiByteCodePages), std::end(ShiftingMultiByteCodePages));
  for (const int codePage : all) {
    SCOPED_TRACE(codePage);
    std::string out;
    EXPECT_FALSE(Utf16ToCodePage(missing, codePage, out));
    EXPECT_EQ(CodePageToUtf16(out, codePage), u"A?b?c?");
  }
}

// The byte of one unit, asked for alone, is what converting that unit as a
// text gives when that is one byte and the conversion is whole: for every
// unit of every single-byte code page, and for samples of a multi-byte one
// (half-width katakana are single bytes there, kanji two).
TEST(CodePageText, OneUnitsByteIsWhatConvertingItAloneGives) {
  const auto converted = [](char16_t unit, int codePage) -> std::optional<unsigned char> {
    std::string out;
    if (!Utf16ToCodePage(std::u16string(1, unit), codePage, out) || out.size() != 1) return std::nullopt;
    return static_cast<unsigned char>(out[0]);
  };
  for (const int codePage : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
      const auto u = static_cast<char16_t>(unit);
      ASSERT_EQ(CodePageByte(u, codePage), converted(u, codePage)) << codePage << " U+" << std::hex << unit;
    }
  }
  const struct {
    char16_t Unit;
    int CodePage;
    std::optional<unsigned char> Byte;
  } cases[] = {
      {u'A', 1252, 0x41},          {u'?', 1252, 0x3F},      {u'\u20AC', 1252, 0x80}, {u'\u0081', 1252, 0x81},
      {u'\u0100', 1252, {}},      {0xD800, 1252, {}},      {u'\u044F', 1251, 0xFF}, {u'A', 932, 0x41},
      {u'\uFF61', 932, 0xA1},     {u'\u65E5', 932, {}},   {0xDC00, 932, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePageByte(c.Unit, c.CodePage), c.Byte) << c.CodePage << " " << int{c.Unit};
  EXPECT_THROW(CodePageByte(u'a', 99999), CodePageError);
}

TEST(CodePageText, UnknownCodePagesAreRefused) {
  std::string out;
  EXPECT_THROW(CodePageToUtf16("a", 99999), CodePageError);
  EXPECT_THROW(Utf16ToCodePage(u"a", 99999, out), CodePageError);
  EXPECT_THROW(CodePageCharacters(99999), std::invalid_argument);
  // Empty text needs no converter.
  EXPECT_EQ(CodePageToUtf16("", 99999), u"");
}

}  // namespace
}  // namespace platform
