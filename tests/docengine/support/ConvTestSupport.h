#pragma once
// Locales the conversion tests install instead of the machine's, and the
// code of the engine error a call raises.

#include "docengine/core/errors/QuibError.h"
#include "platform/system/Locale.h"

namespace quib::testing {

// United States conventions (the LocaleInfo defaults), with a fixed
// paper and country.
inline platform::LocaleInfo UsLocale() {
  platform::LocaleInfo info;
  info.CountryCode = 1;
  return info;
}

// German separators, formats and names.
inline platform::LocaleInfo GermanLocale() {
  platform::LocaleInfo info;
  info.DecimalSeparator = ",";
  info.ThousandSeparator = ".";
  info.DateSeparator = ".";
  info.TimeSeparator = ":";
  info.ShortDateFormat = "dd.mm.yyyy";
  info.LongDateFormat = "dddd, d. mmmm yyyy";
  info.ShortTimeFormat = "hh:nn";
  info.LongTimeFormat = "hh:nn:ss";
  info.TimeAMString = "";
  info.TimePMString = "";
  info.LongMonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  info.LongDayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  info.CountryCode = 49;
  return info;
}

// The number of the engine error `call` raises; -1 when it raises none.
int ErrorNoOf(auto&& call) {
  try {
    call();
  } catch (const EQuibError& e) {
    return e.ErrorNo();
  }
  return -1;
}

}  // namespace quib::testing
