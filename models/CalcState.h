#pragma once
// The calculation state: one construction and its results, shared by the
// models, the main window and the reports for the whole run.

#include <string>

#include "models/Bands.h"
#include "models/Construction.h"
#include "models/DiffuseField.h"

namespace dz {

// Spectrum sentinels: a band with no value, and a reference that was cleared.
inline constexpr double kNoSpectrumValue = 10.0;
inline constexpr double kClearedReferenceValue = -1.0;

struct TCalculationState {
  TPorousLayer FirstLayer;   // inner layer, next to the backing
  TPorousLayer SecondLayer;  // outer layer, used only with two layers
  TLightWall LightWall;
  TFacingSet FacingSet;
  TJobHeader JobHeader;

  TBandComplex FirstLayerZc{};
  TBandComplex FirstLayerG{};
  TBandComplex SecondLayerZc{};
  TBandComplex SecondLayerG{};
  TBandComplex SurfaceImpedance{};
  TBandComplex SurfaceAdmittance{};
  TBandReal AlphaNormal{};
  TBandReal AlphaRandom{};
  TBandReal TransmissionLoss{};
  TBandReal ReferenceSpectrum{};
  TBandReal ComparisonSpectrum{};

  // Working state of the diffuse-field integration, overwritten by every run.
  TDiffuseIntegration DiffuseIntegration;

  TOctaveReal OctaveAlpha{};
  double NRC = 0.0;
  double AlphaW = 0.0;
  std::string ClassWord;  // set by the language tables
  bool ShowAlphaNormal = false;

  TPanelMaterialList PanelMaterials{};
  TPanelMaterialList LWPanelMaterials{};
  int PanelMaterialCount = 0;
  int LWPanelMaterialCount = 0;
};

// The one calculation state of the program.
extern TCalculationState CalcState;

// Start-up defaults of the construction: the light wall and facing defaults,
// the outer layer 30 mm of 10000 Rayls/m, the inner 50 mm of 7000 Rayls/m.
void SetConstructionDefaults(TCalculationState& state);

// Both spectra empty (bands 4..27) and the admittance zero.
void ClearSpectra(TCalculationState& state);

}  // namespace dz
