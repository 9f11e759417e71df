// TDisplayer's thumbnails tab: the completed pages in columns of small
// pictures, the shown one marked, a click showing a page.
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <utility>

#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/viewer/BitmapImages.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/DisplayPage.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/ExplorerTexts.h"
#include "docengine/viewer/FitRect.h"
#include "docengine/viewer/NewPaintBox.h"
#include "docengine/viewer/NewScrollBar.h"
#include "platform/metafile/EmfRasterizer.h"

namespace quib {
namespace {

// The narrowest a column of thumbnails gets.
constexpr int ThumbnailColumnWidth = 80;
// The full width of the corner's curve; PaintThumbnail halves it to a radius of 5.
constexpr int ShownPageCornerSize = 10;
const QColor ShownPageColor(220, 220, 220);

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Nearest(double aValue) { return static_cast<int>(std::nearbyint(aValue)); }

}  // namespace

// Works out the grid that painting and clicking share. With a width of 260, a bar of 16, a height
// of 250 and 10 pages: 260 / 80 gives 3 columns, 244 / 3 rounds to 81 and less one makes cells of
// 80, the pages need 4 rows, and 3 fit, so the scroll bar shows.
void TDisplayer::LayoutThumbnails() {
  if (pbThumbnails == nullptr || FDisplayCanvas == nullptr) return;
  QWidget* tab = pnExplorerPanels[static_cast<std::size_t>(TTovrelExplorerTab::tbThumbnails)];
  const int clientWidth = tab->width();
  const int scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scThumbnails);
  // Counted from the full width, though the cells leave room for the bar, so a cell can end up
  // narrower than ThumbnailColumnWidth: a width of 160 with a bar of 16 gives 2 columns of 71.
  FThumbnailColCount = std::max(1, clientWidth / ThumbnailColumnWidth);
  // A panel not laid out yet has no width; a cell is never less than a pixel.
  FThumbnailSize = std::max(1, Nearest(static_cast<double>(clientWidth - scrollBarWidth) / FThumbnailColCount) - 1);
  const int pages = FDisplayCanvas->CompletedPageCount();
  // Rounds up, so a last row that is only partly filled still counts.
  FThumbnailRowCount = (pages + FThumbnailColCount - 1) / FThumbnailColCount;
  FThumbnailVisibleRowCount = tab->height() / FThumbnailSize;
  if (FThumbnailVisibleRowCount < FThumbnailRowCount) {
    // The handler is taken off while the ranges change, so that no change of position calls it
    // midway; the update below repaints anyway.
    const auto onChange = std::exchange(scThumbnails->OnChange, nullptr);
    // A panel lower than one cell has no whole visible row, but the bar still gets a range of at
    // least one.
    scThumbnails->SetVisibleRange(std::max(1, FThumbnailVisibleRowCount));
    scThumbnails->SetFullRange(FThumbnailRowCount);
    scThumbnails->OnChange = onChange;
    scThumbnails->show();
  } else {
    scThumbnails->hide();
  }
  pbThumbnails->update();
  Rezoom(true, false);
}

// A hidden bar may keep a position from an earlier layout, so only a bar in use counts; otherwise
// the rows start at 0.
int TDisplayer::FirstThumbnailRow() const {
  return scThumbnails != nullptr && !scThumbnails->isHidden() ? scThumbnails->Position() : 0;
}

void TDisplayer::pbThumbnailsPaint(QPainter& aPainter) {
  if (FDisplayCanvas == nullptr || FDisplayCanvas->CurrentPage() == nullptr) return;
  aPainter.fillRect(pbThumbnails->rect(), palette().color(QPalette::Button));
  const int first = FirstThumbnailRow();
  // Only rows that fit whole are painted: with a height of 250 and cells of 80, the last 10 pixels
  // keep the background.
  for (int col = 0; col < FThumbnailColCount; ++col) {
    for (int row = first; row < first + FThumbnailVisibleRowCount; ++row) PaintThumbnail(aPainter, col, row);
  }
}

