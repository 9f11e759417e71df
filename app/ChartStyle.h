#pragma once
// The look the two result charts share: axis label and title fonts, grid.

class QAbstractAxis;

namespace dz {

// Labels in a small font; `labelPoints` smaller still for an axis with many labels.
void StyleChartAxis(QAbstractAxis& axis, double labelPoints = 8.0);

}  // namespace dz
