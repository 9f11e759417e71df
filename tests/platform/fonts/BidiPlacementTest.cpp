#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
