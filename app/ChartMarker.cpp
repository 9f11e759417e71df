/*
 * Draws one mark per chart out of three graphics items: a line, a white box and a text that is a
 * child of the box. Of() finds or creates the marker, Show() fills and places the items, and
 * Hide() runs on request and whenever the chart's geometry or plot area changes. The line's
 * visibility stands for the state of the whole mark, so line and box are shown and hidden
 * together.
 */
#include "app/ChartMarker.h"

#include <QBrush>
#include <QChart>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>

namespace dz {
namespace {

constexpr double kLineLength = 13.0;
constexpr QPointF kTextOffset(-10.0, -25.0);  // top left of the text from the click
constexpr double kTextPadding = 2.0;
constexpr double kAboveSeries = 100.0;  // z value
const QColor kMarkerPen(0, 128, 0);     // green

}  // namespace

TChartClickMarker::TChartClickMarker(QChart& chart)
    : QObject(&chart),
      FChart(chart),
      FLine(new QGraphicsLineItem(&chart)),
      FTextBack(new QGraphicsRectItem(&chart)),
      FText(new QGraphicsSimpleTextItem(FTextBack)) {
  // Of() searches by this name, so both literals must stay equal, or each call would add another
  // marker.
  setObjectName(QStringLiteral("ClickMarker"));
  FLine->setPen(QPen(kMarkerPen, 1.0));
  FTextBack->setPen(QPen(kMarkerPen, 1.0));
  FTextBack->setBrush(Qt::white);
  // FText is not in the list because, as a child of FTextBack, it is stacked and hidden with it.
  for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(FLine), static_cast<QGraphicsItem*>(FTextBack)}) {
    item->setZValue(kAboveSeries);
    item->hide();
  }
  // Drawn anew at another size: the mark no longer sits on its point.
  connect(&chart, &QChart::geometryChanged, this, &TChartClickMarker::Hide);
  connect(&chart, &QChart::plotAreaChanged, this, &TChartClickMarker::Hide);
}

TChartClickMarker& TChartClickMarker::Of(QChart& chart) {
  if (auto* marker = chart.findChild<TChartClickMarker*>(QStringLiteral("ClickMarker"), Qt::FindDirectChildrenOnly)) {
    return *marker;
  }
  return *new TChartClickMarker(chart);
}

void TChartClickMarker::Show(QPointF position, const QString& text) {
  FPosition = position;
  FLine->setLine(QLineF(position, position - QPointF(0.0, kLineLength)));
  FText->setText(text);
  const QRectF textRect = FText->boundingRect();
  FText->setPos(kTextPadding, kTextPadding);
  FTextBack->setRect(QRectF(0.0, 0.0, textRect.width() + 2 * kTextPadding, textRect.height() + 2 * kTextPadding));
  // Going back by the padding puts the text, not the box, at kTextOffset: a click at (100, 100)
  // gives a box at (88, 73) and a text at (90, 75).
  FTextBack->setPos(position + kTextOffset - QPointF(kTextPadding, kTextPadding));
  FLine->show();
  FTextBack->show();
}

void TChartClickMarker::Hide() {
  FLine->hide();
  FTextBack->hide();
}

bool TChartClickMarker::IsShown() const { return FLine->isVisible(); }

QString TChartClickMarker::Text() const { return IsShown() ? FText->text() : QString(); }

}  // namespace dz
