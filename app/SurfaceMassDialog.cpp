/*
 * Builds the surface-mass calculators and does their arithmetic. The two forms at the end pass
 * only their names, captions and start thickness to the shared base. FormCreate loads the
 * materials, choosing one copies its density into the edit field, and Calculate reads the fields
 * and writes the result. The list and FDensities are parallel, so an index into one must be valid
 * for the other.
 */
#include "app/SurfaceMassDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AnsiText.h"
#include "app/AppGlobals.h"
#include "app/DialogButtons.h"
#include "app/ErrorReporting.h"
#include "app/HelpFiles.h"
#include "app/NumberFormat.h"
#include "app/NumberInput.h"
#include "models/FloatFaults.h"

namespace dz {
namespace {

constexpr double kMillimetresPerMetre = 1000.0;
constexpr int kVisibleMaterials = 18;
constexpr int kEditWidth = 80;
constexpr int kListWidth = 220;

QLabel* NewLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setFixedWidth(kEditWidth);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return edit;
}

}  // namespace

TSurfaceMassCalculator::TSurfaceMassCalculator(QWidget* parent, const QString& name, const QString& caption,
                                               const QString& thickness)
    : QDialog(parent) {
  setObjectName(name);
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  // Material, then one row per quantity: caption, value, unit.
  grid->addWidget(NewLabel(this, "LbMaterial", "Material:"), 0, 0);
  PanelMaterialList = new QComboBox(this);
  PanelMaterialList->setObjectName(QStringLiteral("PanelMaterialList"));
  PanelMaterialList->setEditable(true);
  // A typed name is not added to the list, which would otherwise grow past FDensities and break
  // the match between their indexes.
  PanelMaterialList->setInsertPolicy(QComboBox::NoInsert);
  PanelMaterialList->setMaxVisibleItems(kVisibleMaterials);
  PanelMaterialList->setMinimumWidth(kListWidth);
  grid->addWidget(PanelMaterialList, 0, 1, 1, 2);

  EdDensity = NewEdit(this, "EdDensity", QStringLiteral("1000"));
  EdThickness = NewEdit(this, "EdThickness", thickness);
  EdMSurf = NewEdit(this, "EdMSurf", QStringLiteral("1"));
  // The order of the entries is the order on screen: they fill grid rows 1 to 3, below the
  // material in row 0.
  const struct {
    const char* CaptionName;
    const char* Caption;
    QLineEdit* Edit;
    const char* UnitName;
    const char* Unit;
  } rows[] = {
      {"LbDensity", "Density", EdDensity, "LbDensityUnit", "kg/m3"},
      {"LbThickness", "Thickness", EdThickness, "LbThicknessUnit", "mm"},
      {"LbMSurf", "Surface Mass", EdMSurf, "LbMSurfUnit", "kg/m2"},
  };
  int row = 1;
  for (const auto& entry : rows) {
    grid->addWidget(NewLabel(this, entry.CaptionName, entry.Caption), row, 0);
    grid->addWidget(entry.Edit, row, 1);
    grid->addWidget(NewLabel(this, entry.UnitName, entry.Unit), row, 2);
    ++row;
  }
  // The loop leaves row at 4, so the button stands below the last quantity; another entry in the
  // table moves it down by itself.
  BitBtn1 = new QPushButton(QStringLiteral("&Calculate"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // Push buttons in a QDialog are auto-default, so without this Enter in a field could press
  // Calculate.
  BitBtn1->setAutoDefault(false);
  grid->addWidget(BitBtn1, row, 1, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);

  const TDialogButtons buttons = AddDialogButtons(*this, *layout, TWithHelp::Yes);
  OKBtn = buttons.OKBtn;
  CancelBtn = buttons.CancelBtn;
  HelpBtn = buttons.HelpBtn;
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // CalcMSurf can raise a conversion error, and exceptions must not travel through Qt's event
  // loop, so the call runs inside RunGuarded.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { RunGuarded([this] { CalcMSurf(); }); });
  // The activated signal comes from a user's choice, not from setCurrentIndex, so FormCreate does
  // not set off this handler and fills the fields itself.
  connect(PanelMaterialList, &QComboBox::activated, this, [this](int index) { PanelMaterialListChange(index); });
  // The calculators have no help page of their own.
  connect(HelpBtn, &QPushButton::clicked, this, [] { RunGuarded([] { ShowHelp(StartDir, kHelpContents); }); });
}

// Both the list and FDensities are cleared first, so a repeated call replaces the materials
// instead of appending to them. The thickness field is left as it is.
void TSurfaceMassCalculator::FormCreate(std::span<const TPanelMaterial> materials) {
  PanelMaterialList->clear();
  FDensities.clear();
  for (const TPanelMaterial& material : materials) {
    PanelMaterialList->addItem(FromAnsi(material.Name));
    FDensities.push_back(material.Density);
  }
  // Calling front() on an empty span is undefined, so each use of it here is preceded by the empty
  // test.
  const double density = materials.empty() ? 0.0 : materials.front().Density;
  PanelMaterialList->setCurrentIndex(materials.empty() ? -1 : 0);
  PanelMaterialList->setEditText(materials.empty() ? QString() : FromAnsi(materials.front().Name));
  EdDensity->setText(FloatToStrG(density));
  EdMSurf->setText(FloatToStrG(density / kMillimetresPerMetre));
}

// The index is checked because -1 stands for no item in a combo box. Only the density field
// changes; EdMSurf keeps its former figure until Calculate is pressed.
void TSurfaceMassCalculator::PanelMaterialListChange(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= FDensities.size()) return;
  EdDensity->setText(FloatToStrG(FDensities[static_cast<std::size_t>(index)]));
}

// Both fields are converted before EdMSurf is written, so a failed conversion leaves the old
// result standing. A density of 2700 and a thickness of 2 give 5400 / 1000 = 5.4.
void TSurfaceMassCalculator::CalcMSurf() {
  const double density = StrToFloat(EdDensity->text());
  const double thickness = StrToFloat(EdThickness->text());
  EdMSurf->setText(FloatToStrG(RealDivide(CheckedReal(density * thickness), kMillimetresPerMetre)));
}

TCalcMSurfForm::TCalcMSurfForm(QWidget* parent)
    : TSurfaceMassCalculator(parent, QStringLiteral("CalcMSurfForm"), QStringLiteral("Surface Mass Calculator"),
                             QStringLiteral("1")) {}

TCalcLWMSurfForm::TCalcLWMSurfForm(QWidget* parent)
    : TSurfaceMassCalculator(parent, QStringLiteral("CalcLWMSurfForm"), QStringLiteral("Calc Surface Mass"),
                             QStringLiteral("10")) {}

}  // namespace dz
