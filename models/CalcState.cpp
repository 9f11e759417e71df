/*
 * Holds the program's one state and resets parts of it: the construction records in one function,
 * the spectra and admittance in the other.
 */
#include "models/CalcState.h"

namespace dz {

TCalculationState CalcState;

void SetConstructionDefaults(TCalculationState& state) {
  state.LightWall = InitLightWall();
  InitFacingSet(state.FacingSet);
  state.SecondLayer = InitPorousLayer(0.03, 10000.0);
  state.FirstLayer = InitPorousLayer(0.05, 7000.0);
}

void ClearSpectra(TCalculationState& state) {
  for (int band = kFirstChartBand; band <= kLastBand; ++band) {
    state.ReferenceSpectrum[band] = kNoSpectrumValue;
    state.ComparisonSpectrum[band] = kNoSpectrumValue;
    // RunCalculation refills bands 4 to 24 only, so 25 to 27 keep this zero.
    state.SurfaceAdmittance[band] = TComplex::Zero();
  }
}

}  // namespace dz
