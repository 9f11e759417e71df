/*
 * Lays out, paints and hit-tests a tab bar of several rows. Rows splits the tabs by width,
 * TabPlace turns that split into rectangles, and both painting and clicks go through TabPlace, so
 * a tab is hit where it is drawn. Nothing is cached: each call works from the present tab widths,
 * parent width and current index.
 */
#include "app/MultiRowTabs.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

#include <algorithm>
#include <numeric>

namespace dz {

// Captions are neither shortened nor scrolled, so tabSizeHint gives the full width that the
// wrapping relies on.
TMultiRowTabBar::TMultiRowTabBar(QWidget* parent) : QTabBar(parent) {
  setElideMode(Qt::ElideNone);
  setUsesScrollButtons(false);
  setExpanding(false);
}

// The width comes from the parent, not from the bar itself, whose own size follows from sizeHint
// and thus from this value.
int TMultiRowTabBar::Room() const {
  const QWidget* pages = parentWidget();
  return pages != nullptr ? pages->width() : QTabBar::sizeHint().width();
}

int TMultiRowTabBar::RowHeight() const {
  int height = 0;
  for (int i = 0; i < count(); ++i) height = std::max(height, tabSizeHint(i).height());
  return height;
}

std::vector<std::vector<int>> TMultiRowTabBar::Rows() const {
  std::vector<std::vector<int>> rows;
  const int room = Room();
  int used = 0;
  for (int i = 0; i < count(); ++i) {
    const int width = tabSizeHint(i).width();
    // Fills each row greedily. With room 200 and widths 90, 80 and 60, the first two use 170 and
    // the third would make 230, so it opens a new row. A tab wider than the room still gets a row
    // of its own.
    if (rows.empty() || (used + width > room && !rows.back().empty())) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(i);
    used += width;
  }
  // The current page's tab touches its page.
  const auto current = std::find_if(rows.begin(), rows.end(), [this](const std::vector<int>& row) {
    return std::find(row.begin(), row.end(), currentIndex()) != row.end();
  });
  // Moves the current row to the end and the rows after it up by one: with the second of three
  // rows current, the order becomes 1, 3, 2. Without a current tab nothing moves.
  if (current != rows.end()) std::rotate(current, current + 1, rows.end());
  return rows;
}

int TMultiRowTabBar::RowCount() const { return static_cast<int>(Rows().size()); }

QRect TMultiRowTabBar::TabPlace(int index) const {
  const std::vector<std::vector<int>> rows = Rows();
  const int height = RowHeight();
  const int room = Room();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<int>& row = rows[r];
    const int natural =
        std::accumulate(row.begin(), row.end(), 0, [this](int sum, int i) { return sum + tabSizeHint(i).width(); });
    // A wrapped row spreads its spare room over its tabs.
    const int spare = rows.size() > 1 ? std::max(room - natural, 0) : 0;
    int x = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
      // The division's remainder goes to the first tabs, one pixel each, so the row is filled
      // exactly: 32 spare pixels over 3 tabs give 11, 11 and 10.
      const int extra =
          spare / static_cast<int>(row.size()) + (static_cast<int>(k) < spare % static_cast<int>(row.size()) ? 1 : 0);
      const int width = tabSizeHint(row[k]).width() + extra;
      if (row[k] == index) return QRect(x, static_cast<int>(r) * height, width, height);
      x += width;
    }
  }
  // An index outside the bar gets an empty rectangle, which contains no point.
  return {};
}

QSize TMultiRowTabBar::sizeHint() const {
  if (count() == 0) return QTabBar::sizeHint();
  return {Room(), RowCount() * RowHeight()};
}

// A minimum width of 0 lets the window shrink below the tabs' width, while the height still keeps
// room for the rows.
QSize TMultiRowTabBar::minimumSizeHint() const { return {0, sizeHint().height()}; }

// Disabled tabs are passed over, so they neither take clicks nor show as hovered; -1 means no tab.
int TMultiRowTabBar::TabAt(QPoint position) const {
  for (int i = 0; i < count(); ++i) {
    if (isTabEnabled(i) && TabPlace(i).contains(position)) return i;
  }
  return -1;
}

bool TMultiRowTabBar::event(QEvent* event) {
  // Hover follows this bar's own places, not the single row of the base.
  switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave: update(); return true;
    default: return QTabBar::event(event);
  }
}

void TMultiRowTabBar::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  const std::vector<std::vector<int>> rows = Rows();
  const QPoint cursor = mapFromGlobal(QCursor::pos());
  const int hovered = underMouse() ? TabAt(cursor) : -1;
  const auto draw = [&](int index, QStyleOptionTab::TabPosition position) {
    QStyleOptionTab option;
    // The base fills the option for its own single row, so place and position are overwritten with
    // this bar's.
    initStyleOption(&option, index);
    option.rect = TabPlace(index);
    option.text = tabText(index);
    option.position = position;
    option.selectedPosition = QStyleOptionTab::NotAdjacent;
    option.state.setFlag(QStyle::State_MouseOver, index == hovered);
    painter.drawControl(QStyle::CE_TabBarTab, option);
  };
  // The selected tab last, so that it overlaps its neighbours.
  QStyleOptionTab::TabPosition selectedPosition = QStyleOptionTab::OnlyOneTab;
  for (const std::vector<int>& row : rows) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      QStyleOptionTab::TabPosition position = QStyleOptionTab::Middle;
      if (row.size() == 1) {
        position = QStyleOptionTab::OnlyOneTab;
      } else if (k == 0) {
        position = QStyleOptionTab::Beginning;
      } else if (k + 1 == row.size()) {
        position = QStyleOptionTab::End;
      }
      if (row[k] == currentIndex()) {
        selectedPosition = position;
      } else {
        draw(row[k], position);
      }
    }
  }
  if (currentIndex() >= 0) draw(currentIndex(), selectedPosition);
}

void TMultiRowTabBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const int index = TabAt(event->position().toPoint());
  if (index >= 0) setCurrentIndex(index);
  update();
}

// The base handler is left out because it works with the base's own tab places; accepting the
// event keeps it from the parent.
void TMultiRowTabBar::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void TMultiRowTabBar::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

TMultiRowTabWidget::TMultiRowTabWidget(QWidget* parent) : QTabWidget(parent) {
  // Must happen before pages are added, as QTabWidget requires. The widget is the bar's parent and
  // so supplies the width Room returns.
  setTabBar(new TMultiRowTabBar(this));
  // The current tab's row moves next to the pages.
  connect(this, &QTabWidget::currentChanged, tabBar(), [this] { tabBar()->update(); });
}

}  // namespace dz
