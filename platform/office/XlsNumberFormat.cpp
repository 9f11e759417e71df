// The shown text of a worksheet value: the section a value takes, and the
// writers of General, number pictures, fractions, dates and times, and
// text pictures.

#include "platform/office/XlsNumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/office/XlsFormatCode.h"
#include "platform/text/DecimalDigits.h"

namespace platform {
namespace {

using namespace xls;
using enum TFormatTokenKind;

// A spreadsheet keeps 15 significant digits of a number, and General shows
// ten of them at most.
constexpr int KeptDigits = 15;
constexpr int GeneralDigits = 10;
// General shows plain digits from 0.00001 up to as many integer digits as
// it shows digits.
constexpr int GeneralLowestPlainExponent = -5;
// The last day of the calendar, 31 December 9999, in the 1900 system; the
// 1904 system counts from day 1462 of it.
constexpr double LastSerialDay = 2958465;
constexpr std::int64_t Days1904 = 1462;
// The spreadsheet's own day: 29 February 1900.
constexpr std::int64_t LeapDay1900 = 60;
// 30 December 1899 counted from 1 March of year 0.
constexpr std::int64_t DaysFromYearZeroTo1899 = 719468 - 25569;
// Fractions of a second shown: milliseconds at most.
constexpr int MaxSecondDigits = 3;
// Denominator places beyond six count as six; a number from 10^12 up is
// General rather than a fraction (whose numerator could then outgrow 64
// bits).
constexpr int MaxDenominatorPlaces = 6;
constexpr double MaxFractionValue = 1e12;

std::u16string Ascii(std::string_view aText) { return {aText.begin(), aText.end()}; }

// ---- Decimal digits ----------------------------------------------------------------------

// A magnitude's digits, with the integer and fraction digits a picture shows.
struct TDigits : TDecimalDigits {
  // The digits before the point ("" for a magnitude below 1).
  std::string Integer() const {
    std::string text;
    for (int i = 0; i < Point; ++i) text += At(i);
    return text;
  }
  std::string Fraction(int aCount) const {
    std::string text;
    for (int i = 0; i < aCount; ++i) text += At(Point + i);
    return text;
  }
};

// A finite magnitude at the spreadsheet's 15 significant digits.
TDigits DigitsOf(double aMagnitude) { return {DecimalDigitsOf(aMagnitude, KeptDigits)}; }

void RoundDigits(TDigits& d, int aCount) { RoundDecimalDigits(d, aCount); }

std::string ExponentText(int aExponent, bool aPlusSign, int aMinDigits) {
  std::string digits = std::to_string(std::abs(aExponent));
  if (static_cast<int>(digits.size()) < aMinDigits) digits.insert(0, static_cast<std::size_t>(aMinDigits) - digits.size(), '0');
  if (aExponent < 0) return "-" + digits;
  return aPlusSign ? "+" + digits : digits;
}

// ---- General -----------------------------------------------------------------------------

// General at aDigits significant digits.
std::u16string GeneralMagnitude(double aMagnitude, const TXlsNumberLocale& aLocale, int aDigits = GeneralDigits) {
  TDigits d = DigitsOf(aMagnitude);
  RoundDigits(d, aDigits);
  if (d.Digits.empty()) return u"0";
  const int exponent = d.Point - 1;
  std::u16string text;
  if (exponent < GeneralLowestPlainExponent || exponent >= aDigits) {
    text += static_cast<char16_t>(d.Digits[0]);
    if (d.Digits.size() > 1) text += aLocale.DecimalSeparator + Ascii(std::string_view(d.Digits).substr(1));
    return text + u"E" + Ascii(ExponentText(exponent, true, 2));
  }
  text = d.Point > 0 ? Ascii(d.Integer()) : u"0";
  const int fractionDigits = static_cast<int>(d.Digits.size()) - d.Point;
  if (fractionDigits > 0) text += aLocale.DecimalSeparator + Ascii(d.Fraction(fractionDigits));
  return text;
}

// ---- Number pictures ---------------------------------------------------------------------

// Where a number picture's places are: before the point, after it, in the
// exponent.
enum class TPart : std::uint8_t { Integer, Fraction, Exponent };

struct TNumberLayout {
  // The places of each part, as written (0 # ?).
  std::u16string IntegerPlaces;
  std::u16string FractionPlaces;
  int ExponentPlaces = 0;
  bool Grouping = false;
  // Commas after the last place of a part divide by a thousand each.
  int Scaling = 0;
  int Percents = 0;
  const TFormatToken* ExponentToken = nullptr;
  // The part each token stands in, and whether each comma is text.
  std::vector<TPart> Parts;
  std::vector<bool> LiteralCommas;
};

TNumberLayout AnalyseNumber(const TFormatSection& aSection) {
  TNumberLayout layout;
  const std::vector<TFormatToken>& tokens = aSection.Tokens;
  TPart part = TPart::Integer;
  for (const TFormatToken& token : tokens) {
    if (token.Kind == Point && part == TPart::Integer) part = TPart::Fraction;
    if (token.Kind == Exponent && !layout.ExponentToken) {
      part = TPart::Exponent;
      layout.ExponentToken = &token;
    }
    layout.Parts.push_back(part);
    if (token.Kind == Digit) {
      if (part == TPart::Integer) layout.IntegerPlaces += token.Letter;
      if (part == TPart::Fraction) layout.FractionPlaces += token.Letter;
      if (part == TPart::Exponent) ++layout.ExponentPlaces;
    }
    if (token.Kind == Percent) ++layout.Percents;
  }
  layout.LiteralCommas.assign(tokens.size(), false);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].Kind != Comma) continue;
    const auto placeIn = [&](std::size_t aFrom, std::size_t aTo) {
      for (std::size_t j = aFrom; j < aTo; ++j) {
        if (tokens[j].Kind == Digit && layout.Parts[j] == layout.Parts[i]) return true;
      }
      return false;
    };
    const bool before = placeIn(0, i);
    const bool after = placeIn(i + 1, tokens.size());
    if (before && after && layout.Parts[i] == TPart::Integer) {
      layout.Grouping = true;
    } else if (before && !after) {
      ++layout.Scaling;
    } else {
      layout.LiteralCommas[i] = true;
    }
  }
  return layout;
}

