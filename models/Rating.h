#pragma once
// Octave values and single-number ratings from the diffuse-field absorption:
// the octave practical values, the noise reduction coefficient, and the
// weighted sound absorption coefficient with its shape indicators and class.

#include <string>

#include "models/Bands.h"

namespace dz {

// M[i] for octaves 3 to 9: the mean of the three bands 3i−2, 3i−1, 3i. The
// other octaves stay zero.
TOctaveReal OctaveMeans(const TBandReal& alpha);

// Octaves 1 to 9 on the 0.05 grid (halves to even), not capped; indices 0 and
// 10 are left as they are.
void RoundOctaveValues(const TOctaveReal& means, TOctaveReal& octaveAlpha);

// The mean of the unrounded 250, 500, 1000 and 2000 Hz means, to 0.05 once.
double NoiseReductionCoefficient(const TOctaveReal& means);

struct TAlphaWRating {
  double AlphaW = 0.0;
  std::string ShapeIndicators;  // "", "L", "M", "H", "LM", "LH", "MH" or "LMH"
  char ClassLetter = '-';       // 'A' to 'E', or '-'
};

// Shifts the reference curve down in steps of 0.05 from 1.05 until the
// unfavourable deviations from the practical values add up to 0.10 or less.
TAlphaWRating WeightedAlphaRating(const TOctaveReal& means);

}  // namespace dz
