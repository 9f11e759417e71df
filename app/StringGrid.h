#pragma once
// A grid of text cells in the manner of a string grid: no header sections, no
// scroll bars, the first row (and optionally the first column) drawn as fixed
// cells. Its columns share its width and its first rows share its height, so
// the grid grows with the window; the rows after those stay out of view.

#include <QTableWidget>

namespace dz {

struct TStringGridShape {
  int Rows;
  int Columns;
  int ShownRows;      // the rows that share the height
  int ColumnWidth;    // the smallest, in pixels
  int RowHeight;      // the smallest, in pixels
  bool FixedFirstColumn;
  bool Editable;
  bool GrowsInHeight;  // else exactly as high as its shown rows at their smallest
};

class TStringGrid : public QTableWidget {
  Q_OBJECT

 public:
  TStringGrid(QWidget* parent, const QString& name, const TStringGridShape& shape);

  // The smallest cells; the grid's own smallest size follows.
  void SetSmallestCells(int columnWidth, int rowHeight);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShareHeight();

  int FShownRows;
  int FColumnWidth;
  int FRowHeight;
  bool FGrowsInHeight;
};

}  // namespace dz
