/*
 * Builds the locale record from the C library's langinfo answers and keeps the one in use.
 * SystemLocaleInfo starts from the record's defaults, opens a private locale object from the
 * environment, turns its strftime formats into pictures and derives the separators and the short
 * time from those pictures. CurrentLocale and the ScopedLocale guard share one optional slot,
 * where empty means not read yet. Nested guards must end in the reverse order of their making,
 * since each puts back what it found.
 */
#include "platform/system/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/text/Utf8.h"

namespace platform {
namespace {

// Paper numbers of the sizes a locale can name, in millimetres.
struct PaperEntry {
  int widthMm;
  int heightMm;
  int number;
};
// Upright sizes, compared exactly with what the locale reports: 210 by 297 gives 9, while 297 by
// 210 or a size outside the table leaves PaperSize at 0.
constexpr PaperEntry kLocalePapers[] = {
    {216, 279, 1},  // Letter
    {216, 356, 5},  // Legal
    {297, 420, 8},  // A3
    {210, 297, 9},  // A4
    {148, 210, 11}, // A5
    {250, 353, 12}, // B4
    {182, 257, 13}, // B5
};

// A reference into this slot sees whatever is installed later, and must not be used once a guard
// has emptied it.
std::optional<LocaleInfo>& Installed() {
  static std::optional<LocaleInfo> installed;
  return installed;
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// The first character (a UTF-8 sequence) that is not a digit or a format letter.
std::string SeparatorIn(std::string_view picture, std::string_view fallback) {
  // The first byte of a non-ASCII character is neither letter nor digit, so it ends the search,
  // and the inner loop takes in its continuation bytes: "yyyy年mm月dd日" gives the three bytes of
  // "年".
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(picture[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') continue;
    std::size_t length = 1;
    while (i + length < picture.size() && IsUtf8Continuation(picture[i + length])) ++length;
    return std::string(picture.substr(i, length));
  }
  return std::string(fallback);
}

// Consecutive langinfo items (months, days); an empty answer keeps the default.
template <std::size_t N>
void ReadNames(locale_t loc, nl_item first, std::array<std::string, N>& names) {
  // Adding i to the first item relies on the items being numbered without gaps, January or Sunday
  // first, as the arrays of LocaleInfo are.
  for (std::size_t i = 0; i < N; ++i) {
    std::string name = Text(nl_langinfo_l(static_cast<nl_item>(first + static_cast<nl_item>(i)), loc));
    if (!name.empty()) names[i] = std::move(name);
  }
}

std::string TempFolder() {
  std::string folder = Text(std::getenv("TMPDIR"));
  // TMPDIR set to nothing counts as unset, which also keeps back() below valid. "/var/tmp" becomes
  // "/var/tmp/".
  if (folder.empty()) folder = "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string StrftimeToPicture(const std::string& format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A "%" at the very end has no conversion letter after it and is kept as text.
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    char conversion = format[++i];
    // Modifiers are skipped: "%Ey" is read as "%y" and gives "yy". A format that ends right after
    // one reaches the default case and adds nothing.
    if ((conversion == 'E' || conversion == 'O' || conversion == '-' || conversion == '_' || conversion == '0') && i + 1 < format.size()) {
      conversion = format[++i];
    }
    switch (conversion) {
      case 'd': out += "dd"; break;
      case 'e': out += "d"; break;
      case 'm': out += "mm"; break;
      case 'b': case 'h': out += "mmm"; break;
      case 'B': out += "mmmm"; break;
      case 'a': out += "ddd"; break;
      case 'A': out += "dddd"; break;
      case 'y': out += "yy"; break;
      case 'Y': case 'G': out += "yyyy"; break;
      case 'H': out += "hh"; break;
      case 'k': out += "h"; break;
      case 'I': out += "hh"; break;
      case 'l': out += "h"; break;
      // Minutes are "nn" because "mm" already stands for the month.
      case 'M': out += "nn"; break;
      case 'S': out += "ss"; break;
      case 'p': case 'P': out += "ampm"; break;  // the locale's own AM and PM texts
      case 'D': out += "mm/dd/yy"; break;
      case 'F': out += "yyyy-mm-dd"; break;
      case 'R': out += "hh:nn"; break;
      case 'T': out += "hh:nn:ss"; break;
      case 'r': out += "hh:nn:ss ampm"; break;
      case 'n': case 't': out += ' '; break;
      case '%': out += '%'; break;
      default: break;  // time zones, weekday numbers and the like have no picture letter
    }
  }
  // Trim what dropped specifiers leave behind.
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

LocaleInfo SystemLocaleInfo() {
  LocaleInfo info;
  info.TempDirectory = TempFolder();
  // The empty name takes every category from the environment. When that fails, the defaults go
  // back with only TempDirectory set.
  locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return info;

  const std::string radix = Text(nl_langinfo_l(RADIXCHAR, loc));
  if (!radix.empty()) info.DecimalSeparator = radix;
  // Taken over even when empty, unlike the decimal separator: a locale may group no digits.
  info.ThousandSeparator = Text(nl_langinfo_l(THOUSEP, loc));

  const std::string dateFormat = Text(nl_langinfo_l(D_FMT, loc));
  const std::string timeFormat = Text(nl_langinfo_l(T_FMT, loc));
  const std::string ampmFormat = Text(nl_langinfo_l(T_FMT_AMPM, loc));
  const std::string am = Text(nl_langinfo_l(AM_STR, loc));
  const std::string pm = Text(nl_langinfo_l(PM_STR, loc));
  // A time format of "%r" leaves the layout to T_FMT_AMPM, which is then converted in its place;
  // "%r" itself would give only the fixed "hh:nn:ss ampm".
  const bool twelveHour = !am.empty() && timeFormat.find("%p") == std::string::npos && timeFormat.find("%r") != std::string::npos;

  if (!dateFormat.empty()) {
    info.ShortDateFormat = StrftimeToPicture(dateFormat);
    info.DateSeparator = SeparatorIn(info.ShortDateFormat, "/");
  }
  const std::string longTime = StrftimeToPicture(twelveHour && !ampmFormat.empty() ? ampmFormat : timeFormat);
  if (!longTime.empty()) {
    info.LongTimeFormat = longTime;
    info.TimeSeparator = SeparatorIn(longTime, ":");
    // The short form drops the seconds.
    std::string shortTime = longTime;
    // "hh:nn:ss ampm" loses the three characters ":ss" and becomes "hh:nn ampm". A picture without
    // that run stays whole.
    const std::size_t seconds = shortTime.find(info.TimeSeparator + "ss");
    if (seconds != std::string::npos) shortTime.erase(seconds, info.TimeSeparator.size() + 2);
    info.ShortTimeFormat = shortTime;
  }
  const std::string longDate = Text(nl_langinfo_l(D_T_FMT, loc));
  if (!longDate.empty()) {
    // The date part of the full date-time form, without its time fields.
    std::string picture = StrftimeToPicture(longDate);
    // "%a %d %b %Y %T" becomes "ddd dd mmm yyyy hh:nn:ss" and is cut to "ddd dd mmm yyyy". If the
    // hour comes first nothing is left, and the default stays.
    const std::size_t hour = picture.find_first_of("hH");
    if (hour != std::string::npos) picture.erase(hour);
    while (!picture.empty() && (picture.back() == ' ' || picture.back() == ',')) picture.pop_back();
    if (!picture.empty()) info.LongDateFormat = picture;
  }
  // Empty texts replace the English defaults too, for locales that have none.
  info.TimeAMString = am;
  info.TimePMString = pm;
  ReadNames(loc, ABMON_1, info.ShortMonthNames);
  ReadNames(loc, MON_1, info.LongMonthNames);
  ReadNames(loc, ABDAY_1, info.ShortDayNames);
  ReadNames(loc, DAY_1, info.LongDayNames);

#ifdef _NL_PAPER_WIDTH
  // glibc answers these items with the number itself in place of a pointer.
  const auto width = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
  const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
  for (const auto& paper : kLocalePapers) {
    if (paper.widthMm == width && paper.heightMm == height) info.PaperSize = paper.number;
  }
#endif
#ifdef _NL_TELEPHONE_INT_PREFIX
  info.CountryCode = std::atoi(Text(nl_langinfo_l(_NL_TELEPHONE_INT_PREFIX, loc)).c_str());
#endif
  // The langinfo strings belong to loc, so it may go only now that Text has copied them.
  freelocale(loc);
  return info;
}

const LocaleInfo& CurrentLocale() {
  auto& installed = Installed();
  if (!installed) installed = SystemLocaleInfo();
  return *installed;
}

ScopedLocale::ScopedLocale(LocaleInfo info) : hadPrevious_(Installed().has_value()) {
  if (hadPrevious_) previous_ = *Installed();
  Installed() = std::move(info);
}

ScopedLocale::~ScopedLocale() {
  // With no earlier locale the slot is emptied, so the next CurrentLocale reads the environment
  // anew.
  if (hadPrevious_) {
    Installed() = std::move(previous_);
  } else {
    Installed().reset();
  }
}

}  // namespace platform
