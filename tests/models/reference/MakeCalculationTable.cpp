// Writes the stored calculation table: 270 seeded random constructions, every
// model with every facing on both backings, with and without the cloth, with
// one and with two layers, each with the band values and ratings the
// calculation gives for it. The stored table was made once, by the
// calculation before its diffuse integration was reworked for speed, and is
// kept as it was made:
//
//     build/test/bin/make_calculation_table tests/models/reference/calculation_table.bin

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <random>
#include <vector>

#include "models/Facings.h"
#include "models/PorousModels.h"
#include "tests/models/CalculationTable.h"

namespace dz::testing {
namespace {

constexpr std::uint64_t kSeed = 20240611;
constexpr int kFacingKinds = 5;
constexpr int kVariants = 3;  // cloth and layer choices per model, facing and backing

class TDraw {
 public:
  // Uniform in [lo, hi), from the top 53 bits so that the table does not
  // depend on a library's distribution.
  double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(FRandom() >> 11) * 0x1.0p-53; }
  double LogUniform(double lo, double hi) { return std::exp(Uniform(std::log(lo), std::log(hi))); }
  int Below(int count) { return static_cast<int>(FRandom() % static_cast<std::uint64_t>(count)); }
  bool Coin() { return (FRandom() >> 63) != 0; }

 private:
  std::mt19937_64 FRandom{kSeed};
};

// A millimetre value as the inputs give it, in metres.
double Millimetres(TDraw& draw, double lo, double hi) { return draw.Uniform(lo, hi) / 1000.0; }

TTableCase RandomCase(TDraw& draw, int index) {
  TTableCase c;
  const int facing = (index / kPorousModelCount) % kFacingKinds;
  const int lightWall = (index / (kPorousModelCount * kFacingKinds)) % 2;
  const int variant = index / (kPorousModelCount * kFacingKinds * 2);
  const int choice = (variant + facing + lightWall) % 4;  // every pair of choices for every facing
  c.Options.ModelIndex = index % kPorousModelCount;
  c.Options.FacingKind = static_cast<TFacingKind>(facing);
  c.Options.LightWall = lightWall == 1;
  c.Options.TwoLayers = (choice & 2) != 0;
  c.FacingSet.PorousCloth = (choice & 1) != 0;

  c.FirstLayer = InitPorousLayer(Millimetres(draw, 10.0, 200.0), draw.LogUniform(1000.0, 200000.0));
  c.SecondLayer = InitPorousLayer(Millimetres(draw, 5.0, 100.0), draw.LogUniform(1000.0, 200000.0));
  c.LightWall.Depth = Millimetres(draw, 20.0, 250.0);
  c.LightWall.SurfaceMass = draw.Uniform(2.0, 40.0);
  c.LightWall.Insulated = draw.Coin();

  TFacingSet& f = c.FacingSet;
  InitFacingSet(f);
  f.ClothFlowResistance = draw.Uniform(20.0, 1000.0);
  f.PanelMass = draw.Uniform(0.3, 25.0);
  f.Slats.Thickness = Millimetres(draw, 3.0, 30.0);
  f.Slats.Gap = Millimetres(draw, 1.0, 30.0);
  f.Slats.Period = f.Slats.Gap + Millimetres(draw, 10.0, 150.0);
  f.Slats.OpenArea = f.Slats.Gap / f.Slats.Period;
  f.Slots.Thickness = Millimetres(draw, 3.0, 30.0);
  f.Slots.Width = Millimetres(draw, 2.0, 20.0);
  f.Slots.PeriodAcross = f.Slots.Width + Millimetres(draw, 10.0, 100.0);
  f.Slots.Length = Millimetres(draw, 30.0, 600.0);
  f.Slots.PeriodAlong = f.Slots.Length + Millimetres(draw, 5.0, 100.0);
  f.Slots.OpenArea = f.Slots.Length * f.Slots.Width / (f.Slots.PeriodAlong * f.Slots.PeriodAcross);
  f.Perforated.Thickness = Millimetres(draw, 3.0, 25.0);
  f.Perforated.Radius = Millimetres(draw, 1.0, 12.0) / 2.0;
  f.Perforated.Spacing = 2.0 * f.Perforated.Radius + Millimetres(draw, 1.0, 40.0);
  f.Perforated.Spacing2 = 2.0 * f.Perforated.Radius + Millimetres(draw, 1.0, 40.0);
  f.Perforated.Pattern = static_cast<TPerforationPattern>(draw.Below(3));
  PerforatedOpenArea(f.Perforated);
  return c;
}

}  // namespace
}  // namespace dz::testing

int main(int argc, char** argv) {
  using namespace dz::testing;
  if (argc != 2) {
    std::cerr << "usage: make_calculation_table OUTPUT\n";
    return 2;
  }
  TDraw draw;
  std::vector<TTableCase> cases;
  const int count = dz::kPorousModelCount * kFacingKinds * 2 * kVariants;
  for (int index = 0; index < count; ++index) {
    TTableCase c = RandomCase(draw, index);
    dz::TCalculationState state = StateOf(c);
    const dz::TCalculationOutcome outcome = dz::RunCalculation(state, c.Options);
    StoreResults(state, outcome, c);
    cases.push_back(c);
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << EncodeCalculationTable(cases);
  out.close();
  if (!out) {
    std::cerr << "make_calculation_table: cannot write " << argv[1] << "\n";
    return 1;
  }
  std::cout << cases.size() << " constructions written to " << argv[1] << "\n";
  return 0;
}
