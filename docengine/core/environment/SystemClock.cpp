#include "docengine/core/environment/SystemClock.h"

#include <chrono>
#include <ctime>

namespace quib {

TDateTime CurrentDateTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  TDateTime date = 0;
  TDateTime time = 0;
  // The fields of a calendar time are always a valid date and time; a leap
  // second counts as the last second of its minute.
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                static_cast<int>(millis < 0 ? 0 : millis), time);
  return CombineDateTime(date, time);
}

int LocalUtcOffsetMinutes(TDateTime aLocal) {
  TDateTimeParts parts;
  if (!TryDecodeDateTime(aLocal, parts)) return 0;
  std::tm local{};
  local.tm_year = parts.Year - 1900;
  local.tm_mon = parts.Month - 1;
  local.tm_mday = parts.Day;
  local.tm_hour = parts.Hour;
  local.tm_min = parts.Minute;
  local.tm_sec = parts.Second;
  // Whether summer time was in force is the time zone's to say.
  local.tm_isdst = -1;
  if (std::mktime(&local) == static_cast<std::time_t>(-1)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace quib
