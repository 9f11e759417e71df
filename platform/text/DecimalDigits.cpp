/*
 * Turns a real into decimal digits through std::to_chars, then rounds those digits as text, so a
 * second cut works on characters and not on the binary value. Both steps end by stripping trailing
 * zeros, which keeps one form for each value: no digits and Point 0 for zero.
 */
#include "platform/text/DecimalDigits.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace platform {

void StripTrailingZeros(TDecimalDigits& aDigits) {
  while (!aDigits.Digits.empty() && aDigits.Digits.back() == '0') aDigits.Digits.pop_back();
  if (aDigits.Digits.empty()) aDigits.Point = 0;
}

TDecimalDigits DecimalDigitsOf(double aValue, int aSignificant) {
  TDecimalDigits d;
  aValue = std::fabs(aValue);
  if (aValue == 0 || !std::isfinite(aValue)) return d;
  std::array<char, 40> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), aValue,
                                    std::chars_format::scientific, aSignificant - 1);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t e = text.find('e');
  for (const char c : text.substr(0, e)) {
    if (c != '.') d.Digits += c;
  }
  int exponent = 0;
  const std::string_view exponentText = text.substr(e + 1);
  // from_chars accepts a minus sign but no plus, so the plus is skipped.
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);
  // Scientific form has one digit before its point, Digits has none: 1234.5 at five digits prints
  // 1.2345e+03 and gives Point 4.
  d.Point = exponent + 1;
  StripTrailingZeros(d);
  return d;
}

void RoundDecimalDigits(TDecimalDigits& aDigits, int aCount) {
  std::string& digits = aDigits.Digits;
  if (digits.empty() || aCount >= static_cast<int>(digits.size())) return;
  if (aCount < 0) {
    aDigits = {};
    return;
  }
  const bool up = digits[static_cast<std::size_t>(aCount)] >= '5';
  digits.resize(static_cast<std::size_t>(aCount));
  // The carry turns nines into zeros. With 996, Point 1 and a count of 2, it runs off the front:
  // 100, Point 2, stripped to 1.
  if (up) {
    int i = aCount - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
      ++aDigits.Point;
    }
  }
  StripTrailingZeros(aDigits);
}

}  // namespace platform
