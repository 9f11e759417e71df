#pragma once
// The mark a click on a chart point leaves: a short green line up from the
// click and the point's value above it on white. It stays until the chart is
// drawn anew (new points, another size) or another point is clicked.

#include <QObject>
#include <QPointF>
#include <QString>

class QChart;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

namespace dz {

class TChartClickMarker : public QObject {
 public:
  // Lives as a child of `chart`, and its drawing items as the chart's items.
  explicit TChartClickMarker(QChart& chart);

  // The marker of a chart, created on first use.
  static TChartClickMarker& Of(QChart& chart);

  // `position` in the chart's own coordinates.
  void Show(QPointF position, const QString& text);
  void Hide();

  bool IsShown() const;
  QString Text() const;
  QPointF Position() const { return FPosition; }

 private:
  QChart& FChart;
  QGraphicsLineItem* FLine;          // owned by the chart
  QGraphicsRectItem* FTextBack;      // owned by the chart
  QGraphicsSimpleTextItem* FText;    // owned by FTextBack
  QPointF FPosition;
};

}  // namespace dz
