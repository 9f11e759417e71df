#include "models/Complex.h"

#include <cmath>
#include <limits>

#include "models/FloatFaults.h"

namespace dz {

bool ComplexAutoZero = true;

void SetComplexDefaults() { ComplexAutoZero = true; }

namespace {

constexpr double kZeroTolerance = 1e-12;

// Beyond this real part tanh is ±1 to far better than the zero tolerance, and
// cosh/sinh would overflow long before the ratio stops being exactly the limit.
constexpr double kTanhSaturation = 20.0;

double Checked(double x) { return CheckedReal(x); }

}  // namespace

bool IsZeroReal(double x) {
  if (std::isnan(x)) RaiseMathFault(TMathFault::mfInvalidOperation);
  return std::fabs(x) <= kZeroTolerance;
}

TComplex TComplex::Create(double re, double im) {
  TComplex z;
  z.Re = re;
  z.Im = im;
  if (ComplexAutoZero) z.ZeroTinyParts();
  return z;
}

TComplex TComplex::Undefined() {
  return Create(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
}

void TComplex::ZeroTinyParts() {
  if (IsZeroReal(Re)) Re = 0.0;
  if (IsZeroReal(Im)) Im = 0.0;
}

bool TComplex::IsZero() const { return IsZeroReal(Re) && IsZeroReal(Im); }

double TComplex::Norm() const { return Checked(Re * Re + Im * Im); }

double TComplex::Abs() const { return std::sqrt(Norm()); }

TComplex TComplex::Reciprocal() const {
  const double n = Norm();
  if (IsZeroReal(n)) RaiseMathFault(TMathFault::mfDivisionByZero);
  return Create(Checked(Re / n), Checked(-Im / n));
}

TComplex TComplex::Sqr() const { return Create(Checked(Re * Re - Im * Im), Checked(2.0 * Re * Im)); }

TComplex TComplex::Sqrt() const {
  if (IsZero()) return *this;
  const double r = Abs();
  if (Re > 0.0) {
    const double s = r + Re;
    return Create(std::sqrt(s / 2.0), Checked(Im / std::sqrt(2.0 * s)));
  }
  // b >= 0 holds for a negative zero, so (-4, -0) has the root (0, 2).
  const double s = r - Re;
  const double root = std::sqrt(s / 2.0);
  return Create(Checked(std::fabs(Im) / std::sqrt(2.0 * s)), Im >= 0.0 ? root : -root);
}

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

TComplex TComplex::Add(const TComplex& z1, const TComplex& z2) {
  return Create(Checked(z1.Re + z2.Re), Checked(z1.Im + z2.Im));
}
TComplex TComplex::Add(double x, const TComplex& z) { return Create(Checked(x + z.Re), z.Im); }
TComplex TComplex::Add(const TComplex& z, double x) { return Create(Checked(z.Re + x), z.Im); }

TComplex TComplex::Subtract(const TComplex& z1, const TComplex& z2) {
  return Create(Checked(z1.Re - z2.Re), Checked(z1.Im - z2.Im));
}
TComplex TComplex::Subtract(double x, const TComplex& z) { return Create(Checked(x - z.Re), -z.Im); }
TComplex TComplex::Subtract(const TComplex& z, double x) { return Create(Checked(z.Re - x), z.Im); }

TComplex TComplex::Multiply(const TComplex& z1, const TComplex& z2) {
  return Create(Checked(z1.Re * z2.Re - z1.Im * z2.Im), Checked(z1.Re * z2.Im + z1.Im * z2.Re));
}
TComplex TComplex::Multiply(double x, const TComplex& z) { return Create(Checked(x * z.Re), Checked(x * z.Im)); }
TComplex TComplex::Multiply(const TComplex& z, double x) { return Create(Checked(x * z.Re), Checked(x * z.Im)); }

TComplex TComplex::Divide(const TComplex& z1, const TComplex& z2) {
  const double n = z2.Norm();
  if (IsZeroReal(n)) RaiseMathFault(TMathFault::mfDivisionByZero);
  return Create(Checked((z1.Re * z2.Re + z1.Im * z2.Im) / n), Checked((z1.Im * z2.Re - z1.Re * z2.Im) / n));
}

TComplex TComplex::Divide(double x, const TComplex& z) {
  const double n = z.Norm();
  if (IsZeroReal(n)) RaiseMathFault(TMathFault::mfDivisionByZero);
  return Create(Checked(x * z.Re / n), Checked(-x * z.Im / n));
}

TComplex TComplex::Divide(const TComplex& z, double x) {
  if (IsZeroReal(x)) RaiseMathFault(TMathFault::mfDivisionByZero);
  return Create(Checked(z.Re / x), Checked(z.Im / x));
}

}  // namespace dz
