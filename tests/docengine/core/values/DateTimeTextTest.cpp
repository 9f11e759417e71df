/*
 * Checks how calendar dates, times of day and text turn into TDateTime values and back. The whole
 * part of a value counts days from 30 December 1899 and the fraction is the time of day. The first
 * test pins the encoding and decoding to literal numbers; the formatting and parsing tests then
 * rely on it, because At builds their inputs and expected values through the same encoders.
 * Formatting and parsing follow the current locale, so those tests install a ScopedLocale before
 * calling them.
 */
#include <gtest/gtest.h>

#include "tests/docengine/support/ConvTestSupport.h"
#include "docengine/core/values/DateTimeText.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// The checks are EXPECT because gtest allows ASSERT only in functions returning void, so a refused
// part is reported and the test goes on.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  TDateTime date = 0, time = 0;
  EXPECT_TRUE(TryEncodeDate(y, mo, d, date));
  EXPECT_TRUE(TryEncodeTime(h, mi, s, ms, time));
  return CombineDateTime(date, time);
}

TEST(DateTime, CalendarAroundDayZero) {
  struct Case {
    int y, m, d;
    double days;
    int dayOfWeek;
  } cases[] = {
      {1899, 12, 30, 0, 7},  {1899, 12, 29, -1, 6}, {1900, 1, 1, 2, 2},      {1900, 3, 1, 61, 5},
      {2000, 2, 29, 36585, 3}, {2024, 1, 15, 45306, 2}, {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6},
  };
  for (const Case& c : cases) {
    // The start value matches no case, so an encoder that returns true without writing its result
    // is noticed, even for day zero, whose result is 0.
    TDateTime value = -1e9;
    ASSERT_TRUE(TryEncodeDate(c.y, c.m, c.d, value)) << c.y;
    EXPECT_EQ(value, c.days) << c.y << "-" << c.m << "-" << c.d;
    TDateTimeParts parts;
    ASSERT_TRUE(TryDecodeDateTime(value, parts));
    EXPECT_EQ(parts.Year, c.y);
    EXPECT_EQ(parts.Month, c.m);
    EXPECT_EQ(parts.Day, c.d);
    // Weekdays run from 1 for Sunday to 7 for Saturday: 15 January 2024 was a Monday and gives 2.
    EXPECT_EQ(parts.DayOfWeek, c.dayOfWeek) << c.y << "-" << c.m << "-" << c.d;
  }
  TDateTime value = 0;
  // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 in the table has
  // one.
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, value));
  EXPECT_FALSE(TryEncodeDate(2023, 13, 1, value));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, value));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));

  // Before day zero the time still counts forward: -1.25 is 29 Dec 1899, 6:00.
  TDateTimeParts parts;
  ASSERT_TRUE(TryDecodeDateTime(-1.25, parts));
  EXPECT_EQ(parts.Day, 29);
  EXPECT_EQ(parts.Hour, 6);
  // On a negative day the fraction is taken away: day -1 with 6:00 (0.25) is -1.25, where plain
  // addition would give -0.75.
  EXPECT_EQ(At(1899, 12, 29, 6), -1.25);
  // Rounding to the millisecond can reach the next day.
  ASSERT_TRUE(TryDecodeDateTime(1.9999999999, parts));
  // The value is about 9 microseconds short of midnight after day 1, 31 December 1899, so it
  // rounds up into 1 January 1900.
  EXPECT_EQ(parts.Day, 1);
  EXPECT_EQ(parts.Month, 1);
  EXPECT_EQ(parts.Hour, 0);
  EXPECT_FALSE(TryDecodeDateTime(1e12, parts));
}

