#pragma once
// Date-time values as text, with the platform locale's formats, names and
// separators. Texts are UTF-8.
//
// Picture letters, without regard to case: "c" the short date and, when the
// time is not midnight, a blank and the long time; "d" "dd" the day,
// "ddd" "dddd" the short and long day name, "ddddd" the short and "dddddd"
// the long date format; "m" "mm" the month, "mmm" "mmmm" its short and long
// name ("m" "mm" right after an hour are minutes); "yy" two and "yyyy" four
// digits of the year; "h" "hh" the hour, on a 12-hour clock when an
// "am/pm", "a/p" or "ampm" follows; "n" "nn" minutes; "s" "ss" seconds;
// "z" "zzz" milliseconds; "t" "tt" the short and long time format;
// "am/pm" and "a/p" in the letter case written, "ampm" the locale's
// strings; "/" and ":" the locale's date and time separators; text in
// double or single quotes as it stands; any other character as itself.

#include <string>
#include <string_view>

#include "docengine/core/values/DateTime.h"

namespace quib {

// "042" with the value for a date-time outside the years 1 to 9999.
std::string FormatDateTime(std::string_view format, TDateTime value);
// The "c" form.
std::string DateTimeToStr(TDateTime value);

// Splits at the first blank into a date part and a time part (a lone part
// holding the locale's time separator is the time part); the date part must
// be three integers joined by the locale's date separator and the time part
// two or three integers joined by its time separator, in the order of the
// short date format. False for anything else, or a date or time that does
// not exist. Two-digit years fall in 1950 to 2049.
bool TryStringToDateTime(std::string_view text, TDateTime& value);
bool TryStringToDateTime(std::u16string_view text, TDateTime& value);

}  // namespace quib