// The digits a number picture shows: the integer digits (none for a
// magnitude below 1), the fraction digits of its places, the exponent.
struct TShownDigits {
  std::string Integer;
  std::string Fraction;
  int Exponent = 0;
};

TShownDigits LayOutNumber(const TNumberLayout& aLayout, double aMagnitude) {
  TShownDigits shown;
  TDigits d = DigitsOf(aMagnitude);
  const int fractionPlaces = static_cast<int>(aLayout.FractionPlaces.size());
  if (aLayout.ExponentToken != nullptr) {
    const int places = std::max(1, static_cast<int>(aLayout.IntegerPlaces.size()));
    // "##0.0E+0" keeps the exponent a multiple of its integer places.
    const bool engineering = places > 1 && aLayout.IntegerPlaces.front() == u'#';
    const auto exponentFor = [&](int aPoint) {
      if (!engineering) return aPoint - places;
      const int magnitude = aPoint - 1;
      return static_cast<int>(std::floor(static_cast<double>(magnitude) / places)) * places;
    };
    if (!d.Digits.empty()) {
      shown.Exponent = exponentFor(d.Point);
      RoundDigits(d, d.Point - shown.Exponent + fractionPlaces);
      shown.Exponent = d.Digits.empty() ? 0 : exponentFor(d.Point);
      d.Point -= shown.Exponent;
    }
  } else {
    RoundDigits(d, d.Point + fractionPlaces);
  }
  shown.Integer = d.Integer();
  shown.Fraction = d.Fraction(fractionPlaces);
  return shown;
}

