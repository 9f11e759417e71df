#pragma once
// Absorption of a finite sample in a diffuse sound field: the energy
// absorbed at each angle of incidence, with the sample's radiation impedance
// taken from a table over size and angle, integrated by Simpson's rule.

#include <array>

#include "models/Bands.h"
#include "models/Complex.h"
#include "models/FloatFaults.h"

namespace dz {

// The integration's working state, overwritten by every run. The integrand
// reads the band and size it describes.
struct TDiffuseIntegration {
  std::array<double, 2> IntegralLimits{};  // lower and upper angle
  int SimpsonPairs = 0;
  bool IntegralFailed = false;  // set when the pair count is not positive; never cleared
  double IntegralValue = 0.0;   // result of the last integration
  int CurrentBand = 0;          // 1..27
  double SizeParameter = 0.0;   // k·l of the current band
  TBandComplex BandImpedance{};
};

// Rows stand for kl = 2^(row/2), rows −2 to 14 (0.5 to 128); columns for the
// angle of incidence column·15°, 0° to 90°.
inline constexpr int kRadiationFirstRow = -2;
inline constexpr int kRadiationLastRow = 14;
inline constexpr int kRadiationColumns = 7;
using TRadiationImpedanceRow = std::array<TComplex, kRadiationColumns>;
extern const std::array<TRadiationImpedanceRow, kRadiationLastRow - kRadiationFirstRow + 1> RadiationImpedanceTable;

// Zr(θ) of a sample of size parameter kl: a closed form below 0.5, the table
// up to 128, an asymptotic form above. θ must lie within 0..π/2 where the
// table is used (std::out_of_range otherwise).
TComplex PanelRadiationImpedance(double sizeParameter, double theta);

// sin θ / |Z + Zr(θ)|² for the current band of the working state.
double DiffuseIntegrand(const TDiffuseIntegration& work, double theta);

// Simpson's weights over the abscissae L + k·h, k = 0..2N, given the samples
// of the inner abscissae (sample(k), k = 1..2N−1) and the two end values.
template <typename Sample>
double SimpsonRule(int pairs, double h, double atLower, double atUpper, const Sample& sample) {
  const int intervals = 2 * pairs;
  double odd = 0.0;
  for (int k = 1; k <= intervals - 1; k += 2) odd += sample(k);
  double even = 0.0;
  for (int k = 2; k <= intervals - 2; k += 2) even += sample(k);
  return CheckedReal((h / 3.0) * (atLower + 4.0 * odd + 2.0 * even + atUpper));
}

// Composite Simpson rule over `pairs` pairs of intervals. A pair count that is
// not positive sets `failed` and leaves `value` as it was.
template <typename Integrand>
void SimpsonIntegrate(int pairs, double lower, double upper, double& value, bool& failed, const Integrand& f) {
  if (pairs <= 0) {
    failed = true;
    return;
  }
  const double h = (upper - lower) / (2 * pairs);
  // The upper end first: where both ends would fail, the fault is the one at the upper end.
  const double atUpper = f(upper);
  const double atLower = f(lower);
  value = SimpsonRule(pairs, h, atLower, atUpper, [&](int k) { return f(lower + k * h); });
}

// The band 1..27 with the largest |Im Z|; the first of equal maxima wins.
int IndexOfMaxAbsIm(const TBandComplex& z);

// Widens the sample's size factors s[1..27] around the band `centre`.
void AddGaussianWidening(int centre, TBandReal& sizeFactors);

// Diffuse-field absorption of an a × b sample, bands 1 to 27. A light wall
// (resonance of Zw) and a panel facing (resonance of Z) each widen the
// effective sample size around their resonance band.
void RandomIncidenceAlpha(TDiffuseIntegration& work, bool lightWall, bool panel, const TBandComplex& z,
                          TBandReal& alpha, double a, double b, const TBandComplex& zw);

}  // namespace dz
