#pragma once
// The choice of the interface language.

#include <QDialog>

class QPushButton;

namespace dz {

class TRadioGroup;

class TDialogSetLanguage : public QDialog {
  Q_OBJECT

 public:
  explicit TDialogSetLanguage(QWidget* parent = nullptr);

  TRadioGroup* RadioGroup1 = nullptr;  // the languages in language-index order
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

}  // namespace dz
