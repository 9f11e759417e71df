#pragma once
// The one-page calculation report laid out for a page: header, construction
// drawing with its labels, rating box, band table and absorption chart.

#include "reports/LabelPlacement.h"
#include "reports/ReportGeometry.h"
#include "reports/ReportInputs.h"
#include "reports/ReportItems.h"

namespace dz {

// The drawing files of the report, in the drawing folder.
inline const QString kTwoLayersDrawing = QStringLiteral("Print_2Layers.bmp");
inline const QString kLightWallDrawing = QStringLiteral("Print_LW.bmp");
inline const QString kPorousLightWallDrawing = QStringLiteral("Print_LWp.bmp");
inline const QString kAlphaPicture = QStringLiteral("Pic_Alpha.bmp");

// The facing drawing of an absorber page (0 to 4) and perforation pattern (0 to 2).
QString FacingDrawingFile(int absorberPage, int perfPattern);

// The report for a page of the target. Texts are measured on the output
// they go to, so that the labels of the construction keep clear of each other.
TReportLayout LayOutReport(const TReportInputs& inputs, TReportPage page, TReportTarget target,
                           const TTextMeasure& measure);

}  // namespace dz
