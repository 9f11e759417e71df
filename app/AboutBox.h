#pragma once
// The about box: program name and version.

#include <QDialog>

class QLabel;
class QPushButton;

namespace dz {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;  // "Version " and the version, in the interface language
  QPushButton* OKButton = nullptr;
};

}  // namespace dz
