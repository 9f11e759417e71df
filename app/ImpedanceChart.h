#pragma once
// The impedance chart: the normalised surface impedance of the last
// calculation on the complex plane, over the circles of constant
// normal-incidence absorption, both axes at the same scale.

#include <QChartView>

#include "models/Bands.h"

class QResizeEvent;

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

// The chart in its view. One unit of the real axis is as long as one of the
// imaginary axis: the plot area is the largest square the view leaves beside
// the title, the legend and the axes. It is placed from the view's own size
// whenever that size changes and when new axis ranges change the labels,
// never in answer to the chart's own layout.
class TImpedanceChartView : public QChartView {
  Q_OBJECT

 public:
  // The axes and the 21 series, empty.
  TImpedanceChartView();

  // The circles of constant absorption, each half 401 points labelled with its alpha.
  void PlotAlphaCircles();
  // The impedance points of bands 4 to 27, labelled with their frequencies, and the axis ranges.
  void PlotImpedance(const TCalculationState& state);

  // How often the plot area has been placed since the view was made.
  int PlotAreaPlacements() const { return FPlotAreaPlacements; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceSquarePlotArea();

  int FPlotAreaPlacements = 0;
};

}  // namespace dz
