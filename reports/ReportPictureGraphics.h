#pragma once
// A picture of the report placed on the document engine's page canvas: the
// Qt image handed over as the engine's own bitmap.

#include <QImage>

#include "docengine/core/values/QuibRect.h"

namespace quib {
class TQuibCanvas;
}

namespace dz {

// The image as a 24-bit bitmap (transparent pixels over white, as on paper)
// stretched into aRect (document units).
void DrawReportPicture(quib::TQuibCanvas& canvas, const quib::TRect& aRect, const QImage& image);

}  // namespace dz