class TNumberWriter {
 public:
  TNumberWriter(const TFormatSection& aSection, const TXlsNumberLocale& aLocale, int aGeneralDigits)
      : FSection(aSection), FLocale(aLocale), FLayout(AnalyseNumber(aSection)), FGeneralDigits(aGeneralDigits) {}

  std::u16string Write(double aMagnitude) {
    const double scaled =
        aMagnitude * std::pow(100.0, FLayout.Percents) / std::pow(1000.0, FLayout.Scaling);
    FDigits = LayOutNumber(FLayout, scaled);
    FGeneral = GeneralMagnitude(aMagnitude, FLocale, FGeneralDigits);
    ShowFractionDigits();
    const std::vector<TFormatToken>& tokens = FSection.Tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) WriteToken(tokens[i], FLayout.Parts[i], FLayout.LiteralCommas[i]);
    return FOut;
  }

 private:
  // The fraction places keep their digits up to the last one that is not
  // a trailing zero or whose place is 0; ? shows a space for a trailing
  // zero, # nothing.
  void ShowFractionDigits() {
    FFraction.assign(FLayout.FractionPlaces.size(), u"");
    bool trailing = true;
    for (std::size_t j = FLayout.FractionPlaces.size(); j-- > 0;) {
      const char digit = FDigits.Fraction[j];
      const char16_t place = FLayout.FractionPlaces[j];
      if (trailing && digit == '0' && place != u'0') {
        FFraction[j] = place == u'?' ? u" " : u"";
        continue;
      }
      trailing = false;
      FFraction[j] = std::u16string(1, static_cast<char16_t>(digit));
    }
  }

  void WriteIntegerDigit(char aDigit, int aRank) {
    FOut += static_cast<char16_t>(aDigit);
    if (FLayout.Grouping && aRank > 0 && aRank % 3 == 0) FOut += FLocale.ThousandSeparator;
  }

  // The integer digits fill the places from the right; those beyond them
  // all go to the first place.
  void WriteIntegerPlace(char16_t aPlace) {
    const int places = static_cast<int>(FLayout.IntegerPlaces.size());
    const std::string& digits = FDigits.Integer;
    const int length = static_cast<int>(digits.size());
    const int rank = places - 1 - FIntegerPlace;
    if (FIntegerPlace == 0) {
      for (int k = 0; k < length - places; ++k) WriteIntegerDigit(digits[static_cast<std::size_t>(k)], length - 1 - k);
    }
    if (rank < length) {
      WriteIntegerDigit(digits[static_cast<std::size_t>(length - 1 - rank)], rank);
    } else if (aPlace == u'0') {
      WriteIntegerDigit('0', rank);
    } else if (aPlace == u'?') {
      FOut += u' ';
    }
    ++FIntegerPlace;
  }

  void WriteToken(const TFormatToken& aToken, TPart aPart, bool aLiteralComma) {
    switch (aToken.Kind) {
      case Digit:
        if (aPart == TPart::Integer) WriteIntegerPlace(aToken.Letter);
        if (aPart == TPart::Fraction && FFractionPlace < FFraction.size()) FOut += FFraction[FFractionPlace++];
        if (aPart == TPart::Exponent && !FExponentWritten) {
          FExponentWritten = true;
          FOut += Ascii(ExponentText(std::abs(FDigits.Exponent), false, FLayout.ExponentPlaces));
        }
        break;
      case Point:
        if (aPart == TPart::Fraction && !FPointWritten) {
          FPointWritten = true;
          // A picture without integer places still shows the integer digits.
          if (FLayout.IntegerPlaces.empty()) FOut += Ascii(FDigits.Integer);
          FOut += FLocale.DecimalSeparator;
        } else {
          FOut += u'.';
        }
        break;
      case Comma:
        if (aLiteralComma) FOut += u',';
        break;
      case Exponent:
        if (&aToken == FLayout.ExponentToken) {
          if (FLayout.IntegerPlaces.empty() && !FPointWritten) FOut += Ascii(FDigits.Integer);
          FOut += aToken.Letter;
          if (FDigits.Exponent < 0) {
            FOut += u'-';
          } else if (aToken.Sign == u'+') {
            FOut += u'+';
          }
          if (FLayout.ExponentPlaces == 0) FOut += Ascii(std::to_string(std::abs(FDigits.Exponent)));
        } else {
          FOut += aToken.Text;
        }
        break;
      case General:
      case Text: FOut += FGeneral; break;
      default: FOut += aToken.Text; break;
    }
  }

  const TFormatSection& FSection;
  const TXlsNumberLocale& FLocale;
  TNumberLayout FLayout;
  int FGeneralDigits;
  TShownDigits FDigits;
  std::vector<std::u16string> FFraction;
  std::u16string FGeneral;
  std::u16string FOut;
  int FIntegerPlace = 0;
  std::size_t FFractionPlace = 0;
  bool FPointWritten = false;
  bool FExponentWritten = false;
};

