/*
 * Checks the small text helpers: splitting, name lookup, comparison without regard to case, name
 * and URL checks, letter case and writing direction. Many helpers accept both narrow and UTF-16
 * text, so cases are spread over the two forms. The splitting functions differ in how they treat
 * blanks, quotes and empty input, and the tests pin these differences. Expected errors are
 * compared by number through ErrorNoOf, which runs the call passed to it.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "tests/docengine/support/ConvTestSupport.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextDirection.h"
#include "docengine/core/text/TextUtils.h"

namespace quib {
namespace {

using Pieces = std::vector<std::u16string>;

TEST(TextUtils, SplitAtAndHead) {
  // Only the first separator splits; the second "=" stays in the value. Blanks around both halves
  // are removed.
  EXPECT_EQ(SplitAt(std::u16string_view(u" Font = Arial = x "), u'='), std::make_pair(std::u16string(u"Font"), std::u16string(u"Arial = x")));
  // Without the separator the text stays as it was, blanks included.
  EXPECT_EQ(SplitAt(std::u16string_view(u" plain "), u'='), std::make_pair(std::u16string(u" plain "), std::u16string()));
  EXPECT_EQ(SplitAt(std::string_view("a:"), ':'), std::make_pair(std::string("a"), std::string()));
  EXPECT_EQ(HeadBefore(std::u16string_view(u"Key\t= v"), u'='), u"Key");
  EXPECT_EQ(HeadBefore(std::string_view("none"), '='), "none");
}

TEST(TextUtils, SplitQuotedKeepsQuotes) {
  // A separator between quotes does not split, and the quotes remain part of the piece.
  EXPECT_EQ(SplitQuoted(std::u16string_view(u"a;\"b;c\";d"), u';'), (Pieces{u"a", u"\"b;c\"", u"d"}));
  // Empty input gives one empty piece, whereas StringToList below gives an empty list for it.
  EXPECT_EQ(SplitQuoted(std::u16string_view(u""), u';'), (Pieces{u""}));
  // A separator at the end opens a last, empty piece, so three separators give four pieces.
  EXPECT_EQ(SplitQuoted(std::u16string_view(u" x ; ;y;"), u';'), (Pieces{u"x", u"", u"y", u""}));
  // Quotes may close in the middle of a piece, and one that never closes protects the rest of the
  // text.
  EXPECT_EQ(SplitQuoted(std::u16string_view(u"one|\"t|w\"o|\"open|end"), u'|'), (Pieces{u"one", u"\"t|w\"o", u"\"open|end"}));
  EXPECT_EQ(SplitQuoted(std::string_view("1\t\"2\t3\"\t 4"), '\t'), (std::vector<std::string>{"1", "\"2\t3\"", "4"}));
}

TEST(TextUtils, StringToList) {
  // CR, LF and the pair CR LF each count as one line end.
  EXPECT_EQ(StringToList(std::u16string_view(u"a\r\nb\nc\rd")), (Pieces{u"a", u"b", u"c", u"d"}));
  // An empty line in the middle is kept, but a line end at the very end adds no further entry.
  EXPECT_EQ(StringToList(std::u16string_view(u"a\n\nb\n")), (Pieces{u"a", u"", u"b"}));
  EXPECT_EQ(StringToList(std::u16string_view(u"")), Pieces{});
  // One line with ";" is split outside quotes; several lines are not.
  EXPECT_EQ(StringToList(std::u16string_view(u"Margins=0; Text=\"a;b\"")), (Pieces{u"Margins=0", u"Text=\"a;b\""}));
  EXPECT_EQ(StringToList(std::u16string_view(u"x;y\r\nz")), (Pieces{u"x;y", u"z"}));
  // A line end after the only line does not make it several lines, so the semicolon still splits.
  EXPECT_EQ(StringToList(std::string_view("k=v;l=w\r\n")), (std::vector<std::string>{"k=v", "l=w"}));
}

TEST(TextUtils, IdentifierIndex) {
  constexpr std::string_view names[] = {"LeftToRight", "RightToLeft", "Auto"};
  EXPECT_EQ(IdentifierIndex(std::u16string_view(u"RightToLeft"), names, true, -1), 1);
  EXPECT_EQ(IdentifierIndex(std::u16string_view(u"righttoleft"), names, true, -1), -1);
  EXPECT_EQ(IdentifierIndex(std::u16string_view(u"righttoleft"), names, false, -1), 1);
  EXPECT_EQ(IdentifierIndex(std::string_view("AUTO"), names, false, 0), 2);
  // The fallback is returned as given and need not be a valid index; 7 lies outside the three
  // names.
  EXPECT_EQ(IdentifierIndex(std::string_view("Up"), names, false, 7), 7);
  // The span is cut before "Auto", so the name counts as unknown although the array behind it
  // contains it.
  EXPECT_EQ(IdentifierIndex(std::u16string_view(u"Auto"), std::span(names).first(2), false, -1), -1);
  // This special fallback asks for an error instead of a return value.
  EXPECT_EQ(testing::ErrorNoOf([&] { IdentifierIndex(std::u16string_view(u"Up"), names, false, RaiseOnUnknownIdentifier); }), 71);
  // Names beyond ASCII match by their Unicode capitals, and only whole.
  constexpr std::string_view accented[] = {"Gr\u00f6\u00dfe", "\u00c9t\u00e9"};
  // The stored names are narrow text, in which an accented letter takes several bytes, while the
  // key is UTF-16. The match must therefore compare characters, not bytes.
  EXPECT_EQ(IdentifierIndex(std::u16string_view(u"\u00c9T\u00c9"), accented, false, -1), 1);
  EXPECT_EQ(IdentifierIndex(std::u16string_view(u"\u00c9T\u00c9"), accented, true, -1), -1);
  EXPECT_EQ(IdentifierIndex(std::u16string_view(u"GR\u00d6\u00dfE"), accented, false, -1), 0);
  EXPECT_EQ(IdentifierIndex(std::u16string_view(u"Gr\u00f6"), accented, false, -1), -1);
}

TEST(TextUtils, SameTextIgnoresLetterCaseOnly) {
  struct TCase {
    std::u16string_view A, B;
    bool Same;
  };
  for (const TCase& c : std::vector<TCase>{
           {u"FontName", u"FONTNAME", true},
           {u"fontname", u"FontName", true},
           {u"FontName", u"FontNames", false},
           {u"Font_Name", u"Font-Name", false},
           {u"", u"", true},
           {u"\u00e4rger", u"\u00c4RGER", true},
           {u"\u03c3\u03b9\u03b3\u03bc\u03b1", u"\u03a3\u0399\u0393\u039c\u0391", true},
           {u"\u00e4", u"a", false},
           // Characters outside the basic plane keep their case.
           {u"\U0001D400", u"\U0001D400", true},
       }) {
    EXPECT_EQ(SameText(c.A, c.B), c.Same) << UnicodeToUtf8(c.A) << " / " << UnicodeToUtf8(c.B);
    // Swapping the arguments must not change the answer, which also catches a comparison that
    // accepts a mere prefix.
    EXPECT_EQ(SameText(c.B, c.A), c.Same);
  }
  EXPECT_EQ(UpperChar(u'a'), u'A');
  EXPECT_EQ(UpperChar(u'\u00e9'), u'\u00c9');
  EXPECT_EQ(UpperChar(u'1'), u'1');
}

TEST(TextUtils, CheckName) {
  for (const std::u16string_view good : {u"My style", u"Table_1", u"Zone-2.a", u"\u00C9t\u00E9"}) {
    EXPECT_NO_THROW(CheckName(good));
  }
  for (const char16_t bad : std::u16string_view(u"\"%'(),/:;<=>[]\\{}")) {
    // The forbidden character stands between two valid letters, so it must be found inside the
    // name and not just at its ends.
    EXPECT_EQ(testing::ErrorNoOf([&] { CheckName(std::u16string(u"a") + bad + u"b"); }), 40) << static_cast<int>(bad);
  }
}

TEST(TextUtils, RightCharsAndUrls) {
  EXPECT_EQ(RightChars(u"document.pdf", 4), u".pdf");
  // A count beyond the length gives the whole text; zero and negative counts give an empty one.
  EXPECT_EQ(RightChars(u"ab", 5), u"ab");
  EXPECT_EQ(RightChars(u"ab", 0), u"");
  EXPECT_EQ(RightChars(u"ab", -1), u"");
  // The scheme is matched without regard to case and needs the full "://", so "http:/x" below is
  // no URL.
  for (const std::u16string_view url : {u"http://a.b", u"HTTPS://x", u"Ftp://host/file"}) EXPECT_TRUE(IsUrl(url));
  for (const std::u16string_view other : {u"file://x", u"http:/x", u"www.x.org", u"", u"mailto:a@b"}) EXPECT_FALSE(IsUrl(other));
}

TEST(TextCase, FontCases) {
  // Raising first letters leaves the others alone, so "mIXED" becomes "MIXED" and not "Mixed". A
  // hyphen or punctuation mark starts a new word, but an apostrophe does not. The sharp s has no
  // single capital here and stays as it is.
  struct Case {
    TFontCase fontCase;
    std::u16string_view text;
    std::u16string_view result;
  } cases[] = {
      {TFontCase::fcNeutral, u"miXed", u"miXed"},
      {TFontCase::fcUpper, u"stra\u00DFe \u00E9t\u00E9 \u03B1", u"STRA\u00DFE \u00C9T\u00C9 \u0391"},
      {TFontCase::fcLower, u"\u00C9COLE \u0416", u"\u00E9cole \u0436"},
      {TFontCase::fcFirstUpper, u"\u00E9t\u00E9 here", u"\u00C9t\u00E9 here"},
      {TFontCase::fcFirstUpper, u"", u""},
      {TFontCase::fcEveryFirstUpper, u"north-east wing", u"North-East Wing"},
      {TFontCase::fcEveryFirstUpper, u"o'neil", u"O'neil"},
      {TFontCase::fcEveryFirstUpper, u"a!b,c.d/e:f;g?h i", u"A!B,C.D/E:F;G?H I"},
      {TFontCase::fcEveryFirstUpper, u"mIXED wORDS", u"MIXED WORDS"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyFontCase(c.text, c.fontCase), c.result);
}

TEST(TextDirection, CharactersAndTexts) {
  // The values sit on both sides of each range limit: 0x058F is still left to right and 0x0590
  // already right to left, and likewise at 0x077F and 0x0780. Moving a limit by one breaks a row.
  struct Case {
    char16_t c;
    TCharDirection direction;
  } cases[] = {
      {u'5', TCharDirection::cdNeutral},        {u' ', TCharDirection::cdNeutral},
      {u'@', TCharDirection::cdNeutral},        {u'A', TCharDirection::cdLeftToRight},
      {u'[', TCharDirection::cdNeutral},        {u'`', TCharDirection::cdNeutral},
      {u'a', TCharDirection::cdLeftToRight},    {u'{', TCharDirection::cdNeutral},
      {0x00A0, TCharDirection::cdNeutral},      {0x00A1, TCharDirection::cdLeftToRight},
      {0x058F, TCharDirection::cdLeftToRight},  {0x0590, TCharDirection::cdRightToLeft},
      {0x05D0, TCharDirection::cdRightToLeft},  {0x0627, TCharDirection::cdRightToLeft},
      {0x077F, TCharDirection::cdRightToLeft},  {0x0780, TCharDirection::cdLeftToRight},
      {0xFB50, TCharDirection::cdRightToLeft},  {0xFDFF, TCharDirection::cdRightToLeft},
      {0xFE00, TCharDirection::cdLeftToRight},  {0xFE70, TCharDirection::cdRightToLeft},
      {0xFEFF, TCharDirection::cdRightToLeft},  {0xFF00, TCharDirection::cdLeftToRight},
  };
  for (const Case& c : cases) EXPECT_EQ(CharDirection(c.c), c.direction) << static_cast<int>(c.c);

  // The first character with a direction decides. Digits and the blank are neutral, so the Hebrew
  // letter counts here; in the next text "a" comes first and the later Hebrew letter has no
  // effect.
  EXPECT_TRUE(HasRightToLeftText(u"2024 \u05E9\u05DC\u05D5\u05DD"));
  EXPECT_FALSE(HasRightToLeftText(u"12 abc \u05D0"));
  EXPECT_FALSE(HasRightToLeftText(u"123 ,."));
  EXPECT_FALSE(HasRightToLeftText(u""));
  EXPECT_TRUE(IsRightToLeft(TTextDirection::diRightToLeft));
  // Automatic direction is not resolved here and does not count as right to left.
  EXPECT_FALSE(IsRightToLeft(TTextDirection::diAuto));
}

}  // namespace
}  // namespace quib
