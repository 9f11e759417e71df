/*
 * Measures the child widgets of a window with their own fonts and styles, to find text that does
 * not fit and controls that draw over each other. ClippedTexts compares text with room, one kind
 * of widget after another. OverlappingControls first turns the visible controls into rectangles in
 * the root's coordinates and then tests them in pairs. Both read the geometry as it stands, so the
 * layout must be settled before they are called.
 */
#include "TextFit.h"

#include <QAbstractButton>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

#include <vector>

#include "app/CaptionColumn.h"
#include "app/MultiRowTabs.h"
#include "app/WrappingCheckBox.h"

namespace dz::test {
namespace {

QString Describe(const QWidget& widget, const QString& text) {
  return widget.objectName() + QStringLiteral(": ") + text;
}

// Room a tab keeps on both sides of its caption.
constexpr int kTabTextMargins = 8;

// Visibility is judged relative to the root, so the root itself need not be on the screen, while
// controls on a hidden page are left out.
bool Shown(const QWidget& widget, const QWidget& root) { return widget.isVisibleTo(&root) && widget.width() > 0; }

// A label's text as it is drawn, line by line: wider than the room, or more
// lines than its height holds, and it is cut.
bool LinesCut(const QLabel& label, const QString& lines) {
  const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
  int widest = 0;
  for (const QString& line : lines.split(QLatin1Char('\n'))) {
    widest = std::max(widest, label.fontMetrics().horizontalAdvance(line));
  }
  // An unset indent is -1 in QLabel. Without the max, subtracting it would add a pixel to the
  // room.
  return widest > room.width() - std::max(label.indent(), 0) ||
         label.fontMetrics().size(0, lines).height() > room.height();
}

// Returns the title and writes its rectangle, in the group's own coordinates, through `place`,
// which must not be null. The style can place the title only if the option carries the text and
// names the label as a sub-control.
QString GroupTitle(const QGroupBox& group, QRect* place) {
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  option.subControls = QStyle::SC_GroupBoxLabel;
  *place = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
  return group.title();
}

}  // namespace

QStringList ClippedTexts(const QWidget& root) {
  QStringList clipped;
  for (const QLabel* label : root.findChildren<QLabel*>()) {
    const QString text = label->text();
    // Rich text is skipped because its markup would be measured as if it were letters.
    if (!Shown(*label, root) || text.isEmpty() || label->textFormat() == Qt::RichText) continue;
    // The caption label comes first because it is a QLabel too, but supplies its own broken lines.
    // A label with Qt's word wrap is asked for the height it needs at its present width, and the
    // rest are measured as they stand.
    if (const auto* caption = qobject_cast<const TCaptionLabel*>(label)) {
      if (LinesCut(*label, caption->WrappedText())) clipped.append(Describe(*label, text));
    } else if (label->wordWrap()) {
      if (label->heightForWidth(label->width()) > label->height()) clipped.append(Describe(*label, text));
    } else if (LinesCut(*label, text)) {
      clipped.append(Describe(*label, text));
    }
  }
  for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
    // Buttons whose parent is a tab bar, such as its scroll arrows, belong to the bar and carry no
    // caption of the form.
    if (!Shown(*button, root) || button->text().isEmpty() || qobject_cast<const QTabBar*>(button->parent())) continue;
    const auto* wrapping = qobject_cast<const TWrappingCheckBox*>(button);
    const QString shown = wrapping != nullptr ? wrapping->WrappedText() : button->text();
    const int textHeight = button->fontMetrics().size(Qt::TextShowMnemonic, shown).height();
    // The size hint also counts the indicator, icon and padding: a button 80 wide with a hint of
    // 84 is reported even if its letters alone would fit.
    if (button->sizeHint().width() > button->width() || textHeight > button->height()) {
      clipped.append(Describe(*button, button->text()));
    }
  }
  for (const QGroupBox* group : root.findChildren<QGroupBox*>()) {
    if (!Shown(*group, root) || group->title().isEmpty()) continue;
    QRect title;
    GroupTitle(*group, &title);
    if (title.right() > group->width() || group->fontMetrics().horizontalAdvance(group->title()) > title.width()) {
      clipped.append(Describe(*group, group->title()));
    }
  }
  for (const QTabBar* tabs : root.findChildren<QTabBar*>()) {
    if (!Shown(*tabs, root)) continue;
    const auto* rows = qobject_cast<const TMultiRowTabBar*>(tabs);
    for (int i = 0; i < tabs->count(); ++i) {
      const QRect tab = rows != nullptr ? rows->TabPlace(i) : tabs->tabRect(i);
      const int text = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
      // A tab that sticks out of the bar counts as cut, whatever its text. Otherwise the margins
      // are added once for both sides, so a caption of 60 needs a tab at least 68 wide.
      if (!tabs->rect().contains(tab) || text + kTabTextMargins > tab.width()) {
        clipped.append(Describe(*tabs, tabs->tabText(i)));
      }
    }
  }
  return clipped;
}

