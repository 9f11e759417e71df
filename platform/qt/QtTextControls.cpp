// Reading Qt widgets and the clipboard as the engine's text sources.

#include "platform/qt/QtTextControls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {
namespace {

std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// Qt's multi-line texts end lines in LF, texts pasted from elsewhere may end
// them in CR LF; the engine's texts end them in CR LF.
std::u16string WithWindowsLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar(u'\n'), QStringLiteral("\r\n"));
  return ToU16(text);
}

}  // namespace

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
  QWidget* widget = FWidget.data();
  if (const auto* edit = qobject_cast<QLineEdit*>(widget)) return ToU16(edit->text());
  if (const auto* edit = qobject_cast<QTextEdit*>(widget)) return WithWindowsLineBreaks(edit->toPlainText());
  if (const auto* edit = qobject_cast<QPlainTextEdit*>(widget)) return WithWindowsLineBreaks(edit->toPlainText());
  if (const auto* label = qobject_cast<QLabel*>(widget)) return WithWindowsLineBreaks(label->text());
  return {};
}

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

std::optional<std::u16string> QtClipboard::Text() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return WithWindowsLineBreaks(data->text());
}

}  // namespace platform