// ---- Fractions ---------------------------------------------------------------------------

struct TFraction {
  std::uint64_t Numerator = 0;
  std::uint64_t Denominator = 1;
};

// The fraction nearest to aValue (at least 0) whose denominator is at most
// aLargest: the last convergent of its continued fraction within the
// bound, or the semiconvergent after it when that is nearer.
TFraction NearestFraction(double aValue, std::uint64_t aLargest) {
  std::uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double rest = aValue;
  for (int step = 0; step < 64; ++step) {
    const double whole = std::floor(rest);
    if (whole > 1e15) break;
    const auto a = static_cast<std::uint64_t>(whole);
    if (q1 != 0 && a > (aLargest - q0) / q1) {
      const std::uint64_t k = (aLargest - q0) / q1;
      const TFraction semi{p0 + k * p1, q0 + k * q1};
      const auto error = [aValue](std::uint64_t p, std::uint64_t q) {
        return std::fabs(aValue - static_cast<double>(p) / static_cast<double>(q));
      };
      if (k > 0 && error(semi.Numerator, semi.Denominator) < error(p1, q1)) return semi;
      break;
    }
    const std::uint64_t p2 = a * p1 + p0;
    const std::uint64_t q2 = a * q1 + q0;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    const double left = rest - whole;
    if (left < 1e-12) break;
    rest = 1 / left;
  }
  return {p1, q1 == 0 ? 1 : q1};
}

class TFractionWriter {
 public:
  TFractionWriter(const TFormatSection& aSection, const TXlsNumberLocale& aLocale)
      : FSection(aSection), FLocale(aLocale) {}

