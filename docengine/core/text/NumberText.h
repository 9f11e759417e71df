#pragma once
// Numbers read from text, and page numbers written as letters or Roman
// numerals. 8-bit texts are UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

// A 32-bit integer: optional leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits after "$" or "0x" (up to eight, taken as the
// 32 bits of the value). False for anything else, or a value out of range.
bool TryStringToInt(std::string_view text, std::int32_t& value);
bool TryStringToInt(std::u16string_view text, std::int32_t& value);
std::int32_t StrToIntDefault(std::string_view text, std::int32_t defaultValue);
std::int32_t StrToIntDefault(std::u16string_view text, std::int32_t defaultValue);

// A real with the locale's decimal separator: optional blanks around, an
// optional sign, digits with at most one separator, an optional exponent
// ("E" or "e", optional sign, digits). False for anything else, and for
// values beyond the range of a double.
bool TryStringToFloat(std::string_view text, double& value);
bool TryStringToFloat(std::u16string_view text, double& value);

// 1 -> "A", 26 -> "Z", 27 -> "AA", 703 -> "AAA"; empty for 0 and below.
std::string IntToLetters(std::int64_t n);
// Upper-case Roman numeral for 1 to 3999; decimal digits from 4000 on and
// for negative numbers; empty for 0.
std::string IntToRoman(std::int64_t n);

}  // namespace quib
