/*
 * Writes date-time values as text from a picture format, and reads them back from text in the
 * locale's order and separators. FormatDateTime decodes the value once and hands the fields to a
 * DateTimeWriter, which walks the format and calls itself for the locale's named formats.
 * TryStringToDateTime works apart from the writer: it splits the text, checks that the pieces are
 * integers, orders them by the short date format and encodes them.
 */
#include "docengine/core/values/DateTimeText.h"

#include <cmath>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/NumberFormat.h"
#include "docengine/core/text/NumberText.h"
#include "docengine/core/errors/QuibError.h"
#include "platform/system/Locale.h"

namespace quib {
namespace {

// Named formats refer to the locale's formats, which could in turn name
// each other; this bounds the nesting.
constexpr int MaxNesting = 3;
// Two written digits below 50 mean 20xx, the rest 19xx: "49" is 2049 and "50" is 1950.
constexpr int TwoDigitYearPivot = 50;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

// `word` must be lower case, since only `s` is folded, and `i` must not exceed the size of `s`, or
// the unsigned subtraction would wrap.
bool StartsWithNoCase(std::string_view s, std::size_t i, std::string_view word) {
  if (s.size() - i < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (Lower(s[i + k]) != word[k]) return false;
  }
  return true;
}

// `letter` must already be lower case. For "MMmm" at 0 with 'm' the result is 4, because case does
// not break a run.
std::size_t RunLength(std::string_view s, std::size_t i, char letter) {
  std::size_t n = 0;
  while (i + n < s.size() && Lower(s[i + n]) == letter) ++n;
  return n;
}

// `width` is a minimum: 7 at width 2 gives "07", while 123 at width 2 stays "123".
std::string Padded(int value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// True when an am/pm marker comes after position `i` (outside quotes).
bool HasHalfDayMarkerAfter(std::string_view s, std::size_t i) {
  while (i < s.size()) {
    if (IsQuote(s[i])) {
      const std::size_t close = s.find(s[i], i + 1);
      // An unclosed quote runs to the end of the format, just as Write treats it, so a marker
      // inside it does not count.
      i = close == std::string_view::npos ? s.size() : close + 1;
      continue;
    }
    if (StartsWithNoCase(s, i, "am/pm") || StartsWithNoCase(s, i, "a/p") || StartsWithNoCase(s, i, "ampm")) {
      return true;
    }
    ++i;
  }
  return false;
}

// A marker in the letter case of the format: all upper, all lower, or as given.
std::string InCaseOf(std::string_view written, std::string_view text) {
  // The first written letter decides for the whole marker: "Am/pm" gives "AM" or "PM".
  const bool upper = written[0] >= 'A' && written[0] <= 'Z';
  std::string out(text);
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Appends to one output string across nested formats. It keeps a reference to the decoded fields,
// so they must outlive the writer.
class DateTimeWriter {
 public:
  DateTimeWriter(const TDateTimeParts& parts, bool hasTime)
      : parts_(parts), hasTime_(hasTime), locale_(platform::CurrentLocale()) {}

  // Each pass takes a quoted text, a marker, a letter run or a single character, and moves `i`
  // past it. Nested formats append to the same output and share afterHour_. Beyond the nesting
  // limit nothing is written, which ends formats that name each other.
  void Write(std::string_view s, int nesting) {
    if (nesting > MaxNesting) return;
    std::size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      const char letter = Lower(c);
      if (IsQuote(c)) {
        const std::size_t close = s.find(c, i + 1);
        const std::size_t end = close == std::string_view::npos ? s.size() : close;
        out_.append(s.substr(i + 1, end - i - 1));
        // Steps over the closing quote only if there is one, so `i` never passes the end.
        i = end == s.size() ? end : end + 1;
        continue;
      }
      // The markers are tested before the letters; otherwise the "m" in "am/pm" would be written
      // as a month or minute and the "/" as the date separator.
      if (StartsWithNoCase(s, i, "am/pm")) {
        out_ += InCaseOf(s.substr(i, 2), parts_.Hour < 12 ? "am" : "pm");
        i += 5;
        continue;
      }
      if (StartsWithNoCase(s, i, "a/p")) {
        out_ += InCaseOf(s.substr(i, 1), parts_.Hour < 12 ? "a" : "p");
        i += 3;
        continue;
      }
      if (StartsWithNoCase(s, i, "ampm")) {
        out_ += parts_.Hour < 12 ? locale_.TimeAMString : locale_.TimePMString;
        i += 4;
        continue;
      }
      const std::size_t run = RunLength(s, i, letter);
      switch (letter) {
        case 'c':
          Write(locale_.ShortDateFormat, nesting + 1);
          if (hasTime_) {
            out_ += ' ';
            Write(locale_.LongTimeFormat, nesting + 1);
          }
          i += 1;
          // The long time format may have left the hour flag set, so it is cleared here: an "m"
          // after "c" is a month.
          afterHour_ = false;
          continue;
        case 'd':
          WriteDay(run, nesting);
          break;
        case 'm':
          // Separators leave the flag set, so "hh:mm" still sees it at "mm": 9:05 gives "09:05".
          // Three or more letters always mean a month name.
          if (afterHour_ && run <= 2) {
            out_ += Padded(parts_.Minute, run);
          } else {
            WriteMonth(run);
          }
          break;
        case 'y':
          // 2005 gives "05" for one or two letters and "2005" for three or more.
          out_ += run <= 2 ? Padded(parts_.Year % 100, 2) : Padded(parts_.Year, 4);
          break;
        case 'h': {
          int hour = parts_.Hour;
          // The clock depends on what comes later in this same format string. On the 12-hour clock
          // 0 becomes 12 and 13 becomes 1.
          if (HasHalfDayMarkerAfter(s, i + run)) {
            hour %= 12;
            if (hour == 0) hour = 12;
          }
          out_ += Padded(hour, std::min<std::size_t>(run, 2));
          i += run;
          afterHour_ = true;
          // Leaves the loop body early, because the common ending below would clear the flag just
          // set.
          continue;
        }
        case 'n':
          out_ += Padded(parts_.Minute, std::min<std::size_t>(run, 2));
          break;
        case 's':
          out_ += Padded(parts_.Second, std::min<std::size_t>(run, 2));
          break;
        case 'z':
          // 7 milliseconds give "7" for "z" or "zz" and "007" from "zzz" on.
          out_ += Padded(parts_.Millisecond, run >= 3 ? 3 : 1);
          break;
        case 't':
          Write(run >= 2 ? locale_.LongTimeFormat : locale_.ShortTimeFormat, nesting + 1);
          break;
        case '/':
          out_ += locale_.DateSeparator;
          i += 1;
          continue;
        case ':':
          out_ += locale_.TimeSeparator;
          i += 1;
          continue;
        default:
          out_ += c;
          i += 1;
          continue;
      }
      // The whole run is consumed, even where its length was capped for padding, and the field
      // just written ends the reach of the hour.
      i += run;
      afterHour_ = false;
    }
  }

  std::string Result() && { return std::move(out_); }

 private:
  void WriteDay(std::size_t run, int nesting) {
    // DayOfWeek counts from 1 for Sunday, the name arrays from 0.
    const std::size_t day = static_cast<std::size_t>(parts_.DayOfWeek - 1);
    switch (run) {
      case 1: out_ += std::to_string(parts_.Day); break;
      case 2: out_ += Padded(parts_.Day, 2); break;
      case 3: out_ += locale_.ShortDayNames[day]; break;
      case 4: out_ += locale_.LongDayNames[day]; break;
      case 5: Write(locale_.ShortDateFormat, nesting + 1); break;
      default: Write(locale_.LongDateFormat, nesting + 1); break;
    }
  }

  void WriteMonth(std::size_t run) {
    const std::size_t month = static_cast<std::size_t>(parts_.Month - 1);
    switch (run) {
      case 1: out_ += std::to_string(parts_.Month); break;
      case 2: out_ += Padded(parts_.Month, 2); break;
      case 3: out_ += locale_.ShortMonthNames[month]; break;
      default: out_ += locale_.LongMonthNames[month]; break;
    }
  }

  const TDateTimeParts& parts_;
  bool hasTime_;
  const platform::LocaleInfo& locale_;
  std::string out_;
  // True from an hour until another date or time field is written; it decides whether "m" means
  // minutes or month.
  bool afterHour_ = false;
};

// The pieces of `text` between occurrences of `separator`.
std::vector<std::string_view> Pieces(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  // Searching for an empty separator would match without advancing and never end, so the text
  // stays whole.
  if (separator.empty()) return {text};
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // The rest is added even when empty: "1//2" gives "1", "" and "2", so a doubled separator still
  // counts as a piece.
  pieces.push_back(text.substr(start));
  return pieces;
}

bool AllIntegers(const std::vector<std::string_view>& pieces, std::vector<int>& values) {
  values.clear();
  for (const std::string_view piece : pieces) {
    std::int32_t n = 0;
    if (!TryStringToInt(piece, n)) return false;
    values.push_back(n);
  }
  return true;
}

// The positions of day, month and year in the short date format.
struct DateOrder {
  int Day = 1;
  int Month = 0;
  int Year = 2;
};

// Only the first sight of a letter counts: "dd/mm/yyyy" gives day 0, month 1, year 2. A format
// lacking one of the three falls back to month, day, year.
DateOrder ShortDateOrder(std::string_view format) {
  DateOrder order;
  int next = 0;
  bool seenDay = false, seenMonth = false, seenYear = false;
  for (const char c : format) {
    const char letter = Lower(c);
    if (letter == 'd' && !seenDay) seenDay = true, order.Day = next++;
    if (letter == 'm' && !seenMonth) seenMonth = true, order.Month = next++;
    if (letter == 'y' && !seenYear) seenYear = true, order.Year = next++;
  }
  if (next != 3) return DateOrder{};
  return order;
}

// The written digits are counted because the number alone cannot tell "49", read as 2049, from
// "0049", read as year 49.
int FullYear(int year, std::string_view written) {
  std::size_t digits = 0;
  for (const char c : written) digits += c >= '0' && c <= '9';
  if (digits > 2 || year < 0 || year > 99) return year;
  return year < TwoDigitYearPivot ? 2000 + year : 1900 + year;
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime value) {
  TDateTimeParts parts;
  if (!TryDecodeDateTime(value, parts)) RaiseQuibError(TQuibMessage::InvalidPropertyValue, FloatToStr(value));
  // Tested on the rounded fields, so a fraction that rounds to midnight counts as no time.
  const bool hasTime = parts.Hour != 0 || parts.Minute != 0 || parts.Second != 0 || parts.Millisecond != 0;
  DateTimeWriter writer(parts, hasTime);
  writer.Write(format, 0);
  return std::move(writer).Result();
}

std::string DateTimeToStr(TDateTime value) { return FormatDateTime("c", value); }

bool TryStringToDateTime(std::string_view text, TDateTime& value) {
  const platform::LocaleInfo& locale = platform::CurrentLocale();
  const std::size_t blank = text.find(' ');
  std::string_view datePart = text.substr(0, blank);
  std::string_view timePart = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  // Without a blank, "14:30" lands in the date part first and is moved over here.
  if (timePart.empty() && !locale.TimeSeparator.empty() &&
      datePart.find(locale.TimeSeparator) != std::string_view::npos) {
    timePart = datePart;
    datePart = {};
  }
  if (datePart.empty() && timePart.empty()) return false;

  std::vector<int> date, time;
  if (!datePart.empty()) {
    const auto pieces = Pieces(datePart, locale.DateSeparator);
    if (pieces.size() != 3 || !AllIntegers(pieces, date)) return false;
  }
  if (!timePart.empty()) {
    const auto pieces = Pieces(timePart, locale.TimeSeparator);
    if (pieces.size() < 2 || pieces.size() > 3 || !AllIntegers(pieces, time)) return false;
  }

  TDateTime datePortion = 0;
  if (!date.empty()) {
    const DateOrder order = ShortDateOrder(locale.ShortDateFormat);
    // Split again to get the year as written, which FullYear needs. The index is valid because
    // exactly three pieces were required above.
    const auto yearPiece = Pieces(datePart, locale.DateSeparator)[static_cast<std::size_t>(order.Year)];
    const int year = FullYear(date[static_cast<std::size_t>(order.Year)], yearPiece);
    if (!TryEncodeDate(year, date[static_cast<std::size_t>(order.Month)], date[static_cast<std::size_t>(order.Day)],
                       datePortion)) {
      return false;
    }
  }
  TDateTime timePortion = 0;
  if (!time.empty() && !TryEncodeTime(time[0], time[1], time.size() > 2 ? time[2] : 0, 0, timePortion)) {
    return false;
  }
  // `value` is set only on success. With a month-first format "12/29/1899 06:00" joins -1 and 0.25
  // to -1.25; a time alone falls on day 0.
  value = CombineDateTime(datePortion, timePortion);
  return true;
}

bool TryStringToDateTime(std::u16string_view text, TDateTime& value) {
  return TryStringToDateTime(UnicodeToUtf8(text), value);
}

}  // namespace quib
