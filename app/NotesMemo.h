#pragma once
// A multi-line plain-text edit without word wrap whose user input stops at a
// given number of characters: typing beyond it is refused, pasting keeps what
// fits. Text set by the program is not cut.

#include <QPlainTextEdit>

namespace dz {

class TNotesMemo : public QPlainTextEdit {
 public:
  explicit TNotesMemo(QWidget* parent = nullptr);

  void SetMaxLength(int maxLength);
  int MaxLength() const { return FMaxLength; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // Characters the user may still add in place of the selection.
  int Room() const;

  int FMaxLength = 0;  // 0: no limit
};

}  // namespace dz
