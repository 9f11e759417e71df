/*
 * Asks for one text through a process-wide replaceable function or, while that is empty, a Qt
 * input dialog; InputBox turns a cancel into the default text, so its caller cannot tell a cancel
 * from an accepted default.
 */
#include "app/InputPrompt.h"

#include <QApplication>
#include <QInputDialog>

namespace dz {
namespace {

std::optional<QString> AskWithDialog(const QString& caption, const QString& prompt, const QString& defaultText) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, defaultText, &ok);
  // An empty text confirmed with OK is an answer, so only `ok` tells a cancel.
  if (!ok) return std::nullopt;
  return text;
}

TInputPrompt& CurrentPrompt() {
  static TInputPrompt prompt;
  return prompt;
}

}  // namespace

TInputPrompt SetInputPrompt(TInputPrompt prompt) {
  TInputPrompt previous = std::move(CurrentPrompt());
  CurrentPrompt() = std::move(prompt);
  return previous;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText) {
  const TInputPrompt& replaced = CurrentPrompt();
  const std::optional<QString> answer =
      replaced ? replaced(caption, prompt, defaultText) : AskWithDialog(caption, prompt, defaultText);
  return answer.value_or(defaultText);
}

}  // namespace dz
