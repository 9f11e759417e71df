/*
 * Converts between calendar fields and a day count with a fractional time. Encoding checks the
 * fields, then counts days from 1970 and shifts them to the engine's day 0; decoding splits off
 * the time, rounds it and reverses the shift. Date and time are encoded separately and joined by
 * CombineDateTime, whose sign rule TryDecodeDateTime relies on.
 */
#include "docengine/core/values/DateTime.h"

#include <cmath>

namespace quib {
namespace {

constexpr std::int64_t MillisecondsPerDay = 24 * 60 * 60 * 1000;

// Days from 1 March of year 0 style civil counting (proleptic Gregorian),
// relative to 1970-01-01.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // The counted year starts in March, so January and February belong to the year before and the
  // leap day comes last.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days since 1 March. For 1 January the shifted month is 10, giving 1532 / 5 = 306.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. 1970-01-01 gives 4 * 146097 + 135080 = 719468, so the result
  // is 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const std::int64_t DayZero = DaysFromCivil(1899, 12, 30);
const std::int64_t FirstDay = DaysFromCivil(1, 1, 1) - DayZero;
const std::int64_t LastDay = DaysFromCivil(9999, 12, 31) - DayZero;

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// `month` must be 1 to 12, as it indexes the table; TryEncodeDate tests it before calling.
int DaysInMonth(int year, int month) {
  constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return false;
  }
  value = static_cast<TDateTime>(DaysFromCivil(year, month, day) - DayZero);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& value) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    return false;
  }
  value = ((hour * 60.0 + minute) * 60.0 + second + millisecond / 1000.0) / 86400.0;
  return true;
}

// Before day 0 the time is subtracted, so day -1 at 6:00 becomes -1.25.
TDateTime CombineDateTime(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

bool TryDecodeDateTime(TDateTime value, TDateTimeParts& parts) {
  if (!std::isfinite(value)) return false;
  const double dayPart = std::trunc(value);
  // One extra day is let through on either side because rounding may still move the day; the exact
  // check follows below. Bounding the value first also keeps the integer cast in range.
  if (dayPart < static_cast<double>(FirstDay) - 1 || dayPart > static_cast<double>(LastDay) + 1) return false;
  std::int64_t day = static_cast<std::int64_t>(dayPart);
  std::int64_t milliseconds = std::llround(std::fabs(value - dayPart) * MillisecondsPerDay);
  if (milliseconds >= MillisecondsPerDay) {
    // Rounding reached the next day (the time counts forward on either side of day 0).
    milliseconds -= MillisecondsPerDay;
    ++day;
  }
  if (day < FirstDay || day > LastDay) return false;
  // `parts` is written only from here on, so a refused value leaves it unchanged.
  CivilFromDays(day + DayZero, parts.Year, parts.Month, parts.Day);
  parts.Millisecond = static_cast<int>(milliseconds % 1000);
  parts.Second = static_cast<int>(milliseconds / 1000 % 60);
  parts.Minute = static_cast<int>(milliseconds / 60000 % 60);
  parts.Hour = static_cast<int>(milliseconds / 3600000);
  // Day 0 was a Saturday.
  parts.DayOfWeek = static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
  return true;
}

}  // namespace quib
