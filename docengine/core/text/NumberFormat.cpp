/*
 * Formats numbers either in a general form or by a picture. For a picture, the format is split
 * into sections, one is chosen by sign, AnalyseSection counts its placeholders, LayOutDigits
 * rounds the digits to fit them, and SectionWriter walks the section again to write the text. The
 * two walks must agree on what is quoted, what is an exponent and which characters are
 * placeholders, or digits land in the wrong places. Reals enter with 15 significant digits, whole
 * numbers with all of theirs, and both then share the same path.
 */
#include "docengine/core/text/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "platform/system/Locale.h"
#include "platform/text/DecimalDigits.h"

namespace quib {
namespace {

// A double can give back any decimal of 15 digits, so 0.1 prints as 0.1 without binary noise.
constexpr int SignificantDigits = 15;

using DecimalDigits = platform::TDecimalDigits;

// The magnitude of a finite value at 15 significant digits.
DecimalDigits ToDecimalDigits(double value) { return platform::DecimalDigitsOf(value, SignificantDigits); }

void RoundToDigits(DecimalDigits& d, int count) { platform::RoundDecimalDigits(d, count); }

std::string SpecialValueText(double value) {
  // NaN is tested first because it compares false with everything and would otherwise come out as
  // "INF".
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// ---- picture sections ----

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The end of the quoted text starting at `i` (one past the closing quote).
std::size_t QuoteEnd(std::string_view s, std::size_t i) {
  // Only the same mark closes the text, so a single quote may stand inside double quotes. Unclosed
  // text runs to the end of the view.
  const std::size_t close = s.find(s[i], i + 1);
  return close == std::string_view::npos ? s.size() : close + 1;
}

// An "E" without a sign after it is ordinary text.
bool IsExponentAt(std::string_view s, std::size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// Gives at least one section, even for an empty format, which lets callers read sections[0]
// unchecked. A ";" inside quotes does not split. The views point into `format`, which must outlive
// them.
std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < format.size()) {
    if (IsQuote(format[i])) {
      i = QuoteEnd(format, i);
    } else if (format[i] == ';') {
      sections.push_back(format.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

struct SectionLayout {
  int IntPlaces = 0;       // placeholders before the point
  int IntMinDigits = 0;    // from the first "0" before the point
  int FracPlaces = 0;      // placeholders after the point
  int FracMinDigits = 0;   // up to the last "0" after the point
  bool Thousands = false;
  bool Scientific = false;
  int ExponentDigits = 0;
};

// Counts what the writer needs to know in advance, since integer digits are placed from the right.
// Nothing after the exponent counts as a placeholder, matching exponentDone_ in SectionWriter.
SectionLayout AnalyseSection(std::string_view s) {
  SectionLayout layout;
  bool afterPoint = false;
  int firstIntZero = -1;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (IsQuote(c)) {
      i = QuoteEnd(s, i);
      continue;
    }
    if (IsExponentAt(s, i) && !layout.Scientific) {
      layout.Scientific = true;
      i += 2;
      while (i < s.size() && s[i] == '0') ++layout.ExponentDigits, ++i;
      continue;
    }
    if (!layout.Scientific) {
      if (c == '0' || c == '#') {
        if (afterPoint) {
          ++layout.FracPlaces;
          // Overwritten at each "0", so the last one decides: "0.0#0#" has four places and a
          // minimum of three.
          if (c == '0') layout.FracMinDigits = layout.FracPlaces;
        } else {
          if (c == '0' && firstIntZero < 0) firstIntZero = layout.IntPlaces;
          ++layout.IntPlaces;
        }
      } else if (c == '.') {
        afterPoint = true;
      } else if (c == ',') {
        layout.Thousands = true;
      }
    }
    ++i;
  }
  // Every place from the first "0" on is required: "#00#" has four places, the first "0" at index
  // 1, and so a minimum of three digits.
  if (firstIntZero >= 0) layout.IntMinDigits = layout.IntPlaces - firstIntZero;
  return layout;
}

// The digits of a value as the section lays them out.
struct SectionDigits {
  std::string Integer;
  std::string Fraction;
  int Exponent = 0;
  // Tells whether the value is zero after rounding to this section, not before.
  bool Zero = true;
};

// With "0.0##", 1.5 is laid out as "500" and cut to "5", while 2 gives "000" and keeps one "0".
void TrimFraction(std::string& fraction, int minDigits) {
  while (static_cast<int>(fraction.size()) > minDigits && fraction.back() == '0') fraction.pop_back();
}

// `d` is a copy because rounding changes it. Its value is 0.DIGITS times ten to the power Point,
// so 12.5 is "125" with Point 2. The loops may ask At for places outside the stored digits, and
// these have to read as "0".
SectionDigits LayOutDigits(const SectionLayout& layout, DecimalDigits d) {
  SectionDigits out;
  if (layout.Scientific) {
    const int intDigits = std::max(layout.IntPlaces, 1);
    // Rounding comes before the exponent is taken, because a carry moves the point: 9.996 in
    // "0.00E+0" becomes 10.0 and must show as "1.00E+1".
    RoundToDigits(d, intDigits + layout.FracPlaces);
    out.Zero = d.IsZero();
    if (!out.Zero) {
      // 12345 has Point 5, so "0.00E+00" gets exponent 4 and "1.23E+04", and two integer places
      // would get exponent 3.
      out.Exponent = d.Point - intDigits;
      for (int i = 0; i < intDigits; ++i) out.Integer += d.At(i);
    }
    for (int i = 0; i < layout.FracPlaces; ++i) out.Fraction += d.At(intDigits + i);
  } else {
    // The count can be zero or negative for small values: 0.004 has Point -2, so one decimal asks
    // for -1 digits and nothing may remain.
    RoundToDigits(d, d.Point + layout.FracPlaces);
    out.Zero = d.IsZero();
    for (int i = 0; i < d.Point; ++i) out.Integer += d.At(i);
    for (int i = 0; i < layout.FracPlaces; ++i) out.Fraction += d.At(d.Point + i);
  }
  // Fills up to the required places, so 7 in "000" becomes "007". A zero value has no integer
  // digits before this step.
  if (static_cast<int>(out.Integer.size()) < layout.IntMinDigits) {
    out.Integer.insert(0, static_cast<std::size_t>(layout.IntMinDigits) - out.Integer.size(), '0');
  }
  TrimFraction(out.Fraction, layout.FracMinDigits);
  return out;
}

// Writes one section for a magnitude whose digits are already laid out.
class SectionWriter {
 public:
  // Keeps references only, so all three arguments must outlive the writer. The progress fields are
  // not reset, so an object serves for one Write.
  SectionWriter(const SectionLayout& layout, const SectionDigits& digits, const TNumberSeparators& separators)
      : layout_(layout), digits_(digits), separators_(separators) {}

  std::string Write(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (IsQuote(c)) {
        const std::size_t end = QuoteEnd(s, i);
        // Leaves out the closing quote only if there is one. The length test keeps a lone quote at
        // the end from counting as its own closing mark, which would make the length below wrap
        // around.
        const std::size_t closing = end - ((end > i + 1 && s[end - 1] == c) ? 1 : 0);
        out_.append(s.substr(i + 1, closing - (i + 1)));
        i = end;
        continue;
      }
      if (!exponentDone_ && IsExponentAt(s, i)) {
        WritePendingInteger();
        WriteExponent(c, s[i + 1]);
        // The zeros were counted as the exponent's minimum width and must not appear as text.
        i += 2;
        while (i < s.size() && s[i] == '0') ++i;
        // From here on every unquoted character is written as it stands, even "0" and "#".
        exponentDone_ = true;
        continue;
      }
      if (!exponentDone_ && (c == '0' || c == '#')) {
        if (afterPoint_) {
          WriteFractionPlace();
        } else {
          WriteIntegerPlace();
        }
      } else if (!exponentDone_ && c == '.' && !afterPoint_) {
        WritePendingInteger();
        afterPoint_ = true;
        // No separator is left dangling: 2 in "0.###" is "2". A second "." in the section is plain
        // text.
        if (!digits_.Fraction.empty()) out_ += separators_.Decimal;
      } else if (!exponentDone_ && c == ',') {
        // Only switches grouping on.
      } else {
        out_ += c;
      }
      ++i;
    }
    return out_;
  }

 private:
  // The integer digits fill the placeholders from the right; digits beyond
  // them all go at the first placeholder.
  void WriteIntegerPlace() {
    // With four places, 1234567 puts "1234" at the first and one digit at each other place. For 42
    // the first two places compute a negative `last` and write nothing. Text between places keeps
    // its position, so 12345 in "00-00" is "123-45".
    const int length = static_cast<int>(digits_.Integer.size());
    const int fromRight = layout_.IntPlaces - intPlace_;
    const int last = length - fromRight;
    const int first = intPlace_ == 0 ? 0 : last;
    for (int j = std::max(first, 0); j <= last; ++j) WriteIntegerDigit(j);
    ++intPlace_;
  }

  // A section without integer placeholders still shows the integer digits,
  // just before the decimal separator or the exponent; one without any
  // placeholder shows only its text.
  void WritePendingInteger() {
    // In ".0E+0" both the point and the exponent call this, and the flag keeps the digits from
    // appearing twice.
    if (layout_.IntPlaces > 0 || integerWritten_) return;
    integerWritten_ = true;
    for (int j = 0; j < static_cast<int>(digits_.Integer.size()); ++j) WriteIntegerDigit(j);
  }

  void WriteIntegerDigit(int j) {
    const int length = static_cast<int>(digits_.Integer.size());
    out_ += digits_.Integer[static_cast<std::size_t>(j)];
    // Grouping counts the digits still to come, so it does not depend on the placeholders. Padding
    // zeros are grouped too: 7 in "0,000" is "0,007".
    const int remaining = length - 1 - j;
    if (layout_.Thousands && remaining > 0 && remaining % 3 == 0) out_ += separators_.Thousand;
  }

  // Places whose digit was trimmed write nothing but are still counted.
  void WriteFractionPlace() {
    if (fracPlace_ < static_cast<int>(digits_.Fraction.size())) {
      out_ += digits_.Fraction[static_cast<std::size_t>(fracPlace_)];
    }
    ++fracPlace_;
  }

  void WriteExponent(char letter, char sign) {
    out_ += letter;
    // A minus is shown whatever the picture's sign; with "E-00" exponent 4 is "E04" and -4 is
    // "E-04".
    if (digits_.Exponent < 0) {
      out_ += '-';
    } else if (sign == '+') {
      out_ += '+';
    }
    std::string number = std::to_string(std::abs(digits_.Exponent));
    if (static_cast<int>(number.size()) < layout_.ExponentDigits) {
      number.insert(0, static_cast<std::size_t>(layout_.ExponentDigits) - number.size(), '0');
    }
    out_ += number;
  }

  const SectionLayout& layout_;
  const SectionDigits& digits_;
  const TNumberSeparators& separators_;
  std::string out_;
  int intPlace_ = 0;
  int fracPlace_ = 0;
  bool afterPoint_ = false;
  bool exponentDone_ = false;
  bool integerWritten_ = false;
};

std::string WriteSection(std::string_view section, const DecimalDigits& magnitude,
                         const TNumberSeparators& separators, bool* isZero = nullptr) {
  const SectionLayout layout = AnalyseSection(section);
  const SectionDigits digits = LayOutDigits(layout, magnitude);
  if (isZero) *isZero = digits.Zero;
  return SectionWriter(layout, digits, separators).Write(section);
}

// A picture of a magnitude whose digits are known, with its sign.
std::string FormatDigits(const std::vector<std::string_view>& sections, bool negative, const DecimalDigits& magnitude,
                         const TNumberSeparators& separators) {
  // A negative section of its own supplies its own sign: -2.5 in "0.0;(0.0)" is "(2.5)".
  const bool ownNegativeSection = negative && sections.size() > 1 && !sections[1].empty();
  bool zero = false;
  std::string text = WriteSection(sections[ownNegativeSection ? 1 : 0], magnitude, separators, &zero);
  // Whether the value rounds to zero is known only after laying it out in the chosen section, so
  // that text may be thrown away here.
  if (zero) {
    // A value that rounds to zero shows no sign.
    const bool ownZeroSection = sections.size() > 2 && !sections[2].empty();
    // Writes a true zero, not the small value: 0.004 in "0.0;;0.000" gives "0.000".
    return WriteSection(sections[ownZeroSection ? 2 : 0], DecimalDigits{}, separators);
  }
  return negative && !ownNegativeSection ? "-" + text : text;
}

}  // namespace

TNumberSeparators LocaleNumberSeparators() {
  const platform::LocaleInfo& locale = platform::CurrentLocale();
  return {locale.DecimalSeparator, locale.ThousandSeparator};
}

std::string FormatFloat(std::string_view format, double value, const TNumberSeparators& separators) {
  if (!std::isfinite(value)) return SpecialValueText(value);
  const std::vector<std::string_view> sections = SplitSections(format);
  // An empty first section selects the general form, even when other sections follow.
  if (sections[0].empty()) return FloatToStr(value, separators);
  return FormatDigits(sections, value < 0, ToDecimalDigits(value), separators);
}

std::string FormatFloat(std::string_view format, double value) {
  return FormatFloat(format, value, LocaleNumberSeparators());
}

std::string FormatWholeNumber(std::string_view format, bool negative, std::uint64_t magnitude,
                              const TNumberSeparators& separators) {
  DecimalDigits digits;
  // Zero keeps the default digits. Otherwise 1200 becomes "12" with Point 4, the form the layout
  // expects, without passing through a double.
  if (magnitude != 0) {
    digits.Digits = std::to_string(magnitude);
    digits.Point = static_cast<int>(digits.Digits.size());
    platform::StripTrailingZeros(digits);
  }
  const std::vector<std::string_view> sections = SplitSections(format);
  if (sections[0].empty()) return (negative && magnitude != 0 ? "-" : "") + std::to_string(magnitude);
  return FormatDigits(sections, negative && magnitude != 0, digits, separators);
}

std::string FormatWholeNumber(std::string_view format, bool negative, std::uint64_t magnitude) {
  return FormatWholeNumber(format, negative, magnitude, LocaleNumberSeparators());
}

std::string FloatToStr(double value, const TNumberSeparators& separators) {
  if (!std::isfinite(value)) return SpecialValueText(value);
  const DecimalDigits d = ToDecimalDigits(value);
  if (d.IsZero()) return "0";
  std::string text = value < 0 ? "-" : "";
  const int digitCount = static_cast<int>(d.Digits.size());
  // Point is one more than the decimal exponent: 1E14 has Point 15 and is written out, 1E15 has 16
  // and is not. At the low end 0.0001 has Point -3 and stays fixed.
  if (d.Point > SignificantDigits || d.Point < -3) {
    text += d.Digits[0];
    if (digitCount > 1) text.append(separators.Decimal).append(d.Digits, 1);
    return text.append("E").append(std::to_string(d.Point - 1));
  }
  if (d.Point <= 0) {
    text.append("0").append(separators.Decimal);
    // 0.05 is "5" with Point -1, so one zero goes between the separator and the digits.
    text.append(static_cast<std::size_t>(-d.Point), '0').append(d.Digits);
    return text;
  }
  // Stored digits may end before the point: 1200 is "12" with Point 4, and At supplies the two
  // zeros.
  for (int i = 0; i < d.Point; ++i) text += d.At(i);
  if (digitCount > d.Point) {
    text.append(separators.Decimal).append(d.Digits, static_cast<std::size_t>(d.Point));
  }
  return text;
}

std::string FloatToStr(double value) { return FloatToStr(value, LocaleNumberSeparators()); }

std::string FloatToDotStr(double value) {
  // "NAN" and "INF" are no numbers to a reader of the file the text goes
  // into: refused before anything is written.
  if (!std::isfinite(value)) RaiseQuibError(TQuibMessage::InvalidPropertyValue, SpecialValueText(value));
  // Default separators give "." and no grouping. 1234.5678 becomes "1234.568", and -0.0004 becomes
  // "0" without a sign.
  return FormatFloat("0.###", value, TNumberSeparators{});
}

}  // namespace quib
