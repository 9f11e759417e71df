#pragma once
// Real-valued wrappers and the Bessel-function ratio of the Stinson model.

#include <cmath>

#include "models/Complex.h"
#include "models/FloatFaults.h"

namespace dz {

// The integer power 2 is the product x·x itself; the general power function
// can be a unit in the last place away from it.
inline double RealSqr(double x) { return CheckedReal(CheckedReal(x) * x); }
inline double RealSqrt(double x) { return RealSqrtChecked(x); }
inline double RealSin(double x) { return CheckedReal(std::sin(CheckedReal(x))); }
inline double RealCos(double x) { return CheckedReal(std::cos(CheckedReal(x))); }
inline double RealAbs(double x) { return std::fabs(CheckedReal(x)); }

// Polynomial pieces of BesselRatio below x = 8, each a real function of x.
double KelvinBer(double x);
double KelvinBei(double x);
double BesselRatioNumRe(double x);
double BesselRatioNumIm(double x);

// J1/J0 of the complex argument x·√(−j), for real x >= 0.
TComplex BesselRatio(double x);

}  // namespace dz
