#include "models/RealFunctions.h"

#include <cmath>

#include "models/FloatFaults.h"

namespace dz {

// The integer power 2 is the product x·x itself; the general power function
// can be a unit in the last place away from it.
double RealSqr(double x) { return CheckedReal(CheckedReal(x) * x); }
double RealSqrt(double x) { return RealSqrtChecked(x); }
double RealSin(double x) { return CheckedReal(std::sin(CheckedReal(x))); }
double RealCos(double x) { return CheckedReal(std::cos(CheckedReal(x))); }
double RealAbs(double x) { return std::fabs(CheckedReal(x)); }

namespace {

// Above this argument the asymptotic form is used.
constexpr double kAsymptoticFrom = 8.0;

double U(double x) { return x / kAsymptoticFrom; }
double P(double u, int n) { return RealIntPower(u, n); }

}  // namespace

double KelvinBer(double x) {
  const double u = U(x);
  return 1.0 - 64.0 * P(u, 4) + 113.77777774 * P(u, 8) - 32.36345652 * P(u, 12) + 2.64191397 * P(u, 16) -
         0.08349609 * P(u, 20) + 0.00122552 * P(u, 24) - 9.01e-6 * P(u, 28);
}

double KelvinBei(double x) {
  const double u = U(x);
  return 16.0 * P(u, 2) - 113.77777774 * P(u, 6) + 72.81777742 * P(u, 10) - 10.56765779 * P(u, 14) +
         0.52185615 * P(u, 18) - 0.01103667 * P(u, 22) + 1.1346e-4 * P(u, 26);
}

double BesselRatioNumRe(double x) {
  const double u = U(x);
  return -2.828427125 * u - 22.627417 * P(u, 3) + 60.33977877 * P(u, 5) + 80.45303811 * P(u, 7) -
         64.3624309 * P(u, 9) - 34.32662974 * P(u, 11) + 13.07681141 * P(u, 13) + 3.736231816 * P(u, 15);
}

double BesselRatioNumIm(double x) {
  const double u = U(x);
  return 2.828427125 * u - 22.627417 * P(u, 3) - 60.33977877 * P(u, 5) + 80.45303811 * P(u, 7) +
         64.3624309 * P(u, 9) - 34.32662974 * P(u, 11) - 13.07681141 * P(u, 13) + 3.736231816 * P(u, 15);
}

TComplex BesselRatio(double x) {
  if (x >= kAsymptoticFrom) {
    const double phase = 1.569845 + 0.397443 / x;
    const double magnitude = -(0.999655 - 0.33898 / x);
    return TComplex::Create(magnitude * std::cos(phase), magnitude * std::sin(phase));
  }
  const TComplex numerator = TComplex::Create(-BesselRatioNumRe(x), -BesselRatioNumIm(x));
  const TComplex denominator = TComplex::Create(KelvinBer(x), KelvinBei(x));
  return TComplex::Divide(numerator, denominator);
}

}  // namespace dz
