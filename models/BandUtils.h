#pragma once
// Small band and range helpers used by the charts.

#include "models/Bands.h"

namespace dz {

// Index of the largest real (imaginary) part; the running maximum starts at
// index 0 and later bands replace it only when strictly greater.
int IndexOfMaxRe(const TBandComplex& z);
int IndexOfMaxIm(const TBandComplex& z);

int ClampInt(int value, int lo, int hi);
double ClampReal(double value, double lower, double upper);
double MaxReal(double a, double b);

}  // namespace dz
