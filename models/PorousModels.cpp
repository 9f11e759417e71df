/*
 * Computes the characteristic impedance and propagation coefficient of a porous layer for each
 * band, by one of nine models. Six of them first find an effective density ρ and bulk modulus K
 * and convert both through SetFromDensityAndModulus; Delany + Bazley, Mechel and Dunn + Davey
 * write the two results directly from power laws or the low-frequency form. RunPorousModel checks
 * the index and calls the routine from the PorousModels table. Real divisions go through
 * RealDivide, so a zero flow resistivity raises a fault instead of spreading an infinity.
 */
#include "models/PorousModels.h"

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "models/AcousticConstants.h"
#include "models/BandPasses.h"
#include "models/FloatFaults.h"
#include "models/RealFunctions.h"

namespace dz {
namespace {

constexpr double kSixPi = 18.849555921538759432;
constexpr double kSixPiPrandtl = 13.232388256920209121;   // 6π·0.702
constexpr double kFourPiPrandtl = 8.821592171280139414;   // 4π·0.702
constexpr double kEightPiPrandtl = 17.643184342560278828;  // 8π·0.702
constexpr double kHalfRootTwo = 0.7071;                    // the rounded 1/√2 of the slit and pore forms

// j·x
TComplex J(double x) { return TComplex::Create(0.0, x); }

// The frequency parameter of every model but Stinson.
double FrequencyParameter(double frequency, double flowResistivity) {
  // With σ = 10000, 500 Hz gives 1.22·500/10000 = 0.061. A low x means that flow resistance
  // dominates, a high x that the layer behaves more like free air.
  return RealDivide(kAirDensity * frequency, flowResistivity);
}

// Zc and G of one band from the effective density ρ and bulk modulus K.
void SetFromDensityAndModulus(const TPorousLayer& layer, double omega, const TComplex& rho, const TComplex& k,
                              TComplex& zc, TComplex& g) {
  // Dividing by the porosity refers the impedance to the whole surface instead of the pores alone.
  zc = (rho * k).Sqrt() / (layer.Porosity * kPorousAirImpedance);
  // For real ρ and K this is purely imaginary, a wave without loss; the imaginary part of ρ or K
  // brings in the attenuation.
  g = TComplex::Create(0.0, omega) * (rho / k).Sqrt();
}

// Runs a density-and-bulk-modulus model band by band; Properties(f, ω) gives (ρ, K).
template <typename Properties>
void DensityModulusModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g, Properties properties) {
  TBandComplex rho{};
  TBandComplex k{};
  RunInTwoPasses(
      [&](int band) {
        const double f = BandFrequencies[band];
        // The pair must be in the order (ρ, K): both are TComplex, so a swap would compile and
        // give wrong results.
        std::tie(rho[band], k[band]) = properties(f, AngularFrequency(f));
      },
      [&](int band) {
        SetFromDensityAndModulus(layer, AngularFrequency(BandFrequencies[band]), rho[band], k[band], zc[band], g[band]);
      });
}

// The low-frequency form shared by Delany + Bazley (X below 0.01) and Mechel.
void LowXForm(double x, double k0, TComplex& zc, TComplex& g) {
  // G has to be set first, since the next line divides by it. At x = 0.005 the root is taken of
  // 1.4664 − 42.3j.
  g = J(k0) * TComplex::Create(1.4664, RealDivide(-0.2115, x)).Sqrt();
  zc = J(k0) * TComplex::Create(1.4035, RealDivide(-1.0, kTwoPi * x)) / g;
}

}  // namespace

// ---- Effective densities and bulk moduli ---------------------------------

TComplex AllardChampouxDensity(double x) {
  const double x2 = RealSqr(x);
  // Both terms under the root fade as x grows, leaving a density of 1.2. That literal belongs to
  // the formula and does not follow kAirDensity.
  return 1.2 + TComplex::Create(RealDivide(-0.0364, x2), RealDivide(-0.1144, x)).Sqrt();
}

