// Worksheet number formats as a spreadsheet shows values in them: General,
// number pictures (places, grouping, scaling, percent, scientific, literal
// and currency text, accounting spaces), sections by sign, by condition
// and for texts, colours, fractions, dates in both date systems, times,
// elapsed times and fractions of a second; and codes that hold together
// badly still give a text.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/office/XlsNumberFormat.h"
#include "platform/text/Utf8.h"

namespace {

using namespace platform;

std::string Shown(std::u16string_view aText) { return Utf16ToUtf8(aText); }

struct TNumberCase {
  std::u16string_view Code;
  double Value;
  std::u16string_view Text;
  bool Date1904 = false;
};

void ExpectShown(std::initializer_list<TNumberCase> aCases, const TXlsNumberLocale& aLocale = {}) {
  for (const TNumberCase& c : aCases) {
    EXPECT_EQ(Shown(XlsShownNumber(c.Code, c.Value, c.Date1904, aLocale).Text), Shown(c.Text))
        << Shown(c.Code) << " of " << c.Value << (c.Date1904 ? " (1904)" : "");
  }
}

TEST(XlsNumberFormatTest, GeneralShowsAtMostTenSignificantDigits) {
  ExpectShown({
      {u"General", 1.0 / 3, u"0.3333333333"},
      {u"General", 2.0 / 3, u"0.6666666667"},
      {u"General", 0.1 + 0.2, u"0.3"},
      {u"General", 5000000000, u"5000000000"},
      {u"General", 123456.789, u"123456.789"},
      {u"General", -2.5, u"-2.5"},
      {u"General", 0, u"0"},
      {u"General", 0.00001, u"0.00001"},
      {u"General", 0.000001, u"1E-06"},
      {u"General", 12345678901, u"1.23456789E+10"},
      {u"General", 1e20, u"1E+20"},
      {u"general", 42, u"42"},
      {u"", 42, u"42"},
      {u"\"Qty \"General", 7, u"Qty 7"},
  });
}

TEST(XlsNumberFormatTest, GeneralShowsAsManyOfItsDigitsAsItsCellHolds) {
  const struct {
    std::u16string_view Code;
    double Value;
    std::size_t Room;
    std::u16string_view Text;
  } cases[] = {
      {u"General", 1.0 / 3, 9, u"0.3333333"},    {u"General", -1.0 / 3, 9, u"-0.333333"},
      {u"General", 12345678, 8, u"12345678"},    {u"General", 12345678, 7, u"1.2E+07"},
      {u"General", 12345678, 2, u"1E+07"},       {u"\"Qty \"General", 2.0 / 3, 8, u"Qty 0.67"},
      {u"@", 2.0 / 3, 4, u"0.67"},               {u"0.000", 2.0 / 3, 2, u"0.667"},
      {u"m/d/yy", 46369, 2, u"12/13/26"},
  };
  for (const auto& c : cases) {
    const TXlsTextFits fits = [&c](std::u16string_view aText) { return aText.size() <= c.Room; };
    EXPECT_EQ(Shown(XlsShownNumber(c.Code, c.Value, false, {}, fits).Text), Shown(c.Text))
        << Shown(c.Code) << " of " << c.Value << " in " << c.Room;
  }
}

TEST(XlsNumberFormatTest, NumberPicturesPlaceGroupScaleAndRoundAsTheSpreadsheetKeepsTheirDigits) {
  ExpectShown({
      {u"0", 1234.5, u"1235"},
      // 2.675 is held a little below: the spreadsheet's fifteen digits
      // round it up.
      {u"0.00", 2.675, u"2.68"},
      {u"#,##0", 1234567, u"1,234,567"},
      {u"#,##0", 0.4, u"0"},
      {u"#,###", 0, u""},
      {u"#,##0.00", -1234.5, u"-1,234.50"},
      {u"000,000", 5, u"000,005"},
      {u"#,##0,", 1234567, u"1,235"},
      {u"0.0,,", 1234567, u"1.2"},
      {u"000-00-0000", 123456789, u"123-45-6789"},
      {u"(###) ###-####", 5551234567, u"(555) 123-4567"},
      {u"#.##", 0.5, u".5"},
      {u"0.##", 1, u"1."},
      {u"0.0#", 1.5, u"1.5"},
      {u"0.0#", 1.25, u"1.25"},
      {u"???.???", 1.5, u"  1.5  "},
      {u".00", 12.5, u"12.50"},
      {u"0%", 0.256, u"26%"},
      {u"0.00%", 0.5, u"50.00%"},
      {u"0.00E+00", 12345, u"1.23E+04"},
      {u"0.00E+00", 0.00012345, u"1.23E-04"},
      {u"0.00E-00", 12345, u"1.23E04"},
      {u"0.00E+00", 99999, u"1.00E+05"},
      {u"##0.0E+0", 12345, u"12.3E+3"},
      {u"0.00E+00", 0, u"0.00E+00"},
      {u"0", 1e22, u"10000000000000000000000"},
      {u"0", 123456789012345678.0, u"123456789012346000"},
  });
}

TEST(XlsNumberFormatTest, LiteralTextCurrencyAndAccountingSpacesStandWhereTheyAreWritten) {
  ExpectShown({
      {u"\"EUR \"#,##0.00", 1234.5, u"EUR 1,234.50"},
      {u"[$EUR-407] #,##0.00", 5, u"EUR 5.00"},
      {u"[$\u20AC-1809]#,##0.00", 5, u"\u20AC5.00"},
      {u"#,##0.00 [$-409]", 5, u"5.00 "},
      {u"\\$0.00", 3, u"$3.00"},
      {u"0 \"m\u00B2\"", 12, u"12 m\u00B2"},
      {u"#,##0_);(#,##0)", 1234, u"1,234 "},
      {u"#,##0_);(#,##0)", -1234, u"(1,234)"},
      {u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", 1234.5, u" 1,234.50 "},
      {u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", -1234.5, u" (1,234.50)"},
      {u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", 0, u" -   "},
      {u"\"unclosed", 5, u"unclosed"},
  });
}

TEST(XlsNumberFormatTest, SectionsGoBySignByConditionAndNameTheirColours) {
  ExpectShown({
      {u"0;(0)", -3, u"(3)"},
      {u"0;(0)", 0, u"0"},
      {u"0;-0;\"zero\"", 0, u"zero"},
      {u"0;-0;\"zero\"", -3, u"-3"},
      {u"0;;", 0, u""},
      {u"0;;", -4, u""},
      {u"0.0", -0.04, u"-0.0"},
      {u"[>=1000]#,##0,\"K\";0", 1500, u"2K"},
      {u"[>=1000]#,##0,\"K\";0", 500, u"500"},
      {u"[>=1000]#,##0,\"K\";0", -500, u"-500"},
      {u"[<0]\"below\";\"above\"", -1, u"below"},
      {u"[<0]\"below\";\"above\"", 1, u"above"},
      {u"[>100]\"high\";[<10]\"low\";\"mid\"", 50, u"mid"},
      {u"[>100]\"high\";[<10]\"low\"", 50, u"50"},
  });
  const struct {
    std::u16string_view Code;
    double Value;
    std::optional<std::uint16_t> Color;
  } colours[] = {
      {u"[Red]0", 1, 10},           {u"0;[Red]-0", -1, 10},     {u"0;[Red]-0", 1, std::nullopt},
      {u"[Blue]0;[Red]0", 1, 12},   {u"[Color10]0", 1, 17},     {u"[color56]0", 1, 63},
      {u"[Color57]0", 1, std::nullopt}, {u"[Green]General", 1, 11},
  };
  for (const auto& c : colours) {
    EXPECT_EQ(XlsShownNumber(c.Code, c.Value, false).ColorIndex, c.Color) << Shown(c.Code);
  }
}

TEST(XlsNumberFormatTest, TextsTakeTheTextSectionOrATextPicture) {
  const struct {
    std::u16string_view Code;
    std::u16string_view Text;
    std::u16string_view Shown;
  } cases[] = {
      {u"0;-0;0;\"Name: \"@", u"Wool", u"Name: Wool"},
      {u"@", u"Wool", u"Wool"},
      {u"\"<\"@\">\"", u"a", u"<a>"},
      {u"0.00", u"abc", u"abc"},
      {u"0;-0", u"abc", u"abc"},
      {u"0;-0;0;[Red]@", u"x", u"x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(XlsShownText(c.Code, c.Text).Text), Shown(c.Shown)) << Shown(c.Code);
  }
  EXPECT_EQ(XlsShownText(u"0;-0;0;[Red]@", u"x").ColorIndex, std::optional<std::uint16_t>(10));
  ExpectShown({{u"@", 5, u"5"}, {u"@", -2.5, u"-2.5"}, {u"0;-0;0;@", -2, u"-2"}});
}

TEST(XlsNumberFormatTest, FractionsFindTheNearestWithinTheirDenominatorsPlaces) {
  ExpectShown({
      {u"# ?/?", 1.5, u"1 1/2"},
      {u"# ?/?", 0.25, u" 1/4"},
      {u"# ?/?", 0, u"0 "},
      {u"# ?/?", 2, u"2 "},
      {u"# ?\?/??", 1.0 / 3, u"  1/3 "},
      {u"# ?\?/??", 3.14159, u"3 14/99"},
      {u"# ??\?/???", 3.14159265, u"3  16/113"},
      {u"?/?", 1.5, u"3/2"},
      {u"?/?", 0, u"0"},
      {u"# ?/8", 2.3, u"2 2/8"},
      {u"# ?/4", 2.9, u"3 "},
      {u"# ?\?/16", 0.5, u"  8/16"},
      {u"0 0/0", 1.25, u"1 1/4"},
      {u"# ?/?", -1.5, u"-1 1/2"},
      {u"# ?/?", 1e300, u"1E+300"},
  });
}

TEST(XlsNumberFormatTest, DatesCountDaysFromTheWorkbooksEpoch) {
  ExpectShown({
      {u"m/d/yy", 46369, u"12/13/26"},
      {u"yyyy-mm-dd", 1, u"1900-01-01"},
      {u"yyyy-mm-dd", 59, u"1900-02-28"},
      // The spreadsheet's own 29 February 1900, and the days after it.
      {u"yyyy-mm-dd", 60, u"1900-02-29"},
      {u"yyyy-mm-dd", 61, u"1900-03-01"},
      {u"yyyy-mm-dd", 0, u"1900-01-00"},
      {u"dddd, mmmm d, yyyy", 45356, u"Tuesday, March 5, 2024"},
      {u"d-mmm-yy", 45356, u"5-Mar-24"},
      {u"ddd dd mmmmm yyy", 45356, u"Tue 05 M 2024"},
      {u"mm", 45356, u"03"},
      {u"yyyy-mm-dd", 2958465, u"9999-12-31"},
      {u"yyyy-mm-dd", 0, u"1904-01-01", true},
      {u"yyyy-mm-dd", 44894, u"2026-11-30", true},
      {u"dddd", 0, u"Friday", true},
      {u"m/d/yy", 46369.999999, u"12/14/26"},
      // No calendar day: the number shows.
      {u"m/d/yy", -1, u"-1"},
      {u"yyyy", 3e6, u"3000000"},
      {u"yyyy", 2958465, u"2958465", true},
  });
}

TEST(XlsNumberFormatTest, TimesRoundToTheirShownSecondsAndElapsedTimesCountOn) {
  ExpectShown({
      {u"h:mm", 0.5, u"12:00"},
      {u"h:mm", 0.5 + 59.0 / 86400, u"12:00"},
      {u"h:mm AM/PM", 0.75, u"6:00 PM"},
      {u"h:mm am/pm", 0.25, u"6:00 am"},
      {u"h:mm:ss A/P", 0.0, u"12:00:00 A"},
      {u"hh:mm:ss", 0.999999, u"00:00:00"},
      {u"h mm", 0.5104, u"12 14"},
      {u"mm:ss", 0.5104, u"14:59"},
      {u"m/d/yy h:mm", 45356.75, u"3/5/24 18:00"},
      {u"[h]:mm", 1.5, u"36:00"},
      // The date system moves the calendar, not a time of day or a duration.
      {u"[h]:mm", 1.5, u"36:00", true},
      {u"h:mm", 0.75, u"18:00", true},
      {u"[h]:mm:ss", 2.0 + 1.0 / 86400, u"48:00:01"},
      {u"[mm]:ss", 0.0625, u"90:00"},
      {u"[ss]", 0.001, u"86"},
      {u"[hh]", 0.1, u"02"},
      {u"mm:ss.0", 0.0000123, u"00:01.1"},
      {u"ss.000", 1.0006 / 86400, u"01.001"},
      {u"h:mm:ss.00", 0.5, u"12:00:00.00"},
      {u"[h]:mm", -0.5, u"-0.5"},
  });
}

TEST(XlsNumberFormatTest, TheLocaleGivesSeparatorsAndNames) {
  TXlsNumberLocale german;
  german.DecimalSeparator = u",";
  german.ThousandSeparator = u".";
  german.LongMonthNames[2] = u"M\u00E4rz";
  german.LongDayNames[2] = u"Dienstag";
  ExpectShown(
      {
          {u"#,##0.00", 1234.5, u"1.234,50"},
          {u"General", 0.25, u"0,25"},
          {u"0.00E+00", 12345, u"1,23E+04"},
          {u"dddd, d. mmmm yyyy", 45356, u"Dienstag, 5. M\u00E4rz 2024"},
          {u"ss.00", 0.5 / 86400, u"00,50"},
      },
      german);
}

TEST(XlsNumberFormatTest, ValuesThatAreNoNumbersAndCodesThatHoldTogetherBadlyStillShowText) {
  EXPECT_EQ(Shown(XlsShownNumber(u"0.00", std::numeric_limits<double>::quiet_NaN(), false).Text), "#NUM!");
  EXPECT_EQ(Shown(XlsShownNumber(u"0.00", std::numeric_limits<double>::infinity(), false).Text), "#NUM!");
  EXPECT_EQ(Shown(XlsGeneralText(-std::numeric_limits<double>::infinity())), "#NUM!");
  // None of these may read past the code or fail.
  for (const std::u16string_view code :
       {u"[Red", u"[", u"\"", u"\\", u"_", u"*", u";;;;;;", u"0.0.0", u"E+", u"0E+", u"?/", u"/?", u"#/#",
        u"[h", u"[>]0", u"[<=abc]0", u"[$", u"[$-", u"yyyy\"", u"0,,,,,,,,,,,,,,,,,,,,,,,,,,,", u"am/p",
        u"[Color]0", u"[Color0]0", u"?/0", u"# ?/99999999999999999999", u"s.000000000", u"[mmmmmmmmmmmmmmmmmmmmm]",
        u"00000000000000000000000000000000000000000000.000000000000000000000000000000000000000000"}) {
    for (const double value : {0.0, -1.5, 1e300, 46369.5, 1e-300}) {
      for (const bool date1904 : {false, true}) (void)XlsShownNumber(code, value, date1904);
    }
    (void)XlsShownText(code, u"text");
  }
}

}  // namespace
