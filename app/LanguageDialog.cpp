/*
 * Offers five interface languages as radio buttons above OK and Cancel; the class only builds the
 * controls and leaves reading the choice to its user.
 */
#include "app/LanguageDialog.h"

#include <QVBoxLayout>

#include "app/DialogButtons.h"
#include "app/RadioGroup.h"

namespace dz {

TDialogSetLanguage::TDialogSetLanguage(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DialogSetLanguage"));
  setWindowTitle(QStringLiteral("Set language"));
  auto* layout = new QVBoxLayout(this);

  // Each language in its own name, so that anyone finds theirs.
  RadioGroup1 = AddRadioGroup(*this, "RadioGroup1", QStringLiteral("Language"),
                              {QStringLiteral("English"), QStringLiteral("Francais"), QStringLiteral("Deutsch"),
                               QStringLiteral("Español"), QStringLiteral("Svenska")},
                              -1);
  layout->addWidget(RadioGroup1);

  const TDialogButtons buttons = AddDialogButtons(*this, *layout, TWithHelp::No);
  OKBtn = buttons.OKBtn;
  CancelBtn = buttons.CancelBtn;
  // The layout keeps the dialog at its size hint, so the user cannot resize it, and longer
  // captions still get their room.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace dz
