#pragma once
// Real numbers as text: the general form, picture formats and the
// locale-free form of PDF numbers. Never through the C library's locale:
// the separators are given, or the platform locale's. Texts are UTF-8.
//
// A picture has up to three sections separated by ";" (positive; negative;
// zero). A missing or empty negative section uses the positive one with a
// leading "-"; the zero section serves a value that rounds to zero. In a
// section: "0" a digit or a zero, "#" a digit or nothing, the first "." the
// decimal separator, "," anywhere groups the integer digits in thousands,
// "E+" "E-" "e+" "e-" followed by zeros a scientific form with at least that
// many exponent digits ("+" writes the sign of positive exponents too), text
// in double or single quotes as it stands, any other character as itself.
// Values are taken at 15 significant digits and rounded half away from zero.

#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

struct TNumberSeparators {
  std::string Decimal = ".";
  std::string Thousand;
};

// The separators of the platform locale.
TNumberSeparators LocaleNumberSeparators();

std::string FormatFloat(std::string_view format, double value, const TNumberSeparators& separators);
// With the locale's separators.
std::string FormatFloat(std::string_view format, double value);

// An integer of any width with a picture, every digit as it is: a real
// keeps 15 of them, an identifier or an amount may have 19 or 20.
std::string FormatWholeNumber(std::string_view format, bool negative, std::uint64_t magnitude,
                              const TNumberSeparators& separators);
std::string FormatWholeNumber(std::string_view format, bool negative, std::uint64_t magnitude);

// Up to 15 significant digits, no trailing zeros; the scientific form
// ("1.5E20", "1E-5") from an exponent of 15 up or below -4.
std::string FloatToStr(double value, const TNumberSeparators& separators);
std::string FloatToStr(double value);

// "0.###" with "." whatever the locale: at most three decimals, no trailing
// zeros, no separator for whole numbers. A value that is not finite raises
// "042" naming it ("NAN", "INF", "-INF").
std::string FloatToDotStr(double value);

}  // namespace quib
