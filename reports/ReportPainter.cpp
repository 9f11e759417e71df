/*
 * Replays a report layout on a QPainter, item by item in layout order, so a later item covers an
 * earlier one. std::visit picks the Paint overload for each item's type; they share one signature,
 * and only the picture overload uses the loaded pictures. FontOf serves both painting and
 * measuring, so measured and drawn widths agree on the same device.
 */
#include "reports/ReportPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

namespace dz {
namespace {

QFont FontOf(const TReportFont& font) {
  QFont qfont(font.Name);
  qfont.setPointSize(font.Size);
  qfont.setUnderline(font.Underline);
  return qfont;
}

void Paint(QPainter& painter, const TReportText& text, const TReportPictures&) {
  painter.setFont(FontOf(text.Font));
  const QFontMetrics metrics = painter.fontMetrics();
  int left = text.At.X;
  // A text 81 wide centred on X = 300 starts at 300 - 40 = 260, since the halving drops the
  // fraction.
  if (text.Anchor == TTextAnchor::TopCentre) left -= metrics.horizontalAdvance(text.Text) / 2;
  // The layout places the top of the text cell; the painter wants the baseline.
  painter.setPen(Qt::black);
  painter.drawText(QPoint(left, text.At.Y + metrics.ascent()), text.Text);
}

void Paint(QPainter& painter, const TReportPolyline& line, const TReportPictures&) {
  painter.setPen(QPen(Qt::black, line.PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  QPolygon points;
  for (const TReportPoint& point : line.Points) points.append(QPoint(point.X, point.Y));
  painter.drawPolyline(points);
}

void Paint(QPainter& painter, const TReportPicture& picture, const TReportPictures& pictures) {
  const TReportRect& r = picture.Rect;
  painter.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), pictures.Of(picture));
}

}  // namespace

TTextMeasure PainterTextMeasure(const QPaintDevice& device) {
  return [&device](const QString& text, const TReportFont& font) {
    const QFontMetrics metrics(FontOf(font), &device);
    return TTextSize{metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
  };
}

void PaintReport(QPainter& painter, const TReportLayout& layout, const TReportPictures& pictures) {
  // Pen, brush, font and render hint change below; save and restore give the caller its painter
  // back as it was.
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const TReportItem& item : layout.Items) {
    std::visit([&](const auto& element) { Paint(painter, element, pictures); }, item);
  }
  painter.restore();
}

}  // namespace dz
