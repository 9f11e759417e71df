#include "app/NotesMemo.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

#include "app/ErrorReporting.h"
#include "app/HeaderEdits.h"

namespace dz {
namespace {

// How far a text reaches in each measure the limits bound.
struct TExtent {
  qsizetype Length = 0;
  qsizetype Lines = 0;
  qsizetype LongestLine = 0;
};

TExtent ExtentOf(const QString& text) {
  TExtent extent{text.size(), 0, 0};
  for (const QStringView line : QStringView(text).split(u'\n')) {
    ++extent.Lines;
    extent.LongestLine = std::max(extent.LongestLine, line.size());
  }
  return extent;
}

// Within the limit, or no further beyond it than before: notes a job file
// brought may be longer than the user could type them.
bool Keeps(qsizetype after, qsizetype before, int limit) { return limit == 0 || after <= std::max<qsizetype>(limit, before); }

QString NotFitting(const TNotesLimits& limits) {
  return QStringLiteral(
             "The notes hold at most %1 lines of %2 characters, %3 characters in all: the text does not fit beside "
             "them, so it was not pasted.")
      .arg(limits.Lines)
      .arg(limits.LineLength)
      .arg(limits.Length);
}

}  // namespace

TNotesMemo::TNotesMemo(QWidget* parent) : QPlainTextEdit(parent) { setLineWrapMode(QPlainTextEdit::NoWrap); }

QStringList TNotesMemo::Lines() const { return toPlainText().split(QLatin1Char('\n')); }

bool TNotesMemo::Accepts(const QString& after) const {
  const TExtent now = ExtentOf(toPlainText());
  const TExtent next = ExtentOf(after);
  return Keeps(next.Length, now.Length, FLimits.Length) && Keeps(next.Lines, now.Lines, FLimits.Lines) &&
         Keeps(next.LongestLine, now.LongestLine, FLimits.LineLength);
}

QString TNotesMemo::WithSelectionReplaced(const QString& inserted) const {
  // Positions in the document are positions in its plain text: a block's
  // end, like a soft line break, is one character there.
  const QString text = toPlainText();
  const QTextCursor cursor = textCursor();
  return text.left(cursor.selectionStart()) + inserted + text.mid(cursor.selectionEnd());
}

QString TNotesMemo::TextAfterKey(const QKeyEvent& event) const {
  // The edit's own key handling decides what a key does (Delete joining two
  // lines, Ctrl+Backspace taking a word, Enter starting a line); a hidden copy
  // with the same text and selection shows it without touching this one.
  QPlainTextEdit copy;
  copy.setLineWrapMode(QPlainTextEdit::NoWrap);
  copy.setPlainText(toPlainText());
  QTextCursor cursor(copy.document());
  cursor.setPosition(textCursor().anchor());
  cursor.setPosition(textCursor().position(), QTextCursor::KeepAnchor);
  copy.setTextCursor(cursor);
  QKeyEvent key(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(), event.count());
  QCoreApplication::sendEvent(&copy, &key);
  return copy.toPlainText();
}

void TNotesMemo::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy)) {
    QPlainTextEdit::keyPressEvent(event);  // a paste comes to insertFromMimeData
    return;
  }
  // A cut only takes the selection; on the copy it would fill the clipboard.
  const QString after =
      event->matches(QKeySequence::Cut) ? WithSelectionReplaced(QString()) : TextAfterKey(*event);
  if (!Accepts(after)) {
    event->accept();  // refused, as a full edit refuses a key
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TNotesMemo::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return;
  const QString text = NotesText(source->text());
  if (!Accepts(WithSelectionReplaced(text))) {
    ShowInformationMessage(NotFitting(FLimits));
    return;
  }
  insertPlainText(text);
}

void TNotesMemo::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() && !Accepts(WithSelectionReplaced(NotesText(event->commitString())))) {
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&withoutCommit);
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

}  // namespace dz
