#pragma once
// The calculator never lets an infinity or a NaN flow on: every fault that the
// hardware would flag is checked explicitly and thrown with the text a user of
// the program has always seen for it.

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace dz {

enum class TMathFault {
  mfDivisionByZero,       // complex or tolerance-tested division
  mfFloatDivisionByZero,  // real division by exactly zero
  mfOverflow,
  mfInvalidOperation,
};

std::string_view MathFaultText(TMathFault fault);

class EMathError : public std::runtime_error {
 public:
  explicit EMathError(TMathFault fault);
  TMathFault Fault() const { return FFault; }

 private:
  TMathFault FFault;
};

[[noreturn]] void RaiseMathFault(TMathFault fault);

// The result of a real operation: NaN is an invalid operation, an infinity an overflow.
[[noreturn]] void RaiseNonFinite(double x);

inline double CheckedReal(double x) {
  // One comparison on the common path: false for both NaN and infinity.
  if (!(std::fabs(x) <= std::numeric_limits<double>::max())) [[unlikely]] RaiseNonFinite(x);
  return x;
}

// The fault of a real division whose quotient is not finite.
[[noreturn]] void RaiseDivisionFault(double a, double b);

// Real division; only an exact zero divisor is a fault here (the complex type
// has its own tolerance test). A finite quotient means that neither operand
// is NaN and the divisor is not zero, so one comparison covers the common path.
inline double RealDivide(double a, double b) {
  const double quotient = a / b;
  if (!(std::fabs(quotient) <= std::numeric_limits<double>::max())) [[unlikely]] RaiseDivisionFault(a, b);
  return quotient;
}

// An ordered comparison that meets a NaN is an invalid operation.
inline void CheckOrdered(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) RaiseMathFault(TMathFault::mfInvalidOperation);
}

// Watches a stretch of arithmetic that runs without a check per operation:
// clears the IEEE flags of an invalid operation, a division by zero and an
// overflow when made, tells whether one of them has been flagged since, and
// gives the caller's flags back when it goes. Such a stretch must not
// store a result anywhere a fault could leave it; when a fault is flagged, the
// checked arithmetic runs again to raise it where it arises, with its text.
class TFloatFaultWatch {
 public:
  TFloatFaultWatch();
  ~TFloatFaultWatch();
  TFloatFaultWatch(const TFloatFaultWatch&) = delete;
  TFloatFaultWatch& operator=(const TFloatFaultWatch&) = delete;

  bool FaultFlagged() const;

 private:
  int FCallerFlags = 0;
};

inline double RealSqrtChecked(double x) {
  if (!(x >= 0.0)) [[unlikely]] RaiseMathFault(TMathFault::mfInvalidOperation);  // negative or NaN
  return std::sqrt(x);
}

double RealPower(double base, double exponent);
// base^n for a whole exponent, by repeated squaring.
double RealIntPower(double base, int exponent);
double RealExp(double x);
double RealLn(double x);

}  // namespace dz
