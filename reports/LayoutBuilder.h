#pragma once
// Appends items to a report layout the way a canvas is drawn on: a current
// font that every following text takes.

#include <utility>
#include <vector>

#include "reports/ReportItems.h"

namespace dz {

inline const QString kReportFontName = QStringLiteral("Arial");

class TLayoutBuilder {
 public:
  explicit TLayoutBuilder(TReportLayout& layout) : FLayout(layout) {}

  void SetFont(int size, bool underline = false) { FFont = TReportFont{kReportFontName, size, underline}; }
  const TReportFont& Font() const { return FFont; }
  // What is laid out so far.
  const TReportLayout& Layout() const { return FLayout; }

  void Text(int x, int y, QString text, TTextAnchor anchor = TTextAnchor::TopLeft) {
    FLayout.Items.emplace_back(TReportText{{x, y}, std::move(text), FFont, anchor});
  }

  void Polyline(std::vector<TReportPoint> points, int penWidth) {
    FLayout.Items.emplace_back(TReportPolyline{std::move(points), penWidth});
  }

  // A drawing file: named among the files to load, and placed.
  void Drawing(const TReportRect& rect, const QString& fileName) {
    Need(fileName);
    FLayout.Items.emplace_back(TReportPicture{rect, TPictureSource::DrawingFile, fileName});
  }

  // A drawing file that is loaded whether or not it is drawn.
  void Need(const QString& fileName) {
    if (!FLayout.DrawingFiles.contains(fileName)) FLayout.DrawingFiles.append(fileName);
  }

  void Chart(const TReportRect& rect) {
    FLayout.Items.emplace_back(TReportPicture{rect, TPictureSource::AbsorptionChart, QString()});
  }

 private:
  TReportLayout& FLayout;
  TReportFont FFont{kReportFontName, 11, false};
};

}  // namespace dz
