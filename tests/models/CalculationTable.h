#pragma once
// A stored table of whole calculations: for each construction its inputs and
// every band value and rating the calculation gave, in a compact binary file
// (little-endian IEEE doubles), so later versions of the arithmetic can be
// held to the results of an earlier one.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/Bands.h"
#include "models/CalcState.h"
#include "models/Calculation.h"
#include "models/Construction.h"

namespace dz::testing {

struct TTableCase {
  // What the main window would have read into the records.
  TCalculationOptions Options;
  TPorousLayer FirstLayer = InitPorousLayer(0.05, 7000.0);
  TPorousLayer SecondLayer = InitPorousLayer(0.03, 10000.0);
  TLightWall LightWall = InitLightWall();
  TFacingSet FacingSet;

  // What the calculation gave.
  TBandComplex SurfaceImpedance{};
  TBandComplex SurfaceAdmittance{};  // bands 4 to 24
  TBandReal AlphaNormal{};
  TBandReal AlphaRandom{};
  TBandReal TransmissionLoss{};
  TOctaveReal OctaveMeans{};
  TOctaveReal OctaveAlpha{};
  double NRC = 0.0;
  double AlphaW = 0.0;
  std::string ShapeIndicators;
  char ClassLetter = '-';
};

// A fresh calculation state holding the case's construction.
TCalculationState StateOf(const TTableCase& tableCase);

// Copies what a calculation of the case gave into it.
void StoreResults(const TCalculationState& state, const TCalculationOutcome& outcome, TTableCase& tableCase);

std::string EncodeCalculationTable(std::span<const TTableCase> cases);

// Throws std::runtime_error when the bytes are not a whole table.
std::vector<TTableCase> DecodeCalculationTable(std::string_view bytes);

}  // namespace dz::testing
