#pragma once
// Date-time values as the engine stores them: days since 30 December 1899
// with the time of day as the fraction. A value before that day has a
// negative day part and still a positive time (-1.25 is 29 December 1899,
// 6:00).

#include <cstdint>

namespace quib {

using TDateTime = double;

struct TDateTimeParts {
  int Year = 1899;
  int Month = 12;
  int Day = 30;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  int DayOfWeek = 7;  // 1 Sunday .. 7 Saturday
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// False for a date outside 1/1/1 to 31/12/9999 or a time outside a day.
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& value);
// The date and time joined, keeping the sign rule of the day part.
TDateTime CombineDateTime(TDateTime date, TDateTime time);

// The calendar fields of a value, the time rounded to the millisecond;
// false for a value outside the years 1 to 9999 (or not finite).
bool TryDecodeDateTime(TDateTime value, TDateTimeParts& parts);

}  // namespace quib
