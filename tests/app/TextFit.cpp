#include "TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QToolButton>

#include "app/MultiRowTabs.h"
#include "app/WrappingCheckBox.h"

namespace dz::test {
namespace {

QString Describe(const QWidget& widget, const QString& text) {
  return widget.objectName() + QStringLiteral(": ") + text;
}

// Room a tab keeps on both sides of its caption.
constexpr int kTabTextMargins = 8;

bool Shown(const QWidget& widget, const QWidget& root) { return widget.isVisibleTo(&root) && widget.width() > 0; }

}  // namespace

QStringList ClippedTexts(const QWidget& root) {
  QStringList clipped;
  for (const QLabel* label : root.findChildren<QLabel*>()) {
    const QString text = label->text();
    if (!Shown(*label, root) || text.isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText) continue;
    const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
    if (label->fontMetrics().horizontalAdvance(text) > room) clipped.append(Describe(*label, text));
  }
  for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
    if (!Shown(*button, root) || button->text().isEmpty() || qobject_cast<const QTabBar*>(button->parent())) continue;
    const auto* wrapping = qobject_cast<const TWrappingCheckBox*>(button);
    const QString shown = wrapping != nullptr ? wrapping->WrappedText() : button->text();
    const int textHeight = button->fontMetrics().size(Qt::TextShowMnemonic, shown).height();
    if (button->sizeHint().width() > button->width() || textHeight > button->height()) {
      clipped.append(Describe(*button, button->text()));
    }
  }
  for (const QGroupBox* group : root.findChildren<QGroupBox*>()) {
    if (!Shown(*group, root) || group->title().isEmpty()) continue;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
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
      if (!tabs->rect().contains(tab) || text + kTabTextMargins > tab.width()) {
        clipped.append(Describe(*tabs, tabs->tabText(i)));
      }
    }
  }
  return clipped;
}

}  // namespace dz::test
