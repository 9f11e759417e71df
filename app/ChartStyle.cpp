#include "app/ChartStyle.h"

#include <QAbstractAxis>
#include <QFont>
#include <QPen>

namespace dz {
namespace {

constexpr int kTitlePoints = 9;
const QColor kGridColour(220, 220, 220);

}  // namespace

void StyleChartAxis(QAbstractAxis& axis, double labelPoints) {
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
