#pragma once
// Draws a report layout with a QPainter whose coordinates are the page units
// the layout was made for (a printer's device pixels).

#include "reports/ReportItems.h"
#include "reports/ReportPictures.h"

class QPainter;

namespace dz {

void PaintReport(QPainter& painter, const TReportLayout& layout, const TReportPictures& pictures);

}  // namespace dz
