/*
 * Checks the step from band values to single-number ratings. Absorption per band is averaged into
 * octaves, and from those means come the rounded octave values, the weighted rating with its shape
 * indicators and class, and the noise reduction coefficient. Many inputs sit exactly on a rounding
 * or class limit, so small changes in the arithmetic show up here.
 */
#include <gtest/gtest.h>

#include "models/Rating.h"

namespace dz {
namespace {

// Fills octave indices 4 to 8 and leaves the others at zero.
TOctaveReal MeansFrom250Hz(double m250, double m500, double m1k, double m2k, double m4k) {
  TOctaveReal means{};
  means[4] = m250;
  means[5] = m500;
  means[6] = m1k;
  means[7] = m2k;
  means[8] = m4k;
  return means;
}

TEST(WeightedAlphaRating, RatesTheStandardShapes) {
  struct Case {
    double Means[5];
    double AlphaW;
    const char* Indicators;
    // A dash means no class: 0.10 still gets it, while 0.20 is already E.
    char Class;
  } cases[] = {
      {{1.0, 1.1, 1.2, 1.0, 1.3}, 1.00, "", 'A'},      // practical values capped at 1.00
      {{0.50, 0.50, 0.50, 0.50, 0.50}, 0.50, "", 'D'},
      {{0.20, 0.90, 0.95, 0.90, 0.80}, 0.50, "MH", 'D'},  // a sum of exactly 0.10 stops the search
      {{0.10, 0.30, 0.60, 0.85, 0.90}, 0.35, "MH", 'D'},  // d = −0.25 exactly counts
      {{0.05, 0.10, 0.20, 0.30, 0.30}, 0.20, "", 'E'},
      {{0.90, 0.90, 0.90, 0.90, 0.90}, 0.90, "", 'A'},
      {{0.85, 0.85, 0.85, 0.85, 0.85}, 0.85, "", 'B'},
      {{0.65, 0.65, 0.65, 0.65, 0.65}, 0.65, "", 'C'},
      {{0.90, 0.30, 0.30, 0.30, 0.30}, 0.30, "L", 'D'},
      {{0.0, 0.0, 0.0, 0.0, 0.0}, 0.00, "", '-'},
      {{0.05, 0.10, 0.10, 0.10, 0.10}, 0.10, "", '-'},
  };
  for (const auto& c : cases) {
    const TAlphaWRating rating =
        WeightedAlphaRating(MeansFrom250Hz(c.Means[0], c.Means[1], c.Means[2], c.Means[3], c.Means[4]));
    EXPECT_DOUBLE_EQ(rating.AlphaW, c.AlphaW) << c.Means[0] << " " << c.Means[1] << " " << c.Means[2];
    EXPECT_EQ(rating.ShapeIndicators, c.Indicators) << c.Means[0] << " " << c.Means[1] << " " << c.Means[2];
    EXPECT_EQ(rating.ClassLetter, c.Class) << c.Means[0] << " " << c.Means[1] << " " << c.Means[2];
  }
}

TEST(WeightedAlphaRating, ReadsOnlyTheFiveRatedOctaves) {
  TOctaveReal means = MeansFrom250Hz(0.5, 0.5, 0.5, 0.5, 0.5);
  // The neighbours on both sides get extreme values, so reading either could shift the 0.5.
  means[3] = 1.0;
  means[9] = 0.0;
  EXPECT_DOUBLE_EQ(WeightedAlphaRating(means).AlphaW, 0.5);
}

TEST(RoundOctaveValues, SnapsToTheGridWithoutCapping) {
  TOctaveReal means{};
  means[1] = 0.175;  // 0.175/0.05 is just below 3.5 in binary
  means[3] = 1.07;
  means[4] = 0.125;  // exactly halfway: to the even 2
  means[9] = 0.374;
  TOctaveReal octave{};
  // Markers outside octaves 1 to 9, which the rounding must not overwrite.
  octave[0] = 9.0;
  octave[10] = 9.0;
  RoundOctaveValues(means, octave);
  EXPECT_DOUBLE_EQ(octave[1], 0.15);
  EXPECT_DOUBLE_EQ(octave[3], 1.05);
  EXPECT_DOUBLE_EQ(octave[4], 0.10);
  EXPECT_DOUBLE_EQ(octave[9], 0.35);
  EXPECT_EQ(octave[0], 9.0);
  EXPECT_EQ(octave[10], 9.0);
}

TEST(NoiseReductionCoefficient, RoundsTheMeanOfTheUnroundedMeansOnce) {
  // Rounded first, the means would give 0.10, 0.10, 0.10, 0.20 and an NRC of
  // 0.10; their unrounded mean 0.143 gives 0.15.
  EXPECT_DOUBLE_EQ(NoiseReductionCoefficient(MeansFrom250Hz(0.124, 0.124, 0.124, 0.2, 0.9)), 0.15);
  // The 0.0 at 4 kHz must stay out: the first four average to 0.5, all five to 0.4.
  EXPECT_DOUBLE_EQ(NoiseReductionCoefficient(MeansFrom250Hz(0.2, 0.4, 0.6, 0.8, 0.0)), 0.5);
  // 20 × 0.125 = 2.5 goes to the even 2.
  EXPECT_DOUBLE_EQ(NoiseReductionCoefficient(MeansFrom250Hz(0.125, 0.125, 0.125, 0.125, 0.0)), 0.10);
}

TEST(OctaveMeans, AverageThreeBandsForOctavesThreeToNine) {
  TBandReal alpha{};
  // With each value equal to its band number, the mean is the middle band of the octave: 3·3 − 1 =
  // 8 and 3·9 − 1 = 26.
  for (int band = 0; band <= kLastBand; ++band) alpha[band] = band;
  const TOctaveReal means = OctaveMeans(alpha);
  // Bands 4 to 6 hold values that would average to 5, yet octave 2 must stay zero.
  EXPECT_EQ(means[2], 0.0);
  EXPECT_DOUBLE_EQ(means[3], 8.0);   // bands 7, 8, 9
  EXPECT_DOUBLE_EQ(means[9], 26.0);  // bands 25, 26, 27
  EXPECT_EQ(means[10], 0.0);
}

}  // namespace
}  // namespace dz