namespace {

struct TPlace {
  // Borrowed, so a place is valid only while the root keeps its children.
  const QWidget* Widget;
  QRect Rect;  // in the root's coordinates
};

// Where each control draws, in the root's coordinates.
std::vector<TPlace> Places(const QWidget& root) {
  std::vector<TPlace> places;
  const auto add = [&](const QWidget& widget, const QRect& local) {
    // mapTo needs the root to be an ancestor, which holds because the widgets come from its
    // findChildren.
    if (!local.isEmpty()) places.push_back({&widget, QRect(widget.mapTo(&root, local.topLeft()), local.size())});
  };
  for (const QWidget* widget : root.findChildren<QWidget*>()) {
    if (!Shown(*widget, root)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      if (label->text().isEmpty() || !label->pixmap().isNull()) continue;
      const auto* caption = qobject_cast<const TCaptionLabel*>(label);
      const QString lines = caption != nullptr ? caption->WrappedText() : label->text();
      const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
      // A word-wrapped label claims its whole room, any other only the rectangle of its aligned
      // text. Text 40 wide at the left of a label 200 wide leaves 160 free, and a control lying
      // there is no overlap.
      add(*label, label->wordWrap() ? room
                                    : QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                                          label->fontMetrics().size(0, lines), room));
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
      QRect title;
      if (!GroupTitle(*group, &title).isEmpty()) add(*group, title);
    } else if (qobject_cast<const QAbstractButton*>(widget) != nullptr && !qobject_cast<const QTabBar*>(widget->parent())) {
      add(*widget, widget->rect());
    } else if (qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QTableWidget*>(widget) != nullptr ||
               qobject_cast<const QChartView*>(widget) != nullptr) {
      add(*widget, widget->rect());
    }
  }
  return places;
}

// The climb starts at `widget` itself, so a widget contains itself.
bool Contains(const QWidget& ancestor, const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (widget == &ancestor) return true;
  }
  return false;
}

// Two controls inside two siblings that lie at one place, as panels that show one at a time.
bool InStackedSiblings(const QWidget& first, const QWidget& second) {
  for (const QWidget* a = &first; a->parentWidget() != nullptr; a = a->parentWidget()) {
    for (const QWidget* b = &second; b->parentWidget() != nullptr; b = b->parentWidget()) {
      // Each ancestor of one control is compared with each ancestor of the other. The test `a !=
      // b` matters: a shared ancestor would match itself and excuse every overlap. The geometries
      // must be equal, so a panel shifted by one pixel no longer counts as stacked.
      if (a != b && a->parentWidget() == b->parentWidget() && a->geometry() == b->geometry()) return true;
    }
  }
  return false;
}

}  // namespace

QStringList OverlappingControls(const QWidget& root) {
  const std::vector<TPlace> places = Places(root);
  QStringList overlapping;
  for (std::size_t i = 0; i < places.size(); ++i) {
    // Starting at i + 1 tests each pair once and never a control with itself.
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      const TPlace& a = places[i];
      const TPlace& b = places[j];
      // A control inside another, such as an edit in a table, lies over it by design and is not
      // reported.
      if (!a.Rect.intersects(b.Rect) || Contains(*a.Widget, b.Widget) || Contains(*b.Widget, a.Widget)) continue;
      if (InStackedSiblings(*a.Widget, *b.Widget)) continue;
      overlapping.append(a.Widget->objectName() + QStringLiteral(" ~ ") + b.Widget->objectName());
    }
  }
  return overlapping;
}

}  // namespace dz::test
