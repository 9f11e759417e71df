/*
 * Builds the whole dialog in its constructor: a radio group filled from PorousModels, with the OK,
 * Cancel and Help buttons below it. The Help button leads to HelpClick.
 */
#include "app/ModelDialog.h"

#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "app/ErrorReporting.h"
#include "app/HelpFiles.h"
#include "app/RadioGroup.h"
#include "models/PorousModels.h"

namespace dz {

TModelDialog::TModelDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ModelDialog"));
  setWindowTitle(QStringLiteral("Choose absorber model"));
  auto* layout = new QVBoxLayout(this);

  QStringList models;
  // The table's order becomes the order of the radio buttons, so a button's position equals its
  // model index.
  for (const TPorousModelEntry& model : PorousModels) models.append(QString::fromLatin1(model.Caption));
  RadioGroup1 = AddRadioGroup(*this, "RadioGroup1", QStringLiteral("Dezozoro Model "), models, 0);
  layout->addWidget(RadioGroup1);

  const TDialogButtons buttons = AddDialogButtons(*this, *layout, TWithHelp::Yes);
  OKBtn = buttons.OKBtn;
  CancelBtn = buttons.CancelBtn;
  HelpBtn = buttons.HelpBtn;
  connect(HelpBtn, &QPushButton::clicked, this, [this] { RunGuarded([this] { HelpClick(); }); });
  AddHelpKey(*this, kHelpModelDialog);
  // Ties the dialog to its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TModelDialog::HelpClick() { ShowHelp(StartDir, kHelpModelChoice); }

}  // namespace dz
