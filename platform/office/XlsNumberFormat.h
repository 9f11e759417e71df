#pragma once
// What a worksheet shows for a value in its cell's number format. A format
// code has up to four sections: for positive numbers, negative ones, zero
// and texts, or sections a condition picks ("[>=1000]"). A section is a
// number picture (digit places 0 # ?, grouping and scaling commas, a
// point, percent signs, a scientific exponent), a fraction (integer part,
// numerator and a denominator of places or digits), a date and time
// picture (y m d h s, AM/PM and A/P, elapsed [h] [m] [s], fractions of a
// second), a text picture (@), or General; with literal text in quotes or
// after a backslash, currency symbols ("[$EUR-407]"), a space for "_x"
// (the fill of "*x" is left out), and a colour ("[Red]", "[Color10]")
// handed back for the caller to draw the text in. Dates count days in the
// workbook's date system: from 1900 (the spreadsheet's 29 February 1900
// included) or from 1904. Any code gives some text; none is refused.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How the spreadsheet writes numbers and dates.
struct TXlsNumberLocale {
  std::u16string DecimalSeparator = u".";
  std::u16string ThousandSeparator = u",";
  // Month names from January, day names from Sunday.
  std::array<std::u16string, 12> ShortMonthNames{u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                 u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  std::array<std::u16string, 12> LongMonthNames{u"January", u"February", u"March",     u"April",
                                                u"May",     u"June",     u"July",      u"August",
                                                u"September", u"October", u"November", u"December"};
  std::array<std::u16string, 7> ShortDayNames{u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  std::array<std::u16string, 7> LongDayNames{u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                             u"Thursday", u"Friday", u"Saturday"};
};

struct TXlsShownValue {
  std::u16string Text;
  // The palette index of the colour the section names; none when it names
  // none.
  std::optional<std::uint16_t> ColorIndex;
};

// Whether a text fits the cell it is shown in.
using TXlsTextFits = std::function<bool(std::u16string_view)>;

// A number as the worksheet shows it. General takes as many of its ten
// digits as aFits lets the text have (all without aFits). A date or time
// the calendar does not hold (a negative one, one past the year 9999)
// shows as General does, and a value that is no number as "#NUM!".
TXlsShownValue XlsShownNumber(std::u16string_view aCode, double aValue, bool aDate1904,
                              const TXlsNumberLocale& aLocale = {}, const TXlsTextFits& aFits = {});
// A text cell: in the code's text section, or in its only section when
// that is a text picture; as it is otherwise.
TXlsShownValue XlsShownText(std::u16string_view aCode, std::u16string_view aText);
// General: at most ten significant digits, in scientific form ("1.5E+20",
// "1E-06") from more integer digits than that up, or below 0.00001.
std::u16string XlsGeneralText(double aValue, const TXlsNumberLocale& aLocale = {});

}  // namespace platform
