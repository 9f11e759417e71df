#pragma once
// Physical constants shared by the absorber models. Two air impedances are in
// use on purpose: the porous-material models were fitted with air of density
// 1.22, while the light wall, the facings and the cloth use 1.18. Results are
// compared with earlier runs of the program, so neither is unified.

#include <numbers>

namespace dz {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 6.283185307179586477;
inline constexpr double kSoundSpeed = 343.0;  // m/s

// Air as the porous-material models see it.
inline constexpr double kAirDensity = 1.22;                // kg/m³
inline constexpr double kPorousAirImpedance = 418.46;      // 1.22 · 343
inline constexpr double kAdiabaticBulkModulus = 142057.65;  // γ·P0, Pa
inline constexpr double kAtmosphericPressure = 101325.0;   // Pa
inline constexpr double kPrandtlFactor = 0.702;

// Air as the light wall, the facings and the porous cloth see it.
inline constexpr double kFacingAirDensity = 1.18;         // kg/m³
inline constexpr double kFacingAirImpedance = 404.74;     // 1.18 · 343
inline constexpr double kLightWallStaticPressure = 100000.0;  // Pa

inline double AngularFrequency(double frequency) { return kTwoPi * frequency; }

}  // namespace dz
