#pragma once
// The surface-mass calculators: the mass per area of a panel from the density
// of a listed material and the panel's thickness. One serves the facing panel,
// the other the light wall; they differ in their material list and start
// thickness.

#include <QDialog>

#include <span>
#include <vector>

#include "models/Construction.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dz {

class TSurfaceMassCalculator : public QDialog {
  Q_OBJECT

 public:
  // Fills the list with the names of `materials` in file order and shows the
  // first material's density and the surface mass of 1 mm of it (0 for an
  // empty list).
  void FormCreate(std::span<const TPanelMaterial> materials);

  // Choosing a listed material puts its density into EdDensity. A name typed
  // into the list that matches no material changes nothing.
  void PanelMaterialListChange(int index);

  // EdMSurf := EdDensity × EdThickness / 1000 (kg/m², thickness in mm). A
  // field that is not a number raises the conversion error and changes nothing.
  void CalcMSurf();

  QComboBox* PanelMaterialList = nullptr;
  QLineEdit* EdDensity = nullptr;
  QLineEdit* EdThickness = nullptr;
  QLineEdit* EdMSurf = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 protected:
  TSurfaceMassCalculator(QWidget* parent, const QString& name, const QString& caption, const QString& thickness);

 private:
  std::vector<double> FDensities;  // of the listed materials, in list order
};

// For the facing panel.
class TCalcMSurfForm : public TSurfaceMassCalculator {
  Q_OBJECT

 public:
  explicit TCalcMSurfForm(QWidget* parent = nullptr);
};

// For the light wall.
class TCalcLWMSurfForm : public TSurfaceMassCalculator {
  Q_OBJECT

 public:
  explicit TCalcLWMSurfForm(QWidget* parent = nullptr);
};

}  // namespace dz