  std::u16string Write(double aMagnitude) {
    const std::vector<TFormatToken>& tokens = FSection.Tokens;
    FindGroups();
    const double value = aMagnitude * std::pow(100.0, Count(Percent));
    // No fraction is that precise: the number shows as General does.
    if (value >= MaxFractionValue) return GeneralMagnitude(value, FLocale);
    const bool hasInteger = FIntegerEnd > 0;
    double whole = hasInteger ? std::floor(value) : 0;
    TFraction fraction;
    if (FFixedDenominator > 0) {
      fraction = {static_cast<std::uint64_t>(std::llround((value - whole) * FFixedDenominator)),
                  static_cast<std::uint64_t>(FFixedDenominator)};
    } else {
      const int places = std::min(FDenominatorPlaces, MaxDenominatorPlaces);
      fraction = NearestFraction(value - whole, static_cast<std::uint64_t>(std::pow(10.0, places)) - 1);
    }
    if (hasInteger && fraction.Numerator >= fraction.Denominator) {
      whole += 1;
      fraction.Numerator = 0;
    }
    // The integer shows where it is not 0, and 0 where nothing else would.
    std::u16string integerText = whole == 0 ? u"" : Ascii(DigitsOf(whole).Integer());
    if (integerText.empty() && fraction.Numerator == 0) integerText = u"0";
    bool integerWritten = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const TFormatToken& token = tokens[i];
      if (i >= FNumeratorStart && i < FDenominatorEnd) {
        if (fraction.Numerator != 0) {
          WriteFractionToken(token, i, fraction);
        } else if (i == FNumeratorStart && !hasInteger) {
          FOut += integerText;
        }
      } else if (token.Kind == Digit && i < FIntegerEnd) {
        if (!integerWritten && !integerText.empty()) {
          FOut += integerText;
        } else if (integerText.empty() && token.Letter != u'#') {
          FOut += token.Letter == u'0' ? u'0' : u' ';
        }
        integerWritten = true;
      } else if (token.Kind == General || token.Kind == Text) {
        FOut += GeneralMagnitude(aMagnitude, FLocale);
      } else if (token.Kind != Digit && token.Kind != Comma && token.Kind != Point) {
        FOut += token.Text;
      }
    }
    return FOut;
  }

 private:
  int Count(TFormatTokenKind aKind) const {
    return static_cast<int>(std::count_if(FSection.Tokens.begin(), FSection.Tokens.end(),
                                          [aKind](const TFormatToken& t) { return t.Kind == aKind; }));
  }

  // The numerator's places right before the slash, the integer's before
  // them, the denominator's places or digits after the slash.
  void FindGroups() {
    const std::vector<TFormatToken>& tokens = FSection.Tokens;
    std::size_t slash = 0;
    while (slash < tokens.size() && tokens[slash].Kind != Slash && tokens[slash].Kind != Denominator) ++slash;
    FNumeratorStart = slash;
    while (FNumeratorStart > 0 && tokens[FNumeratorStart - 1].Kind == Digit) --FNumeratorStart;
    FIntegerEnd = 0;
    for (std::size_t i = 0; i < FNumeratorStart; ++i) {
      if (tokens[i].Kind == Digit) FIntegerEnd = i + 1;
    }
    FDenominatorEnd = slash + 1;
    if (slash < tokens.size() && tokens[slash].Kind == Denominator) {
      FFixedDenominator = std::max(1, tokens[slash].Count);
    } else {
      while (FDenominatorEnd < tokens.size() && tokens[FDenominatorEnd].Kind == Digit) {
        ++FDenominatorEnd;
        ++FDenominatorPlaces;
      }
    }
    FSlash = slash;
  }

  // The numerator right-aligned in its places, the denominator
  // left-aligned in its own.
  void WriteFractionToken(const TFormatToken& aToken, std::size_t aIndex, const TFraction& aFraction) {
    if (aIndex == FSlash) {
      FOut += aToken.Kind == Denominator ? aToken.Text : u"/";
      return;
    }
    if (aIndex < FSlash) {
      const std::string digits = std::to_string(aFraction.Numerator);
      const int places = static_cast<int>(FSlash - FNumeratorStart);
      const int rank = places - 1 - static_cast<int>(aIndex - FNumeratorStart);
      const int length = static_cast<int>(digits.size());
      if (aIndex == FNumeratorStart) {
        for (int k = 0; k < length - places; ++k) FOut += static_cast<char16_t>(digits[static_cast<std::size_t>(k)]);
      }
      if (rank < length) {
        FOut += static_cast<char16_t>(digits[static_cast<std::size_t>(length - 1 - rank)]);
      } else if (aToken.Letter != u'#') {
        FOut += aToken.Letter == u'0' ? u'0' : u' ';
      }
      return;
    }
    const std::string digits = std::to_string(aFraction.Denominator);
    const auto place = aIndex - FSlash - 1;
    if (place == 0) FOut += Ascii(digits);
    if (place >= digits.size() && aToken.Letter == u'?') FOut += u' ';
  }

  const TFormatSection& FSection;
  const TXlsNumberLocale& FLocale;
  std::u16string FOut;
  std::size_t FSlash = 0;
  std::size_t FNumeratorStart = 0;
  std::size_t FIntegerEnd = 0;
  std::size_t FDenominatorEnd = 0;
  int FDenominatorPlaces = 0;
  int FFixedDenominator = 0;
};

