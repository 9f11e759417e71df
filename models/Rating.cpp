/*
 * Condenses the band absorption into octave values and single-number ratings. OctaveMeans supplies
 * unrounded means, and the other routines each round from those, so no rounding builds on another.
 * The weighted rating then works in whole hundredths, shifting a reference curve down until it
 * fits, and reads the indicators and class from the final position.
 */
#include "models/Rating.h"

#include <array>

#include "models/Rounding.h"

namespace dz {
namespace {

// The rating works on the 0.05 grid counted in hundredths, so that its
// comparisons are exact: a deviation sum of exactly 0.10 stops the search.
constexpr int kGridStep = 5;
// A mean of 1.07 becomes 105 and is cut to 100. At 105 the three middle octaves then deviate by at
// least 15 together, so the rating cannot exceed 1.00.
constexpr int kPracticalCap = 100;
// The loop subtracts a step before its first test, so 105 is the first position tried.
constexpr int kStartAlphaW = 110;
constexpr int kMaxUnfavourableSum = 10;
constexpr int kIndicatorDeviation = -25;

constexpr int kRatedOctaves = 5;  // 250 Hz to 4 kHz
constexpr int kFirstRatedOctave = 4;
constexpr std::array<int, kRatedOctaves> AlphaWReference{-20, 0, 0, 0, -10};

// An octave mean on the 0.05 grid, in hundredths.
int GridHundredths(double mean) { return kGridStep * NearestInt(mean / 0.05); }

struct TClassBound {
  int FromHundredths;
  char Letter;
};
constexpr std::array<TClassBound, 5> AbsorptionClasses{{
    {90, 'A'},
    {80, 'B'},
    {60, 'C'},
    {30, 'D'},
    {15, 'E'},
}};

char ClassOf(int alphaW) {
  for (const auto& bound : AbsorptionClasses) {
    // The first bound reached wins, so the table must stay in falling order: 85 misses A and gives
    // B.
    if (alphaW >= bound.FromHundredths) return bound.Letter;
  }
  return '-';
}

}  // namespace

TOctaveReal OctaveMeans(const TBandReal& alpha) {
  TOctaveReal means{};
  for (int octave = kFirstUsedOctave; octave <= kLastUsedOctave; ++octave) {
    const int first = FirstBandOfOctave(octave);
    means[octave] = (alpha[first] + alpha[first + 1] + alpha[first + 2]) / 3.0;
  }
  return means;
}

void RoundOctaveValues(const TOctaveReal& means, TOctaveReal& octaveAlpha) {
  for (int octave = 1; octave <= 9; ++octave) octaveAlpha[octave] = 0.05 * NearestInt(means[octave] / 0.05);
}

double NoiseReductionCoefficient(const TOctaveReal& means) {
  const double mean = (means[4] + means[5] + means[6] + means[7]) / 4.0;
  return NearestInt(20.0 * mean) / 20.0;
}

TAlphaWRating WeightedAlphaRating(const TOctaveReal& means) {
  std::array<int, kRatedOctaves> practical{};
  for (int k = 0; k < kRatedOctaves; ++k) {
    practical[k] = GridHundredths(means[kFirstRatedOctave + k]);
    if (practical[k] > kPracticalCap) practical[k] = kPracticalCap;
  }

  int alphaW = kStartAlphaW;
  std::array<int, kRatedOctaves> deviation{};
  int unfavourable = 0;
  do {
    alphaW -= kGridStep;
    unfavourable = 0;
    for (int k = 0; k < kRatedOctaves; ++k) {
      deviation[k] = alphaW + AlphaWReference[k] - practical[k];
      if (deviation[k] >= 0) unfavourable += deviation[k];
    }
  } while (unfavourable > kMaxUnfavourableSum);

  TAlphaWRating rating;
  rating.AlphaW = alphaW / 100.0;
  // The deviations are those of the accepted position; −25 or less means the practical value lies
  // at least 0.25 above the shifted reference.
  if (deviation[0] <= kIndicatorDeviation) rating.ShapeIndicators += 'L';
  if (deviation[1] <= kIndicatorDeviation || deviation[2] <= kIndicatorDeviation) rating.ShapeIndicators += 'M';
  if (deviation[3] <= kIndicatorDeviation || deviation[4] <= kIndicatorDeviation) rating.ShapeIndicators += 'H';
  rating.ClassLetter = ClassOf(alphaW);
  return rating;
}

}  // namespace dz
