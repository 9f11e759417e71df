#pragma once
// The labels of the construction drawing: the inputs' texts with their units
// beside the layers, the cloth, the facing and the light wall, some with a
// leader line to what they name.

#include "reports/LabelPlacement.h"
#include "reports/LayoutBuilder.h"
#include "reports/ReportGeometry.h"
#include "reports/ReportInputs.h"

namespace dz {

// The labels in drawing order: those of the layers and the cloth, then their
// leaders; those of the facing with its open area; those of the light wall,
// then its leader. Each label is measured in the current font and kept
// clear of the texts already laid out and of the labels before it; a
// leader starts at its label where the label ends up.
void AddConstructionLabels(TLayoutBuilder& out, const TReportGeometry& g, const TReportInputs& in,
                           TReportTarget target, const TTextMeasure& measure);

}  // namespace dz