// ---- Dates and times ---------------------------------------------------------------------

struct TCalendarDay {
  std::int64_t Year = 1900;
  int Month = 1;
  int Day = 0;
  int Weekday = 6;  // 0 Sunday
};

// A day of the 1900 system: day 0 is "0 January 1900", day 60 the
// spreadsheet's 29 February 1900; from day 61 the days are true ones.
TCalendarDay CalendarDay(std::int64_t aSerial) {
  TCalendarDay day;
  day.Weekday = static_cast<int>((aSerial + 6) % 7);
  if (aSerial == 0) return day;
  if (aSerial == LeapDay1900) {
    day.Month = 2;
    day.Day = 29;
    return day;
  }
  // The civil date of the days since 30 December 1899 (one more before
  // the spreadsheet's day), counted in eras of 400 years from 1 March of
  // year 0.
  const std::int64_t fromEpoch = aSerial + (aSerial < LeapDay1900 ? 1 : 0);
  const std::int64_t z = fromEpoch + DaysFromYearZeroTo1899;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  day.Day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  day.Month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  day.Year = yearOfEra + era * 400 + (day.Month <= 2 ? 1 : 0);
  return day;
}

std::u16string Padded(std::int64_t aValue, int aDigits) {
  std::string text = std::to_string(aValue);
  if (static_cast<int>(text.size()) < aDigits) text.insert(0, static_cast<std::size_t>(aDigits) - text.size(), '0');
  return Ascii(text);
}

bool IsDateToken(const TFormatToken& aToken) { return aToken.Kind == DatePart || aToken.Kind == Elapsed; }

class TDateTimeWriter {
 public:
  TDateTimeWriter(const TFormatSection& aSection, const TXlsNumberLocale& aLocale)
      : FSection(aSection), FLocale(aLocale) {}

