/*
 * Checks the absorption formulas against values that can be worked out by hand, and the
 * transmission loss against a stored reference. Most tests fill a whole band array with one
 * impedance or propagation value, then change single bands to show where a rule starts, stops or
 * fails. Output arrays are preset with marker values, so a write outside the expected bands shows
 * up. The reference test runs the chain from layer to Allard-Champoux model to limits to loss, so
 * an error in an early step also appears in the last one.
 */
#include <gtest/gtest.h>

#include "models/Absorption.h"
#include "models/Construction.h"
#include "models/PorousModels.h"
#include "tests/models/ModelTestSupport.h"

namespace dz {
namespace {

using testing::ExpectMathFault;
using testing::RelNear;

TEST(ComputeAdmittance, InvertsBandsFourToTwentyFourOnly) {
  TBandComplex z;
  z.fill(TComplex::Create(3.0, -4.0));
  const TComplex untouched = TComplex::Create(-9.0, 9.0);
  TBandComplex y;
  y.fill(untouched);
  ComputeAdmittance(z, y);
  for (int band = 0; band < static_cast<int>(kBandCount); ++band) {
    if (band >= 4 && band <= 24) {
      // 1/(3 - 4i) = (3 + 4i)/25 = 0.12 + 0.16i.
      EXPECT_EQ(y[band], TComplex::Create(0.12, 0.16)) << band;
    } else {
      EXPECT_EQ(y[band], untouched) << band;
    }
  }
  // Band 24 is the last one inverted, so a zero there must still raise the fault.
  z[24] = TComplex();
  ExpectMathFault(TMathFault::mfDivisionByZero, [&] { ComputeAdmittance(z, y); });
  // Band 24 gets a valid value again; otherwise it would hide whether the zeros in bands 3 and 25
  // are ignored.
  z[24] = TComplex::Create(1.0, 0.0);
  z[3] = TComplex();  // outside the admittance bands
  z[25] = TComplex();
  EXPECT_NO_THROW(ComputeAdmittance(z, y));
}

TEST(NormalIncidenceAlpha, IsOneMinusTheReflectedEnergy) {
  TBandComplex z;
  z.fill(TComplex::Create(1.0, 0.0));
  z[2] = TComplex::Create(2.0, 0.0);   // r = 1/3
  z[3] = TComplex::Create(1.0, 2.0);   // |r|² = 4/8
  TBandReal alpha{};
  // A value no absorption can have, to show that band 0 is left alone.
  alpha[0] = -5.0;
  NormalIncidenceAlpha(z, alpha);
  EXPECT_EQ(alpha[0], -5.0);
  // A matched impedance of 1 gives r = (1 - 1)/(1 + 1) = 0, so everything is absorbed.
  EXPECT_DOUBLE_EQ(alpha[1], 1.0);
  EXPECT_DOUBLE_EQ(alpha[2], 8.0 / 9.0);
  EXPECT_DOUBLE_EQ(alpha[3], 0.5);
}

TEST(ReflectionLossDb, FailsWithoutAbsorptionAndWithGain) {
  // z = 2 gives r = 1/3, and -10·log10(1 - 1/9) = 0.5115 dB. In the two cases below the
  // logarithm's argument is 1 - 1 = 0 and 1 - 9 = -8, hence two different faults.
  EXPECT_TRUE(RelNear(ReflectionLossDb(TComplex::Create(2.0, 0.0)), 0.51152522447381291));
  // |r| = 1 for any purely reactive impedance.
  ExpectMathFault(TMathFault::mfFloatDivisionByZero, [] { ReflectionLossDb(TComplex::Create(0.0, 3.0)); });
  // |r| = 3 for a negative resistance.
  ExpectMathFault(TMathFault::mfInvalidOperation, [] { ReflectionLossDb(TComplex::Create(-0.5, 0.0)); });
}

// Low and High are the expected band limits. Tl starts at band 1, so the value for a band is at
// index band - 1.
struct TTransmissionCase {
  double Thickness;
  int Low;
  int High;
  double Tl[27];  // bands 1 to 27
};

// Allard + Champoux layers of 7000 Rayls/m, computed independently.
const TTransmissionCase kTransmissionCases[] = {
    {0.05, 14, 27,
     {2.5757980425425779, 2.6478734599855448, 2.7199380924557534, 2.782286935509035, 2.8395770883405434,
      2.8895669226371114, 2.9274208210440691, 2.9571800548432968, 2.981839725900112, 2.997986710709523,
      3.0095795954070456, 3.0179686940660135, 3.0238399744513171, 3.0275158368177087, 3.3772233842641061,
      3.7269309317105035, 4.0766384791569009, 4.4263460266032982, 4.7760535740496956, 5.125761121496093,
      5.4754686689424904, 5.8251762163888877, 6.1748837638352851, 6.5245913112816825, 6.8742988587280799,
      7.2240064061744773, 7.5737139536208746}},
    // No band is thin enough for the low-frequency formula: the low limit is
    // taken as 27, so that formula covers bands 1 to 4, below the high limit.
    {0.3, 27, 5,
     {8.258993906192643, 8.8957255617845766, 9.4481084901222919, 9.858549647594632, 14.035409431420119,
      14.481633416968316, 15.023642288035612, 15.678990386585734, 16.514036806322399, 17.335893410216319,
      18.182573569203469, 19.046631456966995, 19.895666773002426, 20.637421389326525, 21.360889770058089,
      22.088204214337263, 22.79101796750332, 23.571440501163667, 24.601940089250648, 25.757346279364311,
      27.19122787781149, 29.029771408158205, 31.364232132959627, 33.98838721176075, 37.201275629232786,
      41.09966805969586, 45.319639224256313}},
};

TEST(LayerTransmissionLoss, MatchesTheReferenceWithBothLimits) {
  for (const auto& c : kTransmissionCases) {
    const TPorousLayer layer = InitPorousLayer(c.Thickness, 7000.0);
    TBandComplex zc{}, g{};
    AllardChampouxModel(layer, zc, g);
    const TTransmissionLimits limits = TransmissionLossLimits(g, layer.Thickness);
    EXPECT_EQ(limits.Low, c.Low) << c.Thickness;
    EXPECT_EQ(limits.High, c.High) << c.Thickness;
    TBandReal tl{};
    LayerTransmissionLoss(zc, g, layer, tl);
    // Band 0 keeps the zero from the initialisation; the reference has no value for it.
    EXPECT_EQ(tl[0], 0.0);
    for (int band = 1; band <= kLastBand; ++band) {
      EXPECT_TRUE(RelNear(tl[band], c.Tl[band - 1])) << c.Thickness << " m, band " << band;
    }
  }
}

TEST(TransmissionLossLimits, TakeTheLastThinBandAndTheFirstThickOne) {
  TBandComplex g;
  // 0.2π/Im G > d holds for Im G < 0.2π/d = 6.28 with d = 0.1; Re G·d > 1 for Re G > 10.
  g.fill(TComplex::Create(1.0, 100.0));
  // With Im G = 1, 0.2π/1 = 0.628 exceeds 0.1, so the band is thin; the fill's 100 gives 0.00628,
  // which does not.
  g[3] = TComplex::Create(1.0, 1.0);
  g[6] = TComplex::Create(1.0, 1.0);  // not contiguous: the last one counts
  // 11 · 0.1 = 1.1 is above 1, so band 20 is the first thick one, and band 22 must not replace it.
  g[20] = TComplex::Create(11.0, 100.0);
  g[22] = TComplex::Create(12.0, 100.0);
  EXPECT_EQ(TransmissionLossLimits(g, 0.1).Low, 6);
  EXPECT_EQ(TransmissionLossLimits(g, 0.1).High, 20);
  // Removes the thin and the thick bands again: with neither present, both limits fall back to 27.
  g.fill(TComplex::Create(1.0, 100.0));
  EXPECT_EQ(TransmissionLossLimits(g, 0.1).Low, 27);
  EXPECT_EQ(TransmissionLossLimits(g, 0.1).High, 27);
}

}  // namespace
}  // namespace dz
