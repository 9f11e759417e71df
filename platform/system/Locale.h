#pragma once
// The user's locale as the engine reads it: separators, date and time
// formats (in the engine's picture letters), the paper size, the Ansi code
// page and the temporary folder. Read once from the process environment
// (LANG, LC_*), never by switching the C library's global locale.

#include <array>
#include <string>

namespace platform {

struct LocaleInfo {
  std::string DecimalSeparator = ".";  // UTF-8
  std::string ThousandSeparator = ",";
  std::string DateSeparator = "/";
  std::string TimeSeparator = ":";
  // Picture formats with the letters d m y h n s and ampm (the AM and PM strings).
  std::string ShortDateFormat = "m/d/yyyy";
  std::string LongDateFormat = "dddd, mmmm d, yyyy";
  std::string ShortTimeFormat = "h:nn ampm";
  std::string LongTimeFormat = "h:nn:ss ampm";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  // Month names from January, day names from Sunday (UTF-8).
  std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames = {"January", "February", "March",     "April",
                                                "May",     "June",     "July",      "August",
                                                "September", "October", "November", "December"};
  std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
  // Paper number of the locale (9 A4, 1 Letter, ...); 0 when the locale gives none.
  int PaperSize = 0;
  // The international dialling prefix, the platform's country code (1 USA, 2 Canada, 49 Germany).
  int CountryCode = 0;
  // The 8-bit code page of Ansi text; 1252 unless configured.
  int AnsiCodePage = 1252;
  // The folder for temporary files, with a trailing separator.
  std::string TempDirectory = "/tmp/";
};

// Reads the locale of the process environment.
LocaleInfo SystemLocaleInfo();

// Converts a strftime format ("%d.%m.%Y") to picture letters ("dd.mm.yyyy").
std::string StrftimeToPicture(const std::string& format);

// The locale in use: the system's, read on first use, unless one is installed.
const LocaleInfo& CurrentLocale();

// Installs `info` for the lifetime of the guard (tests, a chosen configuration).
class ScopedLocale {
 public:
  explicit ScopedLocale(LocaleInfo info);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  LocaleInfo previous_;
  bool hadPrevious_;
};

}  // namespace platform
