/*
 * Loads what a layout places and hands it out by item. LoadReportPictures reads the listed drawing
 * files first and makes the chart only after they have all succeeded; Of then finds drawings by
 * file name and the chart by its source.
 */
#include "reports/ReportPictures.h"

#include <QDir>
#include <QImageReader>

#include <stdexcept>

namespace dz {

const QImage& TReportPictures::Of(const TReportPicture& item) const {
  if (item.Source == TPictureSource::AbsorptionChart) return FChart;
  const auto found = FDrawings.constFind(item.FileName);
  // Reached when an item names a file that was not in DrawingFiles, which is an error in the
  // layout, not in the folder.
  if (found == FDrawings.constEnd()) throw std::logic_error("a report picture was placed without being loaded");
  return *found;
}

TReportPictures LoadReportPictures(const TReportLayout& layout, const QString& folder,
                                   const TChartPictureMaker& makeChart) {
  TReportPictures pictures;
  for (const QString& fileName : layout.DrawingFiles) {
    const QString path = QDir(folder).filePath(fileName);
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
      throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2")
                                   .arg(QDir::toNativeSeparators(path), reader.errorString())
                                   .toStdString());
    }
    pictures.AddDrawing(fileName, std::move(image));
  }
  for (const TReportItem& item : layout.Items) {
    const auto* picture = std::get_if<TReportPicture>(&item);
    if (picture == nullptr || picture->Source != TPictureSource::AbsorptionChart) continue;
    // A layout without a chart item never calls makeChart, and FChart stays a null image.
    pictures.SetChart(makeChart(QSize(picture->Rect.Width(), picture->Rect.Height())));
  }
  return pictures;
}

}  // namespace dz
