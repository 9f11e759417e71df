#pragma once
// The nine porous-material models: per one-third-octave band, the normalised
// characteristic impedance Zc and the propagation coefficient G (1/m) of one
// porous layer. Every routine fills bands 1 to 27 and leaves index 0 alone.
//
// The coefficients are those the program has always used, including where
// they differ from the textbook forms of the same names; users compare their
// results with earlier runs, so none of them is "corrected" here.

#include <array>
#include <string_view>

#include "models/Bands.h"
#include "models/Complex.h"
#include "models/Construction.h"

namespace dz {

// The item index of the model dialog's list; stored in settings and job files.
enum class TPorousModel : int {
  pmAllardChampoux = 0,
  pmDelanyBazley = 1,
  pmMechel = 2,
  pmDunnDavey = 3,
  pmStinson = 4,
  pmBeranek = 5,
  pmRayleigh = 6,
  pmAllardChampouxModified = 7,
  pmWassilieff = 8,
};

using TPorousModelRoutine = void (*)(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);

void AllardChampouxModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);
void DelanyBazleyModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);
void MechelModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);
void DunnDaveyModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);
void StinsonModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);
void BeranekModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);
void RayleighModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);
void AllardChampouxModifiedModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);
void WassilieffModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);

struct TPorousModelEntry {
  TPorousModel Model;
  std::string_view Caption;  // the model dialog's item
  TPorousModelRoutine Routine;
};

inline constexpr int kPorousModelCount = 9;

// Indexed by the model index.
inline constexpr std::array<TPorousModelEntry, kPorousModelCount> PorousModels{{
    {TPorousModel::pmAllardChampoux, "Allard + Champoux", AllardChampouxModel},
    {TPorousModel::pmDelanyBazley, "Delany + Bazley", DelanyBazleyModel},
    {TPorousModel::pmMechel, "Mechel", MechelModel},
    {TPorousModel::pmDunnDavey, "Dunn + Davey", DunnDaveyModel},
    {TPorousModel::pmStinson, "Stinson", StinsonModel},
    {TPorousModel::pmBeranek, "Beranek", BeranekModel},
    {TPorousModel::pmRayleigh, "Rayleigh", RayleighModel},
    {TPorousModel::pmAllardChampouxModified, "Allard + Champoux modified", AllardChampouxModifiedModel},
    {TPorousModel::pmWassilieff, "Wassilieff", WassilieffModel},
}};

// Throws std::out_of_range for an index outside 0..8.
void CheckPorousModelIndex(int modelIndex);

// Runs the model of that index; an index outside 0..8 throws std::out_of_range.
void RunPorousModel(int modelIndex, const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g);

// Effective densities and bulk moduli of the density-and-bulk-modulus models.
// X = 1.22·f/σ is the frequency parameter, ω the angular frequency.
TComplex AllardChampouxDensity(double x);
TComplex AllardChampouxBulkModulus(double x);
TComplex AllardModViscousFactor(const TPorousLayer& layer, double x);
TComplex AllardModDensity(const TPorousLayer& layer, double x);
TComplex AllardModThermalFactor(const TPorousLayer& layer, double x);
TComplex AllardModBulkModulus(const TPorousLayer& layer, double x);
TComplex WassilieffDensity(const TPorousLayer& layer, double x);
TComplex WassilieffBulkModulus(const TPorousLayer& layer, double x);
TComplex RayleighDensity(double x);
TComplex RayleighBulkModulus();
TComplex BeranekDensity(const TPorousLayer& layer, double omega);
TComplex BeranekBulkModulus(const TPorousLayer& layer);
TComplex StinsonF(double lambda);
TComplex StinsonDensity(const TPorousLayer& layer, double omega);
TComplex StinsonBulkModulus(const TPorousLayer& layer, double omega);

}  // namespace dz
