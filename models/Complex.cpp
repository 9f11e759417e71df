#include "models/Complex.h"

#include <cmath>
#include <limits>

#include "models/FloatFaults.h"

namespace dz {

bool ComplexAutoZero = true;

void SetComplexDefaults() { ComplexAutoZero = true; }

namespace {

// Beyond this real part tanh is ±1 to far better than the zero tolerance, and
// cosh/sinh would overflow long before the ratio stops being exactly the limit.
constexpr double kTanhSaturation = 20.0;

double Checked(double x) { return CheckedReal(x); }

}  // namespace

TComplex TComplex::Undefined() {
  return Create(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
}

TComplex TComplex::Sqr() const { return Create(Checked(Re * Re - Im * Im), Checked(2.0 * Re * Im)); }

TComplex TComplex::Cosh() const {
  return Create(Checked(std::cosh(Re) * std::cos(Im)), Checked(std::sinh(Re) * std::sin(Im)));
}

TComplex TComplex::Sinh() const {
  return Create(Checked(std::sinh(Re) * std::cos(Im)), Checked(std::cosh(Re) * std::sin(Im)));
}

TComplex TComplex::Tanh() const {
  if (IsZero()) return Zero();
  if (std::fabs(Re) > kTanhSaturation) return Create(Re > 0.0 ? 1.0 : -1.0, 0.0);
  return Divide(Sinh(), Cosh());
}

TComplex TComplex::Coth() const {
  if (IsZero()) return Undefined();
  return Tanh().Reciprocal();
}

}  // namespace dz
