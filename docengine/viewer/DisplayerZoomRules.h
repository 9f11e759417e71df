#pragma once
// The viewer's small rules of zoom and page entry, apart from its widgets:
// the zoom steps of the minus and plus tools, what a line of the zoom box
// asks for, and the numbers read from typed text.

#include <cstdint>
#include <optional>
#include <string_view>

#include "docengine/core/settings/QuibEnums.h"

namespace quib {

// Zoom minus: ten less, rounded to tens (halves to even), at least 10.
int ZoomStepDown(int aZoom);
// Zoom plus: ten more, rounded to tens (halves to even), at most aMaxZoom.
int ZoomStepUp(int aZoom, int aMaxZoom);

// What choosing a line of the zoom box does, counted from its end: the
// last four lines are the fit modes and "Normal", the fifth-last the line
// between them and the percentages.
struct TZoomChoice {
  // Set for the fit lines.
  std::optional<TDisplayFitMode> FitMode;
  // Set for "Normal" and for percentages.
  std::optional<int> Zoom;
};
// aIndex: the chosen line, or -1 for typed text; aCount: the lines.
TZoomChoice ZoomChoice(int aIndex, int aCount, std::u16string_view aText);

// Typed zoom text: cut at its first "%", trimmed, read as an integer;
// nullopt when that is no integer.
std::optional<int> ZoomFromText(std::u16string_view aText);

// A typed page number: its digits only; nullopt without any. Values
// beyond an integer are the largest integer.
std::optional<std::int32_t> PageNumberFromText(std::u16string_view aText);

}  // namespace quib
