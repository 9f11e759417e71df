#pragma once
// The pictures a report layout places, all read before the page is drawn.

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

#include "reports/ReportItems.h"

namespace dz {

class TReportPictures {
 public:
  // The picture of an item; the loader has made sure it is there.
  const QImage& Of(const TReportPicture& item) const;

  void AddDrawing(const QString& fileName, QImage image) { FDrawings.insert(fileName, std::move(image)); }
  void SetChart(QImage image) { FChart = std::move(image); }

 private:
  QHash<QString, QImage> FDrawings;
  QImage FChart;
};

// Makes the chart picture for a rectangle of the given size (page units); the
// picture has the rectangle's proportions.
using TChartPictureMaker = std::function<QImage(QSize rectSize)>;

// Reads every drawing file of the layout from `folder`, in the layout's
// order, and makes the chart picture when the layout places one. The first
// file that cannot be read stops with an error naming it.
TReportPictures LoadReportPictures(const TReportLayout& layout, const QString& folder,
                                   const TChartPictureMaker& makeChart);

}  // namespace dz