TEST(DateTimeText, Pictures) {
  platform::ScopedLocale scope(testing::UsLocale());
  const TDateTime morning = At(2024, 3, 5, 9, 7, 3, 45);
  const TDateTime evening = At(2024, 12, 25, 0, 0, 0) + 0.75;  // 18:00
  // The same letters can mean different things: mm is the month in "dd.mm.yyyy" (03) but the
  // minutes after an hour (07). An am/pm marker switches to the 12-hour clock, so 18:00 shows 6
  // and 0:30 shows 12. The picture "c" leaves the time out at midnight.
  struct Case {
    const char* format;
    TDateTime value;
    const char* text;
  } cases[] = {
      {"d/m/yy", morning, "5/3/24"},
      {"dd.mm.yyyy", morning, "05.03.2024"},
      {"ddd dddd", morning, "Tue Tuesday"},
      {"mmm mmmm", morning, "Mar March"},
      {"hh:nn:ss.zzz", morning, "09:07:03.045"},
      {"h:mm", morning, "9:07"},
      {"h:mm am/pm", evening, "6:00 pm"},
      {"hh AM/PM", morning, "09 AM"},
      {"h a/p", evening, "6 p"},
      {"h ampm", evening, "6 PM"},
      {"hh", evening, "18"},
      {"h am/pm", At(2024, 1, 1, 0, 30), "12 am"},
      {"c", morning, "3/5/2024 9:07:03 AM"},
      {"c", At(2024, 3, 5), "3/5/2024"},
      {"ddddd", morning, "3/5/2024"},
      {"dddddd", morning, "Tuesday, March 5, 2024"},
      {"t", evening, "6:00 PM"},
      {"tt", evening, "6:00:00 PM"},
      {"\"day\" d 'of' mmmm", morning, "day 5 of March"},
      {"yyyy-mm-dd", At(1, 1, 1), "0001-01-01"},
      {"DD/MM/YYYY", morning, "05/03/2024"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.text) << c.format;

  EXPECT_EQ(DateTimeToStr(evening), "12/25/2024 6:00:00 PM");
  // A value that cannot be decoded raises an error here, where TryDecodeDateTime returns false.
  EXPECT_THROW(FormatDateTime("c", 1e12), EQuibError);
}

TEST(DateTimeText, PicturesUseTheLocale) {
  platform::ScopedLocale scope(testing::GermanLocale());
  const TDateTime value = At(2024, 3, 5, 14, 30, 0);
  EXPECT_EQ(FormatDateTime("c", value), "05.03.2024 14:30:00");
  EXPECT_EQ(FormatDateTime("dddddd", value), "Dienstag, 5. März 2024");
  // The slash stands for the locale's date separator, so it comes out as a dot.
  EXPECT_EQ(FormatDateTime("d/m/yyyy h:nn", value), "5.3.2024 14:30");
}

TEST(DateTimeText, TryStringToDateTime) {
  // A time alone falls on day zero, and the two-digit years 99 and 07 become 1999 and 2007. A time
  // needs at least hours and minutes, so "14" after a date is refused.
  struct Case {
    const char* text;
    bool ok;
    TDateTime value;
  } us[] = {
      {"3/5/2024", true, At(2024, 3, 5)},
      {"3/5/2024 14:30", true, At(2024, 3, 5, 14, 30)},
      {"3/5/2024 14:30:15", true, At(2024, 3, 5, 14, 30, 15)},
      {"14:30", true, At(1899, 12, 30, 14, 30)},
      {"12/31/99", true, At(1999, 12, 31)},
      {"1/2/07", true, At(2007, 1, 2)},
      {"3/5", false, 0},                // two date pieces
      {"3/5/2024/1", false, 0},
      {"2/30/2024", false, 0},          // no such day
      {"3/5/2024 25:00", false, 0},
      {"3/5/2024 14", false, 0},
      {"3/5/2024 2:30 PM", false, 0},
      {"March 5", false, 0},
      {"", false, 0},
      {"a/b/c", false, 0},
  };
  {
    platform::ScopedLocale scope(testing::UsLocale());
    for (const Case& c : us) {
      TDateTime value = -7;
      EXPECT_EQ(TryStringToDateTime(std::string_view(c.text), value), c.ok) << c.text;
      if (c.ok) {
        // The tolerance of 1e-9 days is below a tenth of a millisecond, enough to absorb rounding
        // but not a wrong second.
        EXPECT_NEAR(value, c.value, 1e-9) << c.text;
      }
    }
  }
  platform::ScopedLocale scope(testing::GermanLocale());
  TDateTime value = 0;
  ASSERT_TRUE(TryStringToDateTime(std::u16string_view(u"05.03.2024 08:15"), value));
  EXPECT_NEAR(value, At(2024, 3, 5, 8, 15), 1e-9);
  // Slashes are refused here because the German locale separates dates with dots.
  EXPECT_FALSE(TryStringToDateTime(std::u16string_view(u"3/5/2024"), value));
}

}  // namespace
}  // namespace quib
