#include "app/ImpedanceChart.h"

#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/ChartPoints.h"
#include "app/ChartStyle.h"
#include "app/NumberFormat.h"
#include "models/BandUtils.h"
#include "models/CalcState.h"

namespace dz {
namespace {

// The real axis always reaches down to -10 on the imaginary side, so the
// span is at least the largest real part plus this.
constexpr double kLowerRealLimit = 10.0;
constexpr double kLowestMaximum = 10.0;
constexpr double kHighestMaximum = 30.0;

constexpr double kCircleStep = 0.1;  // x from 0 to 40
constexpr double kAlphaStep = 0.1;

const QColor kImpedanceColour(0, 0, 200);
const QColor kCircleColour(150, 150, 150);
constexpr qreal kImpedanceMarker = 7.0;  // circles of radius 3

// The smallest distance between two axis labels, in pixels; the step of the
// labels grows through 1, 2, 5, 10 until they keep it.
constexpr double kLabelSpacing = 24.0;
constexpr std::array<double, 4> kLabelSteps{1.0, 2.0, 5.0, 10.0};

QValueAxis* Axis(QChart& chart, Qt::Orientation orientation) {
  return qobject_cast<QValueAxis*>(chart.axes(orientation).value(0));
}

QXYSeries& SeriesAt(QChart& chart, int index) { return *static_cast<QXYSeries*>(chart.series().at(index)); }

double LabelStep(double span, double pixels) {
  for (const double step : kLabelSteps) {
    if (pixels * step / span >= kLabelSpacing) return step;
  }
  return kLabelSteps.back();
}

// The margins of the chart as the chart view made it, and the difference of
// the plot area's sides that is left alone.
constexpr int kBaseMargin = 4;
constexpr double kSquareTolerance = 2.0;

// Keeps one unit of the real axis as long as one of the imaginary axis: the
// margins on the longer side of the plot area take up the difference.
void KeepPlotAreaSquare(QChart& chart, const QRectF& area) {
  for (QValueAxis* axis : {Axis(chart, Qt::Horizontal), Axis(chart, Qt::Vertical)}) {
    axis->setTickInterval(LabelStep(axis->max() - axis->min(), std::min(area.width(), area.height())));
  }
  if (std::fabs(area.width() - area.height()) <= kSquareTolerance) return;
  const QMargins margins = chart.margins();
  const double width = area.width() + margins.left() + margins.right() - 2 * kBaseMargin;
  const double height = area.height() + margins.top() + margins.bottom() - 2 * kBaseMargin;
  QMargins square(kBaseMargin, kBaseMargin, kBaseMargin, kBaseMargin);
  if (width > height) {
    const int half = static_cast<int>(std::lround((width - height) / 2.0));
    square.setLeft(kBaseMargin + half);
    square.setRight(kBaseMargin + half);
  } else {
    square.setBottom(kBaseMargin + static_cast<int>(std::lround(height - width)));
  }
  if (square != margins) chart.setMargins(square);
}

}  // namespace

TImpedanceAxes ImpedanceAxisRanges(const TBandComplex& surfaceImpedance) {
  const double hi =
      ClampReal(surfaceImpedance[static_cast<std::size_t>(IndexOfMaxRe(surfaceImpedance))].Re, kLowestMaximum,
                kHighestMaximum);
  const double him =
      ClampReal(surfaceImpedance[static_cast<std::size_t>(IndexOfMaxIm(surfaceImpedance))].Im, kLowestMaximum,
                kHighestMaximum);
  const double span = MaxReal(hi + kLowerRealLimit, him);
  return {0.0, span, hi - span, hi};
}

void BuildImpedanceChart(QChart& chart) {
  auto* impedance = new QScatterSeries;
  impedance->setObjectName(QString::fromLatin1(kChart2ImpedanceSeries));
  impedance->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  impedance->setMarkerSize(kImpedanceMarker);
  impedance->setColor(kImpedanceColour);
  impedance->setBorderColor(kImpedanceColour);
  chart.addSeries(impedance);

  for (const char* name : {"Horizontal", "Vertical"}) {
    auto* auxiliary = new QLineSeries;
    auxiliary->setObjectName(QString::fromLatin1(name));
    auxiliary->setName(QString::fromLatin1(name));
    chart.addSeries(auxiliary);
    auxiliary->setVisible(false);
  }
  for (int i = 0; i < 2 * kCircleCount; ++i) {
    auto* half = new QLineSeries;
    half->setObjectName(QStringLiteral("Chart2Circle%1").arg(i));
    half->setPen(QPen(kCircleColour, 1.0));
    chart.addSeries(half);
  }

  auto* realAxis = new QValueAxis;
  realAxis->setObjectName(QString::fromLatin1(kChart2BottomAxis));
  auto* imaginaryAxis = new QValueAxis;
  imaginaryAxis->setObjectName(QString::fromLatin1(kChart2LeftAxis));
  for (QValueAxis* axis : {realAxis, imaginaryAxis}) {
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(1.0);
    axis->setMinorTickCount(0);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    StyleChartAxis(*axis);
  }
  chart.addAxis(realAxis, Qt::AlignBottom);
  chart.addAxis(imaginaryAxis, Qt::AlignLeft);
  for (QAbstractSeries* series : chart.series()) {
    series->attachAxis(realAxis);
    series->attachAxis(imaginaryAxis);
  }
  const TImpedanceAxes start = ImpedanceAxisRanges(TBandComplex{});
  realAxis->setRange(start.RealMin, start.RealMax);
  imaginaryAxis->setRange(start.ImaginaryMin, start.ImaginaryMax);

  // Only the impedance is listed in the legend.
  const QList<QAbstractSeries*> series = chart.series();
  for (qsizetype i = 1; i < series.size(); ++i) {
    for (QLegendMarker* marker : chart.legend()->markers(series[i])) marker->setVisible(false);
  }
  chart.setMargins(QMargins(kBaseMargin, kBaseMargin, kBaseMargin, kBaseMargin));
  // After the layout has settled, not inside it: a change of the margins lays the chart out again.
  QObject::connect(
      &chart, &QChart::plotAreaChanged, &chart, [&chart] { KeepPlotAreaSquare(chart, chart.plotArea()); },
      Qt::QueuedConnection);
}

void PlotAlphaCircles(QChart& chart) {
  for (int i = 1; i <= kCircleCount; ++i) {
    const double alpha = kAlphaStep * i;
    const QString label = FloatToStrF(alpha, 2);
    const double centre = (2.0 - alpha) / alpha;
    const double radiusSquared = 4.0 * (1.0 - alpha) / (alpha * alpha);
    TLabelledPoints upper;
    TLabelledPoints lower;
    for (int j = 0; j < kCirclePoints; ++j) {
      const double x = j * kCircleStep;
      const double r = radiusSquared - (x - centre) * (x - centre);
      const double y = r > 0.0 ? std::sqrt(r) : 0.0;
      upper.Add(x, y, label);
      lower.Add(x, -y, label);
    }
    upper.ApplyTo(SeriesAt(chart, kFirstUpperCircle - 1 + i));
    lower.ApplyTo(SeriesAt(chart, kFirstLowerCircle - 1 + i));
  }
}

void PlotImpedance(QChart& chart, const TCalculationState& state) {
  TLabelledPoints points;
  for (int band = kFirstChartBand; band <= kLastBand; ++band) {
    const TComplex& z = state.SurfaceImpedance[static_cast<std::size_t>(band)];
    points.Add(z.Re, z.Im, FloatToStrF(BandFrequencies[static_cast<std::size_t>(band)], 0));
  }
  points.ApplyTo(SeriesAt(chart, kImpedanceSeries));

  const TImpedanceAxes axes = ImpedanceAxisRanges(state.SurfaceImpedance);
  Axis(chart, Qt::Horizontal)->setRange(axes.RealMin, axes.RealMax);
  Axis(chart, Qt::Vertical)->setRange(axes.ImaginaryMin, axes.ImaginaryMax);
  KeepPlotAreaSquare(chart, chart.plotArea());
}

}  // namespace dz
