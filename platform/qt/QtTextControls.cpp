// Reading Qt widgets as the engine's text sources.

#include "platform/qt/QtTextControls.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/qt/QtTexts.h"

namespace platform {

// The casts accept subclasses as well, so a widget derived from QLineEdit is an Edit too. An
// editable combo box is still a ComboBox, because the widget itself is tested and not the line
// edit inside it.
std::optional<QtTextControl> QtTextControl::Of(QWidget& widget) {
  if (qobject_cast<QLineEdit*>(&widget) || qobject_cast<QTextEdit*>(&widget) ||
      qobject_cast<QPlainTextEdit*>(&widget)) {
    return QtTextControl(widget, TextControlKind::Edit);
  }
  if (qobject_cast<QLabel*>(&widget)) return QtTextControl(widget, TextControlKind::Label);
  if (qobject_cast<QListWidget*>(&widget)) return QtTextControl(widget, TextControlKind::ListBox);
  if (qobject_cast<QComboBox*>(&widget)) return QtTextControl(widget, TextControlKind::ComboBox);
  return std::nullopt;
}

std::u16string QtTextControl::Text() const {
  // The pointer is null once the widget is destroyed. The casts then all fail, as they do for a
  // list or combo box, and the text is empty.
  QWidget* widget = FWidget.data();
  // A line edit holds a single line, so its text needs no line break conversion, unlike the
  // others.
  if (const auto* edit = qobject_cast<QLineEdit*>(widget)) return ToU16(edit->text());
  if (const auto* edit = qobject_cast<QTextEdit*>(widget)) return WithWindowsLineBreaks(edit->toPlainText());
  if (const auto* edit = qobject_cast<QPlainTextEdit*>(widget)) return WithWindowsLineBreaks(edit->toPlainText());
  if (const auto* label = qobject_cast<QLabel*>(widget)) return WithWindowsLineBreaks(label->text());
  return {};
}

// Lists the entries in the widget's order, read afresh on each call. Widgets of the other kinds,
// and one that is gone, give an empty list.
std::vector<std::u16string> QtTextControl::Items() const {
  std::vector<std::u16string> items;
  QWidget* widget = FWidget.data();
  if (const auto* list = qobject_cast<QListWidget*>(widget)) {
    for (int i = 0; i < list->count(); ++i) items.push_back(ToU16(list->item(i)->text()));
  } else if (const auto* combo = qobject_cast<QComboBox*>(widget)) {
    for (int i = 0; i < combo->count(); ++i) items.push_back(ToU16(combo->itemText(i)));
  }
  return items;
}

}  // namespace platform