  // aValue: days and the time of day, at least 0; the calendar day is day
  // aValue + aFirstDay of the 1900 system (elapsed times count from 0).
  std::u16string Write(double aValue, std::int64_t aFirstDay) {
    int secondDigits = 0;
    for (const TFormatToken& token : FSection.Tokens) {
      if (token.Kind == SecondFraction) secondDigits = std::max(secondDigits, std::min(token.Count, MaxSecondDigits));
    }
    FTicksPerSecond = static_cast<std::int64_t>(std::pow(10, secondDigits));
    const std::int64_t ticksPerDay = 86400 * FTicksPerSecond;
    // The time is rounded to what is shown of the seconds, and a time
    // rounded up to midnight is the next day.
    const auto ticks = static_cast<std::int64_t>(std::floor(aValue * static_cast<double>(ticksPerDay) + 0.5));
    FDay = CalendarDay(ticks / ticksPerDay + aFirstDay);
    FTicks = ticks;
    const std::int64_t ofDay = ticks % ticksPerDay;
    FHour = static_cast<int>(ofDay / (3600 * FTicksPerSecond));
    FMinute = static_cast<int>(ofDay / (60 * FTicksPerSecond) % 60);
    FSecond = static_cast<int>(ofDay / FTicksPerSecond % 60);
    FSecondTicks = ofDay % FTicksPerSecond;
    FSecondDigits = secondDigits;
    FTwelveHours = FSection.Has(AmPm);
    const std::vector<TFormatToken>& tokens = FSection.Tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) WriteToken(tokens[i], i);
    return FOut;
  }

 private:
  // "m" after an hour or before seconds is minutes, otherwise the month.
  bool IsMinutes(std::size_t aIndex) const {
    const std::vector<TFormatToken>& tokens = FSection.Tokens;
    for (std::size_t j = aIndex; j-- > 0;) {
      if (!IsDateToken(tokens[j])) continue;
      if (tokens[j].Letter == u'h') return true;
      break;
    }
    for (std::size_t j = aIndex + 1; j < tokens.size(); ++j) {
      if (!IsDateToken(tokens[j])) continue;
      return tokens[j].Letter == u's';
    }
    return false;
  }

  void WriteToken(const TFormatToken& aToken, std::size_t aIndex) {
    const int count = aToken.Count;
    switch (aToken.Kind) {
      case DatePart:
        switch (aToken.Letter) {
          case u'y': FOut += count <= 2 ? Padded(FDay.Year % 100, 2) : Padded(FDay.Year, 4); break;
          case u'd': WriteDay(count); break;
          case u'h': {
            int hour = FHour;
            if (FTwelveHours) hour = hour % 12 == 0 ? 12 : hour % 12;
            FOut += Padded(hour, count >= 2 ? 2 : 1);
            break;
          }
          case u's': FOut += Padded(FSecond, count >= 2 ? 2 : 1); break;
          default:
            if (IsMinutes(aIndex)) {
              FOut += Padded(FMinute, count >= 2 ? 2 : 1);
            } else {
              WriteMonth(count);
            }
            break;
        }
        break;
      case Elapsed: {
        const std::int64_t seconds = FTicks / FTicksPerSecond;
        const std::int64_t total = aToken.Letter == u'h' ? seconds / 3600 : aToken.Letter == u'm' ? seconds / 60 : seconds;
        FOut += Padded(total, count);
        break;
      }
      case AmPm: {
        const std::u16string_view text = aToken.Text;
        const std::size_t slash = text.find(u'/');
        FOut += FHour < 12 ? text.substr(0, slash) : text.substr(slash + 1);
        break;
      }
      case SecondFraction: {
        std::u16string digits = Padded(FSecondTicks, FSecondDigits);
        FOut += FLocale.DecimalSeparator + digits.substr(0, static_cast<std::size_t>(std::min(count, FSecondDigits)));
        break;
      }
      default: FOut += aToken.Text; break;
    }
  }

  void WriteDay(int aCount) {
    if (aCount <= 2) {
      FOut += Padded(FDay.Day, aCount);
    } else {
      const auto weekday = static_cast<std::size_t>(FDay.Weekday);
      FOut += aCount == 3 ? FLocale.ShortDayNames[weekday] : FLocale.LongDayNames[weekday];
    }
  }

  void WriteMonth(int aCount) {
    const auto month = static_cast<std::size_t>(FDay.Month - 1);
    switch (aCount) {
      case 1:
      case 2: FOut += Padded(FDay.Month, aCount); break;
      case 3: FOut += FLocale.ShortMonthNames[month]; break;
      case 5: FOut += FLocale.LongMonthNames[month].substr(0, 1); break;
      default: FOut += FLocale.LongMonthNames[month]; break;
    }
  }

  const TFormatSection& FSection;
  const TXlsNumberLocale& FLocale;
  std::u16string FOut;
  TCalendarDay FDay;
  std::int64_t FTicks = 0;
  std::int64_t FTicksPerSecond = 1;
  std::int64_t FSecondTicks = 0;
  int FSecondDigits = 0;
  int FHour = 0;
  int FMinute = 0;
  int FSecond = 0;
  bool FTwelveHours = false;
};

// ---- Texts -------------------------------------------------------------------------------

std::u16string WriteText(const TFormatSection& aSection, std::u16string_view aText) {
  std::u16string out;
  for (const TFormatToken& token : aSection.Tokens) {
    if (token.Kind == Text) {
      out += aText;
    } else if (token.Kind == Literal) {
      out += token.Text;
    }
  }
  return out;
}

// ---- Sections ----------------------------------------------------------------------------