TComplex AllardChampouxBulkModulus(double x) {
  const double x2 = RealSqr(x);
  const TComplex w = TComplex::Create(RealDivide(2.82, x2), RealDivide(24.9, x)).Sqrt();
  // For small x the root w dominates and K tends to the atmospheric pressure (isothermal); for
  // large x it tends to 29.64/21.17 = 1.40 times that (adiabatic).
  return kAtmosphericPressure * (J(29.64) + w) / (J(21.17) + w);
}

TComplex AllardModViscousFactor(const TPorousLayer& layer, double x) {
  const double s2Squared = RealSqr(layer.ShapeFactor2);
  // ShapeFactor2 squared divides here but multiplies in the thermal factor, so the two are not
  // interchangeable. A zero ShapeFactor2 or Porosity raises a fault.
  return (1.0 + J(RealDivide(kPi * x * layer.Tortuosity, s2Squared * layer.Porosity))).Sqrt();
}

TComplex AllardModDensity(const TPorousLayer& layer, double x) {
  const TComplex gv = AllardModViscousFactor(layer, x);
  const TComplex viscous = J(RealDivide(kTwoPi * x * layer.Tortuosity, layer.Porosity));
  // Dividing by the imaginary term makes the drag a negative imaginary part. At low x, where gv is
  // near 1, tortuosity cancels and that part tends to −φσ/ω.
  return kAirDensity * layer.Tortuosity * (1.0 + gv / viscous);
}

TComplex AllardModThermalFactor(const TPorousLayer& layer, double x) {
  const double s2Squared = RealSqr(layer.ShapeFactor2);
  return (1.0 + J(RealDivide(kFourPiPrandtl * s2Squared * x * layer.Tortuosity, layer.Porosity))).Sqrt();
}

TComplex AllardModBulkModulus(const TPorousLayer& layer, double x) {
  const double s2Squared = RealSqr(layer.ShapeFactor2);
  const TComplex gt = AllardModThermalFactor(layer, x);
  const TComplex thermal = J(RealDivide(kEightPiPrandtl * s2Squared * x * layer.Tortuosity, layer.Porosity));
  // At high x the quotient gt/thermal vanishes and the divisor becomes 1.4 − 0.4 = 1, the
  // adiabatic modulus; at low x the divisor tends to 1.4, the isothermal one.
  return kAdiabaticBulkModulus / (1.4 - 0.4 / (1.0 + gt / thermal));
}

TComplex WassilieffDensity(const TPorousLayer& layer, double x) {
  const double lambda = RealSqrt(RealDivide(kSixPi * x * layer.Tortuosity, layer.Porosity));
  // q lies at 45° in the complex plane, so q² is close to jλ². It must not be zero, because the
  // next line divides by it.
  const TComplex q = lambda * kHalfRootTwo * TComplex::Create(1.0, 1.0);
  return kAirDensity * layer.Tortuosity / (1.0 - q.Tanh() / q);
}

TComplex WassilieffBulkModulus(const TPorousLayer& layer, double x) {
  const double lambda = RealSqrt(RealDivide(kSixPiPrandtl * x * layer.Tortuosity, layer.Porosity));
  const TComplex q = lambda * kHalfRootTwo * TComplex::Create(1.0, 1.0);
  // tanh(q)/q runs from 1 at low frequency to 0 at high, so the divisor falls from 1.402 to 1.
  return kAdiabaticBulkModulus / (1.0 + 0.402 * q.Tanh() / q);
}

// The imaginary part comes to −σ/ω. Porosity plays no part here and enters only when Zc is formed.
TComplex RayleighDensity(double x) { return kAirDensity * TComplex::Create(1.0, RealDivide(-1.0, kTwoPi * x)); }

// A constant: the imaginary part is exactly 1.0 in every band.
TComplex RayleighBulkModulus() { return TComplex::Create(kAdiabaticBulkModulus, 1.0); }

