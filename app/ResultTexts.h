#pragma once
// The texts of the result displays: the octave table, the NRC and alpha-w
// panels and the one-third-octave table.

#include <QString>

#include <array>

#include "models/CalcState.h"

namespace dz {

// The one-third-octave table's columns.
enum class TThirdOctColumn { Frequency = 0, AlphaN, AlphaE, Ref, GRe, GIm, ZRe, ZIm, TL };
inline constexpr int kThirdOctColumnCount = 9;
inline constexpr std::array<const char*, kThirdOctColumnCount> ThirdOctHeader{
    "freq", "An", "Ae", "Ref", "G.Re", "G.Im", "Z.Re", "Z.Im", "TL"};

// The cells of band `band` (4 to 27): every column but "Ref", which the
// calculation leaves to the user, in fixed formats with a point, each cut to
// its first five characters.
std::array<QString, kThirdOctColumnCount> ThirdOctRowTexts(const TCalculationState& state, int band);

// A facing's open area (a fraction) in percent as the window shows it: one
// decimal, "15.5" for 0.155. The reports print the same figure.
QString OpenAreaPercentText(double openArea);

// "NRC 0.65".
QString NrcText(double nrc);
// "0.50 (MH)", or "0.50" without indicators.
QString AlphaWText(double alphaW, const QString& shapeIndicators);
// The class word followed by the letter: "ClassD".
QString ClassText(const std::string& classWord, char classLetter);

}  // namespace dz
