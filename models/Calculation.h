#pragma once
// One whole calculation of the construction held in a calculation state: the
// porous models of both layers, the backing, the facing, the band results and
// the ratings. The calculation driver reads the inputs into the state first
// and shows the results afterwards; this is everything in between.

#include "models/CalcState.h"
#include "models/Construction.h"
#include "models/Rating.h"

namespace dz {

// The choices the main window makes besides the construction records.
struct TCalculationOptions {
  int ModelIndex = 0;  // the model dialog's item, 0 to 8
  bool TwoLayers = false;
  bool LightWall = false;  // a light wall instead of a rigid backing
  // The facing of the absorber page shown; the panel page is fkPanel, which
  // also widens the sample around the panel resonance.
  TFacingKind FacingKind = TFacingKind::fkPlain;
};

struct TCalculationOutcome {
  TOctaveReal OctaveMeans{};  // unrounded octave means of AlphaRandom
  TAlphaWRating Rating;
};

// Writes every band result, OctaveAlpha, NRC and AlphaW of the state. A fault
// of the arithmetic (EMathError) ends the calculation with the results of the
// steps already done left in the state; a model index outside 0..8 throws
// std::out_of_range before anything is written.
TCalculationOutcome RunCalculation(TCalculationState& state, const TCalculationOptions& options);

}  // namespace dz
