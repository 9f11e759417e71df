#pragma once
// Draws a report layout with a QPainter whose coordinates are the page units
// the layout was made for (a printer's device pixels).

#include "reports/LabelPlacement.h"
#include "reports/ReportItems.h"
#include "reports/ReportPictures.h"

class QPainter;
class QPaintDevice;

namespace dz {

void PaintReport(QPainter& painter, const TReportLayout& layout, const TReportPictures& pictures);

// Texts measured as PaintReport draws them on `device`, which must outlive the measure.
TTextMeasure PainterTextMeasure(const QPaintDevice& device);

}  // namespace dz
