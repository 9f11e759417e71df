/*
 * Turns arithmetic faults into EMathError exceptions, so that a bad operand or result stops a
 * calculation where it arises. The Real... functions test their operands first, because the
 * finished result alone cannot tell a zero divisor from an overflow, and then pass the result
 * through CheckedReal. TFloatFaultWatch serves unchecked stretches instead, through the
 * floating-point status flags.
 */
#include "models/FloatFaults.h"

#include <array>
#include <cfenv>
#include <string>

namespace dz {
namespace {

struct FaultEntry {
  TMathFault fault;
  std::string_view text;
};

constexpr std::array kFaultTexts{
    FaultEntry{TMathFault::mfDivisionByZero, "Division by zero"},
    FaultEntry{TMathFault::mfFloatDivisionByZero, "Floating point division by zero"},
    FaultEntry{TMathFault::mfOverflow, "Floating point overflow"},
    FaultEntry{TMathFault::mfInvalidOperation, "Invalid floating point operation"},
};

}  // namespace

std::string_view MathFaultText(TMathFault fault) {
  for (const auto& entry : kFaultTexts) {
    if (entry.fault == fault) return entry.text;
  }
  // A value missing from the table gets the last entry's text, so the invalid-operation entry has
  // to stay last.
  return kFaultTexts.back().text;
}

EMathError::EMathError(TMathFault fault)
    : std::runtime_error(std::string(MathFaultText(fault))), FFault(fault) {}

void RaiseMathFault(TMathFault fault) { throw EMathError(fault); }

void RaiseNonFinite(double x) {
  RaiseMathFault(std::isnan(x) ? TMathFault::mfInvalidOperation : TMathFault::mfOverflow);
}

namespace {
constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}  // namespace

// Only the three fault flags are watched and given back; reading them is
// cheap, clearing and raising are not, so both happen only when needed.
TFloatFaultWatch::TFloatFaultWatch() : FCallerFlags(std::fetestexcept(kFaultFlags)) {
  if (FCallerFlags != 0) std::feclearexcept(FCallerFlags);
}

TFloatFaultWatch::~TFloatFaultWatch() {
  const int flagged = std::fetestexcept(kFaultFlags);
  if (flagged == FCallerFlags) return;
  // Only the differences are touched: if the caller had overflow set and the stretch flagged
  // invalid, invalid is cleared and overflow raised again.
  std::feclearexcept(flagged & ~FCallerFlags);
  std::feraiseexcept(FCallerFlags & ~flagged);
}

bool TFloatFaultWatch::FaultFlagged() const { return std::fetestexcept(kFaultFlags) != 0; }

void RaiseDivisionFault(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) RaiseMathFault(TMathFault::mfInvalidOperation);
  // 0/0 is an invalid operation, 1/0 a division by zero; what remains is a quotient such as
  // 1e300/1e-10, which overflows.
  if (b == 0.0) RaiseMathFault(a == 0.0 ? TMathFault::mfInvalidOperation : TMathFault::mfFloatDivisionByZero);
  RaiseNonFinite(a / b);
}

double RealPower(double base, double exponent) {
  if (std::isnan(base) || std::isnan(exponent)) RaiseMathFault(TMathFault::mfInvalidOperation);
  // std::pow would give an infinity here, which CheckedReal would report as an overflow.
  if (base == 0.0 && exponent < 0.0) RaiseMathFault(TMathFault::mfFloatDivisionByZero);
  if (base < 0.0 && exponent != std::trunc(exponent)) {
    RaiseMathFault(TMathFault::mfInvalidOperation);
  }
  return CheckedReal(std::pow(base, exponent));
}

double RealIntPower(double base, int exponent) {
  if (std::isnan(base)) RaiseMathFault(TMathFault::mfInvalidOperation);
  double result = 1.0;
  double factor = base;
  // Negating as unsigned keeps the lowest int valid. For exponent 5 the result takes base, the
  // factor is squared twice to base⁴, and the product is base⁵.
  for (unsigned n = exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent); n > 0;) {
    while ((n & 1u) == 0) {
      n >>= 1;
      factor *= factor;
    }
    --n;
    result *= factor;
  }
  if (exponent < 0) return RealDivide(1.0, result);
  return CheckedReal(result);
}

double RealExp(double x) {
  if (std::isnan(x)) RaiseMathFault(TMathFault::mfInvalidOperation);
  return CheckedReal(std::exp(x));
}

double RealLn(double x) {
  if (std::isnan(x) || x < 0.0) RaiseMathFault(TMathFault::mfInvalidOperation);
  // Tested apart because the logarithm of zero is reported as a division by zero, not as an
  // overflow.
  if (x == 0.0) RaiseMathFault(TMathFault::mfFloatDivisionByZero);
  return std::log(x);
}

}  // namespace dz
