#include "app/ImpedanceChart.h"

#include <QChart>
#include <QGraphicsLayout>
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

// The margin the chart keeps on every side, and the smallest plot area worth
// squaring (a view not yet laid out is smaller).
constexpr int kBaseMargin = 4;
constexpr double kSmallestSide = 40.0;
// Placing the plot area measures the chart's layout at most this often: a
// second time when the label step the square asks for differs from the one
// measured with.
constexpr int kMeasuringPasses = 2;

// Labels every 1, 2, 5 or 10 units, as many as keep their distance on a side
// of `side` pixels. Answers whether a step changed.
bool SetLabelSteps(QChart& chart, double side) {
  bool changed = false;
  for (QValueAxis* axis : {Axis(chart, Qt::Horizontal), Axis(chart, Qt::Vertical)}) {
    const double step = LabelStep(axis->max() - axis->min(), side);
    if (step != axis->tickInterval()) {
      axis->setTickInterval(step);
      changed = true;
    }
  }
  return changed;
}

// The margins that centre a square of side `side` in `area`, the plot area
// the base margins leave.
QMargins BaseMargins() { return {kBaseMargin, kBaseMargin, kBaseMargin, kBaseMargin}; }

QMargins CentringMargins(const QRectF& area, double side) {
  QMargins margins = BaseMargins();
  const int spareWidth = static_cast<int>(std::lround(area.width() - side));
  const int spareHeight = static_cast<int>(std::lround(area.height() - side));
  margins.setLeft(margins.left() + spareWidth / 2);
  margins.setRight(margins.right() + spareWidth - spareWidth / 2);
  margins.setTop(margins.top() + spareHeight / 2);
  margins.setBottom(margins.bottom() + spareHeight - spareHeight / 2);
  return margins;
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

TImpedanceChartView::TImpedanceChartView() : QChartView(NewStyledChart()) {
  setRenderHint(QPainter::Antialiasing);
  BuildImpedanceChart(*chart());
}

void TImpedanceChartView::PlotAlphaCircles() {
  QChart& chart = *this->chart();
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

void TImpedanceChartView::PlotImpedance(const TCalculationState& state) {
  QChart& chart = *this->chart();
  TLabelledPoints points;
  for (int band = kFirstChartBand; band <= kLastBand; ++band) {
    const TComplex& z = state.SurfaceImpedance[static_cast<std::size_t>(band)];
    points.Add(z.Re, z.Im, FloatToStrF(BandFrequencies[static_cast<std::size_t>(band)], 0));
  }
  points.ApplyTo(SeriesAt(chart, kImpedanceSeries));

  const TImpedanceAxes axes = ImpedanceAxisRanges(state.SurfaceImpedance);
  Axis(chart, Qt::Horizontal)->setRange(axes.RealMin, axes.RealMax);
  Axis(chart, Qt::Vertical)->setRange(axes.ImaginaryMin, axes.ImaginaryMax);
  // Other ranges, other labels: their room around the square changes.
  PlaceSquarePlotArea();
}

void TImpedanceChartView::resizeEvent(QResizeEvent* event) {
  // The view takes the chart's smallest size, margins included, as its own
  // smallest size: with the margins of a larger square it could not shrink.
  chart()->setMargins(BaseMargins());
  QChartView::resizeEvent(event);  // the chart takes the view's size
  PlaceSquarePlotArea();
}

void TImpedanceChartView::PlaceSquarePlotArea() {
  QChart& chart = *this->chart();
  if (chart.size().isEmpty()) return;
  ++FPlotAreaPlacements;
  // The title, the legend and the axes take the same room whatever the
  // margins, so one layout with the base margins shows the room left for the
  // plot area; the square is centred in it. The layouts run here and now:
  // nothing waits for the chart to lay itself out.
  const QMargins base = BaseMargins();
  QMargins square = base;
  for (int pass = 0; pass < kMeasuringPasses; ++pass) {
    chart.setMargins(base);
    chart.layout()->activate();
    const QRectF room = chart.plotArea();
    const double side = std::min(room.width(), room.height());
    if (side < kSmallestSide) return;
    square = CentringMargins(room, side);
    if (!SetLabelSteps(chart, side)) break;
  }
  chart.setMargins(square);
  chart.layout()->activate();
}

}  // namespace dz
