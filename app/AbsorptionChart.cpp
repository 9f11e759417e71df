/*
 * Sets up a chart once with four series and two axes, then refills it from each calculation state.
 * BuildAbsorptionChart must run first, on an empty chart, because PlotAbsorption finds the series
 * by their position and takes the first horizontal axis as the band axis. PlotAbsorption gathers
 * labelled points, puts them into the series, and rebuilds the octave labels of the bottom axis
 * from the labels of the random-incidence points.
 */
#include "app/AbsorptionChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <array>

#include "app/ChartPoints.h"
#include "app/ChartStyle.h"
#include "app/NumberFormat.h"
#include "models/CalcState.h"

namespace dz {
namespace {

constexpr double kAlphaMin = 0.0;
constexpr double kAlphaMax = 1.7;
// The ticks at both ends count, so 18 ticks make 17 steps: 1.7 / 17 = 0.1. Change the range and
// the count together.
constexpr int kAlphaTicks = 18;  // every 0.1
constexpr double kBandAxisMin = 0.0;
// The points run from x = 1 to x = 24, so the range 0 to 25 leaves one free step at each side.
constexpr double kBandAxisMax = 25.0;

// x of a band on the chart: 1 for 50 Hz (band 4) to 24 for 10 kHz (band 27).
constexpr int kBandToX = -3;
// The octave labels sit on the bands 63 Hz, 125 Hz, ... 8 kHz, every third x from 2.
constexpr std::array<int, 8> kLabelledBands{5, 8, 11, 14, 17, 20, 23, 26};

const QColor kRandomColour(0, 0, 255);
const QColor kNormalColour(0, 128, 0);
const QColor kComparisonColour(128, 0, 255);
const QColor kReferenceColour(220, 0, 0);
constexpr qreal kLineWidth = 2.0;
constexpr qreal kSmallMarker = 5.0;
constexpr qreal kDiamondMarker = 7.0;
constexpr qreal kReferenceMarker = 7.0;  // circles of radius 3

// Unlabelled points carry these; only the octave labels reach the axis.
const QString kBlankLabel = QStringLiteral(" ");
const QString kSeriesLabel = QStringLiteral("s");

// A small diamond of the series colour, the point mark of the normal-incidence curve.
QImage Diamond(const QColor& colour) {
  constexpr int kSize = 9;
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  // The corners lie at the middle of each edge: for 9 pixels, half is 4.5, so the top corner is
  // (4.5, 0).
  const double half = kSize / 2.0;
  painter.drawPolygon(QPolygonF{{half, 0.0}, {double(kSize), half}, {half, double(kSize)}, {0.0, half}});
  return image;
}

// The chart takes ownership of the series. The index only picks the object name; the position in
// the chart comes from the order of the calls, so they must run from 0 to 3 to match
// TAbsorptionSeries.
template <typename TSeries>
TSeries* AddSeries(QChart& chart, int index) {
  auto* series = new TSeries;
  series->setObjectName(QString::fromLatin1(kChart1SeriesNames[index]));
  chart.addSeries(series);
  return series;
}

// The cast is unchecked: it holds because line and scatter series both derive from QXYSeries. The
// series must already have been added, as at() does not accept an index past the end.
QXYSeries& SeriesAt(QChart& chart, TAbsorptionSeries index) {
  return *static_cast<QXYSeries*>(chart.series().at(static_cast<int>(index)));
}

}  // namespace

void BuildAbsorptionChart(QChart& chart) {
  auto* random = AddSeries<QLineSeries>(chart, 0);
  random->setPen(QPen(kRandomColour, kLineWidth));
  random->setPointsVisible(true);
  random->setMarkerSize(kSmallMarker);

  auto* normal = AddSeries<QLineSeries>(chart, 1);
  normal->setPen(QPen(kNormalColour, kLineWidth));
  normal->setMarkerSize(kDiamondMarker);
  // The image is drawn at each point on its own account, so this series does not need
  // setPointsVisible as the random-incidence one does.
  normal->setLightMarker(Diamond(kNormalColour));

  auto* comparison = AddSeries<QLineSeries>(chart, 2);
  comparison->setPen(QPen(kComparisonColour, kLineWidth, Qt::DashLine));

  auto* reference = AddSeries<QScatterSeries>(chart, 3);
  reference->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  reference->setMarkerSize(kReferenceMarker);
  reference->setColor(kReferenceColour);
  reference->setBorderColor(kReferenceColour);

  auto* alphaAxis = new QValueAxis;
  alphaAxis->setObjectName(QString::fromLatin1(kChart1LeftAxis));
  alphaAxis->setRange(kAlphaMin, kAlphaMax);
  alphaAxis->setTickCount(kAlphaTicks);
  alphaAxis->setMinorTickCount(0);
  alphaAxis->setLabelFormat(QStringLiteral("%.1f"));
  chart.addAxis(alphaAxis, Qt::AlignLeft);

  auto* bandAxis = new QCategoryAxis;
  bandAxis->setObjectName(QString::fromLatin1(kChart1BottomAxis));
  bandAxis->setRange(kBandAxisMin, kBandAxisMax);
  bandAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  chart.addAxis(bandAxis, Qt::AlignBottom);

  // A series can be attached only to axes that the chart already holds, so this comes after both
  // addAxis calls. Unattached series would not follow the fixed ranges.
  for (QAbstractSeries* series : chart.series()) {
    series->attachAxis(bandAxis);
    series->attachAxis(alphaAxis);
  }
  // Eighteen labels one above the other need a smaller font than usual.
  constexpr double kAlphaLabelPoints = 7.0;
  StyleChartAxis(*alphaAxis, kAlphaLabelPoints);
  StyleChartAxis(*bandAxis);
  // The comparison curve gets no legend entry. Its marker exists only once the series is in the
  // chart.
  for (QLegendMarker* marker : chart.legend()->markers(comparison)) marker->setVisible(false);
}

// Every series is replaced in each call, so nothing of the previous result stays. The octave bands
// go into the random-incidence points twice, first with their frequency as label and then in the
// sweep with a blank one, at the same x and height: band 8 (125 Hz) lands at x = 8 - 3 = 5 both
// times.
void PlotAbsorption(QChart& chart, const TCalculationState& state) {
  TLabelledPoints random;
  TLabelledPoints normal;
  TLabelledPoints comparison;
  TLabelledPoints reference;
  for (const int band : kLabelledBands) {
    random.Add(band + kBandToX, state.AlphaRandom[band], FloatToStrF(BandFrequencies[band], 0));
  }
  for (int band = kFirstChartBand; band <= kLastBand; ++band) {
    const double x = band + kBandToX;
    random.Add(x, state.AlphaRandom[band], kBlankLabel);
    // With the option off the list stays empty, and applying it below clears a curve left from an
    // earlier calculation.
    if (state.ShowAlphaNormal) normal.Add(x, state.AlphaNormal[band], kSeriesLabel);
    comparison.Add(x, state.ComparisonSpectrum[band], kSeriesLabel);
    reference.Add(x, state.ReferenceSpectrum[band], kSeriesLabel);
  }
  QXYSeries& randomSeries = SeriesAt(chart, TAbsorptionSeries::RandomIncidence);
  random.ApplyTo(randomSeries);
  normal.ApplyTo(SeriesAt(chart, TAbsorptionSeries::NormalIncidence));
  comparison.ApplyTo(SeriesAt(chart, TAbsorptionSeries::Comparison));
  reference.ApplyTo(SeriesAt(chart, TAbsorptionSeries::Reference));

  // The bottom axis shows the labels of the first series' points.
  auto* bandAxis = qobject_cast<QCategoryAxis*>(chart.axes(Qt::Horizontal).value(0));
  // The old labels must go first, because QCategoryAxis refuses a label it already has and an end
  // value not above the last one. The loop runs over a returned list, so removing from the axis
  // does not disturb it.
  for (const QString& label : bandAxis->categoriesLabels()) bandAxis->remove(label);
  const QList<QPointF> points = randomSeries.points();
  const QStringList labels = PointLabels(randomSeries);
  for (qsizetype i = 0; i < points.size(); ++i) {
    // value(i) gives an empty text when there are fewer labels than points, so such a point is
    // passed over like a blank one. Labels must arrive with rising x for append to take them.
    if (!labels.value(i).trimmed().isEmpty()) bandAxis->append(labels[i], points[i].x());
  }
  bandAxis->setStartValue(kBandAxisMin);
  // The range is set again so that the axis spans 0 to 25 however far the labels reach.
  bandAxis->setRange(kBandAxisMin, kBandAxisMax);
}

}  // namespace dz