TComplex BeranekDensity(const TPorousLayer& layer, double omega) {
  const double sigma = layer.FlowResistivity;
  const double densityAlpha = kAirDensity * layer.Tortuosity;
  // With σ = 10000 at 500 Hz, h is 12000/(2000·3141.6) = 0.0019, so the h² terms are small there;
  // they gain weight as the frequency falls.
  const double h = RealDivide(1.2 * sigma, 2000.0 * omega);
  const double h2 = RealSqr(h);
  const double scale = RealDivide(densityAlpha, 1.0 + h2);
  const double re = 1.0 + h2 * (RealDivide(2000.0, densityAlpha) + layer.Porosity);
  const double im = -RealDivide(1.2 * sigma, densityAlpha * omega);
  return scale * TComplex::Create(re, im);
}

TComplex BeranekBulkModulus(const TPorousLayer& layer) {
  // Here ShapeFactor2 multiplies the pressure directly, unlike its squared use in the modified
  // Allard + Champoux model. The value is the same in every band.
  return TComplex::Create(layer.ShapeFactor2 * kAtmosphericPressure, 1.0);
}

TComplex StinsonF(double lambda) {
  // λ stays real and has to be above zero, since t is a divisor below. BesselRatio changes from
  // its polynomials to an asymptotic form at λ = 8.
  const TComplex t = lambda * kHalfRootTwo * TComplex::Create(1.0, -1.0);
  const TComplex ratio = BesselRatio(lambda);
  return (-0.25 * t * ratio) / (1.0 - 2.0 * ratio / t);
}

TComplex StinsonDensity(const TPorousLayer& layer, double omega) {
  const double porositySigma = layer.Porosity * layer.FlowResistivity;
  // 9.76 = 8·1.22
  const double lambda = layer.ShapeFactor * RealSqrt(RealDivide(9.76 * omega * layer.Tortuosity, porositySigma));
  // Uses ShapeFactor, not ShapeFactor2, in λ. With σ = 10000, unit factors and 500 Hz, λ is √3.066
  // = 1.75. StinsonBulkModulus calls this again with a scaled ω, so the function must depend on
  // frequency through its argument only.
  return kAirDensity * layer.Tortuosity - StinsonF(lambda) * J(RealDivide(porositySigma, omega));
}

// The divisor is 1.22 times the density at the Prandtl-scaled frequency: a
// product, not a quotient, kept as the program has always computed it.
TComplex StinsonBulkModulus(const TPorousLayer& layer, double omega) {
  const TComplex thermalDensity = StinsonDensity(layer, kPrandtlFactor * omega);
  return kAdiabaticBulkModulus / (1.402 - 0.402 / (kAirDensity * thermalDensity));
}

// ---- Density-and-bulk-modulus models -------------------------------------

void AllardChampouxModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g) {
  // Both properties for every band first, then the layer values band by band.
  TBandComplex rho{};
  TBandComplex k{};
  // A fault in the properties of any band is thrown from this loop, before zc or g has been
  // written.
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    const double x = FrequencyParameter(BandFrequencies[band], layer.FlowResistivity);
    rho[band] = AllardChampouxDensity(x);
    k[band] = AllardChampouxBulkModulus(x);
  }
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    SetFromDensityAndModulus(layer, AngularFrequency(BandFrequencies[band]), rho[band], k[band], zc[band], g[band]);
  }
}

void AllardChampouxModifiedModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g) {
  DensityModulusModel(layer, zc, g, [&layer](double f, double) {
    const double x = FrequencyParameter(f, layer.FlowResistivity);
    return std::pair{AllardModDensity(layer, x), AllardModBulkModulus(layer, x)};
  });
}

void WassilieffModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g) {
  DensityModulusModel(layer, zc, g, [&layer](double f, double) {
    const double x = FrequencyParameter(f, layer.FlowResistivity);
    return std::pair{WassilieffDensity(layer, x), WassilieffBulkModulus(layer, x)};
  });
}

void RayleighModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g) {
  DensityModulusModel(layer, zc, g, [&layer](double f, double) {
    const double x = FrequencyParameter(f, layer.FlowResistivity);
    return std::pair{RayleighDensity(x), RayleighBulkModulus()};
  });
}

void BeranekModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g) {
  // Beranek and Stinson take ω and σ directly instead of the frequency parameter x, so f goes
  // unused.
  DensityModulusModel(layer, zc, g, [&layer](double, double omega) {
    return std::pair{BeranekDensity(layer, omega), BeranekBulkModulus(layer)};
  });
}

void StinsonModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g) {
  DensityModulusModel(layer, zc, g, [&layer](double, double omega) {
    return std::pair{StinsonDensity(layer, omega), StinsonBulkModulus(layer, omega)};
  });
}

// ---- Direct power-law models ---------------------------------------------

void DelanyBazleyModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g) {
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    const double f = BandFrequencies[band];
    const double k0 = AngularFrequency(f) / kSoundSpeed;
    const double x = FrequencyParameter(f, layer.FlowResistivity);
    // The power laws grow without limit as x falls, hence the other form below 0.01. With σ =
    // 10000, 50 Hz gives 0.0061 and takes it, while 100 Hz gives 0.0122 and uses the powers.
    if (x < 0.01) {
      LowXForm(x, k0, zc[band], g[band]);
    } else {
      g[band] = TComplex::Create(0.189 * k0 * RealPower(x, -0.618), k0 * (1.0 + 0.0978 * RealPower(x, -0.693)));
      zc[band] = TComplex::Create(1.0 + 0.0489 * RealPower(x, -0.754), -0.087 * RealPower(x, -0.731));
    }
  }
}

void MechelModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g) {
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    const double f = BandFrequencies[band];
    const double k0 = AngularFrequency(f) / kSoundSpeed;
    const double x = FrequencyParameter(f, layer.FlowResistivity);
    // Has to run first: it fills all four parts, and the lines below overwrite only those whose
    // range x has reached.
    LowXForm(x, k0, zc[band], g[band]);
    // Each part has its own range; Zc is deliberately not recomputed from
    // the replaced G, and the parts are written as they stand.
    if (x > 0.04) g[band].Re = 0.2082 * RealPower(x, -0.6193) * k0;
    // At x = 0.01 this part and both parts of Zc come from power laws, while the real part of G
    // keeps its low-frequency value.
    if (x > 0.008) g[band].Im = (1.0 + 0.1087 * RealPower(x, -0.6731)) * k0;
    if (x > 0.006) zc[band].Re = 1.0 + 0.0608 * RealPower(x, -0.7173);
    if (x > 0.002) zc[band].Im = -0.1323 * RealPower(x, -0.6601);
  }
}

void DunnDaveyModel(const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g) {
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    const double f = BandFrequencies[band];
    const double k0 = AngularFrequency(f) / kSoundSpeed;
    const double x = FrequencyParameter(f, layer.FlowResistivity);
    // One set of powers serves every x, with no low-frequency branch. As x grows, G tends to j·k0
    // and Zc to 1, the values of free air.
    g[band] = k0 * TComplex::Create(0.168 * RealPower(x, -0.715), 1.0 + 0.136 * RealPower(x, -0.491));
    zc[band] = TComplex::Create(1.0 + 0.114 * RealPower(x, -0.369), -0.0985 * RealPower(x, -0.758));
  }
}

void CheckPorousModelIndex(int modelIndex) {
  if (modelIndex < 0 || modelIndex >= kPorousModelCount) {
    throw std::out_of_range("Porous-material model index " + std::to_string(modelIndex) +
                            " is outside 0 to " + std::to_string(kPorousModelCount - 1));
  }
}

void RunPorousModel(int modelIndex, const TPorousLayer& layer, TBandComplex& zc, TBandComplex& g) {
  CheckPorousModelIndex(modelIndex);
  // The check above makes the cast valid, as a negative index would become a huge one. The entry
  // is found by position alone, so the table order must match TPorousModel.
  PorousModels[static_cast<std::size_t>(modelIndex)].Routine(layer, zc, g);
}

}  // namespace dz
