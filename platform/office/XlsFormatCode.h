#pragma once
// A spreadsheet number format code read into its sections and their
// tokens, for the writers of XlsNumberFormat: what each character of a
// section stands for (a digit place, a date letter, literal text ...), the
// colour and the condition in its brackets, and what kind of picture the
// section is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xls {

enum class TFormatTokenKind : std::uint8_t {
  Literal,      // Text as it stands
  Digit,        // a digit place: Letter 0, # or ?
  Point,        // the first point of a number picture; later ones are literal
  Comma,        // grouping or scaling by thousands, by where it stands
  Percent,      // "%": the value times 100, and the sign
  Exponent,     // "E+" "E-" "e+" "e-": Letter the E as written, Sign + or -
  Slash,        // "/" of a fraction
  Denominator,  // a fraction's fixed denominator: Count
  Text,         // "@"
  General,      // "General"
  DatePart,     // Count times Letter (y m d h s, lower case)
  Elapsed,      // "[h]" "[mm]" "[ss]": Count times Letter
  AmPm,         // "AM/PM" or "A/P" as written, in Text
  SecondFraction,  // a point and Count zeros after the seconds
};

struct TFormatToken {
  TFormatTokenKind Kind = TFormatTokenKind::Literal;
  std::u16string Text;
  char16_t Letter = 0;
  char16_t Sign = 0;
  int Count = 0;
};

enum class TCompare : std::uint8_t { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

struct TFormatCondition {
  TCompare Compare = TCompare::Equal;
  double Bound = 0;
  bool Holds(double aValue) const;
  // Only negative values meet it: the section shows them without a sign,
  // as a section for negative numbers does.
  bool OnlyNegative() const;
};

enum class TSectionKind : std::uint8_t { Number, Fraction, DateTime, Text };

struct TFormatSection {
  std::vector<TFormatToken> Tokens;
  std::optional<std::uint16_t> ColorIndex;
  std::optional<TFormatCondition> Condition;

  bool Empty() const { return Tokens.empty(); }
  bool Has(TFormatTokenKind aKind) const;
  TSectionKind Kind() const;
};

// The sections of a code, at most four ("General" for an empty code).
std::vector<TFormatSection> ParseFormatCode(std::u16string_view aCode);

}  // namespace platform::xls
