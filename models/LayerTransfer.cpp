/*
 * Turns layer and wall properties into normalised surface impedances, each band on its own. A
 * construction is worked from the back outwards: z first receives the rigid-backed layer or the
 * light wall, and LayerOnImpedance then replaces it with the impedance at the front of the next
 * layer.
 */
#include "models/LayerTransfer.h"

#include "models/AcousticConstants.h"
#include "models/BandPasses.h"
#include "models/FloatFaults.h"
#include "models/RealFunctions.h"

namespace dz {
namespace {

constexpr double kAdiabaticExponent = 1.401;  // an empty cavity
constexpr double kIsothermalExponent = 1.0;   // a cavity filled with insulation
constexpr double kLightWallDamping = 3.23;

}  // namespace

void LayerOnRigidBacking(const TBandComplex& zc, const TBandComplex& g, const TPorousLayer& layer, TBandComplex& z) {
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    z[band] = zc[band] * (g[band] * layer.Thickness).Coth();
  }
}

void LayerOnImpedance(const TBandComplex& zc, const TBandComplex& g, const TPorousLayer& layer, TBandComplex& z) {
  TBandComplex coshGamma{};
  TBandComplex sinhGamma{};
  RunInTwoPasses(
      [&](int band) {
        const TComplex gamma = g[band] * layer.Thickness;
        gamma.CoshSinh(coshGamma[band], sinhGamma[band]);
      },
      [&](int band) {
        // On entry z must hold the impedance behind the layer. With zero thickness cosh is 1 and
        // sinh is 0, so the quotient reduces to that impedance.
        const TComplex behind = z[band];
        z[band] = zc[band] * (behind * coshGamma[band] + zc[band] * sinhGamma[band]) /
                  (behind * sinhGamma[band] + zc[band] * coshGamma[band]);
      });
}

void LightWallImpedance(const TLightWall& wall, TBandComplex& z) {
  const double gamma = wall.Insulated ? kIsothermalExponent : kAdiabaticExponent;
  const double stiffness = gamma * kLightWallStaticPressure;
  const double resistance = kLightWallDamping * RealSqrt(stiffness / kFacingAirDensity);
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    const double omega = AngularFrequency(BandFrequencies[band]);
    // Mass and cavity stiffness cancel where ω² = stiffness / (SurfaceMass · Depth); below that
    // the reactance is negative.
    const double reactance = omega * wall.SurfaceMass - RealDivide(stiffness, omega * wall.Depth);
    z[band] = TComplex::Create(resistance, reactance) / kFacingAirImpedance;
  }
}

}  // namespace dz
