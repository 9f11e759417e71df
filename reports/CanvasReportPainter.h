#pragma once
// Draws a report layout on the document engine's page canvas, whose
// coordinates are the document units the layout was made for.

#include "reports/LabelPlacement.h"
#include "reports/ReportItems.h"
#include "reports/ReportPictures.h"

namespace quib {
class TQuibCanvas;
}

namespace dz {

// Texts with TextOut (centred ones by their TextWidth), pen paths with
// MoveTo and LineTo, and each picture as an image of the page stretched
// into its rectangle.
void PaintReport(quib::TQuibCanvas& canvas, const TReportLayout& layout, const TReportPictures& pictures);

// Texts measured on the canvas as PaintReport draws them: the width in the
// component's channel and the height of the text cell. The canvas must have
// an open document and outlive the measure.
TTextMeasure CanvasTextMeasure(quib::TQuibCanvas& canvas);

}  // namespace dz
