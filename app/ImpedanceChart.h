#pragma once
// The impedance chart: the normalised surface impedance of the last
// calculation on the complex plane, over the circles of constant
// normal-incidence absorption, both axes at the same scale.

#include "models/Bands.h"

class QChart;

namespace dz {

struct TCalculationState;

// Series 0 the impedance, 1 and 2 two auxiliary series that are never shown,
// 3 to 11 the upper halves of the circles alpha = 0.1 to 0.9, 12 to 20 their
// lower halves.
inline constexpr int kImpedanceSeries = 0;
inline constexpr int kFirstUpperCircle = 3;
inline constexpr int kFirstLowerCircle = 12;
inline constexpr int kCircleCount = 9;
inline constexpr int kImpedanceChartSeries = 21;
inline constexpr int kCirclePoints = 401;

inline constexpr char kChart2LeftAxis[] = "Chart2LeftAxis";
inline constexpr char kChart2BottomAxis[] = "Chart2BottomAxis";
inline constexpr char kChart2ImpedanceSeries[] = "Chart2Series0";

struct TImpedanceAxes {
  double RealMin, RealMax;            // bottom axis
  double ImaginaryMin, ImaginaryMax;  // left axis
};

// Both axes span the same length S: the real axis from 0, the imaginary axis
// ending at the largest real part (clamped to 10..30).
TImpedanceAxes ImpedanceAxisRanges(const TBandComplex& surfaceImpedance);

// The axes and the 21 series, empty; the plot area stays square.
void BuildImpedanceChart(QChart& chart);

// The circles of constant absorption, each half 401 points labelled with its alpha.
void PlotAlphaCircles(QChart& chart);

// The impedance points of bands 4 to 27, labelled with their frequencies, and the axis ranges.
void PlotImpedance(QChart& chart, const TCalculationState& state);

}  // namespace dz
