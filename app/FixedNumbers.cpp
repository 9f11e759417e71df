#include "app/FixedNumbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dz {
namespace {

constexpr int kExponentDigits = 4;
constexpr int kMantissaDecimals = 14;

// Large enough for any double in fixed notation with a few dozen decimals.
using TNumberBuffer = std::array<char, 400>;

}  // namespace

std::string FixedText(double value, int width, int decimals) {
  TNumberBuffer buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  std::string text(buffer.data(), result.ptr);
  if (std::ssize(text) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string ExponentText(double value) {
  // The largest doubles round up, in 15 digits, past the largest double, and
  // such a text would not read back; they are written as the largest
  // 15-digit number that does.
  constexpr double kLargestWritten = 1.79769313486231e308;
  if (std::isfinite(value)) value = std::clamp(value, -kLargestWritten, kLargestWritten);
  TNumberBuffer buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific, kMantissaDecimals);
  const std::string scientific(buffer.data(), result.ptr);  // "-3.00000000000000e-02"
  const std::size_t e = scientific.find('e');
  const bool negative = scientific.front() == '-';
  std::string text = negative ? scientific.substr(0, e) : " " + scientific.substr(0, e);
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string digits = std::to_string(std::abs(exponent));
  if (std::ssize(digits) < kExponentDigits) digits.insert(0, kExponentDigits - digits.size(), '0');
  text += exponent < 0 ? "E-" : "E+";
  text += digits;
  return text;
}

}  // namespace dz
