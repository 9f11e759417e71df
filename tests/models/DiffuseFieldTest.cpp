#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <stdexcept>

#include "models/Construction.h"
#include "models/DiffuseField.h"
#include "models/Facings.h"
#include "models/LayerTransfer.h"
#include "models/PorousModels.h"
#include "tests/models/ModelTestSupport.h"

namespace dz {
namespace {

using testing::ExpectMathFault;
using testing::RelNear;
using testing::TRefComplex;

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kSimpsonStep = kHalfPi / 100.0;  // θ = kπ/200 for 50 pairs

TEST(PanelRadiationImpedance, SwitchesFormAtHalfAndAtOneHundredTwentyEight) {
  struct Case {
    double Kl;
    double Theta;
    TRefComplex Zr;
  } cases[] = {
      {0.4999, 0.3, {0.039772821870214075, 0.2364527}},  // closed form
      {0.5, 0.3, {0.04, 0.23}},                          // table row −2
      {127.9, 0.3, {1.04, 0.01}},                        // table row 14
      {128.0, 0.3, {1.0465869635101561, 0.0050607090676008093}},
      {128.0, kHalfPi, {4.1062060255062825, 4.0756523243136026}},
      {10.0, 0.0, {1.02, 0.09}},  // row 7 (ln 10/0.346574 = 6.64)
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(RelNear(PanelRadiationImpedance(c.Kl, c.Theta), c.Zr)) << c.Kl << " at " << c.Theta;
  }
}

TEST(PanelRadiationImpedance, TableColumnsRoundHalvesToEven) {
  // kl = 8 is row 6: columns 1 to 5 are all different there.
  const auto& row = RadiationImpedanceTable[6 - kRadiationFirstRow];
  EXPECT_EQ(PanelRadiationImpedance(8.0, 25 * kSimpsonStep), row[2]);  // 12θ/π = 1.5
  EXPECT_EQ(PanelRadiationImpedance(8.0, 75 * kSimpsonStep), row[4]);  // 12θ/π = 4.5
  EXPECT_EQ(PanelRadiationImpedance(8.0, 74 * kSimpsonStep), row[4]);
  EXPECT_EQ(PanelRadiationImpedance(8.0, 76 * kSimpsonStep), row[5]);
  EXPECT_EQ(PanelRadiationImpedance(8.0, kHalfPi), row[6]);
  // The table has no column beyond 90°.
  EXPECT_THROW(PanelRadiationImpedance(8.0, 2.0), std::out_of_range);
}

TEST(SimpsonIntegrate, IsExactForCubicsAndFlagsANonPositivePairCount) {
  double value = 0.0;
  bool failed = false;
  SimpsonIntegrate(1, 0.0, 2.0, value, failed, [](double x) { return x * x * x - x; });
  EXPECT_DOUBLE_EQ(value, 2.0);
  EXPECT_FALSE(failed);
  value = 7.0;
  SimpsonIntegrate(0, 0.0, 2.0, value, failed, [](double) -> double { throw std::logic_error("not called"); });
  EXPECT_TRUE(failed);
  EXPECT_EQ(value, 7.0);
  SimpsonIntegrate(50, 0.0, kHalfPi, value, failed, [](double x) { return std::sin(x); });
  EXPECT_NEAR(value, 1.0, 1e-9);
  EXPECT_TRUE(failed);  // never cleared
}

TEST(IndexOfMaxAbsIm, FirstOfEqualMaximaFromBandOne) {
  TBandComplex z{};
  z[0] = TComplex::Create(0.0, 100.0);  // index 0 takes no part
  z[5] = TComplex::Create(0.0, -3.0);
  z[9] = TComplex::Create(0.0, 3.0);
  EXPECT_EQ(IndexOfMaxAbsIm(z), 5);
  EXPECT_EQ(IndexOfMaxAbsIm(TBandComplex{}), 1);
}

TEST(AddGaussianWidening, SizeFactorsOfALightWallGrowToTwo) {
  constexpr double kExpected[27] = {
      1.7296917088029595, 1.7472478818223238, 1.7645133275350801, 1.7814487770582824, 1.7980150060275453,
      1.8141729833761553, 1.8298840224277344, 1.8451099334981907, 1.8598131771760958, 1.8739570174297416,
      1.8875056736742491, 1.9004244709234579, 1.9126799871491144, 1.9242401969742126, 1.935074610838303,
      1.9451544087901749, 1.9544525680874768, 1.9629439838134617, 1.9706055817579327, 1.9774164228524008,
      1.9833577984981294, 1.9884133161797888, 1.9925689748164658, 1.9958132293652989, 1.9981370442605563,
      1.9995339353419659, 2.0};
  TBandComplex wall{};
  LightWallImpedance(InitLightWall(), wall);
  const int centre = IndexOfMaxAbsIm(wall);
  EXPECT_EQ(centre, 27);
  TBandReal s{};
  for (int band = 1; band <= kLastBand; ++band) s[band] = 1.0;
  AddGaussianWidening(centre, s);
  EXPECT_EQ(s[0], 0.0);
  for (int band = 1; band <= kLastBand; ++band) EXPECT_TRUE(RelNear(s[band], kExpected[band - 1])) << band;
  // Low centres use the narrowest width, 4 bands.
  TBandReal narrow{};
  AddGaussianWidening(3, narrow);
  EXPECT_DOUBLE_EQ(narrow[3], 1.0);
  EXPECT_DOUBLE_EQ(narrow[7], std::exp(-0.5));
}

TBandComplex DefaultSurfaceImpedance() {
  const TPorousLayer inner = InitPorousLayer(0.05, 7000.0);
  TBandComplex zc{}, g{}, z{};
  AllardChampouxModel(inner, zc, g);
  LayerOnRigidBacking(zc, g, inner, z);
  return z;
}

TEST(RandomIncidenceAlpha, DefaultConstructionMatchesTheReference) {
  constexpr double kExpected[27] = {
      0.0078014061565016017, 0.012520458369654693, 0.020359092396309673, 0.031941582204943008,
      0.050794483851283855,  0.081404435047935964, 0.12503444911660714,  0.18741153829802479,
      0.28020104148800737,   0.39267689711231851,  0.49558018279957687,  0.55846134132434709,
      0.64271326518320648,   0.60259159255175445,  0.5866193440318722,   0.63695229053756308,
      0.65459795885920829,   0.69789522610713509,  0.76820543791719733,  0.8320216948618693,
      0.91309521781501389,   0.93612405750970016,  0.79609604839891854,  0.83075436081869709,
      0.95206778420676425,   0.84204017010507298,  0.91823741528018736};
  const TBandComplex z = DefaultSurfaceImpedance();
  TDiffuseIntegration work;
  TBandReal alpha{};
  RandomIncidenceAlpha(work, false, false, z, alpha, 3.6, 3.6, TBandComplex{});
  EXPECT_EQ(alpha[0], 0.0);
  for (int band = 1; band <= kLastBand; ++band) EXPECT_TRUE(RelNear(alpha[band], kExpected[band - 1])) << band;
  EXPECT_EQ(work.SimpsonPairs, 50);
  EXPECT_EQ(work.IntegralLimits[1], kHalfPi);
  EXPECT_EQ(work.CurrentBand, 27);
  EXPECT_FALSE(work.IntegralFailed);
  // Without widening the size is 3.6 m in every band.
  EXPECT_DOUBLE_EQ(work.SizeParameter, 6.283185307179586477 * 10000.0 / 343.0 * 3.6);
}

TEST(RandomIncidenceAlpha, LightWallAndPanelWideningsAdd) {
  constexpr double kExpected[27] = {
      0.12464521331708757,  0.24102799453467844,   0.53563321354716734,   1.121040579953368,
      1.3518373027982879,   0.77193863330021587,   0.45597561423981826,   0.37465932544864396,
      0.52775114153532831,  0.92401288040034173,   0.92396256819448975,   0.34965551906939828,
      0.13049793451599721,  0.06060290848889472,   0.030700528298029528,  0.016288862380109224,
      0.0098248201300448179, 0.0064227092464536976, 0.0045485032998841815, 0.0040123213914796052,
      0.0048636936622407925, 0.004769220489605991,  0.0010394005531669561, 6.530325917061605e-4,
      0.0010189992607506067, 2.6226949683937731e-4, 2.8288357971939994e-4};
  // An insulated light wall with the inner layer, a panel and an ignored cloth.
  const TPorousLayer inner = InitPorousLayer(0.05, 7000.0);
  TLightWall wall = InitLightWall();
  wall.Insulated = true;
  TBandComplex zc{}, g{}, zw{};
  AllardChampouxModel(inner, zc, g);
  LightWallImpedance(wall, zw);
  TBandComplex z = zw;
  LayerOnImpedance(zc, g, inner, z);
  TFacingSet set;
  InitFacingSet(set);
  set.PorousCloth = true;
  ApplyFacing(set, TFacingKind::fkPanel, inner, z);

  TDiffuseIntegration work;
  TBandReal alpha{};
  RandomIncidenceAlpha(work, true, true, z, alpha, 3.6, 3.6, zw);
  for (int band = 1; band <= kLastBand; ++band) EXPECT_TRUE(RelNear(alpha[band], kExpected[band - 1])) << band;
  // Both resonances are at band 27, so the size there is 3.6·(1 + 1 + 1).
  EXPECT_DOUBLE_EQ(work.SizeParameter, 6.283185307179586477 * 10000.0 / 343.0 * 3.6 * 3.0);
}

// The Simpson rule of DiffuseIntegrand over 0..π/2 with 50 pairs, every
// operation checked, as the reference of the band-by-band integration.
TBandReal CheckedSimpsonAlpha(const TBandComplex& z, double a, double b) {
  TBandReal alpha{};
  const double size = 2.0 * b * a / (b + a);
  for (int band = 1; band <= kLastBand; ++band) {
    TDiffuseIntegration check;
    check.CurrentBand = band;
    check.BandImpedance[band] = z[band];
    check.SizeParameter = 6.283185307179586477 * BandFrequencies[band] / 343.0 * size;
    double integral = 0.0;
    bool failed = false;
    SimpsonIntegrate(50, 0.0, kHalfPi, integral, failed,
                     [&check](double theta) { return DiffuseIntegrand(check, theta); });
    alpha[band] = 8.0 * z[band].Re * integral;
  }
  return alpha;
}

// The absorption is the Simpson rule of DiffuseIntegrand to rounding, in all
// three forms of the radiation impedance: a small sample (kl < 0.5 at low
// bands), the table, and the large-sample form.
TEST(RandomIncidenceAlpha, IsTheSimpsonRuleOfTheIntegrandToRounding) {
  const TBandComplex z = DefaultSurfaceImpedance();
  for (const double side : {0.1, 3.6, 60.0}) {
    const double a = side;
    const double b = 1.5 * side;
    TDiffuseIntegration work;
    TBandReal alpha{};
    RandomIncidenceAlpha(work, false, false, z, alpha, a, b, TBandComplex{});
    const TBandReal expected = CheckedSimpsonAlpha(z, a, b);
    for (int band = 1; band <= kLastBand; ++band) {
      EXPECT_TRUE(RelNear(alpha[band], expected[band], 1e-12)) << side << " m, band " << band;
      EXPECT_EQ(work.BandImpedance[band], z[band]);
    }
    EXPECT_EQ(work.CurrentBand, 27);
    EXPECT_EQ(work.SizeParameter, 6.283185307179586477 * 10000.0 / 343.0 * (2.0 * b * a / (b + a)));
    EXPECT_TRUE(RelNear(alpha[27], 8.0 * z[27].Re * work.IntegralValue, 1e-15));
  }
}

// A band that the per-angle arithmetic cannot take unchecked sends the whole
// integration through the checked rule, which then gives its values exactly:
// a negative resistance in the large-sample range, and a sample so large that
// the radicand's real part falls within the zero tolerance at 90°.
TEST(RandomIncidenceAlpha, WhatTheUncheckedArithmeticCannotTakeTakesTheCheckedRule) {
  TBandComplex negative = DefaultSurfaceImpedance();
  negative[25] = TComplex::Create(-0.2, 0.4);
  struct Case {
    TBandComplex Z;
    double Side;
  } cases[] = {{negative, 3.6}, {DefaultSurfaceImpedance(), 2e4}};
  for (const auto& c : cases) {
    TDiffuseIntegration work;
    TBandReal alpha{};
    RandomIncidenceAlpha(work, false, false, c.Z, alpha, c.Side, c.Side, TBandComplex{});
    EXPECT_EQ(alpha, CheckedSimpsonAlpha(c.Z, c.Side, c.Side)) << c.Side;
  }
}

TBandReal Untouched() {
  TBandReal alpha;
  alpha.fill(-7.0);
  return alpha;
}

// A fault ends the integration in the band where it arises, with the bands
// before it written and the working state describing that band.
TEST(RandomIncidenceAlpha, AFaultStopsAtItsBandWithItsText) {
  TBandComplex z;
  z.fill(TComplex::Create(1.0, 0.5));
  const TBandReal clean = [&z] {
    TDiffuseIntegration work;
    TBandReal alpha{};
    RandomIncidenceAlpha(work, false, false, z, alpha, 3.6, 3.6, TBandComplex{});
    return alpha;
  }();

  // In the large-sample range (band 20, 2 kHz, at 3.6 m) |Z + Zr|² overflows.
  TBandComplex huge = z;
  huge[20] = TComplex::Create(1e160, 0.0);
  TDiffuseIntegration work;
  TBandReal alpha = Untouched();
  ExpectMathFault(TMathFault::mfOverflow,
                  [&] { RandomIncidenceAlpha(work, false, false, huge, alpha, 3.6, 3.6, TBandComplex{}); });
  EXPECT_EQ(work.CurrentBand, 20);
  EXPECT_EQ(work.BandImpedance[20], huge[20]);
  EXPECT_DOUBLE_EQ(work.SizeParameter, 6.283185307179586477 * 2000.0 / 343.0 * 3.6);
  for (int band = 1; band < 20; ++band) EXPECT_TRUE(RelNear(alpha[band], clean[band], 1e-12)) << band;
  for (int band = 20; band <= kLastBand; ++band) EXPECT_EQ(alpha[band], -7.0) << band;

  // Z = −Zr of table row −2 (kl = 0.504 in band 1 of a 1.1 m sample) makes
  // |Z + Zr|² zero: sin(π/2)/0 is a division by exactly zero.
  TBandComplex cancelling = z;
  cancelling[1] = TComplex::Create(-0.04, -0.23);
  TDiffuseIntegration tableWork;
  alpha = Untouched();
  ExpectMathFault(TMathFault::mfFloatDivisionByZero,
                  [&] { RandomIncidenceAlpha(tableWork, false, false, cancelling, alpha, 1.1, 1.1, TBandComplex{}); });
  EXPECT_EQ(tableWork.CurrentBand, 1);
  EXPECT_EQ(alpha, Untouched());
}

// The integration clears the floating-point flags for its own use: a flag
// that the caller had set is neither taken for a fault nor lost.
TEST(RandomIncidenceAlpha, KeepsTheCallersFloatingPointFlags) {
  const TBandComplex z = DefaultSurfaceImpedance();
  TDiffuseIntegration work;
  TBandReal clean{};
  RandomIncidenceAlpha(work, false, false, z, clean, 3.6, 3.6, TBandComplex{});

  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_OVERFLOW);
  TBandReal alpha{};
  RandomIncidenceAlpha(work, false, false, z, alpha, 3.6, 3.6, TBandComplex{});
  EXPECT_NE(std::fetestexcept(FE_OVERFLOW), 0);
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(alpha, clean);
}

}  // namespace
}  // namespace dz
