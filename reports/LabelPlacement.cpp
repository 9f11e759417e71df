#include "reports/LabelPlacement.h"

#include <cstdlib>
#include <optional>

namespace dz {
namespace {

bool ShareHeight(const TReportRect& a, const TReportRect& b) { return a.Top < b.Bottom && b.Top < a.Bottom; }

// Whether a box of `width` at `left` keeps `gap` to every box of the row.
bool ClearAt(int left, int width, std::span<const TReportRect> row, int gap) {
  for (const TReportRect& other : row) {
    if (left < other.Right + gap && other.Left < left + width + gap) return false;
  }
  return true;
}

}  // namespace

std::vector<int> PlaceLabelsApart(std::span<const TReportRect> fixed, std::span<const TReportRect> labels, int gap,
                                  int pageWidth) {
  std::vector<TReportRect> placed(fixed.begin(), fixed.end());
  std::vector<int> lefts;
  lefts.reserve(labels.size());
  for (const TReportRect& label : labels) {
    const int width = label.Width();
    std::vector<TReportRect> row;
    for (const TReportRect& other : placed) {
      if (ShareHeight(label, other)) row.push_back(other);
    }
    int left = label.Left;
    if (!ClearAt(left, width, row, gap)) {
      // The nearest clear place lies just beside one of the boxes in the way.
      std::optional<int> best;
      bool bestOnPage = false;
      for (const TReportRect& other : row) {
        for (const int candidate : {other.Left - gap - width, other.Right + gap}) {
          if (!ClearAt(candidate, width, row, gap)) continue;
          const bool onPage = candidate >= 0 && candidate + width <= pageWidth;
          const int distance = std::abs(candidate - label.Left);
          const bool better = !best || (onPage && !bestOnPage) ||
                              (onPage == bestOnPage && (distance < std::abs(*best - label.Left) ||
                                                        (distance == std::abs(*best - label.Left) && candidate < *best)));
          if (better) {
            best = candidate;
            bestOnPage = onPage;
          }
        }
      }
      // A clear place always exists right of the rightmost box.
      left = best.value_or(left);
    }
    lefts.push_back(left);
    placed.push_back({left, label.Top, left + width, label.Bottom});
  }
  return lefts;
}

}  // namespace dz
