#pragma once
// The display settings: whether the absorption chart also shows the
// absorption at normal incidence.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace dz {

class TOKBottomDlgSettings : public QDialog {
  Q_OBJECT

 public:
  explicit TOKBottomDlgSettings(QWidget* parent = nullptr);

  QCheckBox* CBShowAlphaN = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

}  // namespace dz
