#pragma once
// The texts the main window exchanges through the clipboard: TAB between
// columns, CR LF after every line, numbers in the user's locale.

#include <QString>

#include <array>

#include "models/CalcState.h"

namespace dz {

inline constexpr int kPastedReferenceCount = 21;  // bands 4 to 24

// Bands 4 to 24: frequency and diffuse-field absorption; then "NRC" and "Aw".
QString AbsorptionSpectrumText(const TCalculationState& state);

// Bands 4 to 24: real and imaginary part of the surface admittance.
QString AdmittanceSpectrumText(const TCalculationState& state);

// A pasted reference spectrum: its values and how many of them were read
// as numbers.
struct TPastedReference {
  std::array<double, kPastedReferenceCount> Values{};
  int NumbersRead = 0;
};

// 21 values, one per line: each value is the text before its line feed
// without the blanks and control characters around it. A text that is no
// number, and every value after the text runs out, gives 0. The last value
// counts also when no line feed follows it.
TPastedReference ParseReferenceText(const QString& text);

}  // namespace dz
