#pragma once
// A multi-line plain-text edit without word wrap whose user input stays
// within limits: in all, in lines and in the length of a line. A key that
// would go beyond them is refused; a paste that does not fit is refused with
// a message, since cutting it would lose text without a word. Text set by the
// program is not cut, and the user may always shorten it.

#include <QPlainTextEdit>

namespace dz {

// 0: no limit.
struct TNotesLimits {
  int Length = 0;  // characters in all, a line break counting as one
  int Lines = 0;
  int LineLength = 0;
  friend bool operator==(const TNotesLimits&, const TNotesLimits&) = default;
};

class TNotesMemo : public QPlainTextEdit {
 public:
  explicit TNotesMemo(QWidget* parent = nullptr);

  void SetLimits(const TNotesLimits& limits) { FLimits = limits; }
  const TNotesLimits& Limits() const { return FLimits; }

  // The text's lines as the user sees them: a soft line break also ends one.
  QStringList Lines() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Whether `after` may replace the text: within the limits, or no further
  // beyond one than the text already is.
  bool Accepts(const QString& after) const;
  // The text with the selection replaced by `inserted`.
  QString WithSelectionReplaced(const QString& inserted) const;
  // The text a key would leave, tried on a copy of the edit.
  QString TextAfterKey(const QKeyEvent& event) const;

  TNotesLimits FLimits;
};

}  // namespace dz
