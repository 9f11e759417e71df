/*
 * Searches band arrays for their peak and limits values to a range, with each comparison of
 * doubles preceded by CheckOrdered on the same pair.
 */
#include "models/BandUtils.h"

#include "models/FloatFaults.h"

namespace dz {
namespace {

// Equal maxima keep the lowest band. With index 0 left at zero, parts that are all negative give
// 0, which is not a model band.
template <typename Part>
int IndexOfMax(const TBandComplex& z, Part part) {
  int index = 0;
  double maximum = part(z[0]);
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    const double value = part(z[band]);
    CheckOrdered(value, maximum);
    if (value > maximum) {
      maximum = value;
      index = band;
    }
  }
  return index;
}

}  // namespace

int IndexOfMaxRe(const TBandComplex& z) {
  return IndexOfMax(z, [](const TComplex& c) { return c.Re; });
}

int IndexOfMaxIm(const TBandComplex& z) {
  return IndexOfMax(z, [](const TComplex& c) { return c.Im; });
}

int ClampInt(int value, int lo, int hi) {
  // The lower limit is tested first, so it wins should lo exceed hi.
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

double ClampReal(double value, double lower, double upper) {
  CheckOrdered(value, lower);
  if (value < lower) return lower;
  CheckOrdered(value, upper);
  if (value > upper) return upper;
  return value;
}

double MaxReal(double a, double b) {
  CheckOrdered(a, b);
  return b > a ? b : a;
}

}  // namespace dz
