#pragma once
// Keeps the labels of the construction drawing clear of each other. Each
// label has its own place beside the part it names; where the texts typed
// into the inputs are too long for their places, two labels would run into
// one another ("100 mm50 mm"), so a label that would overlap one placed
// before it moves sideways, as little as it takes.

#include <functional>
#include <span>
#include <vector>

#include "reports/ReportItems.h"

namespace dz {

// The size of a text in a font on the output it is drawn on, in page units:
// the advance of the text and the height of its text cell.
struct TTextSize {
  int Width = 0;
  int Height = 0;
};
using TTextMeasure = std::function<TTextSize(const QString& text, const TReportFont& font)>;

// Takes the labels in turn: a label keeps its place when it leaves `gap`
// page units to every box before it (the fixed boxes, then the labels
// already taken) that shares some of its height; otherwise it moves left or
// right to the nearest place that does, on the page (0 to pageWidth) where
// there is one. Heights never change. Answers the labels' left edges, in
// the labels' order.
std::vector<int> PlaceLabelsApart(std::span<const TReportRect> fixed, std::span<const TReportRect> labels, int gap,
                                  int pageWidth);

}  // namespace dz
