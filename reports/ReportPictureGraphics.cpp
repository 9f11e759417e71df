/*
 * Flattens a Qt image onto white, copies it row by row into a 24-bit bitmap and stretches that
 * into a rectangle of the document canvas.
 */
#include "reports/ReportPictureGraphics.h"

#include <QPainter>

#include <algorithm>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "platform/images/Bitmap.h"

namespace dz {
namespace {

platform::TBitmap BitmapOf(const QImage& image) {
  QImage opaque(image.size(), QImage::Format_BGR888);
  opaque.fill(Qt::white);
  {
    // The block ends the painter before the rows are read.
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
  }
  platform::TBitmap bitmap(opaque.width(), opaque.height(), platform::TPixelFormat::pf24bit);
  // Three bytes a pixel without padding: QImage aligns its rows to 4 bytes, so 5 pixels take 16
  // there but 15 are copied.
  const auto rowBytes = static_cast<std::size_t>(opaque.width()) * 3;
  for (int y = 0; y < opaque.height(); ++y) {
    const uchar* from = opaque.constScanLine(y);
    std::copy(from, from + rowBytes, bitmap.ScanLine(y).begin());
  }
  return bitmap;
}

}  // namespace

void DrawReportPicture(quib::TQuibCanvas& canvas, const quib::TRect& aRect, const QImage& image) {
  quib::TBitmap graphic(BitmapOf(image));
  canvas.StretchDraw(aRect, graphic);
}

}  // namespace dz
