#pragma once
// The look the two result charts share: corners, margins, legend place,
// axis label and title fonts, grid.

class QAbstractAxis;
class QChart;

namespace dz {

// A chart with square corners, small margins and the legend at the bottom;
// its view takes it over.
QChart* NewStyledChart();

// Labels in a small font; `labelPoints` smaller still for an axis with many labels.
void StyleChartAxis(QAbstractAxis& axis, double labelPoints = 8.0);

}  // namespace dz
