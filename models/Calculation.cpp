/*
 * Builds the surface impedance from the backing outwards, then derives the band results and
 * ratings from it. SurfaceImpedance is the running value: each layer and the facing replace it in
 * place, so the steps must follow the physical order. The absorption spectra come only after the
 * facing, and the ratings only after the random-incidence absorption.
 */
#include "models/Calculation.h"

#include "models/Absorption.h"
#include "models/DiffuseField.h"
#include "models/Facings.h"
#include "models/LayerTransfer.h"
#include "models/PorousModels.h"

namespace dz {
namespace {

constexpr double kSampleSide = 3.6;  // m, both sides of the diffuse-field sample

}  // namespace

TCalculationOutcome RunCalculation(TCalculationState& state, const TCalculationOptions& options) {
  CheckPorousModelIndex(options.ModelIndex);

  // Both layers are always computed, whether one or two are used.
  RunPorousModel(options.ModelIndex, state.SecondLayer, state.SecondLayerZc, state.SecondLayerG);
  RunPorousModel(options.ModelIndex, state.FirstLayer, state.FirstLayerZc, state.FirstLayerG);

  // Stays all zero for a rigid backing; RandomIncidenceAlpha receives it in both cases.
  TBandComplex wallImpedance{};
  if (options.LightWall) {
    LightWallImpedance(state.LightWall, state.SurfaceImpedance);
    // Copied now because the next call overwrites the bare wall's impedance with that of the layer
    // in front of it.
    wallImpedance = state.SurfaceImpedance;
    LayerOnImpedance(state.FirstLayerZc, state.FirstLayerG, state.FirstLayer, state.SurfaceImpedance);
  } else {
    LayerOnRigidBacking(state.FirstLayerZc, state.FirstLayerG, state.FirstLayer, state.SurfaceImpedance);
  }

  // The facing goes with the outermost layer: the second when there are two, otherwise the first.
  if (options.TwoLayers) {
    LayerOnImpedance(state.SecondLayerZc, state.SecondLayerG, state.SecondLayer, state.SurfaceImpedance);
    ApplyFacing(state.FacingSet, options.FacingKind, state.SecondLayer, state.SurfaceImpedance);
  } else {
    ApplyFacing(state.FacingSet, options.FacingKind, state.FirstLayer, state.SurfaceImpedance);
  }

  ComputeAdmittance(state.SurfaceImpedance, state.SurfaceAdmittance);
  // Takes the first layer alone, so neither a second layer nor the facing changes the transmission
  // loss.
  LayerTransmissionLoss(state.FirstLayerZc, state.FirstLayerG, state.FirstLayer, state.TransmissionLoss);
  NormalIncidenceAlpha(state.SurfaceImpedance, state.AlphaNormal);
  RandomIncidenceAlpha(state.DiffuseIntegration, options.LightWall, options.FacingKind == TFacingKind::fkPanel,
                       state.SurfaceImpedance, state.AlphaRandom, kSampleSide, kSampleSide, wallImpedance);

  TCalculationOutcome outcome;
  outcome.OctaveMeans = OctaveMeans(state.AlphaRandom);
  RoundOctaveValues(outcome.OctaveMeans, state.OctaveAlpha);
  // NRC and the weighted rating take the unrounded means; the rounded OctaveAlpha feeds neither,
  // so rounding cannot shift them.
  state.NRC = NoiseReductionCoefficient(outcome.OctaveMeans);
  outcome.Rating = WeightedAlphaRating(outcome.OctaveMeans);
  state.AlphaW = outcome.Rating.AlphaW;
  return outcome;
}

}  // namespace dz
