/*
 * Sets up a table with an item in each cell and divides its height among the shown rows. The
 * smallest cell sizes feed both the size hints, which the surrounding layout reads, and
 * ShareHeight, which runs after a resize or a change of those sizes.
 */
#include "app/StringGrid.h"

#include <QHeaderView>

#include <algorithm>

namespace dz {

TStringGrid::TStringGrid(QWidget* parent, const QString& name, const TStringGridShape& shape)
    : QTableWidget(shape.Rows, shape.Columns, parent),
      FShownRows(shape.ShownRows),
      FColumnWidth(shape.ColumnWidth),
      FRowHeight(shape.RowHeight),
      FGrowsInHeight(shape.GrowsInHeight) {
  setObjectName(name);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A style's own minimum could be larger than the wanted cells; 1 lets the sizes set here take
  // effect.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(FRowHeight);
  setSizePolicy(QSizePolicy::Expanding, FGrowsInHeight ? QSizePolicy::Expanding : QSizePolicy::Fixed);
  setEditTriggers(shape.Editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  const QColor fixedColour = palette().color(QPalette::Button);
  for (int row = 0; row < shape.Rows; ++row) {
    for (int column = 0; column < shape.Columns; ++column) {
      // With an item in each cell, callers such as ShowOctaveTable can write to item(row, column)
      // without a null check.
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (row == 0 || (shape.FixedFirstColumn && column == 0)) {
        // These flags replace the default ones, so a fixed cell can be neither selected nor
        // edited, even in an editable grid.
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(fixedColour);
      }
      setItem(row, column, item);
    }
  }
}

void TStringGrid::SetSmallestCells(int columnWidth, int rowHeight) {
  FColumnWidth = columnWidth;
  FRowHeight = rowHeight;
  verticalHeader()->setDefaultSectionSize(FRowHeight);
  ShareHeight();
  // Tells the parent layout that the size hints have changed.
  updateGeometry();
}

QSize TStringGrid::minimumSizeHint() const {
  const int frame = 2 * frameWidth();
  return {columnCount() * FColumnWidth + frame, FShownRows * FRowHeight + frame};
}

QSize TStringGrid::sizeHint() const { return minimumSizeHint(); }

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  ShareHeight();
}

void TStringGrid::ShareHeight() {
  // Whole pixels: the first rows take one more each until the height is used up.
  const int height = std::max(viewport()->height(), FShownRows * FRowHeight);
  // Needs at least one shown row. With 100 pixels and 7 shown rows, each is 14 and spare is 2: two
  // rows of 15 and five of 14 fill the height exactly.
  const int each = height / FShownRows;
  const int spare = height % FShownRows;
  for (int row = 0; row < rowCount(); ++row) {
    verticalHeader()->resizeSection(row, row < FShownRows ? each + (row < spare ? 1 : 0) : each);
  }
}

}  // namespace dz
