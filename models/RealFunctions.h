#pragma once
// Real-valued wrappers and the Bessel-function ratio of the Stinson model.

#include "models/Complex.h"

namespace dz {

double RealSqr(double x);
double RealSqrt(double x);
double RealSin(double x);
double RealCos(double x);
double RealAbs(double x);

// Polynomial pieces of BesselRatio below x = 8, each a real function of x.
double KelvinBer(double x);
double KelvinBei(double x);
double BesselRatioNumRe(double x);
double BesselRatioNumIm(double x);

// J1/J0 of the complex argument x·√(−j), for real x >= 0.
TComplex BesselRatio(double x);

}  // namespace dz
