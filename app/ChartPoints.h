#pragma once
// Chart points with a label each (a band frequency, an absorption value). The
// charts keep every series sorted by x and show a point's label when it is
// clicked; the absorption chart's bottom axis takes its texts from them.

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QChart;
class QXYSeries;

namespace dz {

class TLabelledPoints {
 public:
  // Inserts after the points whose x is not greater, so equal x keep the order of adding.
  void Add(double x, double y, const QString& label);
  qsizetype Count() const { return FPoints.size(); }
  // Replaces the points and labels of `series` in one step.
  void ApplyTo(QXYSeries& series) const;

 private:
  QList<QPointF> FPoints;
  QStringList FLabels;
};

void ClearLabelledSeries(QXYSeries& series);
QStringList PointLabels(const QXYSeries& series);
QString PointLabel(const QXYSeries& series, qsizetype index);

// The point of `series` nearest on screen to `value` (in the series' values); -1 for none.
qsizetype NearestPoint(QChart& chart, QXYSeries& series, QPointF value);

}  // namespace dz
