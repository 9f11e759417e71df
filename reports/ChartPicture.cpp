#include "reports/ChartPicture.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>

#include <cmath>

namespace dz {
namespace {

// The width the chart is laid out at, whatever the window's size, so its
// texts keep one size on every report.
constexpr int kPictureWidth = 480;

// Lays the chart out at once at its new size, so it is drawn at that size.
void SetChartGeometry(QChart& chart, const QRectF& geometry) {
  chart.setGeometry(geometry);
  if (QGraphicsLayout* layout = chart.layout()) layout->activate();
}

}  // namespace

QImage ChartPicture(QChartView& view, QSize rectSize, int scale) {
  QChart& chart = *view.chart();
  const int width = kPictureWidth;
  const double proportion =
      rectSize.width() > 0 && rectSize.height() > 0 ? double(rectSize.height()) / rectSize.width() : 1.0;
  const QSizeF size(width, std::round(width * proportion));

  const QRectF shown = chart.geometry();
  const QRectF drawn(shown.topLeft(), size);
  SetChartGeometry(chart, drawn);

  QImage picture((size * scale).toSize(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    chart.scene()->render(&painter, QRectF(picture.rect()), drawn, Qt::IgnoreAspectRatio);
  }
  SetChartGeometry(chart, shown);
  return picture;
}

}  // namespace dz
