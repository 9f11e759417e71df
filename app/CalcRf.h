#pragma once
// The flow-resistivity calculator: the airflow resistivity of a fibre material
// from its density, σ = K·ρ^1.44 (ρ in kg/m³, σ in Rayls/m).

#include <QDialog>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

class QLineEdit;
class QPushButton;

namespace dz {

class TRadioGroup;

struct TFibreMaterial {
  std::string_view Name;  // as the window shows it before a language table runs
  double K;
};

// In list order.
inline constexpr std::array<TFibreMaterial, 5> kFibreMaterials{{
    {"fibreglass", 70.0},
    {"rockwool", 69.8},
    {"polyester (35um)", 24.7},
    {"polyester (15um)", 30.0},
    {"wool", 22.0},
}};

inline constexpr double kFlowResistivityExponent = 1.44;

// K·ρ^1.44; a negative density, or a result too large, is a floating-point fault.
double FlowResistivity(double k, double density);

class TOKHelpBottomDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TOKHelpBottomDlg(QWidget* parent = nullptr);

  // EdFlowR := the flow resistivity of the selected material at the density
  // in EdDensity, without decimals. A density that is not a number raises the
  // conversion error and leaves EdFlowR as it was.
  void BitBtn1Click();

  // OK: when the density or the material shown is not the one last
  // calculated, it is calculated first, so that the result taken belongs to
  // what the dialog shows; a density that is not a number is reported and
  // keeps the dialog open.
  void accept() override;

  TRadioGroup* RGMaterial = nullptr;
  QLineEdit* EdDensity = nullptr;
  QLineEdit* EdFlowR = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs BitBtn1Click and shows its error; false when it failed.
  bool CalculateGuarded();

  // The density text and material of the value in EdFlowR; none before the first calculation.
  std::optional<std::pair<QString, int>> FCalculatedFor;
};

}  // namespace dz
