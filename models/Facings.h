#pragma once
// The facings put in front of the porous layers: slats, slots, a perforated
// plate in three hole patterns, a limp panel, and the porous cloth. Each
// facing routine writes the end correction it used back into its record.

#include "models/Bands.h"
#include "models/Complex.h"
#include "models/Construction.h"

namespace dz {

// The impedance Z seen through an air-filled opening of length t (m) at the
// frequency f (Hz).
TComplex AirLayerTransfer(const TComplex& z, double length, double frequency);

// Sets OpenArea from the hole pattern; an unknown pattern leaves it unchanged.
void PerforatedOpenArea(TPerforatedFacing& perforated);

void PerforatedEndCorrection(TPerforatedFacing& perforated);
void SlatEndCorrection(TSlatFacing& slats);
void SlotEndCorrection(TSlotFacing& slots);

// Each puts its facing in front of Z; the layer behind supplies σ.
void PerforatedFacingImpedance(TPerforatedFacing& perforated, const TPorousLayer& layer, TBandComplex& z);
void SlatFacingImpedance(TSlatFacing& slats, const TPorousLayer& layer, TBandComplex& z);
void SlotFacingImpedance(TSlotFacing& slots, const TPorousLayer& layer, TBandComplex& z);
void PanelFacingImpedance(double mass, TBandComplex& z);

// Records the kind, adds the porous cloth (never under a panel), then the
// facing of that kind.
void ApplyFacing(TFacingSet& facingSet, TFacingKind kind, const TPorousLayer& layer, TBandComplex& z);

}  // namespace dz
