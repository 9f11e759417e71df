/*
 * Creates charts with a common frame and gives axes their fonts and grid colour.
 */
#include "app/ChartStyle.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLegend>
#include <QFont>
#include <QPen>

namespace dz {
namespace {

constexpr int kTitlePoints = 9;
constexpr int kChartMargin = 4;
const QColor kGridColour(220, 220, 220);

}  // namespace

QChart* NewStyledChart() {
  auto* chart = new QChart;
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(kChartMargin, kChartMargin, kChartMargin, kChartMargin));
  chart->legend()->setAlignment(Qt::AlignBottom);
  // The chart has no parent yet, so the caller owns it until a view takes it.
  return chart;
}

void StyleChartAxis(QAbstractAxis& axis, double labelPoints) {
  // Only the size is changed on a copy of the axis font, so its family and other attributes stay.
  QFont labels = axis.labelsFont();
  labels.setPointSizeF(labelPoints);
  axis.setLabelsFont(labels);
  QFont title = axis.titleFont();
  title.setPointSize(kTitlePoints);
  title.setBold(true);
  axis.setTitleFont(title);
  axis.setGridLineColor(kGridColour);
}

}  // namespace dz
