#pragma once
// Numbers as their decimal digits, for the writers that show them in
// pictures: a real taken at a number of significant digits, rounded half
// away from zero where the picture cuts it, never through the C library's
// locale.

#include <string>

namespace platform {

// A magnitude as decimal digits: 0.D1D2... times ten to the power Point;
// no digits for zero.
struct TDecimalDigits {
  std::string Digits;
  int Point = 0;

  bool IsZero() const { return Digits.empty(); }
  // The digit at aIndex from the first, '0' beyond either end.
  char At(int aIndex) const {
    return aIndex >= 0 && aIndex < static_cast<int>(Digits.size()) ? Digits[static_cast<std::size_t>(aIndex)] : '0';
  }
};

void StripTrailingZeros(TDecimalDigits& aDigits);
// The magnitude of a finite value at aSignificant digits (1 to 17); none
// for zero and for a value that is not finite.
TDecimalDigits DecimalDigitsOf(double aValue, int aSignificant);
// Keeps the first aCount digits, rounding half away from zero; a count
// below 0 leaves zero.
void RoundDecimalDigits(TDecimalDigits& aDigits, int aCount);

}  // namespace platform
