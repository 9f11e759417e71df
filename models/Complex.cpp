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

namespace {

// The four real functions of cosh and sinh of (re, im).
struct THyperbolicParts {
  double CoshRe, SinhRe, CosIm, SinIm;
};

THyperbolicParts HyperbolicParts(double re, double im) {
  return {std::cosh(re), std::sinh(re), std::cos(im), std::sin(im)};
}

TComplex CoshOf(const THyperbolicParts& p) {
  return TComplex::Create(Checked(p.CoshRe * p.CosIm), Checked(p.SinhRe * p.SinIm));
}

TComplex SinhOf(const THyperbolicParts& p) {
  return TComplex::Create(Checked(p.SinhRe * p.CosIm), Checked(p.CoshRe * p.SinIm));
}

}  // namespace

TComplex TComplex::Cosh() const { return CoshOf(HyperbolicParts(Re, Im)); }

TComplex TComplex::Sinh() const { return SinhOf(HyperbolicParts(Re, Im)); }

void TComplex::CoshSinh(TComplex& cosh, TComplex& sinh) const {
  const THyperbolicParts parts = HyperbolicParts(Re, Im);
  cosh = CoshOf(parts);
  sinh = SinhOf(parts);
}

TComplex TComplex::Tanh() const {
  if (IsZero()) return Zero();
  if (std::fabs(Re) > kTanhSaturation) return Create(Re > 0.0 ? 1.0 : -1.0, 0.0);
  TComplex cosh;
  TComplex sinh;
  CoshSinh(cosh, sinh);
  return Divide(sinh, cosh);
}

TComplex TComplex::Coth() const {
  if (IsZero()) return Undefined();
  return Tanh().Reciprocal();
}

}  // namespace dz
