#pragma once
// The labels of the construction drawing: the inputs' texts with their units
// beside the layers, the cloth, the facing and the light wall, some with a
// leader line to what they name.

#include "reports/LayoutBuilder.h"
#include "reports/ReportGeometry.h"
#include "reports/ReportInputs.h"

namespace dz {

void AddLayerLabels(TLayoutBuilder& out, const TReportGeometry& g, const TReportInputs& in, TReportTarget target);
void AddFacingLabels(TLayoutBuilder& out, const TReportGeometry& g, const TReportInputs& in, TReportTarget target);
void AddLightWallLabels(TLayoutBuilder& out, const TReportGeometry& g, const TReportInputs& in);

}  // namespace dz
