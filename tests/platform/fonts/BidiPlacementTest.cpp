#include <gtest/gtest.h>

#include <fribidi.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/fonts/BidiPlacement.h"

namespace platform {
namespace {

using Order = std::vector<unsigned>;
using Classes = std::vector<std::uint8_t>;

constexpr std::uint8_t L = GCPCLASS_LATIN;
constexpr std::uint8_t R = GCPCLASS_HEBREW;
constexpr std::uint8_t N = GCPCLASS_NEUTRAL;
constexpr std::uint8_t LN = GCPCLASS_LOCALNUMBER;
constexpr std::uint8_t EN = GCPCLASS_LATINNUMBER;
constexpr std::uint8_t CS = GCPCLASS_NUMERICSEPARATOR;

TEST(PlaceCharacters, OrdersAndClassesOfMixedLines) {
  struct Case {
    const char* what;
    std::u16string text;
    ReadingOrder order;
    Order expectedOrder;
    Classes expectedClasses;
  } cases[] = {
      // Hebrew letters run right to left, the number inside them left to right.
      {"hebrew with digits", u"\u05D0\u05D1 12 \u05D2\u05D3", ReadingOrder::RightToLeft,
       {7, 6, 5, 3, 4, 2, 1, 0}, {R, R, N, EN, EN, N, R, R}},
      // After Arabic letters the digits are Arabic numbers: local numbers,
      // still in their own left-to-right order.
      {"arabic with digits", u"\u0633\u0644 12", ReadingOrder::RightToLeft, {4, 3, 2, 0, 1}, {R, R, N, LN, LN}},
      {"arabic-indic digits", u"\u0661\u0662", ReadingOrder::LeftToRight, {0, 1}, {LN, LN}},
      {"hebrew inside a left-to-right line", u"ab \u05D0\u05D1", ReadingOrder::LeftToRight,
       {0, 1, 2, 4, 3}, {L, L, N, R, R}},
      {"latin only", u"a,1", ReadingOrder::LeftToRight, {0, 1, 2}, {L, CS, EN}},
      // A number with a separator stays one left-to-right run in Hebrew.
      {"decimal number in hebrew", u"\u05D0 1.5", ReadingOrder::RightToLeft, {4, 3, 0, 1, 2}, {R, N, EN, CS, EN}},
      // A right-to-left letter outside the basic plane is one character of
      // two code units, kept in their order.
      {"surrogate pair", u"\U00010900\u05D1", ReadingOrder::RightToLeft, {1, 2, 0}, {R, R, R}},
      {"empty", u"", ReadingOrder::RightToLeft, {}, {}},
  };
  for (const Case& c : cases) {
    const CharacterPlacement placement = PlaceCharacters(c.text, c.order);
    EXPECT_EQ(placement.Order, c.expectedOrder) << c.what;
    EXPECT_EQ(placement.Classes, c.expectedClasses) << c.what;
  }
}

// The placement the bidirectional algorithm itself gives, one entry per
// character: what every line must be placed as, however it is placed.
CharacterPlacement AlgorithmsPlacement(const std::u32string& text, ReadingOrder order) {
  const auto length = static_cast<FriBidiStrIndex>(text.size());
  const std::vector<FriBidiChar> characters(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  fribidi_get_bidi_types(characters.data(), length, types.data());
  std::vector<FriBidiBracketType> brackets(text.size());
  fribidi_get_bracket_types(characters.data(), length, types.data(), brackets.data());
  FriBidiParType direction = order == ReadingOrder::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  std::vector<FriBidiLevel> levels(text.size());
  EXPECT_NE(fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()), 0);
  std::vector<FriBidiStrIndex> visualToLogical(text.size());
  std::iota(visualToLogical.begin(), visualToLogical.end(), 0);
  EXPECT_NE(fribidi_reorder_line(0, types.data(), length, 0, direction, levels.data(), nullptr, visualToLogical.data()),
            0);
  CharacterPlacement placement;
  placement.Order.resize(text.size());
  for (std::size_t visual = 0; visual < text.size(); ++visual) {
    placement.Order[static_cast<std::size_t>(visualToLogical[visual])] = static_cast<unsigned>(visual);
  }
  placement.Levels.assign(levels.begin(), levels.end());
  FriBidiCharType lastStrong = FRIBIDI_TYPE_ON;
  for (const FriBidiCharType type : types) {
    if (type == FRIBIDI_TYPE_LTR || type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) lastStrong = type;
    std::uint8_t value = N;
    if (type == FRIBIDI_TYPE_LTR) value = L;
    if (type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) value = R;
    if (type == FRIBIDI_TYPE_AN) value = LN;
    if (type == FRIBIDI_TYPE_EN) value = lastStrong == FRIBIDI_TYPE_AL ? LN : EN;
    if (type == FRIBIDI_TYPE_ET) value = GCPCLASS_LATINNUMERICTERMINATOR;
    if (type == FRIBIDI_TYPE_ES) value = GCPCLASS_LATINNUMERICSEPARATOR;
    if (type == FRIBIDI_TYPE_CS) value = CS;
    placement.Classes.push_back(value);
  }
  return placement;
}

// Lines of every kind of character, mostly such as keep their logical
// order in a left-to-right line (letters, digits, separators, spaces, tabs,
// marks, brackets, invisible and paragraph marks, letters beyond the basic
// plane), and some that do not (right-to-left letters, Arabic numbers, the
// embedding, override and isolate marks): each placed as the algorithm
// places it, in either direction, by character and by UTF-16 unit.
TEST(PlaceCharacters, EveryLineIsPlacedAsTheAlgorithmPlacesIt) {
  const std::u32string ordinary = U"aZ\u00E9\u00DF09+-$%.,:/ \t()[]\u0301\u200B\u2029!?\U0001D400\u4E2D";
  const std::u32string reordering = U"\u05D0\u0627\u0661\u202A\u202B\u202D\u202E\u202C\u2066\u2067\u2068\u2069";
  std::mt19937 random(20261214);
  for (int round = 0; round < 4000; ++round) {
    std::u32string text;
    const std::size_t length = random() % 12;
    const bool withReordering = round % 4 == 0;
    for (std::size_t i = 0; i < length; ++i) {
      const bool pickReordering = withReordering && random() % 3 == 0;
      const std::u32string& pool = pickReordering ? reordering : ordinary;
      text += pool[random() % pool.size()];
    }
    for (const ReadingOrder order : {ReadingOrder::LeftToRight, ReadingOrder::RightToLeft}) {
      const CharacterPlacement expected = AlgorithmsPlacement(text, order);
      const CharacterPlacement byCharacter = PlaceCharacters(text, order);
      ASSERT_EQ(byCharacter.Order, expected.Order) << round;
      ASSERT_EQ(byCharacter.Levels, expected.Levels) << round;
      ASSERT_EQ(byCharacter.Classes, expected.Classes) << round;
      // By unit: a character beyond the basic plane is two units side by
      // side, both with its class and level.
      std::u16string units;
      CharacterPlacement byUnitExpected;
      std::vector<unsigned> firstUnit;
      for (std::size_t c = 0; c < text.size(); ++c) {
        firstUnit.push_back(static_cast<unsigned>(units.size()));
        if (text[c] > 0xFFFF) {
          units += static_cast<char16_t>(0xD800 + ((text[c] - 0x10000) >> 10));
          units += static_cast<char16_t>(0xDC00 + ((text[c] - 0x10000) & 0x3FF));
        } else {
          units += static_cast<char16_t>(text[c]);
        }
      }
      std::vector<std::size_t> characterAt(text.size());
      for (std::size_t c = 0; c < text.size(); ++c) characterAt[expected.Order[c]] = c;
      byUnitExpected.Order.resize(units.size());
      byUnitExpected.Levels.resize(units.size());
      byUnitExpected.Classes.resize(units.size());
      unsigned position = 0;
      for (const std::size_t c : characterAt) {
        const unsigned end = c + 1 < text.size() ? firstUnit[c + 1] : static_cast<unsigned>(units.size());
        for (unsigned unit = firstUnit[c]; unit < end; ++unit) {
          byUnitExpected.Order[unit] = position++;
          byUnitExpected.Levels[unit] = expected.Levels[c];
          byUnitExpected.Classes[unit] = expected.Classes[c];
        }
      }
      const CharacterPlacement byUnit = PlaceCharacters(units, order);
      ASSERT_EQ(byUnit.Order, byUnitExpected.Order) << round;
      ASSERT_EQ(byUnit.Levels, byUnitExpected.Levels) << round;
      ASSERT_EQ(byUnit.Classes, byUnitExpected.Classes) << round;
    }
  }
}

}  // namespace
}  // namespace platform
