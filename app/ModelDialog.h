#pragma once
// The choice of the porous-material model the calculation uses.

#include <QDialog>

#include "app/DialogButtons.h"

namespace dz {

class TRadioGroup;

class TModelDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TModelDialog(QWidget* parent = nullptr);

  // Opens the page on the absorber models.
  void HelpClick();

  TRadioGroup* RadioGroup1 = nullptr;  // the nine models in model-index order
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
};

}  // namespace dz