// The section a number takes, and whether its sign is shown: a section of
// its own for negative numbers shows none.
struct TChosenSection {
  const TFormatSection* Section = nullptr;
  bool Signed = true;
};

TChosenSection ChooseSection(const std::vector<TFormatSection>& aSections, double aValue) {
  // The fourth section is for texts.
  const std::size_t numeric = std::min<std::size_t>(aSections.size(), 3);
  const bool conditional = aSections[0].Condition || (numeric > 1 && aSections[1].Condition);
  if (conditional) {
    for (std::size_t i = 0; i < std::min<std::size_t>(numeric, 2); ++i) {
      const auto& condition = aSections[i].Condition;
      if (!condition || condition->Holds(aValue)) return {&aSections[i], !(condition && condition->OnlyNegative())};
    }
    if (numeric == 3) return {&aSections[2], true};
    return {};
  }
  if (aValue < 0 && numeric >= 2) return {&aSections[1], false};
  if (aValue == 0 && numeric >= 3) return {&aSections[2], false};
  return {&aSections[0], true};
}

}  // namespace

std::u16string XlsGeneralText(double aValue, const TXlsNumberLocale& aLocale) {
  if (!std::isfinite(aValue)) return u"#NUM!";
  const std::u16string magnitude = GeneralMagnitude(aValue, aLocale);
  return aValue < 0 && magnitude != u"0" ? u"-" + magnitude : magnitude;
}

TXlsShownValue XlsShownNumber(std::u16string_view aCode, double aValue, bool aDate1904,
                              const TXlsNumberLocale& aLocale, const TXlsTextFits& aFits) {
  if (!std::isfinite(aValue)) return {u"#NUM!", std::nullopt};
  const std::vector<TFormatSection> sections = ParseFormatCode(aCode);
  const TChosenSection chosen = ChooseSection(sections, aValue);
  // No section for the value: the spreadsheet fills the cell with #.
  if (chosen.Section == nullptr) return {XlsGeneralText(aValue, aLocale), std::nullopt};
  const TFormatSection& section = *chosen.Section;
  const double magnitude = std::fabs(aValue);
  const auto signedText = [&](std::u16string aText) {
    return chosen.Signed && aValue < 0 && !section.Empty() ? u"-" + aText : aText;
  };
  switch (section.Kind()) {
    case TSectionKind::DateTime: {
      const std::int64_t firstDay = aDate1904 ? Days1904 : 0;
      if (aValue < 0 || aValue + static_cast<double>(firstDay) >= LastSerialDay + 1) {
        return {XlsGeneralText(aValue, aLocale), section.ColorIndex};
      }
      return {TDateTimeWriter(section, aLocale).Write(aValue, firstDay), section.ColorIndex};
    }
    case TSectionKind::Fraction: return {signedText(TFractionWriter(section, aLocale).Write(magnitude)), section.ColorIndex};
    default: break;
  }
  // General shows as many of its digits as its cell holds.
  std::u16string text;
  for (int digits = GeneralDigits; digits >= 1; --digits) {
    text = signedText(section.Kind() == TSectionKind::Text
                          ? WriteText(section, GeneralMagnitude(magnitude, aLocale, digits))
                          : TNumberWriter(section, aLocale, digits).Write(magnitude));
    const bool general = section.Has(General) || section.Kind() == TSectionKind::Text;
    if (!general || !aFits || aFits(text)) break;
  }
  return {std::move(text), section.ColorIndex};
}

TXlsShownValue XlsShownText(std::u16string_view aCode, std::u16string_view aText) {
  const std::vector<TFormatSection> sections = ParseFormatCode(aCode);
  const TFormatSection* section = nullptr;
  if (sections.size() >= 4) {
    section = &sections[3];
  } else if (sections.size() == 1 && sections[0].Has(Text)) {
    section = &sections[0];
  }
  if (section == nullptr) return {std::u16string(aText), std::nullopt};
  return {WriteText(*section, aText), section->ColorIndex};
}

}  // namespace platform
