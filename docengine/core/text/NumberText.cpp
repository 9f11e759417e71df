/*
 * Reads integers and reals from text, and writes numbers as letters or Roman numerals. The readers
 * report failure by returning false and store a result only on success, so a caller's old value
 * survives bad input. UTF-16 overloads convert to UTF-8 and use the same parsers. Only the reader
 * of reals depends on the locale.
 */
#include "docengine/core/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "docengine/core/text/AnsiText.h"
#include "platform/system/Locale.h"

namespace quib {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Blanks are skipped only in front, so "12 " is refused. The sign comes before the hexadecimal
// prefix: "-$10" is -16.
bool TryStringToInt(std::string_view text, std::int32_t& value) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t magnitude = 0;
  if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(text.front() == '$' ? 1 : 2);
    // Eight digits fill 32 bits, so the sum below cannot overflow. A prefix alone is refused.
    if (text.empty() || text.size() > 8) return false;
    for (const char c : text) {
      const int digit = HexValue(c);
      if (digit < 0) return false;
      magnitude = magnitude * 16 + digit;
    }
    // Hexadecimal gives the 32 bits of the value ("$FFFFFFFF" is -1).
    const auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    // Negating as unsigned keeps "-$80000000" defined; the lowest 32-bit value has no positive
    // counterpart.
    value = negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(bits)) : bits;
    return true;
  }
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
    magnitude = magnitude * 10 + (c - '0');
    // One more than the maximum passes here because "-2147483648" needs it; the check after the
    // loop refuses it without the minus. Testing at every digit also keeps long input from
    // overflowing the 64-bit sum.
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
  }
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(signedValue);
  return true;
}

bool TryStringToInt(std::u16string_view text, std::int32_t& value) {
  return TryStringToInt(UnicodeToUtf8(text), value);
}

std::int32_t StrToIntDefault(std::string_view text, std::int32_t defaultValue) {
  std::int32_t value = 0;
  return TryStringToInt(text, value) ? value : defaultValue;
}

std::int32_t StrToIntDefault(std::u16string_view text, std::int32_t defaultValue) {
  return StrToIntDefault(UnicodeToUtf8(text), defaultValue);
}

bool TryStringToFloat(std::string_view text, double& value) {
  const std::string& separator = platform::CurrentLocale().DecimalSeparator;
  text = TrimBlanks(text);
  // Rewritten with a point for the locale-free parser, after checking the shape.
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // A leading "+" is dropped because std::from_chars does not accept one.
    if (text[i] == '-') plain += '-';
    ++i;
  }
  int digits = 0;
  while (i < text.size() && IsDigit(text[i])) plain += text[i++], ++digits;
  if (!separator.empty() && text.substr(i).starts_with(separator)) {
    plain += '.';
    // The separator is a string and may take several bytes in UTF-8, so its whole length is
    // skipped.
    i += separator.size();
    while (i < text.size() && IsDigit(text[i])) plain += text[i++], ++digits;
  }
  // Digits on both sides count together: with a comma as separator, "5," and ",5" pass but ","
  // alone does not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    int exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) plain += text[i++], ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  // Anything left over, such as a second separator or a grouping mark, refuses the text.
  if (i != text.size()) return false;
  double parsed = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
  // Catches numbers of valid shape that do not fit, such as "1E999".
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool TryStringToFloat(std::u16string_view text, double& value) {
  return TryStringToFloat(UnicodeToUtf8(text), value);
}

std::string IntToLetters(std::int64_t n) {
  std::string letters;
  while (n > 0) {
    // There is no letter for zero, so one is subtracted before each division to map 1..26 to
    // "A".."Z". 28 gives "B" and leaves 1, which gives "A" in front: "AB".
    const std::int64_t d = (n - 1) % 26;
    n = (n - 1) / 26;
    letters.insert(letters.begin(), static_cast<char>('A' + d));
  }
  return letters;
}

std::string IntToRoman(std::int64_t n) {
  constexpr std::int64_t RomanLimit = 4000;
  if (n == 0) return {};
  if (n < 0 || n >= RomanLimit) return std::to_string(n);
  // One, five and ten of the hundreds, tens and units.
  struct Letters {
    char One, Five, Ten;
  };
  // The rows match divisors 100, 10 and 1. Thousands are written separately as up to three "M",
  // which is why the limit is 4000.
  constexpr Letters Places[] = {{'C', 'D', 'M'}, {'X', 'L', 'C'}, {'I', 'V', 'X'}};
  std::string roman(static_cast<std::size_t>(n / 1000), 'M');
  std::int64_t divisor = 100;
  for (const Letters& place : Places) {
    // 1994 starts with "M", then its digits 9, 9 and 4 give "CM", "XC" and "IV".
    const int digit = static_cast<int>(n / divisor % 10);
    divisor /= 10;
    if (digit == 9) {
      roman += place.One;
      roman += place.Ten;
    } else if (digit == 4) {
      roman += place.One;
      roman += place.Five;
    } else {
      if (digit >= 5) roman += place.Five;
      // The rest above five is repeated: 8 is "V" and three "I", while 0 and 5 add none.
      roman.append(static_cast<std::size_t>(digit % 5), place.One);
    }
  }
  return roman;
}

}  // namespace quib
