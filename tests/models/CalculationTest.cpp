/*
 * Runs the whole calculation on the start-up construction and on variants of it, then checks the
 * band values and ratings. RunCalculation writes into the state it is given and also returns an
 * outcome with the octave means and the rating, so each test builds its own state first. Expected
 * values are fixed numbers, an earlier run, or the model, layer and facing functions called by
 * hand in the order of the build-up. The last test looks at what the state holds after a run has
 * ended in an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "models/CalcState.h"
#include "models/Calculation.h"
#include "models/Facings.h"
#include "models/LayerTransfer.h"
#include "models/PorousModels.h"
#include "tests/models/ModelTestSupport.h"

namespace dz {
namespace {

using testing::ExpectMathFault;
using testing::RelNear;

TCalculationState DefaultState() {
  TCalculationState state;
  SetConstructionDefaults(state);
  ClearSpectra(state);
  return state;
}

TEST(RunCalculation, DefaultConstructionGivesTheReferenceAbsorptionAndRating) {
  TCalculationState state = DefaultState();
  const TCalculationOutcome outcome = RunCalculation(state, TCalculationOptions{});
  // The diffuse-field reference of the start-up construction (Allard +
  // Champoux, 50 mm of 7000 Rayls/m on a rigid wall, no facing).
  EXPECT_TRUE(RelNear(state.AlphaRandom[1], 0.0078014061565016017));
  EXPECT_TRUE(RelNear(state.AlphaRandom[12], 0.55846134132434709));
  EXPECT_TRUE(RelNear(state.AlphaRandom[27], 0.91823741528018736));
  // 500 Hz octave: bands 13 to 15.
  EXPECT_TRUE(RelNear(outcome.OctaveMeans[5], (0.64271326518320648 + 0.60259159255175445 + 0.5866193440318722) / 3));
  // The three bands average about 0.611 while the state holds 0.60, so this array keeps the rated
  // octave value and the outcome keeps the mean.
  EXPECT_DOUBLE_EQ(state.OctaveAlpha[5], 0.60);
  EXPECT_EQ(state.AlphaW, outcome.Rating.AlphaW);
  // Practical values 0.50, 0.60, 0.65, 0.85, 0.85: at 0.70 the sum is 0.15,
  // at 0.65 it is 0.05; the 4 kHz deviation of −0.30 marks "H".
  EXPECT_DOUBLE_EQ(state.AlphaW, 0.65);
  EXPECT_EQ(outcome.Rating.ShapeIndicators, "H");
  EXPECT_EQ(outcome.Rating.ClassLetter, 'C');
  EXPECT_DOUBLE_EQ(state.NRC, 0.65);
  // Admittance only for bands 4 to 24.
  EXPECT_EQ(state.SurfaceAdmittance[3], TComplex());
  EXPECT_EQ(state.SurfaceAdmittance[25], TComplex());
  EXPECT_NE(state.SurfaceAdmittance[4], TComplex());
}

TEST(RunCalculation, SameInputsGiveTheSameResultsEveryTime) {
  TCalculationState state = DefaultState();
  state.FacingSet.PorousCloth = true;
  PerforatedOpenArea(state.FacingSet.Perforated);
  // The values are, in order, model index, two layers, light wall and facing.
  const TCalculationOptions perforated{2, true, true, TFacingKind::fkPerforated};
  const TCalculationOptions panel{4, false, true, TFacingKind::fkPanel};

  RunCalculation(state, perforated);
  const TCalculationState first = state;
  // This run differs in model, layer count and facing, so the repeats below start from a state
  // full of foreign results. The inequality after it proves that the state really changed.
  RunCalculation(state, panel);
  EXPECT_NE(state.AlphaRandom, first.AlphaRandom);
  for (int run = 0; run < 3; ++run) {
    RunCalculation(state, perforated);
    EXPECT_EQ(state.SurfaceImpedance, first.SurfaceImpedance);
    EXPECT_EQ(state.AlphaRandom, first.AlphaRandom);
    EXPECT_EQ(state.AlphaNormal, first.AlphaNormal);
    EXPECT_EQ(state.TransmissionLoss, first.TransmissionLoss);
    EXPECT_EQ(state.OctaveAlpha, first.OctaveAlpha);
    EXPECT_EQ(state.AlphaW, first.AlphaW);
    EXPECT_EQ(state.NRC, first.NRC);
  }
}

TEST(RunCalculation, TheOuterLayerSuppliesTheFacingResistivityWithTwoLayers) {
  TCalculationState state = DefaultState();
  RunCalculation(state, TCalculationOptions{0, true, false, TFacingKind::fkSlats});

  TBandComplex zc1{}, g1{}, zc2{}, g2{}, z{};
  AllardChampouxModel(state.FirstLayer, zc1, g1);
  AllardChampouxModel(state.SecondLayer, zc2, g2);
  // The layers are stacked from the wall outwards: z first becomes the surface of the inner layer,
  // then serves as the backing of the outer one and is overwritten.
  LayerOnRigidBacking(zc1, g1, state.FirstLayer, z);
  LayerOnImpedance(zc2, g2, state.SecondLayer, z);
  // The copy must be taken before a facing is applied, because ApplyFacing changes the impedance
  // in place. The two results then differ only in the layer handed to it.
  TBandComplex withInner = z;
  TFacingSet set = state.FacingSet;
  ApplyFacing(set, TFacingKind::fkSlats, state.SecondLayer, z);
  ApplyFacing(set, TFacingKind::fkSlats, state.FirstLayer, withInner);
  EXPECT_EQ(state.SurfaceImpedance, z);
  EXPECT_NE(state.SurfaceImpedance, withInner);
  EXPECT_EQ(state.FacingSet.FacingKind, TFacingKind::fkSlats);
}

TEST(RunCalculation, AFaultKeepsTheResultsOfTheStepsAlreadyDone) {
  TCalculationState state = DefaultState();
  state.LightWall.Depth = 0.0;
  ExpectMathFault(TMathFault::mfFloatDivisionByZero,
                  [&] { RunCalculation(state, TCalculationOptions{0, false, true, TFacingKind::fkPlain}); });
  EXPECT_NE(state.FirstLayerZc[1], TComplex());  // the models ran
  EXPECT_EQ(state.AlphaRandom[1], 0.0);          // the absorption did not

  TCalculationState untouched = DefaultState();
  // Models count from 0 and there are nine, so 9 is the first index out of range.
  EXPECT_THROW(RunCalculation(untouched, TCalculationOptions{9}), std::out_of_range);
  EXPECT_EQ(untouched.SecondLayerZc[1], TComplex());
}

}  // namespace
}  // namespace dz
