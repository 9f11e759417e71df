/*
 * Fills the construction records with default dimensions, masses and flow resistances.
 * InitFacingSet runs the individual initialisers, so one set holds values for slats, slots,
 * perforation and panel side by side, whichever is chosen; end corrections are left untouched.
 */
#include "models/Construction.h"

#include <numbers>

namespace dz {

TPorousLayer InitPorousLayer(double thickness, double flowResistivity) {
  TPorousLayer layer;
  layer.FlowResistivity = flowResistivity;
  layer.Tortuosity = 1.0;
  layer.Porosity = 0.95;
  layer.ShapeFactor = 1.0;
  layer.ShapeFactor2 = 1.0;
  layer.Thickness = thickness;
  layer.Kind = 1;
  return layer;
}

TLightWall InitLightWall() {
  TLightWall wall;
  wall.Depth = 0.08;
  wall.Insulated = false;
  wall.SurfaceMass = 6.5;
  return wall;
}

void InitClothFlowResistance(TFacingSet& facing) { facing.ClothFlowResistance = 100.0; }

void InitSlatFacing(TSlatFacing& slats) {
  slats.Thickness = 0.006;
  slats.Gap = 0.006;
  slats.Period = 0.09;
  // Gap over period, about 0.067. The literals repeat Gap and Period, so change them together.
  slats.OpenArea = 0.006 / 0.09;
}

void InitSlotFacing(TSlotFacing& slots) {
  slots.Thickness = 0.009;
  slots.Length = 0.25;
  slots.Width = 0.008;
  slots.PeriodAlong = 0.275;
  slots.PeriodAcross = 0.065;
  // One slot per cell of the two periods: 0.002 / 0.017875, about 0.112.
  slots.OpenArea = 0.25 * 0.008 / (0.275 * 0.065);
}

void InitPerforatedFacing(TPerforatedFacing& perforated) {
  perforated.Thickness = 0.006;
  perforated.Spacing = 0.0135;
  perforated.Radius = 0.003;
  perforated.Spacing2 = 0.01;
  // One hole per square cell, about 0.155; Spacing2 does not enter for this pattern.
  perforated.OpenArea = std::numbers::pi * 0.003 * 0.003 / (0.0135 * 0.0135);
  perforated.Pattern = TPerforationPattern::ppSquare;
}

void InitPanelMass(TFacingSet& facing) { facing.PanelMass = 1.2; }

void InitFacingSet(TFacingSet& facing) {
  InitClothFlowResistance(facing);
  InitSlatFacing(facing.Slats);
  InitSlotFacing(facing.Slots);
  InitPerforatedFacing(facing.Perforated);
  InitPanelMass(facing);
}

}  // namespace dz
