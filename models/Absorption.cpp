/*
 * Turns band impedances into admittance and absorption, and estimates a porous layer's
 * transmission loss. LayerTransmissionLoss first gets two limit bands from TransmissionLossLimits,
 * fills the bands on either side of them, then joins the two by a line. No state is kept between
 * calls, and bands outside the loops stay untouched.
 */
#include "models/Absorption.h"

#include <numbers>

#include "models/AcousticConstants.h"
#include "models/BandUtils.h"
#include "models/FloatFaults.h"
#include "models/RealFunctions.h"

namespace dz {
namespace {

constexpr double kTenthWavelengthPhase = 0.6283185307179586477;  // 0.2π
constexpr double kAttenuationDb = 8.69;                          // dB per neper
constexpr double kThinLayerMassFactor = 36.0;

double CheckedLog10(double x) { return RealLn(x) / std::numbers::ln10; }

double ReflectionFactorNorm(const TComplex& z) { return ((z - 1.0) / (z + 1.0)).Norm(); }

}  // namespace

void ComputeAdmittance(const TBandComplex& z, TBandComplex& y) {
  for (int band = kFirstTableBand; band <= kLastTableBand; ++band) y[band] = z[band].Reciprocal();
}

void NormalIncidenceAlpha(const TBandComplex& z, TBandReal& alpha) {
  // Z = 3 gives |r|² = (2/4)² = 0.25, so α = 0.75.
  for (int band = kFirstModelBand; band <= kLastBand; ++band) alpha[band] = 1.0 - ReflectionFactorNorm(z[band]);
}

double ReflectionLossDb(const TComplex& z) { return -10.0 * CheckedLog10(1.0 - ReflectionFactorNorm(z)); }

TTransmissionLimits TransmissionLossLimits(const TBandComplex& g, double thickness) {
  int low = 0;  // none yet
  int high = 0;
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    const double tenthWavelength = RealDivide(kTenthWavelengthPhase, g[band].Im);
    CheckOrdered(tenthWavelength, thickness);
    // There is no break, so the highest band that passes wins; at 0.05 m a positive Im must be
    // below about 12.57.
    if (tenthWavelength > thickness) low = band;
    const double attenuation = g[band].Re * thickness;
    CheckOrdered(attenuation, 1.0);
    if (high == 0 && attenuation > 1.0) high = band;
  }
  if (low == 0) low = kLastBand;
  if (high == 0) high = kLastBand;
  return {ClampInt(low, kFirstModelBand, kLastBand), ClampInt(high, kFirstModelBand, kLastBand)};
}

void LayerTransmissionLoss(const TBandComplex& zc, const TBandComplex& g, const TPorousLayer& layer, TBandReal& tl) {
  const double d = layer.Thickness;
  const auto [low, high] = TransmissionLossLimits(g, d);

  const double r = layer.FlowResistivity * d / kPorousAirImpedance;
  for (int band = kFirstModelBand; band <= low; ++band) {
    const double b = 1.0 + AngularFrequency(BandFrequencies[band]) * kThinLayerMassFactor * d / kPorousAirImpedance;
    const double b2 = RealSqr(b);
    tl[band] = 10.0 * CheckedLog10(1.0 + RealDivide(b2 * r * (r + 4.0), 4.0 * (b2 + RealSqr(r))));
  }
  // Must follow the thin-layer loop: with low 27 and high 10, bands 10 to 27 are overwritten here.
  for (int band = high; band <= kLastBand; ++band) {
    tl[band] = kAttenuationDb * g[band].Re * d + 2.0 * ReflectionLossDb(zc[band]);
  }
  // Both end values must be stored by now. With low 5 and high 9, band 6 gets tl[5] plus a quarter
  // of the difference; when high is at most low + 1 nothing runs, so the divisor is never zero.
  for (int band = low + 1; band <= high - 1; ++band) {
    tl[band] = tl[low] + (tl[high] - tl[low]) * (band - low) / (high - low);
  }
}

}  // namespace dz
