#pragma once
// What the user reads from a surface impedance: the admittance, the
// normal-incidence absorption, and the transmission loss of a porous layer.

#include "models/Bands.h"
#include "models/Complex.h"
#include "models/Construction.h"

namespace dz {

// Y := 1/Z for bands 4 to 24 only; the other bands are left as they are.
void ComputeAdmittance(const TBandComplex& z, TBandComplex& y);

// α := 1 − |(Z − 1)/(Z + 1)|² for bands 1 to 27.
void NormalIncidenceAlpha(const TBandComplex& z, TBandReal& alpha);

// −10·log10(1 − |r|²) in dB; |r| = 1 raises "Floating point division by zero",
// |r| > 1 "Invalid floating point operation".
double ReflectionLossDb(const TComplex& z);

// Transmission loss of the layer, bands 1 to 27: a thin-layer formula up to
// the low-frequency limit, attenuation plus reflection loss from the
// high-frequency limit on, and a straight line between.
void LayerTransmissionLoss(const TBandComplex& zc, const TBandComplex& g, const TPorousLayer& layer, TBandReal& tl);

// The bands that bound the two formulas of LayerTransmissionLoss, already
// clamped to 1..27. When no band is thin enough for the low-frequency formula
// the low limit is 27, so that formula covers every band below the high limit.
struct TTransmissionLimits {
  int Low = kLastBand;
  int High = kLastBand;
};
TTransmissionLimits TransmissionLossLimits(const TBandComplex& g, double thickness);

}  // namespace dz
