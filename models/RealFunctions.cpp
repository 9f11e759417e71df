#include "models/RealFunctions.h"

#include <cmath>

#include "models/FloatFaults.h"

namespace dz {

namespace {

// Above this argument the asymptotic form is used.
constexpr double kAsymptoticFrom = 8.0;

constexpr int kSquarings = 5;  // u, u², u⁴, u⁸, u¹⁶: enough for u²⁸

// The powers uⁿ of u = x/8, each the same as RealIntPower(u, n): the squares
// u^(2^i) multiplied in rising order of i. The four polynomial pieces of one
// argument share the squarings.
class TPowersOfU {
 public:
  explicit TPowersOfU(double x) {
    const double u = x / kAsymptoticFrom;
    if (std::isnan(u)) RaiseMathFault(TMathFault::mfInvalidOperation);
    FSquares[0] = u;
    for (int i = 1; i < kSquarings; ++i) FSquares[i] = FSquares[i - 1] * FSquares[i - 1];
  }

  double operator()(int n) const {
    double result = 1.0;
    for (int i = 0; n != 0; ++i, n >>= 1) {
      if ((n & 1) != 0) result *= FSquares[i];
    }
    return CheckedReal(result);
  }

 private:
  double FSquares[kSquarings]{};
};

double KelvinBerOf(const TPowersOfU& p) {
  return 1.0 - 64.0 * p(4) + 113.77777774 * p(8) - 32.36345652 * p(12) + 2.64191397 * p(16) -
         0.08349609 * p(20) + 0.00122552 * p(24) - 9.01e-6 * p(28);
}

double KelvinBeiOf(const TPowersOfU& p) {
  return 16.0 * p(2) - 113.77777774 * p(6) + 72.81777742 * p(10) - 10.56765779 * p(14) + 0.52185615 * p(18) -
         0.01103667 * p(22) + 1.1346e-4 * p(26);
}

double BesselRatioNumReOf(const TPowersOfU& p) {
  return -2.828427125 * p(1) - 22.627417 * p(3) + 60.33977877 * p(5) + 80.45303811 * p(7) - 64.3624309 * p(9) -
         34.32662974 * p(11) + 13.07681141 * p(13) + 3.736231816 * p(15);
}

double BesselRatioNumImOf(const TPowersOfU& p) {
  return 2.828427125 * p(1) - 22.627417 * p(3) - 60.33977877 * p(5) + 80.45303811 * p(7) + 64.3624309 * p(9) -
         34.32662974 * p(11) - 13.07681141 * p(13) + 3.736231816 * p(15);
}

}  // namespace

double KelvinBer(double x) { return KelvinBerOf(TPowersOfU(x)); }
double KelvinBei(double x) { return KelvinBeiOf(TPowersOfU(x)); }
double BesselRatioNumRe(double x) { return BesselRatioNumReOf(TPowersOfU(x)); }
double BesselRatioNumIm(double x) { return BesselRatioNumImOf(TPowersOfU(x)); }

TComplex BesselRatio(double x) {
  if (x >= kAsymptoticFrom) {
    const double phase = 1.569845 + 0.397443 / x;
    const double magnitude = -(0.999655 - 0.33898 / x);
    return TComplex::Create(magnitude * std::cos(phase), magnitude * std::sin(phase));
  }
  const TPowersOfU powers(x);
  const TComplex numerator = TComplex::Create(-BesselRatioNumReOf(powers), -BesselRatioNumImOf(powers));
  const TComplex denominator = TComplex::Create(KelvinBerOf(powers), KelvinBeiOf(powers));
  return TComplex::Divide(numerator, denominator);
}

}  // namespace dz
