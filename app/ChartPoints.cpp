/*
 * Keeps points and labels in two lists of the same order and hands both to a series, which carries
 * the labels as a dynamic property. PointLabel() then finds a label by the index of its point, and
 * NearestPoint() yields such an index.
 */
#include "app/ChartPoints.h"

#include <QChart>
#include <QXYSeries>

#include <algorithm>
#include <limits>

namespace dz {
namespace {

constexpr char kLabelsProperty[] = "dzPointLabels";

}  // namespace

void TLabelledPoints::Add(double x, double y, const QString& label) {
  // With x values 1, 2, 2, 3 a further 2 goes in at index 3.
  const auto place = std::upper_bound(FPoints.cbegin(), FPoints.cend(), x,
                                      [](double value, const QPointF& point) { return value < point.x(); });
  const auto index = place - FPoints.cbegin();
  FPoints.insert(index, QPointF(x, y));
  FLabels.insert(index, label);
}

void TLabelledPoints::ApplyTo(QXYSeries& series) const {
  // The labels go first because replace() signals the change, and a listener must find labels that
  // match the new points.
  series.setProperty(kLabelsProperty, FLabels);
  series.replace(FPoints);
}

void ClearLabelledSeries(QXYSeries& series) { TLabelledPoints().ApplyTo(series); }

QStringList PointLabels(const QXYSeries& series) { return series.property(kLabelsProperty).toStringList(); }

// value() gives an empty string for an index out of range, so the -1 of NearestPoint() may be
// passed on.
QString PointLabel(const QXYSeries& series, qsizetype index) { return PointLabels(series).value(index); }

qsizetype NearestPoint(QChart& chart, QXYSeries& series, QPointF value) {
  const QPointF target = chart.mapToPosition(value, &series);
  qsizetype nearest = -1;
  double best = std::numeric_limits<double>::max();
  const QList<QPointF> points = series.points();
  for (qsizetype i = 0; i < points.size(); ++i) {
    // Distances are compared in chart positions because the two axes may have quite different
    // scales; the square serves as well as the root.
    const QPointF offset = chart.mapToPosition(points[i], &series) - target;
    const double distance = QPointF::dotProduct(offset, offset);
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

}  // namespace dz
