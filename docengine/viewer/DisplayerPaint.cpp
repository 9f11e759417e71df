// TDisplayer's page painting: the grey background, the white sheet with
// its frame and shadow, the page drawn into the sheet, the active areas'
// icons and the selected search match.
#include <algorithm>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/devices/BlendBitmaps.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/NewPaintBox.h"

namespace quib {

namespace {

constexpr QRgb BackgroundGrey = qRgb(128, 128, 128);
constexpr int ShadowWidth = 4;
// The shadow starts this far from the sheet's top right and bottom left
// corners, and lies this far outside its edges.
constexpr int ShadowIndent = 8;
constexpr int ShadowOffset = 2;

// The piece aClip of the page stretched over aSheet, as an image of that
// piece's size: only what is painted is rasterised, whatever the zoom.
QImage RenderSheetPiece(TDisplayPage& aPage, const QRect& aSheet, const QRect& aClip) {
  platform::TBitmap piece = MakeFilledBitmap(aClip.width(), aClip.height(), platform::clWhite);
  if (piece.Empty()) return {};
  const platform::TPixelRect target{aSheet.left() - aClip.left(), aSheet.top() - aClip.top(),
                                    aSheet.left() - aClip.left() + aSheet.width(),
                                    aSheet.top() - aClip.top() + aSheet.height()};
  aPage.Draw(piece, target);
  // pf32bit rows are B, G, R, A bytes, as Qt's 32-bit RGB pixels in memory.
  const QImage view(piece.ScanLine(0).data(), piece.Width(), piece.Height(), static_cast<qsizetype>(piece.Stride()),
                    QImage::Format_RGB32);
  return view.copy();
}

}  // namespace

void TDisplayer::pbDisplayPaint(QPainter& aPainter) {
  if (FDisplayCanvas == nullptr) return;
  TDisplayPage* page = FDisplayCanvas->CurrentPage();
  if (page == nullptr) return;
  const TQuibEnvironment& environment = QuibEnvironment();
  const int left = environment.Display_LeftMargin;
  const int top = environment.Display_TopMargin;
  FSheetRect = QRect(left, top, FDisplayCanvas->ScaleToDevice(page->Width()),
                     FDisplayCanvas->ScaleToDevice(page->Height()));

  aPainter.fillRect(0, 0, std::max(pnDisplay->width(), pbDisplay->width()),
                    std::max(pnDisplay->height(), pbDisplay->height()), QColor(BackgroundGrey));

  // The sheet: white inside a black frame, and the shadow along its right
  // and bottom edges.
  aPainter.setPen(QPen(Qt::black, 1));
  aPainter.setBrush(Qt::white);
  aPainter.drawRect(FSheetRect.adjusted(0, 0, -1, -1));
  const int right = FSheetRect.left() + FSheetRect.width();
  const int bottom = FSheetRect.top() + FSheetRect.height();
  aPainter.setPen(QPen(Qt::black, ShadowWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  aPainter.setBrush(Qt::NoBrush);
  const QPoint shadow[] = {{right + ShadowOffset, top + ShadowIndent},
                           {right + ShadowOffset, bottom + ShadowOffset},
                           {left + ShadowIndent, bottom + ShadowOffset}};
  aPainter.drawPolyline(shadow, 3);

  // Only the piece of the sheet that shows in the page area is drawn.
  const QRect visible = QRect(-pbDisplay->pos(), pnDisplay->size()).intersected(pbDisplay->rect());
  const QRect clip = FSheetRect.adjusted(1, 1, -1, -1).intersected(visible);
  if (!clip.isEmpty()) {
    const QImage piece = RenderSheetPiece(*page, FSheetRect, clip);
    if (!piece.isNull()) aPainter.drawImage(clip.topLeft(), piece);
  }

  for (const auto& area : page->ActiveAreas()) area->Paint(aPainter);
  // The selected matches whole, also where they run on into the next line.
  if (FSearchArea != nullptr) page->HighLightMatchesOf(*FSearchArea, aPainter);
}

}  // namespace quib
