#pragma once
// The one-third-octave band grid and the arrays that hold one value per band.

#include <array>
#include <cstddef>
#include <string_view>

#include "models/Complex.h"

namespace dz {

inline constexpr std::size_t kBandCount = 28;

// 20 Hz to 10 kHz, index 0 to 27.
inline constexpr std::array<double, kBandCount> BandFrequencies{
    20,  25,  31.5, 40,   50,   63,   80,   100,  125,  160,  200,  250,  315,  400,
    500, 630, 800,  1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000};

// Index ranges used consistently everywhere.
inline constexpr int kFirstModelBand = 1;   // models compute 1..27; index 0 stays zero
inline constexpr int kLastBand = 27;
inline constexpr int kFirstChartBand = 4;   // charts and spectra: 4..27 (50 Hz to 10 kHz)
inline constexpr int kFirstTableBand = 4;   // tables, job files, clipboard, report: 4..24
inline constexpr int kLastTableBand = 24;

using TBandComplex = std::array<TComplex, kBandCount>;
using TBandReal = std::array<double, kBandCount>;

inline constexpr std::size_t kOctaveCount = 11;
using TOctaveReal = std::array<double, kOctaveCount>;

// Octave i covers bands 3i-2, 3i-1 and 3i; octaves 3 ("125") to 9 (" 8k") are used.
inline constexpr std::array<std::string_view, kOctaveCount> OctaveLabels{
    "16", "31.", "63", "125", "250", "500", " 1k", " 2k", " 4k", " 8k", "16k"};
inline constexpr int kFirstUsedOctave = 3;
inline constexpr int kLastUsedOctave = 9;

constexpr int FirstBandOfOctave(int octave) { return 3 * octave - 2; }

}  // namespace dz
