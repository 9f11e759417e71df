/*
 * Checks the reading of integers and reals, the writing of numbers as letters and Roman numerals,
 * and the formatting of floating-point values. Separators come either from an explicit argument or
 * from the current locale, so tests that rely on the locale install one in a scope first.
 * FloatToDotStr ignores the locale and throws for NaN and infinities, whereas FloatToStr and
 * FormatFloat turn such values into text. Most tests run tables of inputs and print the failing
 * input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/docengine/support/ConvTestSupport.h"
#include "docengine/core/text/NumberFormat.h"
#include "docengine/core/text/NumberText.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

TEST(NumberText, IntegerParsing) {
  // Leading blanks are accepted and trailing ones are not. Hexadecimal digits after "$" or "0x"
  // fill the 32 bits directly, so $FFFFFFFF is -1, while the decimal 2147483648 is out of range
  // and a ninth hexadecimal digit is refused.
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"42", true, 42},          {"  -17", true, -17},      {"+8", true, 8},
      {"2147483647", true, 2147483647}, {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
      {"2147483648", false, 0},  {"99999999999999999999", false, 0},
      {"$FF", true, 255},        {"0x10", true, 16},        {"$FFFFFFFF", true, -1},
      {"$123456789", false, 0},  {"12 ", false, 0},         {"1.5", false, 0},
      {"", false, 0},            {"-", false, 0},           {"$", false, 0},
      {"1e3", false, 0},
  };
  for (const Case& c : cases) {
    std::int32_t n = -99;
    EXPECT_EQ(TryStringToInt(std::string_view(c.text), n), c.ok) << c.text;
    // After a failed parse the content of the output variable is left open; only the default
    // variant promises a value, here -99.
    if (c.ok) {
      EXPECT_EQ(n, c.value) << c.text;
    }
    EXPECT_EQ(StrToIntDefault(std::string_view(c.text), -99), c.ok ? c.value : -99) << c.text;
  }
  std::int32_t n = 0;
  EXPECT_TRUE(TryStringToInt(std::u16string_view(u"123"), n));
  EXPECT_EQ(n, 123);
}

TEST(NumberText, RealParsingFollowsTheLocale) {
  // Unlike integers, reals may have blanks on both sides. The point is refused under the German
  // locale, and so are words such as "inf" and a value too large for a double.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } german[] = {
      {"1,5", true, 1.5}, {" -0,25 ", true, -0.25}, {"1,5E3", true, 1500}, {",5", true, 0.5},
      {"3", true, 3},     {"1.5", false, 0},        {"1,5,0", false, 0}, {"1,5E", false, 0},
      {"inf", false, 0},  {"nan", false, 0},        {"", false, 0},      {"1e999", false, 0},
  };
  {
    // The inner block ends this locale before the US one is installed.
    platform::ScopedLocale scope(testing::GermanLocale());
    for (const Case& c : german) {
      double x = -1;
      EXPECT_EQ(TryStringToFloat(std::string_view(c.text), x), c.ok) << c.text;
      if (c.ok) {
        EXPECT_DOUBLE_EQ(x, c.value) << c.text;
      }
    }
  }
  platform::ScopedLocale scope(testing::UsLocale());
  double x = 0;
  EXPECT_TRUE(TryStringToFloat(std::u16string_view(u"1.5"), x));
  EXPECT_EQ(x, 1.5);
  EXPECT_FALSE(TryStringToFloat(std::u16string_view(u"1,5"), x));
}

TEST(NumberText, LettersAndRomanNumerals) {
  // There is no letter for zero, so each place runs from 1 to 26: 52 is 1 * 26 + 26, giving "AZ",
  // and 703 is 676 + 26 + 1, giving "AAA".
  const std::pair<std::int64_t, const char*> letters[] = {
      {1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}, {-3, ""}};
  for (const auto& [n, text] : letters) EXPECT_EQ(IntToLetters(n), text) << n;

  // Numerals stop at 3999; larger and negative numbers fall back to decimal digits, and zero gives
  // an empty text.
  const std::pair<std::int64_t, const char*> roman[] = {
      {1, "I"},      {4, "IV"},   {9, "IX"},       {14, "XIV"},       {40, "XL"},      {90, "XC"},
      {400, "CD"},   {1994, "MCMXCIV"}, {2024, "MMXXIV"}, {3888, "MMMDCCCLXXXVIII"}, {3999, "MMMCMXCIX"},
      {4000, "4000"}, {0, ""},    {-5, "-5"}};
  for (const auto& [n, text] : roman) EXPECT_EQ(IntToRoman(n), text) << n;
}

TEST(NumberFormat, DotStrIsLocaleFree) {
  // A locale with a decimal comma is installed to show that it has no influence on the result.
  platform::ScopedLocale scope(testing::GermanLocale());
  // At most three decimals are kept and trailing zeros dropped. A half in the fourth place rounds
  // up, 0.0005 to "0.001", and a result of zero loses its minus sign.
  const std::pair<double, const char*> cases[] = {
      {0.1 + 0.2, "0.3"}, {0.5, "0.5"},     {1, "1"},         {1.0 / 3, "0.333"}, {2.0 / 3, "0.667"},
      {-2.5, "-2.5"},     {-0.0004, "0"},   {0.0005, "0.001"}, {1234567.125, "1234567.125"},
      {1e20, "100000000000000000000"}, {0.9999, "1"},   {-0.0, "0"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(FloatToDotStr(x), text) << x;
}

TEST(NumberFormat, DotStrRefusesWhatIsNoNumber) {
  const std::pair<double, const char*> cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const auto& [x, name] : cases) {
    try {
      FloatToDotStr(x);
      ADD_FAILURE() << name << " gave a text";
    } catch (const EQuibError& error) {
      EXPECT_EQ(error.ErrorNo(), 42) << name;
      EXPECT_EQ(error.Param1(), name);
    }
  }
  // The largest finite values are still numbers.
  EXPECT_EQ(FloatToDotStr(-std::numeric_limits<double>::max()).size(), 310u);
}

TEST(NumberFormat, GeneralForm) {
  const TNumberSeparators point;
  const TNumberSeparators comma{",", "."};
  // Fifteen significant digits hide the binary error of 0.1 + 0.2. The exponent form begins at
  // 1E15 and, for small values, below 0.0001.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},          {1.5, "1.5"},           {-2, "-2"},           {0.1 + 0.2, "0.3"},
      {123456789012345, "123456789012345"},     {1e15, "1E15"},       {1.5e20, "1.5E20"},
      {0.0001, "0.0001"}, {0.00001, "1E-5"},    {-1.25e-7, "-1.25E-7"}, {1.0 / 3, "0.333333333333333"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(FloatToStr(x, point), text) << x;
  // The general form takes only the decimal separator; thousands are not grouped.
  EXPECT_EQ(FloatToStr(-1234.5, comma), "-1234,5");
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity(), point), "INF");
}

TEST(NumberFormat, Pictures) {
  const TNumberSeparators us{".", ","};
  const TNumberSeparators de{",", "."};
  // Rounding follows the decimal digits, halves away from zero, so 1.005 gives "1.01" although its
  // binary value lies slightly lower. The section is chosen after rounding: 0.001 under "0.00"
  // becomes zero and takes the third one. An empty negative section falls back to the first with a
  // minus sign. Extra integer digits are never cut off.
  struct Case {
    const char* format;
    double value;
    const char* us;
    const char* de;
  } cases[] = {
      {"000", 12, "012", "012"},
      {"0.00", 1.005, "1.01", "1,01"},
      {"0.00", 2.675, "2.68", "2,68"},
      {"0.00", -0.001, "0.00", "0,00"},
      {"#.##", 0.5, ".5", ",5"},
      {"#", 0, "", ""},
      {"0.0#", 3, "3.0", "3,0"},
      {"#,##0.00", 1234567.891, "1,234,567.89", "1.234.567,89"},
      {"#,##0", -999.5, "-1,000", "-1.000"},
      {"#,##0.00", 0.5, "0.50", "0,50"},
      {"#,##0", 1e20, "100,000,000,000,000,000,000", "100.000.000.000.000.000.000"},
      {"No digits", 5, "No digits", "No digits"},
      {"0", 2.5, "3", "3"},
      {"00", 12345, "12345", "12345"},
      {"0.00E+00", 12345, "1.23E+04", "1,23E+04"},
      {"0.0E-0", 0.00012345, "1.2E-4", "1,2E-4"},
      {"0.0e+000", 5, "5.0e+000", "5,0e+000"},
      {"00.0E+0", 12345, "12.3E+3", "12,3E+3"},
      {"0.00;(0.00)", -1.5, "(1.50)", "(1,50)"},
      {"0.00;(0.00);\"nil\"", 0.001, "nil", "nil"},
      {"0.00;;zero", -2, "-2.00", "-2,00"},
      {"\"Total: \"0.0' h'", 7.25, "Total: 7.3 h", "Total: 7,3 h"},
      {"$#,##0.00", 1500, "$1,500.00", "$1.500,00"},
      {"0%", 45, "45%", "45%"},
      {".00", 12.5, "12.50", "12,50"},
      {"0.###", 1e-10, "0", "0"},
      {"", 1.5, "1.5", "1,5"},
  };
  for (const Case& c : cases) {
    // The picture uses "." and "," as fixed symbols; the separators only decide what is written in
    // their place.
    EXPECT_EQ(FormatFloat(c.format, c.value, us), c.us) << c.format << " " << c.value;
    EXPECT_EQ(FormatFloat(c.format, c.value, de), c.de) << c.format << " " << c.value;
  }
  platform::ScopedLocale scope(testing::GermanLocale());
  EXPECT_EQ(FormatFloat("#,##0.0", 1234.56), "1.234,6");
  EXPECT_EQ(FormatFloat("0.0", std::nan("")), "NAN");
}

}  // namespace
}  // namespace quib
