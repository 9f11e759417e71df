// The parts of a text object's layout that stand on their own: the
// replacement of text parameters and the Format language of composite texts.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "docengine/content/text/TextFormat.h"
#include "docengine/content/text/TextParams.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/QuibSettingsFixture.h"

namespace quib::testing {
namespace {

// Runs the substitution with a fixed table as its lookup, so a test's expected text depends only
// on the block passed in. Names are matched exactly, case included.
TSubstitutedText Substituted(std::u16string_view aBlock) {
  const std::map<std::u16string, std::u16string> known{{u"Price", u"1,234.50"}, {u"N", u"7"}, {u"Long", u"ABCDEFGH"}};
  return SubstituteTextParams(aBlock, [&](std::u16string_view aName, std::u16string_view aFormat)
                                          -> std::optional<std::u16string> {
    const auto found = known.find(std::u16string(aName));
    // No value means the name is unknown, and the field then stays in the text with its braces, as
    // {Unknown} does below.
    if (found == known.end()) return std::nullopt;
    // The bar makes the format handed to the lookup visible in the result: {Price:#,##0.00} gives
    // "1,234.50|#,##0.00", which shows that the colon itself is not passed on.
    return aFormat.empty() ? found->second : found->second + u"|" + std::u16string(aFormat);
  });
}

// Doubled opening braces are kept as two, unlike the doubled signs of the Format language, which
// shrink to one.
TEST(TextParamsTest, FieldsAreReplacedAndEverythingElseStaysAsWritten) {
  const struct {
    std::u16string Block;
    std::u16string Expected;
  } cases[] = {
      {u"Total {Price}", u"Total 1,234.50"},
      {u"{Price:#,##0.00} due", u"1,234.50|#,##0.00 due"},
      {u"{Unknown} and {N}", u"{Unknown} and 7"},
      {u"{{N}} stays", u"{{N}} stays"},
      {u"a {b c", u"a {b c"},
      {u"{N}{N}", u"77"},
      // A doubled closing brace does not end the field.
      {u"{x}}y} after", u"{x}}y} after"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(UnicodeToUtf8(c.Block));
    EXPECT_EQ(Substituted(c.Block).Text, c.Expected);
  }
}

TEST(TextParamsTest, EveryCharacterMapsBackToTheBlockAsWritten) {
  // A value's characters stand at its field's start; what follows keeps its
  // place in the block, whatever the value's width.
  const TSubstitutedText s = Substituted(u"p{Long}q{N}r");
  EXPECT_EQ(s.Text, u"pABCDEFGHq7r");
  // There is one entry more than characters: the last, 12, is the block's end. {Long} starts at 1,
  // so its eight letters all give 1; q stands at 7, {N} starts at 8 and r stands at 11.
  EXPECT_EQ(s.SourcePos, (std::vector<std::int32_t>{0, 1, 1, 1, 1, 1, 1, 1, 1, 7, 8, 11, 12}));
  const TSubstitutedText unchanged = Substituted(u"ab");
  EXPECT_EQ(unchanged.SourcePos, (std::vector<std::int32_t>{0, 1, 2}));
}

using TKind = TTextFormatStep::TKind;

// Writes the parsed steps as one line, with quotes around each part, so that a text split in two
// differs from the same text in one part.
std::string Steps(std::u16string_view aFormat) {
  std::string text;
  for (const TTextFormatStep& step : ParseTextFormat(aFormat)) {
    switch (step.Kind) {
      case TKind::Tab: text += "<tab>"; break;
      case TKind::Para: text += "<para>"; break;
      case TKind::Part:
        text += "'" + UnicodeToUtf8(step.Text) + "'";
        if (!step.Style.empty()) text += "[" + UnicodeToUtf8(step.Style) + "]";
        break;
    }
  }
  return text;
}

TEST(TextFormatTest, PartsTabsParagraphsAndStyles) {
  EXPECT_EQ(Steps(u"Name:&[FontBold=1]Smith\\Street"), "'Name:'<tab>'Smith'[FontBold=1]<para>'Street'");
  // Doubled signs are literal and do not split the part, and a closing bracket with no opening one
  // is plain text.
  EXPECT_EQ(Steps(u"a&&b[[c\\\\d]e"), "'a&b[c\\d]e'");
  EXPECT_EQ(Steps(u"[FontSize=20]Big[FontItalic=1]Slanted"), "'Big'[FontSize=20]'Slanted'[FontItalic=1]");
  // The style is for the next part only.
  EXPECT_EQ(Steps(u"[FontBold=1]x\\y"), "'x'[FontBold=1]<para>'y'");
  EXPECT_EQ(Steps(u"\\\\"), "'\\'");
  // No empty parts are made before, between or after the separators.
  EXPECT_EQ(Steps(u"&\\"), "<tab><para>");
  EXPECT_EQ(Steps(u""), "");
}

TEST(TextFormatTest, FormatCharactersInsideBracketsAreRefused) {
  for (const std::u16string format : {u"[a&b]x", u"[a[b]x", u"[a\\b]x"}) {
    const std::optional<EQuibError> error = RaisedError([&] { ParseTextFormat(format); });
    ASSERT_TRUE(error.has_value()) << UnicodeToUtf8(format);
    EXPECT_EQ(error->ErrorNo(), 28);
    // The error carries the whole format, not just the bracket at fault.
    EXPECT_EQ(error->Param1(), UnicodeToUtf8(format));
  }
}

}  // namespace
}  // namespace quib::testing
