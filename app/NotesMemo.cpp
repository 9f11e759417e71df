#include "app/NotesMemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace dz {

TNotesMemo::TNotesMemo(QWidget* parent) : QPlainTextEdit(parent) { setLineWrapMode(QPlainTextEdit::NoWrap); }

void TNotesMemo::SetMaxLength(int maxLength) { FMaxLength = std::max(0, maxLength); }

int TNotesMemo::Room() const {
  if (FMaxLength == 0) return std::numeric_limits<int>::max();
  const int length = document()->characterCount() - 1;  // a line break counts as one
  const QTextCursor cursor = textCursor();
  const int selected = cursor.selectionEnd() - cursor.selectionStart();
  return std::max(0, FMaxLength - (length - selected));
}

void TNotesMemo::keyPressEvent(QKeyEvent* event) {
  const bool isLineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const QString text = event->text();
  const bool addsText = isLineBreak || (!text.isEmpty() && text.front().isPrint());
  if (addsText && Room() < std::max<qsizetype>(1, text.size())) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TNotesMemo::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return;
  insertPlainText(source->text().left(Room()));
}

}  // namespace dz
