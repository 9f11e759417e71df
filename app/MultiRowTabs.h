#pragma once
// A page control whose tabs wrap into further rows when their captions do not
// fit side by side (long captions in some interface languages). The row that
// holds the current page lies next to the pages, and the tabs of a wrapped
// row share its width.

#include <QTabBar>
#include <QTabWidget>

#include <vector>

namespace dz {

class TMultiRowTabBar : public QTabBar {
  Q_OBJECT

 public:
  explicit TMultiRowTabBar(QWidget* parent = nullptr);

  // Where the tab of `index` is drawn and takes clicks.
  QRect TabPlace(int index) const;
  int RowCount() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Tab indices per row, top row first; the current tab's row is the last.
  std::vector<std::vector<int>> Rows() const;
  int RowHeight() const;
  int Room() const;  // the width the tabs may take
  int TabAt(QPoint position) const;
};

class TMultiRowTabWidget : public QTabWidget {
  Q_OBJECT

 public:
  explicit TMultiRowTabWidget(QWidget* parent = nullptr);
};

}  // namespace dz
