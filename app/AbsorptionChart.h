#pragma once
// The absorption chart: the diffuse-field absorption of the last calculation
// over the bands 50 Hz to 10 kHz, with the normal-incidence curve, the
// comparison and the reference.

class QChart;

namespace dz {

struct TCalculationState;

// Series in chart order.
enum class TAbsorptionSeries { RandomIncidence = 0, NormalIncidence = 1, Comparison = 2, Reference = 3 };

// Object names of the chart's parts, by which the language tables set their texts.
inline constexpr char kChart1LeftAxis[] = "Chart1LeftAxis";
inline constexpr char kChart1BottomAxis[] = "Chart1BottomAxis";
inline constexpr char kChart1SeriesNames[4][14] = {"Chart1Series0", "Chart1Series1", "Chart1Series2", "Chart1Series3"};

// The axes (fixed ranges) and the four series, empty.
void BuildAbsorptionChart(QChart& chart);

// Replaces the points of the four series. Spectrum values without a value
// (10) or cleared (-1) lie outside the axis and are not seen.
void PlotAbsorption(QChart& chart, const TCalculationState& state);

}  // namespace dz