// Cells run row by row: with 3 columns, column 1 of row 2 is index 7, the eighth page.
void TDisplayer::PaintThumbnail(QPainter& aPainter, int aCol, int aRow) {
  const int index = aRow * FThumbnailColCount + aCol;
  const int first = FirstThumbnailRow();
  // The paint loop also asks for the cells after the last page, which end here: of 10 pages in 3
  // columns, column 1 of row 3 would be index 10.
  if (index < 0 || index >= FDisplayCanvas->CompletedPageCount() || aRow < first ||
      aRow >= first + FThumbnailVisibleRowCount) {
    return;
  }
  TDisplayPage* page = FDisplayCanvas->GetPage(index);
  if (page == nullptr) return;
  const TQuibEnvironment& environment = QuibEnvironment();
  // Rows are placed relative to the first visible one: with row 3 on top, row 5 is drawn two cells
  // down.
  const QRect cell(aCol * FThumbnailSize, (aRow - first) * FThumbnailSize, FThumbnailSize, FThumbnailSize);
  // Indexes count from 0, page numbers from 1.
  const bool shown = index + 1 == FDisplayCanvas->DisplayPageNumber();
  const QPalette& colors = palette();

  aPainter.save();
  aPainter.setRenderHint(QPainter::Antialiasing, false);
  if (shown) {
    aPainter.setPen(colors.color(QPalette::Highlight));
    aPainter.setBrush(ShownPageColor);
    aPainter.drawRoundedRect(cell.adjusted(0, 0, -1, -1), ShownPageCornerSize / 2.0, ShownPageCornerSize / 2.0);
  }
  // The right and bottom edges are left plus width and top plus height, because QRect's own
  // right() and bottom() lie one pixel short of that. The bottom has its own margin, which the
  // label uses.
  const platform::TPixelRect room{cell.left() + environment.Display_ThumbMargin,
                                  cell.top() + environment.Display_ThumbMargin,
                                  cell.left() + cell.width() - environment.Display_ThumbMargin,
                                  cell.top() + cell.height() - environment.Display_ThumbBottomMargin};
  const platform::TPixelRect fitted = FitRect(room, page->Width(), page->Height(), TFitAlign::Centre, TFitAlign::Centre);
  const QRect picture(fitted.Left, fitted.Top, fitted.Right - fitted.Left, fitted.Bottom - fitted.Top);
  // The frame takes one pixel on each side, so 3 pixels are the least that leave anything inside
  // to draw.
  if (picture.width() > 2 && picture.height() > 2) {
    aPainter.setPen(Qt::black);
    aPainter.setBrush(Qt::white);
    // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's size, hence
    // the smaller rectangle.
    aPainter.drawRect(picture.adjusted(0, 0, -1, -1));
    // The page's own drawing, without its layers, inside the frame.
    const QRect inside = picture.adjusted(1, 1, -1, -1);
    // Rasterized at exactly the size inside the frame, so the image is drawn unscaled; this
    // happens at every paint.
    const platform::TBitmap drawn = platform::RasterizeEmf(page->BaseMetafile(), inside.width(), inside.height());
    aPainter.drawImage(inside.topLeft(), ImageOfBitmap(drawn));
  }

  const QString label = QString::fromStdU16String(ThumbnailLabel(page->PageNumber()));
  const QFontMetrics metrics(aPainter.font());
  const int cellRight = cell.left() + cell.width();
  const int cellBottom = cell.top() + cell.height();
  // Centres the label in the cell: between 80 and 160, a label 20 wide starts at 110. One wider
  // than the first cell starts at 0 instead of being cut off on the left.
  const int x = std::max(0, Nearest((cell.left() + cellRight - metrics.horizontalAdvance(label)) / 2.0));
  // The label's top stands four fifths of the bottom margin above the cell's lower edge: 16 pixels
  // for a margin of 20.
  const int y = Nearest(cellBottom - 0.8 * environment.Display_ThumbBottomMargin);
  const QRect labelRect(x, y, metrics.horizontalAdvance(label), metrics.height());
  aPainter.fillRect(labelRect, shown ? colors.color(QPalette::Highlight) : QColor(Qt::white));
  aPainter.setPen(shown ? colors.color(QPalette::HighlightedText) : QColor(Qt::black));
  aPainter.drawText(labelRect, Qt::AlignLeft | Qt::AlignTop, label);
  aPainter.restore();
}

// Undoes PaintThumbnail's placing of cells. Before the first layout the cell size may still be 0,
// which must not reach the divisions.
void TDisplayer::pbThumbnailsMouseDown(QMouseEvent& aEvent) {
  if (FDisplayCanvas == nullptr || FThumbnailSize <= 0) return;
  const QPoint pos = aEvent.position().toPoint();
  const int col = pos.x() / FThumbnailSize;
  // Right of the last column there is no page, not the next row's first.
  if (col >= FThumbnailColCount) return;
  // With cells of 80, 3 columns and row 2 on top, a click at (100, 90) is column 1 of row 3: index
  // 10, page 11.
  const int index = col + (FirstThumbnailRow() + pos.y() / FThumbnailSize) * FThumbnailColCount;
  // A click on an empty cell after the last page changes nothing.
  if (index < FDisplayCanvas->CompletedPageCount()) FDisplayCanvas->SetDisplayPageNumber(index + 1);
}

// Painting reads the bar's position itself through FirstThumbnailRow, so a repaint is all that
// scrolling needs.
void TDisplayer::scThumbnailsChange() { pbThumbnails->update(); }

}  // namespace quib
