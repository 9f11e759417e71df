/*
 * Converts the impedance at the surface of a porous layer, band by band and in place, into the one
 * seen in front of its facing. ApplyFacing adds an optional cloth and then dispatches on the
 * facing kind. Slats, slots and perforations refresh their end correction and share OpeningFacing,
 * while a panel only adds its mass. Impedances are relative to that of air, and open areas must be
 * set beforehand because ApplyFacing does not derive them.
 */
#include "models/Facings.h"

#include <cmath>

#include "models/AcousticConstants.h"
#include "models/BandPasses.h"
#include "models/FloatFaults.h"
#include "models/RealFunctions.h"

namespace dz {
namespace {

constexpr double kPerforatedEndFactor = 0.8;  // end correction per hole radius

double CheckedTan(double x) { return CheckedReal(std::tan(CheckedReal(x))); }

// End correction of a row of slits of width w repeating every P.
double SlitEndCorrection(double width, double period) {
  // With t = tan(πw/4P), the logarithm's argument equals 1/sin(πw/2P). For w = 0.006 and P = 0.09
  // the correction is about 0.0086; it falls to zero when w = P, and w = 0 makes the second
  // division one by zero.
  const double t = CheckedTan(RealDivide(kPi * width, 4.0 * period));
  return (2.0 * width / kPi) * RealLn(0.5 * t + RealDivide(0.5, t));
}

// tan(k·t) of an air-filled opening of length t.
double OpeningPhase(double length, double frequency) {
  const double k = AngularFrequency(frequency) / kSoundSpeed;
  return CheckedTan(k * length);
}

// Line transformation with tau = tan(k·t). Both tau = 0 and z = 1 return z unchanged.
TComplex TransferThroughOpening(const TComplex& z, double tau) {
  return (z + TComplex::Create(0.0, tau)) / (1.0 + ImaginaryUnit * z * tau);
}

// The facing's mass and flow resistance in front of Z, seen through the
// openings. The flow-resistance term is σ times the given factor.
void OpeningFacing(double openArea, double endCorrection, double thickness, double resistanceFactor,
                   const TPorousLayer& layer, TBandComplex& z) {
  TBandReal tau{};
  // The first step stores each band's tangent in tau, which the second step reads, so their order
  // matters.
  RunInTwoPasses([&](int band) { tau[band] = OpeningPhase(thickness, BandFrequencies[band]); },
                 [&](int band) {
                   const double omega = AngularFrequency(BandFrequencies[band]);
                   const TComplex endImpedance = endCorrection *
                                                 TComplex::Create(resistanceFactor * layer.FlowResistivity,
                                                                  kFacingAirDensity * omega) /
                                                 kFacingAirImpedance;
                   // Multiplying by the open area refers Z to the opening alone, where the end
                   // correction's mass and resistance add to it; the division after the transfer
                   // refers the result back to the whole surface. At zero thickness this leaves Z
                   // + endImpedance / openArea.
                   const TComplex mouth = z[band] * openArea + endImpedance;
                   z[band] = TransferThroughOpening(mouth, tau[band]) / openArea;
                 });
}

}  // namespace

TComplex AirLayerTransfer(const TComplex& z, double length, double frequency) {
  return TransferThroughOpening(z, OpeningPhase(length, frequency));
}

void PerforatedOpenArea(TPerforatedFacing& perforated) {
  const double holeArea = kPi * RealSqr(perforated.Radius);
  switch (perforated.Pattern) {
    case TPerforationPattern::ppSquare:
      perforated.OpenArea = RealDivide(holeArea, RealSqr(perforated.Spacing));
      break;
    // Two holes share each Spacing² cell, so equal dimensions give twice the open area of the
    // square pattern.
    case TPerforationPattern::ppDiamondSquare:
      perforated.OpenArea = RealDivide(2.0 * holeArea, RealSqr(perforated.Spacing));
      break;
    case TPerforationPattern::ppDiamondRectangle:
      perforated.OpenArea = RealDivide(2.0 * holeArea, perforated.Spacing * perforated.Spacing2);
      break;
  }
}

void PerforatedEndCorrection(TPerforatedFacing& perforated) {
  perforated.EndCorrection = kPerforatedEndFactor * perforated.Radius;
}

void SlatEndCorrection(TSlatFacing& slats) { slats.EndCorrection = SlitEndCorrection(slats.Gap, slats.Period); }

// Only the spacing across the rows counts here: a slot is treated as an endless slit, and its
// length acts through OpenArea alone.
void SlotEndCorrection(TSlotFacing& slots) { slots.EndCorrection = SlitEndCorrection(slots.Width, slots.PeriodAcross); }

// The holes see twice the flow resistivity that the slits see.
void PerforatedFacingImpedance(TPerforatedFacing& perforated, const TPorousLayer& layer, TBandComplex& z) {
  PerforatedEndCorrection(perforated);
  OpeningFacing(perforated.OpenArea, perforated.EndCorrection, perforated.Thickness, 2.0, layer, z);
}

void SlatFacingImpedance(TSlatFacing& slats, const TPorousLayer& layer, TBandComplex& z) {
  SlatEndCorrection(slats);
  OpeningFacing(slats.OpenArea, slats.EndCorrection, slats.Thickness, 1.0, layer, z);
}

void SlotFacingImpedance(TSlotFacing& slots, const TPorousLayer& layer, TBandComplex& z) {
  SlotEndCorrection(slots);
  OpeningFacing(slots.OpenArea, slots.EndCorrection, slots.Thickness, 1.0, layer, z);
}

void PanelFacingImpedance(double mass, TBandComplex& z) {
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    const double omega = AngularFrequency(BandFrequencies[band]);
    // The mass adds reactance only, growing with frequency; the real part of Z stays as it was.
    z[band] = z[band] + TComplex::Create(0.0, omega * mass / kFacingAirImpedance);
  }
}

// Works on z in place, so a second call would stack another facing on the first. It also records
// the kind and may update the end correction in facingSet.
void ApplyFacing(TFacingSet& facingSet, TFacingKind kind, const TPorousLayer& layer, TBandComplex& z) {
  facingSet.FacingKind = kind;
  if (facingSet.PorousCloth && kind != TFacingKind::fkPanel) {
    // A real resistance in front of the porous layer, behind the facing.
    const double cloth = facingSet.ClothFlowResistance / kFacingAirDensity / kSoundSpeed;
    // The cloth must be added before the switch, since the opening transfer is not additive and
    // has to act on layer and cloth together.
    for (int band = kFirstModelBand; band <= kLastBand; ++band) z[band] = z[band] + cloth;
  }
  switch (kind) {
    case TFacingKind::fkPlain:
      break;
    case TFacingKind::fkSlats:
      SlatFacingImpedance(facingSet.Slats, layer, z);
      break;
    case TFacingKind::fkSlots:
      SlotFacingImpedance(facingSet.Slots, layer, z);
      break;
    case TFacingKind::fkPerforated:
      PerforatedFacingImpedance(facingSet.Perforated, layer, z);
      break;
    case TFacingKind::fkPanel:
      PanelFacingImpedance(facingSet.PanelMass, z);
      break;
  }
}

}  // namespace dz
