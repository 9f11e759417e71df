#pragma once
// A picture of a chart for a report, drawn from the chart itself: the
// clipboard is not involved, so the user's clipboard keeps what it holds.

#include <QImage>
#include <QSize>

class QChartView;

namespace dz {

// The chart as the view shows it (series, axes, legend), laid out for the
// moment of drawing at a fixed width with the proportions of `rectSize`, and
// drawn at `scale` times that size, so that its texts keep their shape and
// stay sharp when the picture is stretched onto a page, whether or not the
// chart's page is shown. The view is left as it was.
QImage ChartPicture(QChartView& view, QSize rectSize, int scale = 2);

}  // namespace dz
